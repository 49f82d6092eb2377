/*
 * Plays the level being edited on a board separate from the main game's. start copies the level,
 * makes a container and has cubes_ build into state_; after that, touches on pressArea pass
 * through swipe_ to gotoPosition2, which lets the model decide and the master slide. When one cube
 * is left, input is cut and the end of the slide triggers win. built_ and won_ gate the moves, and
 * start has to come before setEvents4 on entering the page.
 */
#include "editor/edit/TestBoard.h"

#include "board/SwipeDirection.h"
#include "editor/edit/LevelEditor.h"
#include "game/Game.h"
#include "tween/Tween.h"

namespace editor {

using levels::Direction;
using platform::MovieClip;
using platform::MovieClipPtr;
using platform::TouchEvent;
using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

namespace {

constexpr int kConfettiPieces = 28;

constexpr int kMasterColour = 6;  // the editor's own colour of the master cube

}  // namespace

// cubes_ receives functions instead of values, so it looks up the state and the effect clip when
// it needs them, not as they were at construction.
TestBoard::TestBoard(LevelEditor& editor)
    : editor_(editor),
      cubes_({.state = [this]() -> game::BoardState& { return state_; },
              .effect = [this] { return editor_.efektkup; },
              .masterColour = [] { return kMasterColour; }}),
      confetti_(editor, kConfettiPieces) {}
TestBoard::~TestBoard() = default;

MovieClipPtr TestBoard::makeMasterCube() {
    auto master = platform::Symbols::create("ustaKupp")->as<MovieClip>();
    if (auto colour = master->child<MovieClip>("icerde")) colour->gotoAndStop(kMasterColour);
    return master;
}

// state_ has to point at the same container as _kupContainer, since cubes_ is given the state
// alone. The previous container is not removed here; refreshDown and leave do that.
void TestBoard::newContainer() {
    _kupContainer = platform::make<MovieClip>();
    editor_.addChild(_kupContainer);
    _kupContainer->setScaleX(0.8);
    _kupContainer->setScaleY(0.8);
    _kupContainer->setX(60);
    _kupContainer->setY(71);
    state_.kupContainer = _kupContainer;
}

void TestBoard::start(const levels::SharedLevel& level) {
    level_ = level;
    newContainer();
    _kupContainer->setAlpha(0);
    loadLevel();
    Tween::to(_kupContainer, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut});
}

void TestBoard::leave() {
    killMasterTweens();
    if (_kupContainer && _kupContainer->parent() == &editor_)
        editor_.removeChild(_kupContainer.get());
}

void TestBoard::loadLevel() {
    won_ = false;
    swipe_ = {};
    static const std::vector<int> none;
    // Missing lists count as empty and a missing start as 0, so an incomplete level reaches the
    // fromLevel check below instead of failing here.
    state_.level = level_.levels.value_or(none);
    state_.level_2 = level_.levels_2.value_or(none);
    state_.kupPos = level_.cubePos.value_or(0);
    state_.startpointX = level_.startX;
    state_.startpointY = level_.startY - state_.reklamPayi;
    state_.specialDepth = 0;
    // A level that makes no board (the editor refuses such a start) shows no board.
    built_ = levels::BoardModel::fromLevel(state_.level, state_.level_2, state_.kupPos).has_value();
    if (built_) {
        cubes_.build(state_.level);
        state_.ustaKup->setName("ustaKup");
    } else {
        _kupContainer->removeChildren();
        // Dropping the old master makes master() null, and killMasterTweens then has nothing to
        // stop.
        state_.ustaKup.reset();
    }
    if (editor_.pressArea) editor_.pressArea->setVisible(true);
}

// --- Input ---------------------------------------------------------------------------------

void TestBoard::setEvents4() {
    auto& e = editor_;
    if (e.pressArea) {
        e.pressArea->addEventListener(TouchEvent::TOUCH_BEGIN, this, &TestBoard::movestart);
        e.pressArea->addEventListener(TouchEvent::TOUCH_MOVE, this, &TestBoard::moveon);
        e.pressArea->addEventListener(TouchEvent::TOUCH_END, this, &TestBoard::moveup);
    }
    if (e.refresh_mc)
        e.refresh_mc->addEventListener(TouchEvent::TOUCH_BEGIN, this, &TestBoard::refreshDown);
}

void TestBoard::removeEvents4() {
    auto& e = editor_;
    if (e.pressArea) {
        e.pressArea->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &TestBoard::movestart);
        e.pressArea->removeEventListener(TouchEvent::TOUCH_MOVE, this, &TestBoard::moveon);
        e.pressArea->removeEventListener(TouchEvent::TOUCH_END, this, &TestBoard::moveup);
    }
    if (e.refresh_mc)
        e.refresh_mc->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &TestBoard::refreshDown);
}

void TestBoard::movestart(TouchEvent& e) { swipe_.begin(e); }

void TestBoard::moveon(TouchEvent& e) {
    // The cast gives null when the root is not a Game, and 13 then serves as the swipe distance.
    const auto* root = dynamic_cast<const game::Game*>(editor_.root());
    const double threshold = root ? root->screens.globaldistance : 13;
    const auto swipe = swipe_.move(e, threshold);
    if (!swipe) return;
    if (const auto diagonal = swipe->diagonal()) gotoPosition2(board::moveDirection(*diagonal));
}

void TestBoard::moveup(TouchEvent& e) { swipe_.end(e); }

void TestBoard::refreshDown(TouchEvent&) {
    if (editor_.refresh_mc)
        if (auto effect = editor_.refresh_mc->child<MovieClip>("arkaEfekt")) effect->gotoAndPlay(1);
    // Tweens are stopped while state_ still holds the old master, because loadLevel replaces it.
    // pressArea is raised at the end, as the new container would otherwise cover it.
    killMasterTweens();
    level_ = editor_.mapinfo;
    if (_kupContainer && _kupContainer->parent() == &editor_)
        editor_.removeChild(_kupContainer.get());
    newContainer();
    loadLevel();
    if (editor_.pressArea) editor_.addChild(editor_.pressArea);
}

// --- Moves ---------------------------------------------------------------------------------

bool TestBoard::gotoPosition2(Direction direction) {
    if (!built_ || won_) return false;
    // The inner function runs when the slide ends, so the win waits until the master has arrived;
    // the won_ test keeps it from starting twice.
    const levels::Move m = cubes_.move(direction, [this](int X, int Y, Direction d) {
        cubes_.slideMaster(X, Y, d, [this] {
            if (state_.model.cubeCount() == 1 && !won_) win();
        });
    });
    if (m.kind == levels::MoveKind::Blocked) return false;
    // Input is cut as soon as the model is down to one cube, while the last slide is still
    // running, so no further swipe can interrupt it.
    if (state_.model.cubeCount() == 1) {
        removeEvents4();
        if (editor_.pressArea) editor_.pressArea->setVisible(false);
    }
    return true;
}

void TestBoard::killMasterTweens() {
    if (state_.ustaKup) Tween::killTweensOf(state_.ustaKup);
}

// --- The win -------------------------------------------------------------------------------

void TestBoard::win() {
    // Set first so that gotoPosition2 refuses moves during the confetti and the rise and fall;
    // loadLevel clears it again.
    won_ = true;
    removeEvents4();
    confetti_.load();
    cubes_.riseAndFall({}, {});
}

void TestBoard::clearConfetti() { confetti_.clear(); }

}  // namespace editor
