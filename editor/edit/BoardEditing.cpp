// Page 2: the grid, the three-axis cursor, the cube toggles, the counter and the start cell.
#include "editor/edit/LevelEditor.h"

#include "editor/edit/art/EditorArt.h"
#include "levels/Isometric.h"
#include "game/Game.h"
#include "tween/Tween.h"

#include <algorithm>

namespace editor {

using platform::MovieClip;
using platform::MovieClipPtr;
using platform::TouchEvent;
using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

namespace {

// Joins three coordinates into one code: (3, 4, 5) gives "345". Each must be a single digit, or
// two cells could share a code: (1, 11, 1) and (11, 1, 1) would both give "1111".
std::string codeText(int x, int y, int z) {
    return std::to_string(x) + std::to_string(y) + std::to_string(z);
}

bool listHolds(const std::vector<int>& list, int code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}
// A list that is not set counts as empty.
bool listHolds(const std::optional<std::vector<int>>& list, int code) {
    return list && listHolds(*list, code);
}

void eraseFirst(std::vector<int>& list, int code) {
    if (auto it = std::find(list.begin(), list.end(), code); it != list.end()) list.erase(it);
}

// Both kinds count together because they share one limit; a list that is not set adds nothing.
int cubeCount(const levels::SharedLevel& level) {
    return int((level.levels ? level.levels->size() : 0) +
               (level.levels_2 ? level.levels_2->size() : 0));
}

}  // namespace

std::string LevelEditor::cursorCode() const { return codeText(konum[0], konum[1], konum[2]); }

// Gives null while there is no container, so callers check the result before they touch the cell.
MovieClipPtr LevelEditor::gridCell(const std::string& code) const {
    return kupContainer ? kupContainer->child<MovieClip>("kup_" + code) : nullptr;
}

// Makes a hidden cell for each place in the grid and shows those the loaded level uses. It appends
// to depo and sdepo, so both must be empty at the start. They fill in grid order, not in the order
// of the level's lists, and a code repeated in one list enters once.
void LevelEditor::buildGrid() {
    const levels::IsoSteps steps{xArtis, yArtis};
    const auto& normal = mapinfo.levels;
    const auto& special = mapinfo.levels_2;
    // Later children are drawn over earlier ones, so the nesting of these loops also decides which
    // cubes cover which.
    for (int x = 1; x <= 9; ++x)
        for (int z = 1; z <= 8; ++z)
            for (int y = 1; y <= 8; ++y) {
                auto cell = platform::Symbols::create(art::kGridCube)->as<MovieClip>();
                const std::string code = codeText(x, y, z);
                const int number = std::stoi(code);
                cell->setName("kup_" + code);
                cell->setWidth(levels::kCubeWidth);
                cell->setHeight(levels::kCubeHeight);
                cell->setVisible(false);
                const auto at = levels::isoOffset({x, y, z}, steps);
                cell->setX(startpointX + at.x);
                cell->setY(startpointY + at.y);
                kupContainer->addChild(cell);
                if (listHolds(special, number)) {
                    cell->setVisible(true);
                    cell->gotoAndStop(3);
                    sdepo.push_back(number);
                }
                if (listHolds(normal, number)) {
                    cell->setVisible(true);
                    cell->gotoAndStop(1);
                    depo.push_back(number);
                }
                if (!mapinfo.cubePos && code == "888") {
                    cell->setVisible(true);
                    cell->gotoAndStop(2);
                    oncekiElem = "888";
                }
                // Stays after the two cube checks because its frame replaces their 1 or 3: under
                // the cursor a normal cube shows 4, a special one 5 and an empty cell 2. The
                // cursor also takes its position from here.
                if (mapinfo.cubePos && *mapinfo.cubePos == number) {
                    cell->setVisible(true);
                    const bool normalCube = listHolds(normal, number);
                    cell->gotoAndStop(normalCube ? 4 : listHolds(special, number) ? 5 : 2);
                    oncekiElem = code;
                    konum = {x, y, z};
                    konumTxt->setText("(x: " + std::to_string(x) + ", y: " + std::to_string(y) +
                                      ", z: " + std::to_string(z) + ")");
                }
            }
}

void LevelEditor::addButtonListeners() {
    using E = LevelEditor;
    sagust->addEventListener(TouchEvent::TOUCH_BEGIN, this, &E::upDown);
    solalt->addEventListener(TouchEvent::TOUCH_BEGIN, this, &E::downDown);
    solust->addEventListener(TouchEvent::TOUCH_BEGIN, this, &E::leftDown);
    sagalt->addEventListener(TouchEvent::TOUCH_BEGIN, this, &E::rightDown);
    normalKup->addEventListener(TouchEvent::TOUCH_BEGIN, this, &E::makeDown);
    anormalKup->addEventListener(TouchEvent::TOUCH_BEGIN, this, &E::smakeDown);
    yukari->addEventListener(TouchEvent::TOUCH_BEGIN, this, &E::yukariDown);
    asagi->addEventListener(TouchEvent::TOUCH_BEGIN, this, &E::asagiDown);
}

// Each call must name the same event and handler as in addButtonListeners, so change the two
// together. Buttons that are not there are skipped.
void LevelEditor::removeButtonListeners() {
    using E = LevelEditor;
    if (sagust) sagust->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &E::upDown);
    if (solalt) solalt->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &E::downDown);
    if (solust) solust->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &E::leftDown);
    if (sagalt) sagalt->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &E::rightDown);
    if (normalKup) normalKup->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &E::makeDown);
    if (anormalKup) anormalKup->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &E::smakeDown);
    if (yukari) yukari->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &E::yukariDown);
    if (asagi) asagi->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &E::asagiDown);
}

