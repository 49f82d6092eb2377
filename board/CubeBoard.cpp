/*
 * Draws the board as one clip per grid cell and keeps the clips in step with the board model.
 * Building creates the clips and the master cube; a move changes the model first, then slides the
 * master cube and either turns the left cube normal or sinks its column. Clips are found by their
 * cell's name, and sinking renames them, so a clip must be looked up again after a move and not
 * remembered by cell. Draw order is rebuilt from the same names.
 */
#include "board/CubeBoard.h"

#include "levels/Isometric.h"
#include "tween/Tween.h"

#include <algorithm>
#include <stdexcept>

namespace board {

using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

namespace {
constexpr int kHeights = 9;  // the grid has one height above the level data for the master cube

bool contains(const std::vector<int>& list, int code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

platform::MovieClipPtr child(const platform::MovieClipPtr& parent, const std::string& name) {
    auto clip = std::dynamic_pointer_cast<platform::MovieClip>(parent->requireChild(name));
    if (!clip) throw std::runtime_error("\"" + name + "\" is not a clip");
    return clip;
}

// Ties a direction to the master cube's face clip and to the frame where its inner clip starts
// playing.
struct Face {
    levels::Direction direction;
    const char* clip;
    int ickupFrame;
};
constexpr Face kFaces[] = {{levels::Direction::DownRight, "sagalt", 17},
                           {levels::Direction::UpLeft, "solust", 25},
                           {levels::Direction::UpRight, "sagust", 9},
                           {levels::Direction::DownLeft, "solalt", 2}};
}  // namespace

CubeBoard::CubeBoard(Hooks hooks) : hooks_(std::move(hooks)) {}

platform::MovieClipPtr CubeBoard::cubeClip(const std::string& name) const {
    BoardState& s = hooks_.state();
    auto clip =
        std::dynamic_pointer_cast<platform::MovieClip>(s.kupContainer->getChildByName(name));
    if (!clip) throw std::runtime_error("the board has no cell \"" + name + "\"");
    return clip;
}

// The model is checked before anything is drawn, so bad level data throws with the old model and
// clips still in place.
void CubeBoard::build(const std::vector<int>& arr) {
    BoardState& s = hooks_.state();
    auto model = levels::BoardModel::fromLevel(arr, s.level_2, s.kupPos);
    if (!model) throw std::runtime_error("the level data does not make a board");
    s.model = *model;

    // -1 means no slide has happened yet, so slideMaster has no earlier target to jump to.
    s.oncekiUstaPosX = -1;
    s.oncekiUstaPosY = -1;
    size_t count = 0;
    const size_t total = arr.size() + s.level_2.size();

    s.kupContainer->removeChildren();
    if (auto effect = hooks_.effect()) s.kupContainer->addChild(effect);

    // Called once the last listed cube is placed, because it takes its position from the clip of
    // its support. It also makes the fresh board the undo position.
    auto makeMasterCube = [&] {
        s.ustaKup = std::dynamic_pointer_cast<platform::MovieClip>(
            platform::Symbols::create("ustaKupp"));
        if (!s.ustaKup) throw std::runtime_error("the master cube is not a clip");
        child(s.ustaKup, "icerde")->gotoAndStop(hooks_.masterColour());
        auto start = cubeClip("kup_" + std::to_string(s.kupPos));
        s.ustaKup->setX(start->x());
        s.ustaKup->setY(start->y() - 2 * s.yArtis);
        s.undoBoard = s.model;
        s.undoKutu = "kup_" + std::to_string(s.kupPos);
        s.undoKutu_2 = "";
    };

    const levels::IsoSteps steps{s.xArtis, double(s.yArtis)};
    // The nesting x, then height, then y is the drawing order: later clips cover earlier ones.
    // setAllDepth must use the same order.
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= kHeights; ++z)
            for (int y = 1; y <= 8; ++y) {
                const std::string code = cellText(x, y, z);
                auto cell = std::dynamic_pointer_cast<platform::MovieClip>(
                    platform::Symbols::create("griKup"));
                if (!cell) throw std::runtime_error("a grid cell is not a clip");
                cell->setName("kup_" + code);
                cell->setWidth(levels::kCubeWidth);
                cell->setHeight(levels::kCubeHeight);
                // Empty cells get a hidden clip too, 8 * 8 * 9 = 576 in all, so cubeClip finds a
                // clip for any cell of the grid.
                cell->setVisible(false);
                const levels::IsoPoint at = levels::isoOffset({x, y, z}, steps);
                cell->setX(s.startpointX + at.x);
                cell->setY(s.startpointY + at.y);
                s.kupContainer->addChild(cell);
                const int number = std::stoi(code);
                if (contains(s.level_2, number)) {
                    cell->setVisible(true);
                    cell->gotoAndStop(2);
                    if (++count == total) makeMasterCube();
                }
                if (contains(arr, number)) {
                    cell->setVisible(true);
                    if (++count == total) makeMasterCube();
                }
            }

