/*
 * Moves a cursor over the board's cells in answer to swipes and breaks what lies under it when OK
 * is touched. setStartKonum places the cursor; after that a swipe goes through moveon2 to one of
 * six step methods, which change konum and call gotoPosition to redraw. The cursor has no clip of
 * its own: it borrows the grid clip of its cell, so oncekiElem remembers which clip must get its
 * look back. gotoPosition also sets nproper, which OKDown reads to refuse a cell. setBoard has to
 * come before setStartKonum, which does nothing without a board.
 */
#include "board/HammerPanel.h"

#include "board/PlayBoard.h"

namespace board {

using platform::TouchEvent;

namespace {
// Cursor frames of a grid cell.
constexpr int kCursorOnCube = 3, kCursorOnSpecialOnly = 4, kCursorCannot = 5;

// Stopping the event at the button keeps a touch on OK or notOK from bubbling up to the panel's
// own handler, where it would begin a swipe.
void swallow(TouchEvent& e) {
    e.preventDefault();
    e.stopPropagation();
}
}  // namespace

HammerPanel::HammerPanel() : MovieClip(kClassName) {
    bind("OK", OK);
    bind("notOK", notOK);
    bind("isproper", isproper);
    bind("notproper", notproper);
    bind("hammertutorial", hammertutorial);
    addFrameScript(0, [this] { frame1(); });
}

void HammerPanel::frame1() {
    stop();
    if (OK) childClip(OK, "cross")->gotoAndStop(2);
    // With no cell named, the first restoreLeftCell finds nothing to give back.
    oncekiElem = soncekiElem = "";
    swipe = {};
    pay = 30;
    nproper = false;
    setEvents49();
}

void HammerPanel::setEvents49() {
    setMove();
    if (OK) OK->addEventListener(TouchEvent::TOUCH_BEGIN, this, &HammerPanel::OKDown);
    if (notOK) notOK->addEventListener(TouchEvent::TOUCH_BEGIN, this, &HammerPanel::notOKDown);
}

void HammerPanel::removeEvents49() {
    removeMove();
    if (OK) OK->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &HammerPanel::OKDown);
    if (notOK) notOK->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &HammerPanel::notOKDown);
}

void HammerPanel::setMove() {
    addEventListener(TouchEvent::TOUCH_BEGIN, this, &HammerPanel::movestart2);
    addEventListener(TouchEvent::TOUCH_MOVE, this, &HammerPanel::moveon2);
    addEventListener(TouchEvent::TOUCH_END, this, &HammerPanel::moveup2);
}

void HammerPanel::removeMove() {
    removeEventListener(TouchEvent::TOUCH_BEGIN, this, &HammerPanel::movestart2);
    removeEventListener(TouchEvent::TOUCH_MOVE, this, &HammerPanel::moveon2);
    removeEventListener(TouchEvent::TOUCH_END, this, &HammerPanel::moveup2);
}

// Reads through board_ without a test, so callers check board_ first, as restoreLeftCell,
// gotoPosition and OKDown do.
const levels::BoardModel& HammerPanel::cubes() const { return board_->state().model; }

// The start cell is kept twice: konum moves with the cursor, while masterKonum stays put so that
// gotoPosition can refuse that cell. The panel therefore opens on a cell that cannot be broken.
void HammerPanel::setStartKonum(const Konum& cell) {
    if (!board_) return;
    konum = cell;
    masterKonum = cell;
    gotoPosition();
}

// The look is taken from the model as it is now, not from a saved copy. After a break the cell
// shows what is left of it, and restoring the same cell twice does no harm.
void HammerPanel::restoreLeftCell() {
    if (!board_ || oncekiElem.empty()) return;
    auto left = std::dynamic_pointer_cast<platform::MovieClip>(
        board_->state().kupContainer->getChildByName("kup_" + oncekiElem));
    const auto leftCell = game::cellOf(oncekiElem);
    if (!left || !leftCell) return;
    const bool normal = cubes().occupied(*leftCell), special = cubes().special(*leftCell);
    if (!normal && !special) {
        left->setAlpha(0);
        left->setVisible(false);
    }
    if (normal) {
        left->gotoAndStop(1);
        left->setAlpha(1);
        left->setVisible(true);
    }
    // Tested after the normal case on purpose: a cell that is both occupied and special ends on
    // frame 2, not 1.
    if (special) {
        left->gotoAndStop(2);
        left->setAlpha(1);
        left->setVisible(true);
    }
}

void HammerPanel::removeStartKonum() { restoreLeftCell(); }