// --- Cursor --------------------------------------------------------------------------------

void LevelEditor::moveCursor(int axis, int delta, int low, int high) {
    const int next = konum[size_t(axis)] + delta;
    // A step past either end is dropped whole: from z 8, +1 gives 9, which is above 8, so the
    // cursor and its cell stay as they are.
    if (next < low || next > high) return;
    konum[size_t(axis)] = next;
    gotoPosition();
}

// The first argument picks the axis: 0 is x, 1 is y, 2 is z. The bounds 1 to 8 keep a moved
// coordinate to the one digit that codeText needs.
void LevelEditor::upDown(TouchEvent&) { moveCursor(1, -1, 1, 8); }
void LevelEditor::downDown(TouchEvent&) { moveCursor(1, +1, 1, 8); }
void LevelEditor::leftDown(TouchEvent&) { moveCursor(0, -1, 1, 8); }
void LevelEditor::rightDown(TouchEvent&) { moveCursor(0, +1, 1, 8); }
void LevelEditor::asagiDown(TouchEvent&) { moveCursor(2, -1, 1, 8); }
void LevelEditor::yukariDown(TouchEvent&) { moveCursor(2, +1, 1, 8); }

bool LevelEditor::holds(int code) const {
    return listHolds(depo, code) || listHolds(sdepo, code);
}

// The cursor's cell is a proper start when it holds a cube and the cell above it does not. At (3,
// 4, 5), 346 must be free and 345 filled. At z 8 the test asks for z 9, where buildGrid makes no
// cell, so no grid cube blocks the top layer.
bool LevelEditor::startCellValid() const {
    const auto [x, y, z] = konum;
    if (holds(std::stoi(codeText(x, y, z + 1)))) return false;
    return holds(std::stoi(codeText(x, y, z)));
}

void LevelEditor::showCellText() {
    konumTxt->setText("(x: " + std::to_string(konum[0]) + ", y: " + std::to_string(konum[1]) +
                      ", z: " + std::to_string(konum[2]) + ")");
}

// Moves the cursor's picture from the old cell to the new one. It relies on oncekiElem still
// naming the old cell while konum already holds the new position, so change konum first and then
// call this.
void LevelEditor::gotoPosition() {
    if (auto left = gridCell(oncekiElem)) {
        const int code = std::stoi(oncekiElem);
        // The cell left behind gets its look without the cursor: hidden when empty, frame 1 for a
        // normal cube, frame 3 for a special one.
        if (!listHolds(depo, code) && !listHolds(sdepo, code)) left->setVisible(false);
        if (listHolds(depo, code)) left->gotoAndStop(1);
        if (listHolds(sdepo, code)) left->gotoAndStop(3);
    }
    const std::string code = cursorCode();
    oncekiElem = code;
    showCellText();
    auto cell = gridCell(code);
    if (!cell) return;
    const int number = std::stoi(code);
    cell->setVisible(true);
    // Reads the lists in mapinfo, which match depo and sdepo because setArray copies them over
    // after each toggle.
    const bool normalCube = listHolds(mapinfo.levels, number);
    cell->gotoAndStop(normalCube ? 4 : listHolds(mapinfo.levels_2, number) ? 5 : 2);
    const bool valid = startCellValid();
    // While asilKup is visible, moving the cursor also moves the start cell. The position is
    // stored even when it is not proper; the message and notproper carry that result.
    if (asilKup->visible()) {
        cell->requireChild("ustu")->setVisible(true);
        cell->requireChild("yesilkup")->setAlpha(0.3);
        mapinfo.cubePos = number;
        if (!valid) konumTxt->setText("not proper!");
    } else {
        cell->requireChild("ustu")->setVisible(false);
    }
    notproper = !valid;
}

// --- Cubes ---------------------------------------------------------------------------------

void LevelEditor::makeDown(TouchEvent&) {
    animateY(normalKup, degisken, normalKupY);
    setArray(cursorCode(), CubeKind::Normal);
}

void LevelEditor::smakeDown(TouchEvent&) {
    animateY(anormalKup, degisken, anormalKupY);
    setArray(cursorCode(), CubeKind::Special);
}