    s.kupContainer->addChild(s.ustaKup);
    setDepthOfMasterCube();
}

// Gives the master cube the draw position of the cell it stands in, one above its support, so
// nearer cubes cover it. A support at height 8 needs the clip at height 9.
void CubeBoard::setDepthOfMasterCube() {
    BoardState& s = hooks_.state();
    const levels::Cell k = s.model.support();
    auto above = cubeClip(clipName(k.x, k.y, k.z + 1));
    s.kupContainer->setChildIndex(s.ustaKup, s.kupContainer->getChildIndex(above.get()));
}

void CubeBoard::setAllDepth() {
    BoardState& s = hooks_.state();
    std::vector<platform::DisplayObjectPtr> painterOrder;
    painterOrder.reserve(8 * 8 * kHeights);
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= kHeights; ++z)
            for (int y = 1; y <= 8; ++y) painterOrder.push_back(cubeClip(clipName(x, y, z)));
    // The cells go to the bottom in painter's order first; the master cube and the effect are then
    // placed among them, as their indexes count from that order.
    s.kupContainer->moveToBottom(painterOrder);
    setDepthOfMasterCube();
    if (auto effect = hooks_.effect()) s.kupContainer->setChildIndex(effect, s.specialDepth);
}

// Moves the model first and lets the clips follow; a blocked move returns with clips and undo
// position unchanged.
levels::Move CubeBoard::move(levels::Direction d, const Slide& slide) {
    BoardState& s = hooks_.state();
    // Copied because the model no longer has the old column after the move, while sinkColumn and
    // undo need it.
    const levels::BoardModel before = s.model;
    const levels::Move move = s.model.move(d);
    if (move.kind == levels::MoveKind::Blocked) return move;
    auto target = cubeClip(move.to);
    // The target is read before sinkColumn renames and shifts clips; the master cube stands 2 *
    // yArtis above its support.
    slide(int(target->x()), int(target->y() - 2 * s.yArtis), d);
    s.undoBoard = before;
    if (move.left == levels::Left::TurnedNormal)
        turnNormal(move.from);
    else
        sinkColumn(before, move.from);
    return move;
}

// Slides the master cube to a point and plays the face for the direction, if one is given; without
// one it only slides.
void CubeBoard::slideMaster(int X, int Y, std::optional<levels::Direction> face,
                            std::function<void()> onEnd) {
    BoardState& s = hooks_.state();
    Tween::killTweensOf(s.ustaKup);
    // A slide cut short is finished at once, so a quick second swipe starts from the proper cell
    // and not from midway.
    if (s.oncekiUstaPosX != -1 && s.oncekiUstaPosY != -1) {
        s.ustaKup->setX(s.oncekiUstaPosX);
        s.ustaKup->setY(s.oncekiUstaPosY);
    }
    s.oncekiUstaPosX = X;
    s.oncekiUstaPosY = Y;
    Tween::to(s.ustaKup, 0.6, {{prop::x, X}, {prop::y, Y}},
              {.ease = Strong::easeOut, .onComplete = life_.whileAlive(std::move(onEnd))});
    for (const Face& f : kFaces) {
        if (face != f.direction) continue;
        child(s.ustaKup, f.clip)->gotoAndPlay(1);
        child(child(s.ustaKup, "icerde"), "ickup")->gotoAndPlay(f.ickupFrame);
    }
}

