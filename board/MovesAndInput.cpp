// Moves on the board: the play screen's touch handlers (swipes on the swipe area, the tap that
// cuts a level transition short, leaving the screen), the move rule for a swipe and the arrows
// that show which swipes would move, the master cube's slide, undo of the last move, and the
// restart of a changed board through the level-end transition.
#include "board/PlayBoard.h"
#include "board/SwipeDirection.h"
#include "tween/Tween.h"

#include <array>

namespace board {

using platform::Event;
using platform::TouchEvent;
using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

namespace {
// Arrow child of the directions group for each direction string.
const char* arrowOf(levels::Direction d) {
    switch (d) {
    case levels::Direction::UpLeft: return "solust";
    case levels::Direction::DownRight: return "sagalt";
    case levels::Direction::DownLeft: return "solalt";
    case levels::Direction::UpRight: return "sagust";
    }
    return "";
}
// The order in which shown arrows are sent to hide.
constexpr std::array<const char*, 4> kHideOrder = {"sagust", "sagalt", "solust", "solalt"};
}  // namespace

// Changes the phase and brings the touch state and the handlers in line with it, so callers should
// not set s.phase on their own. handlersAnswer decides for the new phase whether the handlers are
// on.
void PlayBoard::enter(game::BoardPhase phase) {
    BoardState& s = state();
    s.phase = phase;
    // A touch armed on one board never moves the next one.
    if (phase != game::BoardPhase::Playing) {
        s.swipe.end();
        s.kaymayaBasladi = false;
    }
    if (game::handlersAnswer(phase))
        setEvents4();
    else
        removeEvents4();
}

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

// The hammer's handler is taken off without asking rules_.hammer, so hammer_mc has to exist even
// on boards that do not offer the hammer.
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

// One touch handler serves two purposes: in play it arms a swipe, and in other phases, where the
// rules allow it, the same touch cuts the transition short.
void PlayBoard::movestart(TouchEvent& e) {
    BoardState& s = state();
    if (s.phase == game::BoardPhase::Playing) {
        s.swipe.begin(e);
        s.kaymayaBasladi = s.swipe.armed();
    } else if (rules_.tapSkipsTransition) {
        skipTransition();
    }
}

void PlayBoard::moveon(TouchEvent& e) {
    BoardState& s = state();
    // The handlers stay on through a restart and an intro; only the board in play moves.
    if (s.phase != game::BoardPhase::Playing) return;
    const auto swipe = s.swipe.move(e, root_.screens.globaldistance);
    // Copied before the early return, so the flag matches the recognizer even when this touch made
    // no swipe.
    s.kaymayaBasladi = s.swipe.armed();
    if (!swipe) return;
    // A swipe without a clear diagonal is dropped, as the master cube has only the four diagonal
    // directions.
    if (const auto diagonal = swipe->diagonal())
        gotoPosition(moveDirection(*diagonal));
}

void PlayBoard::moveup(TouchEvent& e) {
    BoardState& s = state();
    s.swipe.end(e);
    s.kaymayaBasladi = s.swipe.armed();
}

// Jumps to the end of a running level end or intro. The tweens are killed first because their
// completions carry the transition on: the container's fade leads to levelEndTransition and the
// scaling of levelGecis to loadLevel, which would load the level a second time.
void PlayBoard::skipTransition() {
    BoardState& s = state();
    PlayLayer& l = layer();
    Tween::killTweensOf(l.levelGecis);
    Tween::killTweensOf(childClip(l.levelGecis, "maske"));
    Tween::killTweensOf(s.kupContainer);
    for (auto& c : {l.refresh_mc, l.undo_mc, l.close_mc, l.hammer_mc, l.axis_mc, l.directions,
                    l.axisView}) {
        Tween::killTweensOf(c);
        // A fade cut off halfway would leave a control at, say, 0.4. Full alpha is set here, and
        // the controls that must not show yet are hidden by visibility below.
        c->setAlpha(1);
    }
    l.levelGecis->setVisible(true);
    Tween::killTweensOf(l.axis_mc);
    Tween::killTweensOf(l.axisView);
    for (auto& c : {l.refresh_mc, l.close_mc, l.hammer_mc, l.undo_mc, l.axis_mc})
        c->setVisible(false);
    axisViewClosedAtOnce();
    // In the intro the level is already loaded and only has to be shown. Before it, passNewLevel
    // has put the next level's data in the state, so s.level can be loaded at once without playing
    // the intro.
    if (s.phase == game::BoardPhase::Intro) {
        showLevelAtOnce();
        platform::System::gc();
    } else {
        enter(game::BoardPhase::Intro);
        loadLevel(s.level, Intro::Skipped);
    }
}

// Leaves the play screen, either by the player's touch or by the touch that levelEndTransition
// dispatches when a pack is finished.
void PlayBoard::closeDown4(Event&) {
    BoardState& s = state();
    PlayLayer& l = layer();
    // Has to be read now, since removeEvents below changes the phase to Left.
    const bool packEnded = s.phase == game::BoardPhase::PackEnd;
    if (!rules_.sharedRecord) root_.progress.keepPackPlace();  // a shared level keeps none
    l.confetiYoket();
    Tween::killTweensOf(l.axisView);
    Tween::killTweensOf(l.axis_mc);
    Tween::killTweensOf(s.ustaKup);
    Tween::killTweensOf(s.kupContainer);
    // A level end or intro still running must not go on on a screen that was left.
    Tween::killTweensOf(l.levelGecis);
    Tween::killTweensOf(childClip(l.levelGecis, "maske"));
    for (auto& c : {l.refresh_mc, l.undo_mc, l.close_mc, l.hammer_mc, l.directions})
        Tween::killTweensOf(c);

    // Back to the load screen, the menu (a quick play) or the level select.
    const bool toMenu = !rules_.sharedRecord && root_.screens.fromWhere == 2;
    // Goes together with the fromWhere passed on below: a shared level leaves with frame 6 and 8,
    // a quick play with frame 2 and 5, and other levels with frame 3 and 4.
    const int destination = rules_.sharedRecord ? 6 : toMenu ? 2 : 3;
    // The container and the layer are captured by value, so beforeFrameChange does not have to
    // reach them through the board.
    auto container = s.kupContainer;
    auto layerPtr = root_.clips.levelPlay;
    // A finished pack closes by itself, without the click.
    root_.screens.leaveScreen(
        {.fromWhere = rules_.sharedRecord ? 8 : toMenu ? 5 : 4,
         .removeEvents =
             [this] {
                 enter(game::BoardPhase::Left);
                 if (rules_.hammer) closeHammerPanel();
                 // These clips are children of the root timeline, not of the panel that is
                 // leaving, so they are removed by hand, and only while the timeline is still
                 // their parent.
                 for (auto& o :
                      {root_.clips.pressArea, root_.clips.hammermaske2, root_.clips.hammerSwipe})
                     if (o && o->parent() == &root_.timeline) root_.timeline.removeChild(o.get());
             },
         .panel = layerPtr,
         .panelX = 726,
         .toFrame = destination,
         .pressEffect = packEnded ? nullptr : childClip(l.close_mc, "arkaEfekt"),
         .beforeFrameChange =
             [container, layerPtr] {
                 if (container && container->parent() == layerPtr.get())
                     layerPtr->as<platform::DisplayObjectContainer>()->removeChild(
                         container.get());
             },
         .click = !packEnded});
}

bool PlayBoard::allowsMove(levels::Direction direction) const {
    return root_.board->model.probe(direction).kind != levels::MoveKind::Blocked;
}

// Carries out one swipe: the rule changes the model and starts the slide through ustaKupMove, then
// the solve and the arrows are settled from the new model while the cube still slides.
void PlayBoard::gotoPosition(levels::Direction direction) {
    BoardState& s = state();
    PlayLayer& l = layer();
    const levels::Move move = cubes_.move(
        direction, [this](int X, int Y, levels::Direction d) { ustaKupMove(X, Y, d); });
    if (move.kind == levels::MoveKind::Blocked) {
        // The offer is used up by the first blocked swipe: it shows the button and falls back to
        // AtSlideEnd, so the next blocked swipe changes nothing.
        if (s.undoOffer == game::UndoOffer::OnBlockedSwipe) {
            l.undo_mc->setVisible(true);
            l.undo_mc->setAlpha(1);
            s.undoOffer = game::UndoOffer::AtSlideEnd;
        }
        return;
    }
    // Must happen before the slide ends, because ustaKupMove's completion leaves the undo button
    // hidden while the offer is Withdrawn.
    if (s.undoOffer == game::UndoOffer::Withdrawn) s.undoOffer = game::UndoOffer::AtSlideEnd;
    // The solve is recorded now, but winSequence runs only when the slide ends. setDirection still
    // follows, so that the signs show the solved board.
    if (s.model.cubeCount() == 1) solveDecided();
    setDirection();
}

// The phase has to be read before enter changes it. On a second call it is already Won, so
// recordSolve is asked not to report the score.
void PlayBoard::solveDecided() {
    // A special cube's blow decides twice: the score goes once.
    const bool first = state().phase != game::BoardPhase::Won;
    enter(game::BoardPhase::Won);
    hideShownArrows();
    recordSolve(first);
}

void PlayBoard::hideShownArrows() {
    for (const char* name : kHideOrder) {
        auto arrow = childClip(layer().directions, name);
        if (arrow->currentFrame() != 1) arrow->gotoAndPlay(101);
    }
}

// Shows which swipes would move and sets the signs to one of three states: a move is open and the
// signs rest; one cube is left and yesil plays; or the board is stuck, and kirmizi plays along
// with the pulse on the restart button.
void PlayBoard::setDirection() {
    BoardState& s = state();
    PlayLayer& l = layer();
    hideShownArrows();
    bool any = false;
    for (levels::Direction d : levels::kDirections) {
        if (s.model.probe(d).kind == levels::MoveKind::Blocked) continue;
        any = true;
        // Open arrows start again from frame 2 after every move, even those that were open before,
        // since hideShownArrows has just sent them to 101.
        childClip(l.directions, arrowOf(d))->gotoAndPlay(2);
    }
    auto kirmizi = childClip(l.directions, "kirmizi");
    auto yesil = childClip(l.directions, "yesil");
    auto pulse = childClip(l.refresh_mc, "pulse");
    if (any) {
        kirmizi->gotoAndStop(1);
        pulse->gotoAndStop(1);
        yesil->gotoAndStop(1);
    } else if (s.model.cubeCount() == 1) {
        kirmizi->gotoAndStop(1);
        pulse->gotoAndStop(1);
        yesil->gotoAndPlay(1);
    } else {
        kirmizi->gotoAndPlay(1);
        pulse->gotoAndPlay(1);
        yesil->gotoAndStop(1);
    }
    if (rules_.tutorial && root_.progress.curr() == 1) {
        if (allowsMove(levels::Direction::UpLeft))
            l.tutorial->gotoAndStop(2);
        else if (allowsMove(levels::Direction::UpRight))
            l.tutorial->gotoAndStop(1);
    }
}

// The undo button is out of reach while the cube slides and comes back at the end unless the offer
// was withdrawn. The same completion starts the win sequence, so a solve is celebrated only once
// the cube has arrived.
void PlayBoard::ustaKupMove(int X, int Y, std::optional<levels::Direction> face) {
    PlayLayer& l = layer();
    l.undo_mc->setAlpha(0);
    l.undo_mc->setVisible(false);
    root_.sound.slideEffect();
    cubes_.slideMaster(X, Y, face, life_.whileAlive([this] {
        PlayLayer& layer = this->layer();
        if (state().undoOffer != game::UndoOffer::Withdrawn) {
            layer.undo_mc->setVisible(true);
            layer.undo_mc->setAlpha(1);
        }
        updateAxis();
        if (state().model.cubeCount() == 1) winSequence();
    }));
}

// Takes back one move. The model comes back whole from undoBoard, while of the clips only those
// the move touched are changed: the one named by undoKutu, the one in undoKutu_2 if it is set, and
// the master cube.
void PlayBoard::undoDown(Event&) {
    BoardState& s = state();
    PlayLayer& l = layer();
    // A slide still running would carry the cube away from where undo puts it.
    Tween::killTweensOf(s.ustaKup);
    l.undo_mc->setVisible(false);
    // Without this a blocked swipe after the undo would show the button again with nothing new to
    // take back.
    if (s.undoOffer == game::UndoOffer::OnBlockedSwipe) s.undoOffer = game::UndoOffer::AtSlideEnd;
    root_.sound.slideEffect();
    // Comes before the clip work, because the special test below and the arrows must see the
    // restored board.
    s.model = s.undoBoard;
    // A sunk column has its vanished clip parked at the top under that cell's name, so making this
    // clip visible again is enough to fill the column.
    auto restored = cubeClip(s.undoKutu);
    restored->setAlpha(1);
    if (!s.undoKutu_2.empty()) cubeClip(s.undoKutu_2)->gotoAndStop(2);
    // The hammer's cursor may have hidden the parked cube or left it on a cursor frame.
    restored->setVisible(true);
    // The clip name is "kup_" and the cell's text, so dropping four characters leaves the cell.
    const auto parked = game::cellOf(s.undoKutu.substr(4));
    restored->gotoAndStop(parked && s.model.special(*parked) ? 2 : 1);
    cubes_.setDepthOfMasterCube();
    s.ustaKup->setX(restored->x());
    // The master cube stands two heights above the cube it returns to: with that cube at y 300 and
    // yArtis 20, it is put at 260.
    s.ustaKup->setY(restored->y() - 2 * s.yArtis);
    s.oncekiUstaPosX = s.ustaKup->x();
    s.oncekiUstaPosY = s.ustaKup->y();
    cubes_.setAllDepth();
    setDirection();
    updateAxis();
}

// Restarts the level through the same transition as a solve, but with the Restart cause. The
// button's effect plays even when there is nothing to restart.
void PlayBoard::refreshDown(Event&) {
    BoardState& s = state();
    PlayLayer& l = layer();
    childClip(l.refresh_mc, "pulse")->gotoAndStop(1);
    childClip(l.refresh_mc, "arkaEfekt")->gotoAndPlay(1);
    // An untouched board has both counts as loaded. With 5 normal and 2 special cubes that is 7
    // and 2; losing a normal cube gives 6 and 2. The second count is needed because a special cube
    // that was left turns normal, which need not change the first. After undoing the only move
    // both match again and nothing happens.
    if (size_t(s.model.cubeCount()) == s.level.size() + s.level_2.size() &&
        size_t(s.model.specialCount()) == s.level_2.size())
        return;
    root_.sound.clickEffect();
    s.oncekiUstaPosX = s.oncekiUstaPosY = -1;
    hideShownArrows();
    passNewLevel(LevelEndCause::Restart);
}

}  // namespace board
