// The play screen's touch handlers: swipes on the swipe area, the tap that cuts a level
// transition short, and leaving the screen.
#include "board/PlayBoard.h"
#include "board/SwipeDirection.h"
#include "tween/Tween.h"

namespace board {

using platform::Event;
using platform::TouchEvent;
using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

void PlayBoard::setEvents4() {
    PlayLayer& l = layer();
    auto area = pressArea();
    area->addEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::movestart);
    area->addEventListener(TouchEvent::TOUCH_MOVE, this, &PlayBoard::moveon);
    area->addEventListener(TouchEvent::TOUCH_END, this, &PlayBoard::moveup);
    l.close_mc->addEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::closeDown4);
    l.undo_mc->addEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::undoDown);
    l.refresh_mc->addEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::refreshDown);
    l.axis_mc->addEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::axisDown);
    if (rules_.hammer)
        l.hammer_mc->addEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::hammerDown);
}

void PlayBoard::removeEvents4() {
    PlayLayer& l = layer();
    auto area = pressArea();
    area->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::movestart);
    area->removeEventListener(TouchEvent::TOUCH_MOVE, this, &PlayBoard::moveon);
    area->removeEventListener(TouchEvent::TOUCH_END, this, &PlayBoard::moveup);
    l.close_mc->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::closeDown4);
    l.undo_mc->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::undoDown);
    l.refresh_mc->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::refreshDown);
    l.axis_mc->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::axisDown);
    l.hammer_mc->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &PlayBoard::hammerDown);
}

void PlayBoard::movestart(TouchEvent& e) {
    BoardState& s = state();
    if (!s.passnew) {
        s.swipe.begin({e.stageX, e.stageY});
        s.kaymayaBasladi = s.swipe.armed();
    } else if (rules_.tapSkipsTransition) {
        skipTransition();
    }
}

void PlayBoard::moveon(TouchEvent& e) {
    BoardState& s = state();
    const auto swipe = s.swipe.move({e.stageX, e.stageY}, root_.screens.globaldistance);
    s.kaymayaBasladi = s.swipe.armed();
    if (!swipe) return;
    if (const auto diagonal = swipe->diagonal())
        gotoPosition(std::string(levels::toString(moveDirection(*diagonal))));
}

void PlayBoard::moveup(TouchEvent&) {
    BoardState& s = state();
    s.swipe.end();
    s.kaymayaBasladi = s.swipe.armed();
}

void PlayBoard::skipTransition() {
    BoardState& s = state();
    PlayLayer& l = layer();
    s.passnewbutton = true;
    Tween::killTweensOf(l.levelGecis);
    Tween::killTweensOf(childClip(l.levelGecis, "maske"));
    Tween::killTweensOf(s.kupContainer);
    for (auto& c : {l.refresh_mc, l.undo_mc, l.close_mc, l.hammer_mc, l.axis_mc, l.directions,
                    l.axisView}) {
        Tween::killTweensOf(c);
        c->setAlpha(1);
    }
    l.levelGecis->setVisible(true);
    Tween::killTweensOf(l.axis_mc);
    Tween::killTweensOf(l.axisView);
    for (auto& c : {l.refresh_mc, l.close_mc, l.hammer_mc, l.undo_mc, l.axis_mc})
        c->setVisible(false);
    axisViewClosedAtOnce();
    if (s.loadagirdi) {
        showLevelAtOnce();
        platform::System::gc();
    } else {
        setEvents4();
        loadLevel(s.level);
    }
}

void PlayBoard::closeDown4(Event&) {
    BoardState& s = state();
    PlayLayer& l = layer();
    if (rules_.sharedRecord) {
        // A shared level keeps no progress.
    } else if (root_.progress.levelType == 1) {
        root_.progress.currentLevel = root_.progress.curr;
        root_.progress.lastLevel = root_.progress.lastt;
    } else {
        root_.progress.currentLevel_2 = root_.progress.curr;
        root_.progress.lastLevel_2 = root_.progress.lastt;
    }
    l.confetiYoket();
    if (!s.oyunBitti) {
        root_.sound.clickEffect();
        childClip(l.close_mc, "arkaEfekt")->gotoAndPlay(1);
    }
    Tween::killTweensOf(l.axisView);
    Tween::killTweensOf(l.axis_mc);
    Tween::killTweensOf(s.ustaKup);
    Tween::killTweensOf(s.kupContainer);
    // A level end or intro still running must not go on on a screen that was left.
    Tween::killTweensOf(l.levelGecis);
    Tween::killTweensOf(childClip(l.levelGecis, "maske"));
    for (auto& c : {l.refresh_mc, l.undo_mc, l.close_mc, l.hammer_mc, l.directions})
        Tween::killTweensOf(c);

    int destination = 3;
    if (rules_.sharedRecord) {
        destination = 6;  // the load screen
        root_.screens.fromWhere = 8;
    } else if (root_.screens.fromWhere == 2) {
        destination = 2;
        root_.screens.fromWhere = 5;
    } else {
        root_.screens.fromWhere = 4;
    }
    removeEvents4();
    if (rules_.hammer) closeHammerPanel();
    for (auto& o : {root_.clips.pressArea, root_.clips.hammermaske2, root_.clips.hammerSwipe})
        if (o && o->parent() == &root_.timeline) root_.timeline.removeChild(o.get());
    auto container = s.kupContainer;
    auto layerPtr = root_.clips.levelPlay;
    auto slidOut = life_.whileAlive([this, container, layerPtr, destination] {
        if (container && container->parent() == layerPtr.get())
            layerPtr->as<platform::DisplayObjectContainer>()->removeChild(container.get());
        root_.timeline.gotoAndStop(destination);
    });
    Tween::to(layerPtr, root_.screens.globalTrans, {{prop::x, 726}},
              {.ease = Strong::easeIn, .onComplete = slidOut});
}

}  // namespace board