// Lifts the master cube, then drops it below its start: with yArtis 10, y goes from 100 to 80 and
// then to 120. Either callback may be empty.
void CubeBoard::riseAndFall(std::function<void()> onRisen, std::function<void()> onFallen) {
    BoardState& s = hooks_.state();
    auto cube = s.ustaKup;
    Tween::to(cube, 1.0, {{prop::y, cube->y() - 2 * s.yArtis}},
              {.ease = Strong::easeOut,
               .onComplete = life_.whileAlive([this, cube, onRisen = std::move(onRisen),
                                    onFallen = std::move(onFallen)] {
                   BoardState& st = hooks_.state();
                   if (onRisen) onRisen();
                   std::function<void()> fallen;
                   if (onFallen) fallen = life_.whileAlive(onFallen);
                   Tween::to(cube, 2.0, {{prop::y, cube->y() + 4 * st.yArtis}},
                             {.ease = Strong::easeOut, .onComplete = fallen});
               })});
}

// The cube stays in place and only its look changes, so both undo names refer to this one cell.
void CubeBoard::turnNormal(levels::Cell c) {
    BoardState& s = hooks_.state();
    cubeClip(c)->gotoAndStop(1);
    setAllDepth();
    s.undoKutu_2 = s.undoKutu = clipName(c);
}

// Shows a column losing a cube: the bottom clip is hidden and reused for the top cell, and the
// others move down one height. For a top at 3 and bottom at 1, clips 2 and 3 become 1 and 2, and
// clip 1 becomes 3.
void CubeBoard::sinkColumn(const levels::BoardModel& before, levels::Cell top) {
    BoardState& s = hooks_.state();
    // The clips of the column's cubes above its bottom, lowest first, then the bottom's.
    int bottom = top.z;
    while (bottom > 1 && before.occupied({top.x, top.y, bottom - 1})) --bottom;
    std::vector<int> heights;
    for (int h = bottom + 1; h <= top.z; ++h) heights.push_back(h);
    heights.push_back(bottom);

    auto b = cubeClip(clipName(top.x, top.y, bottom));
    // Puts the clips back on their grid places first, since the effect and the shifts below start
    // from those positions.
    killAllTweens(before);
    // Taken before the reordering, so setAllDepth can put the effect where the vanished cube was
    // drawn.
    s.specialDepth = s.kupContainer->getChildIndex(b.get());
    if (auto effect = hooks_.effect()) {
        effect->setX(b->x());
        effect->setY(b->y());
        effect->gotoAndStop(1);
        effect->gotoAndPlay(2);
    }

    b->setAlpha(0);
    const levels::IsoSteps steps{s.xArtis, double(s.yArtis)};
    b->setY(s.startpointY + levels::isoOffset(top, steps).y);
    // Lowest first: from the top down, a renamed clip would share its name with the next one to be
    // looked up. A column of one cube skips this loop.
    for (size_t i = 0; i + 1 < heights.size(); ++i) {
        auto cube = cubeClip(clipName(top.x, top.y, heights[i]));
        cube->setY(cube->y() + 2 * s.yArtis);
        cube->setName(clipName(top.x, top.y, heights[i] - 1));
    }
    b->setName(clipName(top));
    s.undoKutu = b->name();
    s.undoOffer = game::UndoOffer::OnBlockedSwipe;
    // Must follow the renaming, as the draw order is built from the clip names.
    setAllDepth();

    for (int h : heights) {
        const levels::Cell c{top.x, top.y, h};
        // The clips have changed cells, so their frames are set again from the model after the
        // move.
        cubeClip(c)->gotoAndStop(s.model.special(c) ? 2 : 1);
    }
    s.undoKutu_2 = "";
}

// Sets each cell clip back to its computed grid position and makes cells empty in the given board
// transparent. The board must match the current clip names, which is why sinkColumn passes the one
// from before the move.
void CubeBoard::killAllTweens(const levels::BoardModel& board) {
    BoardState& s = hooks_.state();
    const levels::IsoSteps steps{s.xArtis, double(s.yArtis)};
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= kHeights; ++z)
            for (int y = 1; y <= 8; ++y) {
                auto clip = cubeClip(clipName(x, y, z));
                if (!board.occupied({x, y, z})) clip->setAlpha(0);
                const levels::IsoPoint at = levels::isoOffset({x, y, z}, steps);
                clip->setX(s.startpointX + at.x);
                clip->setY(s.startpointY + at.y);
            }
}

}  // namespace board
