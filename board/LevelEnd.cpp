// The win sequence when one cube is left, and the end of a level (a solve or a restart): progress,
// score, quick-play position, the rate prompt, and the transition to the next level or out of a
// finished pack. A solve's progress is written as soon as the solve is decided, so that closing the
// game during the win sequence loses nothing; the level end then finds it written.
#include "board/PlayBoard.h"
#include "tween/Tween.h"

#include <utility>

namespace board {

using platform::TouchEvent;
using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

void PlayBoard::winSequence() {
    PlayLayer& l = layer();
    l.tutorial->setVisible(false);
    root_.sound.winEffect();
    enter(game::BoardPhase::Won);
    l.loadConfetti();
    // Risen, the master cube stands over an empty board.
    cubes_.riseAndFall(life_.whileAlive([this] {
                           state().model.removeAllCubes();
                           updateAxis();
                       }),
                       life_.whileAlive([this] { passNewLevel(LevelEndCause::Solve); }));
}

void PlayBoard::reportScore() {
    root_.services.setGameCenter("reportrecord", root_.progress.recordedScore());
}

void PlayBoard::recordSolve(bool report) {
    BoardState& s = state();
    if (rules_.sharedRecord || s.solveFlushed) return;
    const LevelEndRoad road = root_.progress.levelEndRoad(false);
    s.solveFlushed = root_.progress.recordLevelEnd(
        road, road == LevelEndRoad::PackEnd ? root_.progress.curr() : root_.progress.curr() + 1);
    if (road == LevelEndRoad::Unlock && report) reportScore();
}

void PlayBoard::passNewLevel(LevelEndCause cause) {
    if (rules_.hammer) cancelOpenHammerPanel();
    if (rules_.sharedRecord) {
        sharedLevelEnd(cause);
        return;
    }
    BoardState& s = state();
    PlayLayer& l = layer();
    l.tutorial->setVisible(false);

    // A solve has written this record, and reported an unlock, when it was decided; a restart
    // writes its own.
    const bool afterSolve = cause == LevelEndCause::Solve;
    const bool written = afterSolve && std::exchange(s.solveFlushed, false);
    const LevelEndRoad road = root_.progress.levelEndRoad(!afterSolve);
    const bool reported = afterSolve && road == LevelEndRoad::Unlock;
    root_.progress.moveOnAfterLevelEnd(road, !afterSolve);
    if (road == LevelEndRoad::PackEnd) {
        enter(game::BoardPhase::PackEnd);
    } else {
        enter(afterSolve ? game::BoardPhase::LevelEnd : game::BoardPhase::Restarting);
        loadLevelData();
    }
    if (!written) root_.progress.recordLevelEnd(road, root_.progress.curr());
    if (road == LevelEndRoad::Unlock && !reported) reportScore();
    fadeBoardOut(road == LevelEndRoad::PackEnd);

    root_.services.showRatebox();
}

// A shared level ends in a replay of itself: nothing is stored but the rate prompt's flag.
void PlayBoard::sharedLevelEnd(LevelEndCause cause) {
    PlayLayer& l = layer();
    l.tutorial->setVisible(false);
    l.isim->setVisible(false);
    enter(cause == LevelEndCause::Solve ? game::BoardPhase::LevelEnd
                                        : game::BoardPhase::Restarting);
    root_.progress.replaySharedLevel();
    loadLevelData();
    fadeBoardOut(false);
    root_.services.showRatebox();
}

void PlayBoard::fadeBoardOut(bool packEnd) {
    BoardState& s = state();
    Tween::killTweensOf(s.kupContainer);
    if (!packEnd) layer().levelGecis->setVisible(true);
    Tween::to(s.kupContainer, 0.5, {{prop::alpha, 0}},
              {.ease = Strong::easeOut,
               .onComplete = life_.whileAlive([this, packEnd] { levelEndTransition(packEnd); })});
}

void PlayBoard::levelEndTransition(bool packEnd) {
    PlayLayer& l = layer();
    Tween::killTweensOf(l.axis_mc);
    Tween::killTweensOf(l.axisView);
    if (packEnd) l.levelGecis->setVisible(true);
    std::vector<platform::DisplayObjectPtr> controls{l.refresh_mc, l.undo_mc, l.close_mc};
    if (rules_.hammer) controls.push_back(l.hammer_mc);
    controls.insert(controls.end(), {l.axis_mc, l.axisView, l.directions});
    // Faded past seeing, an open view leaves its place to the swipe area before the fade ends.
    Tween::to(controls, 0.5, {{prop::alpha, 0}},
              {.ease = Strong::easeOut,
               .onComplete = life_.whileAlive([this] {
                   PlayLayer& layer = this->layer();
                   for (auto& c : {layer.refresh_mc, layer.close_mc, layer.hammer_mc,
                                   layer.undo_mc, layer.axis_mc})
                       c->setVisible(false);
                   axisViewClosedAtOnce();
               }),
               .onUpdate = life_.whileAlive([this] { swipeAreaFollowsView(); })});
    Tween::to(l.levelGecis, 1.0, {{prop::scaleX, 2}, {prop::scaleY, 2}, {prop::alpha, 1}},
              {.ease = Strong::easeOut, .onComplete = life_.whileAlive([this, packEnd] {
                   PlayLayer& layer = this->layer();
                   if (!packEnd) {
                       enter(game::BoardPhase::Intro);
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
