// Page 2 as the player uses it: the cursor, the cube buttons, swipes, the counter and the start.
#include "EditorFixture.h"
#include "platform/render/TextInk.h"

namespace editor::testing {
namespace {

class BoardEditingTest : public EditorTest {
protected:
    LevelEditor& onBoardPage() {
        auto& e = openEditor();
        tapOn(e.OK);
        steps(30);
        return e;
    }
    int frameOf(int code) { return editor().gridCell(std::to_string(code))->currentFrame(); }
    bool shown(int code) { return editor().gridCell(std::to_string(code))->visible(); }
    std::array<int, 3> cursor() { return editor().konum; }
};

TEST_F(BoardEditingTest, CubeButtonsToggleAndConvert) {
    auto& e = onBoardPage();
    EXPECT_EQ(e.kalantxt->text(), "80");
    EXPECT_EQ(e.konumTxt->text(), "(x: 8, y: 8, z: 8)");
    EXPECT_EQ(frameOf(888), 2);
    EXPECT_FALSE(e.mapinfo.levels.has_value());

    makeCube(4, 4, 1);
    EXPECT_EQ(e.kalantxt->text(), "79");
    EXPECT_EQ(frameOf(441), 4);
    tapOn(e.anormalKup);  // the normal cube turns special
    EXPECT_EQ(frameOf(441), 5);
    EXPECT_EQ(e.kalantxt->text(), "79");
    EXPECT_EQ(e.mapinfo.levels, std::vector<int>{});
    EXPECT_EQ(e.mapinfo.levels_2, std::vector<int>{441});
    cursorTo(4, 4, 2);
    EXPECT_EQ(frameOf(441), 3);
    EXPECT_EQ(frameOf(442), 2);

    makeCube(4, 4, 2);
    tapOn(e.normalKup);  // removed again
    EXPECT_EQ(frameOf(442), 2);
    cursorTo(4, 4, 3);
    EXPECT_FALSE(shown(442));
    makeCube(4, 4, 1, true);  // the special one goes
    EXPECT_EQ(e.mapinfo.levels, std::vector<int>{});
    EXPECT_EQ(e.mapinfo.levels_2, std::vector<int>{});
    EXPECT_EQ(e.kalantxt->text(), "80");
}

TEST_F(BoardEditingTest, CursorStopsAtTheEdges) {
    auto& e = onBoardPage();
    tapOn(e.yukari);
    tapOn(e.sagalt);
    tapOn(e.solalt);
    EXPECT_EQ(cursor(), (std::array<int, 3>{8, 8, 8}));
    cursorTo(1, 1, 1);
    tapOn(e.asagi);
    tapOn(e.solust);
    tapOn(e.sagust);
    EXPECT_EQ(cursor(), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(e.konumTxt->text(), "(x: 1, y: 1, z: 1)");
    EXPECT_FALSE(shown(888));  // the empty cell left behind
}

TEST_F(BoardEditingTest, SwipesMoveTheCursorOneCell) {
    struct Case {
        double dx, dy;
        std::array<int, 3> after;
    };
    const Case cases[] = {
        {0, -40, {4, 4, 5}},        // up: z + 1
        {0, 40, {4, 4, 3}},         // down: z - 1
        {-40, 0, {4, 5, 4}},        // left along the screen: y + 1
        {40, 0, {4, 4, 4}},         // exactly right: nothing
        {30, -15, {4, 3, 4}},       // up and right: y - 1
        {-30, -15, {3, 4, 4}},      // up and left: x - 1
        {30, 15, {5, 4, 4}},        // down and right: x + 1
        {-30, 15, {4, 5, 4}},       // down and left: y + 1
        {0, -13, {4, 4, 5}},        // the threshold
        {0, -12.9, {4, 4, 4}},      // just short of it
        {0, -200, {4, 4, 5}},       // a long swipe still moves one cell
    };
    auto& e = onBoardPage();
    for (const Case& c : cases) {
        cursorTo(4, 4, 4);
        swipeOn(e.pressArea2, c.dx, c.dy);
        EXPECT_EQ(cursor(), c.after) << c.dx << ", " << c.dy;
    }
}

TEST_F(BoardEditingTest, ATapLeavesNoSwipeArmedForADragThatComesIn) {
    auto& e = onBoardPage();
    cursorTo(4, 4, 4);
    tapOn(e.pressArea2);
    dragInFromBelow(e.pressArea2);
    EXPECT_EQ(cursor(), (std::array<int, 3>{4, 4, 4}));
    EXPECT_EQ(e.konumTxt->text(), "(x: 4, y: 4, z: 4)");
}

// A touch that begins on the grid and ends off it leaves no swipe armed: a drag that comes in
// from the side later moves nothing.
TEST_F(BoardEditingTest, ATouchThatEndsOffTheGridLeavesNoSwipeArmed) {
    auto& e = onBoardPage();
    cursorTo(4, 4, 4);
    platform::Stage& stage = driver->stage();
    ASSERT_EQ(stage.hitTarget({240, 585}), e.pressArea2.get());
    ASSERT_NE(stage.hitTarget({240, 640}), e.pressArea2.get());
    ASSERT_NE(stage.hitTarget({20, 600}), e.pressArea2.get());
    driver->touchBegin({240, 585});
    steps(20);
    driver->touchMove({240, 640});
    driver->touchEnd({240, 640});
    steps(60);
    const platform::Rectangle grid = e.pressArea2->getBounds(&stage);
    driver->drag({20, 600}, {grid.x + grid.width / 2, grid.y + grid.height / 2}, 6);
    EXPECT_EQ(cursor(), (std::array<int, 3>{4, 4, 4}));
}

TEST_F(BoardEditingTest, EightyCubesBySwipesAndNoMore) {
    auto& e = onBoardPage();
    // Swipes walk the cursor in rows over two layers; each cell gets a cube.
    const double kUp = -30, kLeft = -30;
    cursorTo(1, 1, 1);
    for (int z = 1; z <= 2; ++z) {
        for (int x = 1; x <= 8; ++x) {
            for (int y = 1; y <= 8; ++y) {
                if (z == 2 && x > 2) break;
                ASSERT_EQ(cursor(), (std::array<int, 3>{x, y, z}));
                tapOn(e.normalKup);
                if (y < 8 && !(z == 2 && x > 2)) swipeOn(e.pressArea2, kLeft, 0);  // y + 1
            }
            if (z == 2 && x >= 2) break;
            if (x < 8) {
                swipeOn(e.pressArea2, 30, 15);  // x + 1
                cursorTo(x + 1, 1, z);
            }
        }
        if (z == 1) {
            swipeOn(e.pressArea2, 0, kUp);  // z + 1
            cursorTo(1, 1, 2);
        }
    }
    EXPECT_EQ(e.kalantxt->text(), "0");
    ASSERT_EQ(e.mapinfo.levels->size(), 80u);
    // The 81st is refused; converting one is still allowed.
    cursorTo(5, 5, 2);
    tapOn(e.normalKup);
    tapOn(e.anormalKup);
    EXPECT_EQ(frameOf(552), 2);
    EXPECT_EQ(e.mapinfo.levels->size() + e.mapinfo.levels_2->size(), 80u);
    cursorTo(5, 5, 1);
    tapOn(e.anormalKup);
    EXPECT_EQ(frameOf(551), 5);
    EXPECT_EQ(e.mapinfo.levels_2, std::vector<int>{551});
    EXPECT_EQ(e.kalantxt->text(), "0");
    writePng("page2_full");
}

TEST_F(BoardEditingTest, StartCellMustHoldAFreeCube) {
    auto& e = onBoardPage();
    makeCube(2, 2, 1);
    makeCube(2, 2, 2);
    cursorTo(3, 3, 1);  // empty
    tapOn(e.OK);
    EXPECT_TRUE(e.asilKup->visible());
    EXPECT_FALSE(e.normalKup->visible());
    EXPECT_EQ(e.konumTxt->text(), "not proper!");
    tapOn(e.OK);  // refused with a shake
    EXPECT_EQ(e.page(), 2);
    EXPECT_LT(e.konumTxt->alpha(), 1);
    cursorTo(2, 2, 1);  // a cube with another on it
    EXPECT_EQ(e.konumTxt->text(), "not proper!");
    EXPECT_EQ(e.mapinfo.cubePos, 221);  // follows the cursor anyway
    tapTab(3);
    EXPECT_EQ(e.page(), 2);
    cursorTo(2, 2, 2);
    EXPECT_EQ(e.konumTxt->text(), "(x: 2, y: 2, z: 2)");
    EXPECT_TRUE(e.gridCell("222")->requireChild("ustu")->visible());
    tapOn(e.OK);
    EXPECT_EQ(e.page(), 3);
    EXPECT_EQ(e.maxframe, 3);
    EXPECT_EQ(e.mapinfo.cubePos, 222);
}

// The start card covers the counter's caption whole: no part of it peeks out.
TEST_F(BoardEditingTest, NoWritingOfThePagePeeksOutFromUnderTheStartCard) {
    auto& e = onBoardPage();
    makeCube(2, 2, 1);
    tapOn(e.OK);
    ASSERT_TRUE(e.asilKup->visible());
    const platform::Rectangle card = e.asilKup->getBounds(&e);
    int under = 0;
    for (const auto& item : e.frameDrawing()->items()) {
        if (!item.isText) continue;
        const platform::Rectangle ink = platform::textRunInkBounds(item.text);
        const bool meets = ink.right() > card.left() && ink.left() < card.right() &&
                           ink.bottom() > card.top() && ink.top() < card.bottom();
        if (!meets) continue;
        ++under;
        EXPECT_TRUE(ink.left() >= card.left() && ink.right() <= card.right() &&
                    ink.top() >= card.top() && ink.bottom() <= card.bottom())
            << '"' << item.text.text << "\" reaches from y " << ink.top() << " above the card at y "
            << card.top();
    }
    EXPECT_GT(under, 0) << "the counter's caption lies where the card shows";
}

TEST_F(BoardEditingTest, BackOnPageTwoEverythingIsShownAndWorks) {
    auto& e = onBoardPage();
    buildLevelFromPageTwo({111, 121}, {211}, 111);
    tapOn(e.OK);  // the card hides the swipe surface
    ASSERT_EQ(e.page(), 4);
    tapTab(2);
    ASSERT_EQ(e.page(), 2);
    steps(30);
    for (const auto& shownAgain : {e.pressArea2, e.normalKup, e.anormalKup})
        EXPECT_TRUE(shownAgain->visible());
    EXPECT_TRUE(e.kalantxt->visible());
    EXPECT_FALSE(e.asilKup->visible());
    EXPECT_FALSE(e.mv->visible());
    // The cursor waits on the start cell, the cubes are back.
    EXPECT_EQ(e.konumTxt->text(), "(x: 1, y: 1, z: 1)");
    EXPECT_EQ(frameOf(111), 4);
    EXPECT_EQ(frameOf(211), 3);
    swipeOn(e.pressArea2, 0, -40);
    EXPECT_EQ(cursor(), (std::array<int, 3>{1, 1, 2}));
    writePng("page2_again");
}

}  // namespace
}  // namespace editor::testing

namespace editor::testing {
namespace {

TEST_F(EditorTest, TabsOpenOnlyThePagesReached) {
    auto& e = openEditor();
    tapOn(e.OK);  // no name typed
    EXPECT_EQ(e.mapinfo.name, "default");
    tapTab(3);
    tapTab(4);
    EXPECT_EQ(e.page(), 2);
    buildLevelFromPageTwo({111, 121}, {}, 121);
    ASSERT_EQ(e.page(), 3);
    tapTab(4);  // page 4 not reached yet
    tapTab(1);  // never leads anywhere
    EXPECT_EQ(e.page(), 3);
    tapTab(2);
    EXPECT_EQ(e.page(), 2);
    EXPECT_EQ(e.konumTxt->text(), "(x: 1, y: 2, z: 1)");  // back on the start cell
    tapTab(3);
    EXPECT_EQ(e.page(), 3);
    EXPECT_LT(e.sayfaItem->requireChild("sayfa3")->scaleX(), 0.6);  // the pulse starts
}

}  // namespace
}  // namespace editor::testing
