// Page 3: the level played on the editor's own board.
#include "EditorFixture.h"

#include "editor/edit/TestBoard.h"

namespace editor::testing {
namespace {

using levels::Direction;

// Fixture for playing a level on the editor's third page. Its helpers ask the editor for the test
// board on each call and keep no clip, so they still read the right cubes after a restart has
// replaced the container.
class TestBoardTest : public EditorTest {
protected:
    // The page check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value. The reference belongs to the editor, so it is good only while the editor lives.
    TestBoard& play(const std::vector<int>& normal, const std::vector<int>& special, int start) {
        openEditor();
        buildLevel("test", normal, special, start);
        EXPECT_EQ(editor().page(), 3);
        return editor().testBoard();
    }
    platform::MovieClipPtr cell(const std::string& code) {
        return editor().testBoard().container()->child<platform::MovieClip>("kup_" + code);
    }
    // A cube the player sees: a lost cube stays in its cell, transparent.
    bool shown(const std::string& code) {
        // The clip is used unchecked, so code must name a cube the level was built with.
        auto c = cell(code);
        return c->visible() && c->alpha() > 0;
    }
    platform::Point masterAt() {
        const auto& m = editor().testBoard().master();
        return {m->x(), m->y()};
    }
};

TEST_F(TestBoardTest, ClimbStepDownAndSinkingColumns) {
    // 111 -> climb onto 212 -> step down onto 311.
    auto& board = play({111, 211, 212, 311}, {}, 111);
    // An untouched cube has alpha 1; after the first move shown() finds this same clip
    // transparent.
    EXPECT_EQ(cell("111")->alpha(), 1);
    ASSERT_TRUE(board.gotoPosition2(Direction::DownRight));
    EXPECT_EQ(board.model()->support(), (levels::Cell{2, 1, 2}));
    EXPECT_FALSE(shown("111"));
    ASSERT_TRUE(board.gotoPosition2(Direction::DownRight));
    EXPECT_EQ(board.model()->support(), (levels::Cell{3, 1, 1}));
    // The column of two lost one cube: one is left, at the bottom.
    EXPECT_TRUE(shown("211"));
    EXPECT_FALSE(shown("212"));
    // UpRight lowers y by one, which leads from column (3, 1) to (3, 0), off the grid.
    EXPECT_FALSE(board.gotoPosition2(Direction::UpRight));  // nothing there
}

TEST_F(TestBoardTest, ASpecialCubeIsLeftTwice) {
    auto& board = play({111, 221}, {211}, 111);
    ASSERT_TRUE(board.gotoPosition2(Direction::DownRight));  // onto the special cube
    // Frame 2 is the look of a special cube, frame 1 that of a normal one.
    EXPECT_EQ(cell("211")->currentFrame(), 2);
    ASSERT_TRUE(board.gotoPosition2(Direction::DownLeft));   // left once: it turns normal
    EXPECT_EQ(cell("211")->currentFrame(), 1);
    EXPECT_TRUE(shown("211"));
    ASSERT_TRUE(board.gotoPosition2(Direction::UpRight));    // back onto it, 221 goes
    EXPECT_FALSE(shown("221"));
    // 111 went on the first move and 221 on the last, so 211 alone is left.
    EXPECT_TRUE(board.model()->solved());
}

TEST_F(TestBoardTest, AMoveDuringASlideStartsFromItsTarget) {
    auto& board = play({111, 211, 311, 411}, {}, 111);
    board.gotoPosition2(Direction::DownRight);
    steps(5);
    // Read five steps into the slide. The comparison after the second move would fail if the
    // master already stood at the end of its way here.
    const auto firstTarget = masterAt();
    board.gotoPosition2(Direction::DownRight);
    EXPECT_NE(masterAt().x, firstTarget.x);  // it jumped to the end of the first slide
    steps(60);
    const auto at311 = cell("311");
    // At rest the master has whole coordinates: the cube's x, and the cube's y less 28, both cut
    // towards zero.
    EXPECT_DOUBLE_EQ(masterAt().x, std::trunc(at311->x()));
    EXPECT_DOUBLE_EQ(masterAt().y, std::trunc(at311->y() - 28));
}

TEST_F(TestBoardTest, RestartShowsTheUntouchedLevel) {
    auto& board = play({111, 211, 311, 411}, {}, 111);
    board.gotoPosition2(Direction::DownRight);
    steps(40);
    // A copy taken before the tap, since restart gives the board another container.
    const auto oldContainer = board.container();
    tapOn(editor().refresh_mc);
    EXPECT_NE(board.container(), oldContainer);
    EXPECT_EQ(board.container()->alpha(), 1);
    EXPECT_EQ(board.model()->cubeCount(), 4);
    EXPECT_TRUE(shown("111"));
    // The press area has to stay the topmost child, or the new board would lie over it and take
    // the swipes.
    EXPECT_EQ(editor().getChildIndex(editor().pressArea.get()), editor().numChildren() - 1);
    // A swipe plays again.
    swipeOn(editor().pressArea, 24, 13);
    EXPECT_EQ(board.model()->support(), (levels::Cell{2, 1, 1}));
}

TEST_F(TestBoardTest, AfterTheWinTheBoardIsStill) {
    auto& board = play({111, 211}, {}, 111);
    swipeOn(editor().pressArea, 24, 13);
    steps(40);
    ASSERT_TRUE(board.won());
    const auto container = board.container();
    tapOn(editor().refresh_mc);  // restart does nothing now
    EXPECT_EQ(board.container(), container);
    steps(200);
    // The 200 steps before this reading give the movement after the win time to end; from here on
    // y must not change.
    const double y = editor().testBoard().master()->y();
    steps(60);
    EXPECT_EQ(editor().testBoard().master()->y(), y);
    EXPECT_EQ(board.model()->cubeCount(), 1);
}

TEST_F(TestBoardTest, ATapLeavesNoSwipeArmedForADragThatComesIn) {
    auto& board = play({111, 211, 311}, {}, 111);
    tapOn(editor().pressArea);
    dragInFromBelow(editor().pressArea);
    EXPECT_EQ(board.model()->support(), (levels::Cell{1, 1, 1}));
    EXPECT_TRUE(shown("111"));
}

TEST_F(TestBoardTest, ATouchThatEndsOffTheBoardLeavesNoSwipeArmed) {
    // The start 221 has a neighbour of its own height on all four sides (121, 321, 211, 231), so
    // no swipe could go unnoticed by being blocked.
    auto& board = play({221, 121, 321, 211, 231}, {}, 221);  // any swipe would move
    platform::Stage& stage = driver->stage();
    const platform::Point on{240, 585}, off{240, 640}, side{20, 600};
    // These guard the test's own points: only the first lies on the press area. If the layout
    // moved, the touches below would prove nothing.
    ASSERT_EQ(stage.hitTarget(on), editor().pressArea.get());
    ASSERT_NE(stage.hitTarget(off), editor().pressArea.get());
    ASSERT_NE(stage.hitTarget(side), editor().pressArea.get());
    driver->touchBegin(on);
    steps(20);
    driver->touchMove(off);
    driver->touchEnd(off);
    steps(60);
    const platform::Rectangle area = editor().pressArea->getBounds(&stage);
    // This drag begins beside the press area and ends in its middle, so it moves the cube only if
    // the earlier touch left something armed.
    driver->drag(side, {area.x + area.width / 2, area.y + area.height / 2}, 6);
    EXPECT_EQ(board.model()->support(), (levels::Cell{2, 2, 1}));
    EXPECT_TRUE(shown("221"));
}

// A single cube is what other levels end with, but here no move can be made, and the count alone
// must not set won().
TEST_F(TestBoardTest, AOneCubeLevelIsNeverWon) {
    auto& board = play({111}, {}, 111);
    for (auto d : levels::kDirections) EXPECT_FALSE(board.gotoPosition2(d));
    EXPECT_FALSE(board.won());
}

}  // namespace
}  // namespace editor::testing
