// Building a level: the board drawn by its cubes, and the level intro that brings the board and
// the controls in.
#include "board/PlayBoard.h"
#include "tween/Tween.h"

#include <algorithm>
#include <stdexcept>

namespace board {

using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

// Builds the cubes, then shows the level at once when passnewbutton is set, or plays the banner
// intro. loadagirdi stays true from here until boardReady clears it.
void PlayBoard::loadLevel(const std::vector<int>& arr) {
    BoardState& s = state();
    PlayLayer& l = layer();
    s.loadagirdi = true;
    if (rules_.sharedRecord) l.isim->setVisible(false);
    cubes_.build(arr);

    auto banner = childText(l.levelGecis, "levelTxt");
    banner->setText(rules_.bannerShowsLevel ? std::to_string(root_.progress.curr) : kSharedBanner);
    l.levelGecis->setVisible(true);
    banner->setVisible(true);

    if (s.passnewbutton) {
        showLevelAtOnce();
        return;
    }
    auto maske = childClip(l.levelGecis, "maske");
    auto gecis = l.levelGecis;
    // The steps are defined last to first because each captures the next by value. Callbacks that
    // use this go through life_.whileAlive; the steps between hold only clips, by shared pointer.
    auto step5 = life_.whileAlive([this, gecis, banner] {
        banner->setVisible(false);
        Tween::to(gecis, 1.0, {{prop::scaleX, 1}, {prop::scaleY, 1}, {prop::alpha, 0}},
                  {.ease = Strong::easeIn, .onComplete = life_.whileAlive([this] { introEnd(); })});
    });
    auto step4 = [maske, step5] {
        Tween::to(maske, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut, .onComplete = step5});
    };
    // A tween without properties serves as a timer: 1 s of delay plus 0.1 s between the mask's two
    // fades.
    auto step3 = [maske, step4] {
        Tween::to(maske, 0.1, {}, {.ease = Strong::easeOut, .delay = 1, .onComplete = step4});
    };
    auto step2 = [maske, step3] {
        Tween::to(maske, 0.5, {{prop::alpha, 0}}, {.ease = Strong::easeOut, .onComplete = step3});
    };
    // Starts the chain; introEnd runs after 0.5 + 0.5 + 1.1 + 0.5 + 1.0 = 3.6 seconds.
    Tween::to(gecis, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut, .onComplete = step2});
}

void PlayBoard::showTutorialByLevel() {
    layer().tutorial->setVisible(rules_.tutorial && root_.progress.curr == 1 && root_.progress.levelType != 2);
}

// Common to both ways in: it sets visibility but leaves the controls' alpha to the caller, which
// fades them in or sets them to 1.
void PlayBoard::controlsAtRest() {
    PlayLayer& l = layer();
    l.refresh_mc->setVisible(true);
    l.close_mc->setVisible(true);
    if (rules_.hammer) l.hammer_mc->setVisible(true);
    l.axis_mc->setVisible(true);
    axisViewClosedAtOnce();
    l.levelGecis->setVisible(false);
    if (rules_.sharedRecord) l.isim->setVisible(true);
    showTutorialByLevel();
    childClip(l.directions, "maske")->setAlpha(1);
}

void PlayBoard::boardReady() {
    BoardState& s = state();
    pressArea()->setVisible(true);
    setDirection();
    updateAxis();
    // Cleared last, after loadLevel has read passnewbutton to choose the way in.
    s.passnew = s.passnewbutton = s.loadagirdi = false;
}

void PlayBoard::introEnd() {
    BoardState& s = state();
    PlayLayer& l = layer();
    Tween::to(s.kupContainer, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut});
    controlsAtRest();
    std::vector<platform::DisplayObjectPtr> controls{l.refresh_mc, l.close_mc};
    if (rules_.hammer) controls.push_back(l.hammer_mc);
    controls.insert(controls.end(), {l.axis_mc, l.directions, l.axisView});
    Tween::to(controls, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut});
    boardReady();
    if (s.oyunhazir) {
        // The flag is reset before the call, so setEvents4 runs once for each time oyunhazir is
        // set.
        s.oyunhazir = false;
        setEvents4();
    }
}

// Reaches the intro's end state without tweens. The hammer gets alpha 1 under any rules, but
// controlsAtRest makes it visible only when the rules allow hammers.
void PlayBoard::showLevelAtOnce() {
    BoardState& s = state();
    PlayLayer& l = layer();
    for (auto& c : {l.refresh_mc, l.undo_mc, l.close_mc, l.hammer_mc, l.axis_mc, l.directions,
                    l.axisView})
        c->setAlpha(1);
    childText(l.levelGecis, "levelTxt")->setVisible(false);
    s.kupContainer->setAlpha(1);
    controlsAtRest();
    boardReady();
    l.levelGecis->setScaleX(1);
    l.levelGecis->setScaleY(1);
    l.levelGecis->setAlpha(0);
}

void PlayBoard::setDepthOfMasterCube() { cubes_.setDepthOfMasterCube(); }

void PlayBoard::setAllDepth() { cubes_.setAllDepth(); }

}  // namespace board