void HammerPanel::gotoPosition() {
    if (!board_) return;
    // Must run before oncekiElem is overwritten below, or the clip the cursor is leaving would
    // stay on its cursor frame.
    restoreLeftCell();
    const std::string k = cellText(konum), m = cellText(masterKonum);
    oncekiElem = soncekiElem = k;
    auto cursor = board_->cubeClip("kup_" + k);
    cursor->setVisible(true);
    const levels::Cell c{konum[0], konum[1], konum[2]};
    const bool cube = cubes().occupied(c);
    // The start cell is refused even though it may hold a cube. Elsewhere an occupied cell gives
    // frame 3, a cell that is special but not occupied gives 4, and an empty one gives 5.
    const bool cannot = k == m || (!cube && !cubes().special(c));
    cursor->gotoAndStop(cannot ? kCursorCannot : cube ? kCursorOnCube : kCursorOnSpecialOnly);
    cursor->setAlpha(1);
    cursor->setVisible(true);
    if (cannot) {
        notproper->gotoAndPlay(2);
        nproper = true;
        isproper->gotoAndStop(1);
    } else {
        notproper->gotoAndStop(1);
        // Plays only on the step from a refused cell to a breakable one; between two breakable
        // cells the sign is left as it is.
        if (nproper) isproper->gotoAndPlay(2);
        nproper = false;
    }
    platform::System::gc();
}

void HammerPanel::movestart2(TouchEvent& e) {
    swallow(e);
    swipe.begin(e);
}

void HammerPanel::moveup2(TouchEvent& e) {
    swallow(e);
    swipe.end(e);
}

void HammerPanel::moveon2(TouchEvent& e) {
    swallow(e);
    if (!board_) return;
    const auto swiped = swipe.move(e, board_->root().screens.globaldistance);
    // With pay at 30 a sector is 60 degrees wide, so the six sectors add up to 360. No sector
    // means no step.
    const auto sector = swiped ? swiped->sector(pay) : std::nullopt;
    if (!sector) return;
    using platform::SwipeSector;
    switch (*sector) {
        case SwipeSector::UpRight: upDown(); break;    // y - 1
        case SwipeSector::Up: yukariDown(); break;     // z + 1
        case SwipeSector::UpLeft: leftDown(); break;   // x - 1
        case SwipeSector::DownLeft: downDown(); break; // y + 1
        case SwipeSector::Down: asagiDown(); break;    // z - 1
        case SwipeSector::DownRight: rightDown(); break;  // x + 1
    }
}

// Each cursor move stays inside the grid's 1..8; at a bound nothing happens at all.
void HammerPanel::leftDown() {
    if (konum[0] <= 1) return;
    --konum[0];
    gotoPosition();
}
void HammerPanel::rightDown() {
    if (konum[0] >= 8) return;
    ++konum[0];
    gotoPosition();
}
void HammerPanel::upDown() {
    if (konum[1] <= 1) return;
    --konum[1];
    gotoPosition();
}
void HammerPanel::downDown() {
    if (konum[1] >= 8) return;
    ++konum[1];
    gotoPosition();
}
void HammerPanel::asagiDown() {
    if (konum[2] <= 1) return;
    --konum[2];
    gotoPosition();
}
void HammerPanel::yukariDown() {
    if (konum[2] >= 8) return;
    ++konum[2];
    gotoPosition();
}

void HammerPanel::OKDown(TouchEvent& e) {
    swallow(e);
    if (!board_) return;
    // On a refused cell the warning plays again and the panel stays open for another choice.
    if (nproper) {
        notproper->gotoAndPlay(2);
        return;
    }
    // A special cube is broken twice, as a cube and as a special one: a hammer each.
    const levels::Cell c{konum[0], konum[1], konum[2]};
    // Both answers are read before the first blow, because removeCube may change the model that
    // the second test would ask.
    const bool cube = cubes().occupied(c), special = cubes().special(c);
    if (cube) board_->removeCube(c, PlayBoard::Blow::Cube);
    if (special) board_->removeCube(c, PlayBoard::Blow::Special);
    removeMask();
}

void HammerPanel::notOKDown(TouchEvent& e) {
    swallow(e);
    removeMask();
}

// Closes the panel for OK and notOK alike. The cell under the cursor is restored first; after OK
// this comes behind the blows, so it shows the board without what was broken. The touch handlers
// are not taken off here.
void HammerPanel::removeMask() {
    removeStartKonum();
    setVisible(false);
    if (!board_) return;
    PlayLayer& l = board_->layer();
    l.hammermaske->setVisible(false);
    if (auto cover = board_->root().clips.hammermaske2) cover->setVisible(false);
    // Clears the filters on the controls and on the cube container, so the board is drawn plainly
    // again once the panel is hidden.
    for (auto& o : {l.hammer_mc, l.close_mc, l.undo_mc, l.refresh_mc, l.directions})
        o->setFilters({});
    board_->state().kupContainer->setFilters({});
}

void defineHammerPanelClass() {
    platform::Symbols::defineClass<HammerPanel>(HammerPanel::kClassName);
}

}  // namespace board
