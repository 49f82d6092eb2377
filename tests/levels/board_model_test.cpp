/*
 * Tests the rules of the board without any display: how cells and codes map to each other, which
 * moves are allowed, and what a move takes away. Most tests build a board from code lists through
 * the helper board(), then call probe() to ask about a move or move() to make it, and look at the
 * support and the cubes left. Moves change the board, so the order of calls inside a test matters.
 * Levels that break the rules are given to fromLevel directly, since the helper expects a valid
 * one.
 */
#include "levels/BoardModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace levels {
namespace {

// If the level is refused, the test is marked as failed and goes on with an empty board, so the
// missing value is never dereferenced.
BoardModel board(std::vector<int> normal, std::vector<int> special, int start) {
    auto b = BoardModel::fromLevel(normal, special, start);
    EXPECT_TRUE(b.has_value());
    return b.value_or(BoardModel{});
}

TEST(BoardModel, CodesAndDirections) {
    EXPECT_EQ(toCode({3, 4, 7}), 347);
    EXPECT_EQ(fromCode(347), (Cell{3, 4, 7}));
    // A code is x, y and height as three digits from 1 to 8. So 110 fails by its height, 911 by
    // its x, 191 by its y and 1111 by its length.
    for (int bad : {110, 101, 911, 191, 119, 889, 0, -111, 1111}) EXPECT_FALSE(isLevelCode(bad)) << bad;
    for (int good : {111, 888, 347}) EXPECT_TRUE(isLevelCode(good)) << good;
    for (Direction d : kDirections) EXPECT_EQ(directionFromString(toString(d)), d);
    EXPECT_FALSE(directionFromString("xx").has_value());
    EXPECT_FALSE(directionFromString("").has_value());
    // The Up directions lower a coordinate and the Down ones raise it: UpLeft and DownRight change
    // x, UpRight and DownLeft change y. The height stays.
    EXPECT_EQ(neighbour({3, 4, 2}, Direction::UpLeft), (Cell{2, 4, 2}));
    EXPECT_EQ(neighbour({3, 4, 2}, Direction::DownRight), (Cell{4, 4, 2}));
    EXPECT_EQ(neighbour({3, 4, 2}, Direction::DownLeft), (Cell{3, 5, 2}));
    EXPECT_EQ(neighbour({3, 4, 2}, Direction::UpRight), (Cell{3, 3, 2}));
}

// The master cube stands on 342 and swipes "++" towards column (4, 4),
// which holds the listed heights.
struct MoveCase {
    const char* name;
    std::vector<int> targetHeights;
    MoveKind kind;
    // Read only for moves that succeed; a blocked row is checked against the starting cell.
    int landsOn; // height of the new support
};

TEST(BoardModel, MoveRuleTable) {
    // From height 2 the master may land on 1, 2 or 3. The cube landed on needs none below it, but
    // one directly above it blocks. A cube at 4 also blocks the step down to 1, though not the
    // walk onto 2.
    const std::vector<MoveCase> cases = {
        {"walk", {2}, MoveKind::Walk, 2},
        {"walk under a cube two up", {2, 4}, MoveKind::Walk, 2},
        {"climb one", {2, 3}, MoveKind::Climb, 3},
        {"climb onto a floating cube", {3}, MoveKind::Climb, 3},
        {"no climb of two", {2, 3, 4}, MoveKind::Blocked, 2},
        {"no climb under a cube", {3, 4}, MoveKind::Blocked, 2},
        {"step down", {1}, MoveKind::StepDown, 1},
        {"no step down under a cube two up", {1, 4}, MoveKind::Blocked, 2},
        {"no drop of two", {}, MoveKind::Blocked, 2},
    };
    for (const MoveCase& c : cases) {
        std::vector<int> normal = {341, 342};
        // Height 3 gives 443, the cell (4, 4, 3).
        for (int h : c.targetHeights) normal.push_back(440 + h);
        BoardModel b = board(normal, {}, 342);
        const int before = b.cubeCount();
        const Move m = b.move(Direction::DownRight);
        EXPECT_EQ(m.kind, c.kind) << c.name;
        if (c.kind == MoveKind::Blocked) {
            EXPECT_EQ(b.support(), (Cell{3, 4, 2})) << c.name;
            EXPECT_EQ(b.cubeCount(), before) << c.name;
        } else {
            EXPECT_EQ(b.support(), (Cell{4, 4, c.landsOn})) << c.name;
            EXPECT_EQ(b.cubeCount(), before - 1) << c.name;
            EXPECT_FALSE(b.occupied({3, 4, 2})) << c.name << ": the top of the column left goes";
            EXPECT_TRUE(b.occupied({3, 4, 1})) << c.name;
        }
    }
}

TEST(BoardModel, EdgeOfTheGridBlocks) {
    BoardModel b = board({111, 121}, {}, 111);
    // From 111 the Up directions lead to x 0 or y 0; from 888 the Down ones lead to x 9 or y 9.
    EXPECT_EQ(b.probe(Direction::UpLeft).kind, MoveKind::Blocked);
    EXPECT_EQ(b.probe(Direction::UpRight).kind, MoveKind::Blocked);
    EXPECT_EQ(b.probe(Direction::DownLeft).kind, MoveKind::Walk);
    BoardModel far = board({888, 878}, {}, 888);
    EXPECT_EQ(far.probe(Direction::DownRight).kind, MoveKind::Blocked);
    EXPECT_EQ(far.probe(Direction::DownLeft).kind, MoveKind::Blocked);
    EXPECT_EQ(far.probe(Direction::UpRight).kind, MoveKind::Walk);
}

TEST(BoardModel, SpecialCubeIsLeftTwice) {
    BoardModel b = board({331}, {341}, 341);
    EXPECT_EQ(b.specialCount(), 1);
    ASSERT_EQ(b.move(Direction::UpRight).kind, MoveKind::Walk);
    EXPECT_TRUE(b.occupied({3, 4, 1}));
    EXPECT_FALSE(b.special({3, 4, 1}));
    // The first leaving only turns 341 normal, so both cubes are still counted. The way back then
    // removes 331.
    EXPECT_EQ(b.cubeCount(), 2);
    ASSERT_EQ(b.move(Direction::DownLeft).kind, MoveKind::Walk);
    EXPECT_FALSE(b.occupied({3, 3, 1}));
    EXPECT_TRUE(b.solved());
    EXPECT_FALSE(b.canMove());
}

TEST(BoardModel, SpecialStatusStaysWithItsCell) {
    // Column (3, 4) holds a special cube at 1 under a normal one at 2.
    BoardModel b = board({342, 442}, {341}, 342);
    ASSERT_EQ(b.move(Direction::DownRight).kind, MoveKind::Walk);
    EXPECT_FALSE(b.occupied({3, 4, 2}));
    // Only the cube stood on is used up. The special one below it has not been left yet and keeps
    // both its leavings.
    EXPECT_TRUE(b.special({3, 4, 1}));
}

TEST(BoardModel, LeavingAStartUnderAGapKeepsTheCubeAbove) {
    // The start 141 lies under 147 with a gap between. Leaving must remove the cube stood on, not
    // the highest of the column.
    BoardModel b = board({241, 147, 141}, {}, 141);
    ASSERT_EQ(b.move(Direction::DownRight).kind, MoveKind::Walk);
    EXPECT_FALSE(b.occupied({1, 4, 1}));
    EXPECT_TRUE(b.occupied({1, 4, 7}));
}

TEST(BoardModel, StartAtHeightEight) {
    BoardModel b = board({118, 128, 127}, {}, 118);
    // Height 8 is the top of the grid, so the cells the rule looks at above it do not exist and
    // must count as empty.
    EXPECT_EQ(b.probe(Direction::DownLeft).kind, MoveKind::Walk);
    ASSERT_EQ(b.move(Direction::DownLeft).kind, MoveKind::Walk);
    // 118 went with the first move, so the column has nothing left to land on.
    EXPECT_EQ(b.move(Direction::UpRight).kind, MoveKind::Blocked);
}

TEST(BoardModel, RejectsBrokenLevels) {
    struct Bad {
        const char* name;
        std::vector<int> normal, special;
        int start;
    };
    const std::vector<Bad> cases = {
        {"code twice", {111, 111, 121}, {}, 111},
        {"code in both lists", {111, 121}, {121}, 111},
        {"digit 9", {119, 121}, {}, 121},
        {"digit 0", {110, 121}, {}, 121},
        {"start not a cube", {111, 121}, {}, 131},
        {"start covered", {111, 112, 121}, {}, 111},
        {"start out of range", {111, 121}, {}, 1111},
    };
    for (const Bad& c : cases) EXPECT_FALSE(BoardModel::fromLevel(c.normal, c.special, c.start)) << c.name;
}

TEST(BoardModel, BlockedSwipeChangesNothing) {
    // 443 would be one step up, but 444 lies on it. Comparing whole boards also shows that the
    // special cube 342 did not turn normal.
    BoardModel b = board({341, 441, 442, 443, 444}, {342}, 342);
    const BoardModel before = b;
    EXPECT_EQ(b.move(Direction::DownRight).kind, MoveKind::Blocked);
    EXPECT_EQ(b, before);
}

} // namespace
} // namespace levels