namespace {
// Toggles a cube of one kind in a cell: `mine` holds that kind, `other` the other kind.
// Returns the frame the cell shows under the cursor, or 0 when nothing changed.
int toggle(std::vector<int>& mine, std::vector<int>& other, int code, int cubes, int cursorFrame) {
    if (!listHolds(mine, code)) {
        if (listHolds(other, code)) {
            // Changing the kind leaves the total as it was, so this path skips the limit and still
            // works when the level is full.
            eraseFirst(other, code);
            mine.push_back(code);
            return cursorFrame;
        }
        // The limit itself is allowed, one more is not. Returning 0 leaves both lists alone and
        // tells setArray to keep the cell's picture.
        if (cubes + 1 > kMaxEditorCubes) return 0;
        mine.push_back(code);
        return cursorFrame;
    }
    // Pressing the same kind again takes the cube away; 2 is the frame of an empty cell under the
    // cursor.
    eraseFirst(mine, code);
    return 2;
}
}  // namespace

void LevelEditor::setArray(const std::string& code, CubeKind kind) {
    const bool special = kind == CubeKind::Special;
    // The count comes from mapinfo, which still describes the level before this press; toggle adds
    // the new cube to it when it tests the limit.
    const int frame = toggle(special ? sdepo : depo, special ? depo : sdepo, std::stoi(code),
                             cubeCount(mapinfo), special ? 5 : 4);
    if (auto cell = gridCell(code); cell && frame) {
        cell->gotoAndStop(frame);
        cell->requireChild("ustu")->setVisible(false);
    }
    // Must run before setKalan, which counts the cubes in mapinfo but tests the start cell against
    // depo and sdepo.
    mapinfo.levels = depo;
    mapinfo.levels_2 = sdepo;
    setKalan();
}

void LevelEditor::setKalan() {
    kalantxt->setText(std::to_string(kMaxEditorCubes - cubeCount(mapinfo)));
    // Adding or removing a cube can change whether the cursor's cell is proper. If it now is, the
    // coordinates replace an earlier "not proper!"; if not, only the flag changes and the text
    // stays.
    if (startCellValid()) {
        showCellText();
        notproper = false;
    } else {
        notproper = true;
    }
}

void LevelEditor::animateY(const MovieClipPtr& button, double offset, double restY) {
    // A return still running would pull against the new press. The button may start from a point
    // partway back, but restY is a fixed target, so repeated presses do not make it drift.
    Tween::killTweensOf(button);
    button->setY(button->y() + offset);
    button->setAlpha(0.3);
    Tween::to(button, 2, {{prop::alpha, 1}, {prop::y, restY}}, {.ease = Strong::easeOut});
}

// --- Swipe ---------------------------------------------------------------------------------

void LevelEditor::setEvents49() {
    using E = LevelEditor;
    pressArea2->addEventListener(TouchEvent::TOUCH_BEGIN, this, &E::movestart2);
    pressArea2->addEventListener(TouchEvent::TOUCH_MOVE, this, &E::moveon2);
    pressArea2->addEventListener(TouchEvent::TOUCH_END, this, &E::moveup2);
}

void LevelEditor::removeEvents49() {
    using E = LevelEditor;
    if (!pressArea2) return;
    pressArea2->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &E::movestart2);
    pressArea2->removeEventListener(TouchEvent::TOUCH_MOVE, this, &E::moveon2);
    pressArea2->removeEventListener(TouchEvent::TOUCH_END, this, &E::moveup2);
}

void LevelEditor::movestart2(TouchEvent& e) { swipe2.begin(e); }

// A swipe presses the cursor button of its sector, as a tap on it would.
void LevelEditor::moveon2(TouchEvent& e) {
    const auto* root = dynamic_cast<const game::Game*>(this->root());
    // The threshold comes from the game's screens; 13 serves when the root is not a Game.
    const double threshold = root ? root->screens.globaldistance : 13;
    const auto swipe = swipe2.move(e, threshold);
    const auto sector = swipe ? swipe->sector(pay) : std::nullopt;
    if (!sector) return;
    MovieClipPtr button;
    switch (*sector) {
        case platform::SwipeSector::UpRight: button = sagust; break;   // y - 1
        case platform::SwipeSector::Up: button = yukari; break;        // z + 1
        case platform::SwipeSector::UpLeft: button = solust; break;    // x - 1
        case platform::SwipeSector::DownLeft: button = solalt; break;  // y + 1
        case platform::SwipeSector::Down: button = asagi; break;       // z - 1
        case platform::SwipeSector::DownRight: button = sagalt; break; // x + 1
    }
    if (!button) return;
    // Going through the button runs the listener set in addButtonListeners, so a swipe obeys the
    // same bounds as a tap and does nothing once those listeners are removed.
    TouchEvent press(TouchEvent::TOUCH_BEGIN, e.stageX, e.stageY);
    button->dispatchEvent(press);
}

void LevelEditor::moveup2(TouchEvent& e) { swipe2.end(e); }

}  // namespace editor
