// The end of a level (a solve or a restart): progress, score, quick-play position, the rate
// prompt, and the transition to the next level or out of a finished pack.
#include "board/PlayBoard.h"
#include "tween/Tween.h"

namespace board {

using platform::TouchEvent;
using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

void PlayBoard::passNewLevel() {
    if (rules_.hammer) cancelOpenHammerPanel();
    if (rules_.sharedRecord) {
        sharedLevelEnd();
        return;
    }
    BoardState& s = state();
    PlayLayer& l = layer();
    auto& data = root_.savedFile->data();
    const bool first = root_.levelType == 1;
    l.tutorial->setVisible(false);
    s.passnew = true;

    const bool packEnd = !s.fromRefresh && root_.curr == int(root_.selectedPack->size());
    if (packEnd) {
        s.oyunBitti = true;
    } else if (root_.curr >= root_.lastt) {
        if (!s.fromRefresh) ++root_.curr;
        root_.lastt = root_.curr;
        data[first ? "currentLevel" : "currentLevel_2"] = root_.curr;
        data[first ? "lastLevel" : "lastLevel_2"] = root_.lastt;
        root_.savedFile->flush();
        root_.setGameCenter("reportrecord",
                            int(data["lastLevel"].asInt() + data["lastLevel_2"].asInt()));
        loadLevelData();
    } else {
        if (!s.fromRefresh) ++root_.curr;
        loadLevelData();
        data[first ? "currentLevel" : "currentLevel_2"] = root_.curr;
        root_.savedFile->flush();
    }
    fadeBoardOut(packEnd);

    s.fromRefresh = false;
    root_.fastStore["lvl"] = root_.curr;
    data["fastStore"]["lvl"] = root_.curr;
    root_.savedFile->flush();
    root_.showRatebox();
}

// A shared level ends in a replay of itself: nothing is stored but the rate prompt's flag.
void PlayBoard::sharedLevelEnd() {
    BoardState& s = state();
    PlayLayer& l = layer();
    l.tutorial->setVisible(false);
    l.isim->setVisible(false);
    s.passnew = true;
    root_.curr = 1;
    root_.lastt = root_.curr;
    loadLevelData();
    fadeBoardOut(false);
    s.fromRefresh = false;
    root_.showRatebox();
}

void PlayBoard::fadeBoardOut(bool packEnd) {
    BoardState& s = state();
    Tween::killTweensOf(s.kupContainer);
    if (!packEnd) layer().levelGecis->setVisible(true);
    Tween::to(s.kupContainer, 0.5, {{prop::alpha, 0}},
              {.ease = Strong::easeOut,
               .onComplete = later([this, packEnd] { levelEndTransition(packEnd); })});
}

void PlayBoard::levelEndTransition(bool packEnd) {
    PlayLayer& l = layer();
    Tween::killTweensOf(l.axis_mc);
    Tween::killTweensOf(l.axisView);
    if (packEnd) l.levelGecis->setVisible(true);
    std::vector<platform::DisplayObjectPtr> controls{l.refresh_mc, l.undo_mc, l.close_mc};
    if (rules_.hammer) controls.push_back(l.hammer_mc);
    controls.insert(controls.end(), {l.axis_mc, l.axisView, l.directions});
    Tween::to(controls, 0.5, {{prop::alpha, 0}},
              {.ease = Strong::easeOut, .onComplete = later([this] {
                   PlayLayer& layer = this->layer();
                   for (auto& c : {layer.refresh_mc, layer.close_mc, layer.hammer_mc,
                                   layer.undo_mc, layer.axis_mc})
                       c->setVisible(false);
                   axisViewClosedAtOnce();
               })});
    Tween::to(l.levelGecis, 1.0, {{prop::scaleX, 2}, {prop::scaleY, 2}, {prop::alpha, 1}},
              {.ease = Strong::easeOut, .onComplete = later([this, packEnd] {
                   PlayLayer& layer = this->layer();
                   if (!packEnd) {
                       setEvents4();
                       loadLevel(state().level);
                       return;
                   }
                   layer.close_mc->addEventListener(TouchEvent::TOUCH_BEGIN, this,
                                                    &PlayBoard::closeDown4);
                   TouchEvent touch(TouchEvent::TOUCH_BEGIN, 0, 0);
                   layer.close_mc->dispatchEvent(touch);
               })});
}

}  // namespace board
