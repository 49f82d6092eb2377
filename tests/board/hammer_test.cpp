// The hammer as the player uses it: the panel, its cursor, breaking a cube, the stock of
// hammers kept across runs of the game, and what undo may do after a blow.
#include "HammerSteps.h"
#include "platform/render/TextInk.h"

namespace board::testing {
namespace {

using platform::MovieClipPtr;

std::string hammerText(PlayLayer& l) {
    return childText(childClip(l.hammer_mc, "hammertxt"), "hammernumtxt")->text();
}

TEST_F(HammerTest, OpeningPutsTheCursorOnTheSupportAndBlursTheControls) {
    openBoard({331, 332, 333, 433}, 333);
    openPanel();
    ASSERT_TRUE(panel()->visible());
    EXPECT_TRUE(layer().hammermaske->visible());
    EXPECT_FALSE(root->clips.hammermaske2->visible());
    EXPECT_DOUBLE_EQ(panel()->notOK->x(), 271.6);
    for (auto& o : {layer().hammer_mc, layer().close_mc, layer().undo_mc, layer().refresh_mc,
                    layer().directions})
        EXPECT_EQ(o->filters().size(), 1u);
    EXPECT_TRUE(s().kupContainer->filters().empty());
    EXPECT_EQ(cell("333")->currentFrame(), 5);
    EXPECT_TRUE(panel()->nproper);
    EXPECT_NE(panel()->notproper->currentFrame(), 1);

    // OK on the support only shakes the verdict again.
    confirm();
    EXPECT_TRUE(panel()->visible());
    EXPECT_EQ(s().kalanKutular().size(), 4u);
    EXPECT_EQ(root->progress.hammersum(), 3);

    // The open panel takes the touches that would otherwise reach the board and the buttons.
    move("++");
    press(layer().refresh_mc);
    EXPECT_EQ(s().masterKonum(), (Konum{3, 3, 3}));
    EXPECT_FALSE(s().passnew());
}

struct CursorCase {
    const char* what;
    std::string path;
    Konum konum;
    int frame;  // of the cell under the cursor
    bool proper;
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.what; }

class Cursor : public HammerTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(Cursor, MovesAlongTheThreeAxesAndTellsWhetherTheCellCanGo) {
    const CursorCase& c = GetParam();
    // Cubes on every side of the support (4, 4, 2), one special above x + 1.
    openBoard({441, 442, 541, 341, 451, 431}, 442, {542});
    openPanel();
    aim(c.path);
    EXPECT_EQ(panel()->konum, c.konum) << c.what;
    auto under = cell(cellText(c.konum));
    EXPECT_EQ(under->currentFrame(), c.frame) << c.what;
    EXPECT_TRUE(under->visible());
    EXPECT_EQ(under->alpha(), 1);
    EXPECT_EQ(panel()->nproper, !c.proper) << c.what;
    EXPECT_EQ(panel()->notproper->currentFrame() == 1, c.proper) << c.what;
    // The support got its own look back once the cursor left it.
    if (c.konum != Konum{4, 4, 2}) {
        EXPECT_EQ(cell("442")->currentFrame(), 1);
        EXPECT_TRUE(cell("442")->visible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Cursor,
    ::testing::Values(CursorCase{"z - 1", "z", {4, 4, 1}, 3, true},
                      CursorCase{"z + 1, the master cube's own cell", "Z", {4, 4, 3}, 5, false},
                      CursorCase{"x + 1 to a special cube", "X", {5, 4, 2}, 3, true},
                      CursorCase{"x - 1 to an empty cell", "x", {3, 4, 2}, 5, false},
                      CursorCase{"y + 1, down", "Yz", {4, 5, 1}, 3, true},
                      CursorCase{"y - 1, down", "yz", {4, 3, 1}, 3, true},
                      CursorCase{"the grid's edge stops the cursor", "ZZZZZZZZZ", {4, 4, 8}, 5,
                                 false},
                      CursorCase{"a cube, then away and back", "XxX", {5, 4, 2}, 3, true}));

TEST_F(HammerTest, TheVerdictPlaysOnlyWhenItChanges) {
    openBoard({441, 442, 541, 341, 451, 431}, 442, {542});
    openPanel();
    aim("z");  // from the support to a cube
    EXPECT_NE(panel()->isproper->currentFrame(), 1);
    steps(30);
    const int settled = panel()->isproper->currentFrame();
    aim("X");  // a cube to a cube: no new play
    EXPECT_EQ(panel()->isproper->currentFrame(), settled);
    aim("Z");  // 542, a special cube
    aim("Z");  // an empty cell: shown while the cursor is on it
    EXPECT_EQ(cell("543")->currentFrame(), 5);
    EXPECT_TRUE(cell("543")->visible());
    aim("z");
    EXPECT_FALSE(cell("543")->visible());
    EXPECT_EQ(cell("543")->alpha(), 0);
    EXPECT_EQ(cell("542")->currentFrame(), 3);
    aim("x");
    EXPECT_EQ(cell("542")->currentFrame(), 2);
    // A short swipe moves nothing.
    driver->swipe({240, 400}, {248, 408});
    EXPECT_EQ(panel()->konum, (Konum{4, 4, 2}));
}

TEST_F(HammerTest, CancelLeavesTheBoardAsItWas) {
    openBoard({441, 442, 541, 341}, 442, {542});
    const Codes cubes = s().kalanKutular(), specials = s().kalanKutular_2();
    openPanel();
    aim("X");  // onto the special cube
    cancel();
    EXPECT_FALSE(panel()->visible());
    EXPECT_FALSE(layer().hammermaske->visible());
    for (auto& o : {layer().hammer_mc, layer().close_mc, layer().undo_mc, layer().refresh_mc,
                    layer().directions})
        EXPECT_TRUE(o->filters().empty());
    EXPECT_EQ(s().kalanKutular(), cubes);
    EXPECT_EQ(s().kalanKutular_2(), specials);
    EXPECT_EQ(cell("542")->currentFrame(), 2);
    EXPECT_EQ(cell("442")->currentFrame(), 1);
    for (const std::string& code : cubes) EXPECT_TRUE(cell(code)->visible()) << code;
    EXPECT_EQ(root->progress.hammersum(), 3);
    EXPECT_EQ(savedOnDisk()["hammer3"], 3);
    // The board takes swipes again.
    move("--");
    EXPECT_EQ(s().masterKonum(), (Konum{3, 4, 1}));
}

TEST_F(HammerTest, ABlowTakesANormalCubeAndTheBoardGoesOn) {
    openBoard({331, 431, 432, 433, 531}, 331);
    breakCube("XZ");  // 432, under 433
    EXPECT_EQ(s().kalanKutular(), (Codes{"331", "431", "433", "531"}));
    EXPECT_FALSE(cell("432")->visible());
    EXPECT_EQ(cell("432")->alpha(), 0);
    EXPECT_TRUE(cell("433")->visible());  // stays where it was, above an empty cell
    EXPECT_FALSE(panel()->visible());
    EXPECT_EQ(s().ustaKup->x(), cell("331")->x());
    EXPECT_EQ(s().ustaKup->y(), cell("331")->y() - 28);
    EXPECT_EQ(root->progress.hammersum(), 2);
    EXPECT_EQ(hammerText(layer()), "2");
    // The cube above is out of reach now; the walk to 431 is not.
    EXPECT_EQ(shownArrows(), (std::vector<std::string>{"sagalt"}));
    move("++");
    EXPECT_EQ(s().masterKonum(), (Konum{4, 3, 1}));
}

TEST_F(HammerTest, ABlowOnASpecialCubeTakesTwoHammers) {
    openBoard({331, 441}, 331, {431});
    breakCube("X");
    EXPECT_EQ(s().kalanKutular(), (Codes{"331", "441"}));
    EXPECT_TRUE(s().kalanKutular_2().empty());
    EXPECT_FALSE(cell("431")->visible());
    EXPECT_EQ(root->progress.hammersum(), 1);
}

TEST_F(HammerTest, BreakingTheLastOtherCubeWinsTheLevel) {
    openBoard({451, 461}, 451);
    openPanel();
    aim("Y");
    confirm();
    EXPECT_EQ(s().kalanKutular().size(), 1u);
    EXPECT_TRUE(layer()._cons.empty());
    steps(40);  // the slide on the spot ends
    EXPECT_EQ(layer()._cons.size(), size_t(PlayLayer::kConfettiPieces));
    ASSERT_TRUE(driver->stepUntil([&] { return s().passnew(); }, 300));
    EXPECT_TRUE(s().oyunBitti());  // the last level of the fixture's pack
}

struct SpendCase {
    const char* what;
    std::array<int, 4> before;  // hammer40, hammer14, hammer8, hammer3
    bool special;
    std::array<int, 4> after;
};
void PrintTo(const SpendCase& c, std::ostream* os) { *os << c.what; }

class Spending : public HammerTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(Spending, TakesFromTheStocksInOrderAndKeepsThemAcrossRuns) {
    const SpendCase& c = GetParam();
    setStocks(c.before[0], c.before[1], c.before[2], c.before[3]);
    if (c.special)
        openBoard({331, 441}, 331, {431});
    else
        openBoard({331, 431, 441}, 331);
    breakCube("X");
    EXPECT_FALSE(cell("431")->visible()) << c.what;
    EXPECT_EQ(s().kalanKutular(), (Codes{"331", "441"})) << c.what;
    const int sum = c.after[0] + c.after[1] + c.after[2] + c.after[3];
    EXPECT_EQ(root->progress.hammersum(), sum) << c.what;
    EXPECT_EQ(hammerText(layer()), std::to_string(sum)) << c.what;

    restartGame();
    EXPECT_EQ((std::array<int, 4>{root->progress.hammer40(), root->progress.hammer14(),
                                  root->progress.hammer8(), root->progress.hammer3()}),
              c.after)
        << c.what;
    EXPECT_EQ(root->progress.hammersum(), sum) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Stocks, Spending,
    ::testing::Values(SpendCase{"the first run's three", {0, 0, 0, 3}, false, {0, 0, 0, 2}},
                      SpendCase{"the big stock goes first", {1, 0, 0, 3}, false, {0, 0, 0, 3}},
                      SpendCase{"then the next", {0, 2, 1, 0}, false, {0, 1, 1, 0}},
                      SpendCase{"a special cube for two", {0, 0, 0, 2}, true, {0, 0, 0, 0}},
                      SpendCase{"across two stocks", {0, 0, 1, 1}, true, {0, 0, 0, 0}},
                      SpendCase{"a special cube for the last one", {0, 0, 0, 1}, true,
                                {0, 0, 0, 0}}));

// The badge on the hammer button shows the whole count, whatever the stocks hold (up to 999
// each), in a face no smaller than the count of a first run, inside its own drawn shape and on
// the stage; after a blow it follows the count back down.
TEST_F(HammerTest, TheBadgeShowsEveryCountWhole) {
    struct Case {
        std::array<int, 4> stocks;
        bool blow;
        std::string shown;
    };
    const Case cases[] = {
        {{0, 0, 0, 3}, false, "3"},          {{0, 0, 0, 99}, false, "99"},
        {{0, 0, 0, 100}, false, "100"},      {{0, 0, 0, 999}, false, "999"},
        {{999, 999, 0, 0}, false, "1998"},   {{999, 999, 999, 999}, false, "3996"},
        {{0, 0, 0, 100}, true, "99"},        {{0, 0, 1, 999}, true, "999"},
    };
    double firstRunSize = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown + (c.blow ? " after a blow" : ""));
        setStocks(c.stocks[0], c.stocks[1], c.stocks[2], c.stocks[3]);
        openBoard({331, 431, 441}, 331);
        if (c.blow) breakCube("X");
        steps(40);  // the controls fade in
        auto badge = childClip(layer().hammer_mc, "hammertxt");
        auto text = childText(badge, "hammernumtxt");
        EXPECT_EQ(text->text(), c.shown);
        if (firstRunSize == 0) firstRunSize = text->size();
        EXPECT_GE(text->size(), firstRunSize - 2) << "too small to read";
        const platform::Rectangle ink = platform::textFieldInkBounds(*text);
        EXPECT_GE(ink.x, 0) << "cut by its box";
        EXPECT_LE(ink.right(), text->boxWidth()) << "cut by its box";
        const platform::Point topLeft = text->localToGlobal({ink.x, ink.y});
        const platform::Point bottomRight = text->localToGlobal({ink.right(), ink.bottom()});
        std::optional<platform::Rectangle> shape;
        for (const platform::PaintedObject& p : platform::paintedObjects(driver->stage()))
            if (p.object == badge.get()) shape = p.box;
        ASSERT_TRUE(shape) << "the badge is not drawn";
        EXPECT_GE(topLeft.x, shape->x + 2) << "sticks out of the badge";
        EXPECT_LE(bottomRight.x, shape->right() - 2) << "sticks out of the badge";
        EXPECT_GE(topLeft.y, shape->y + 2) << "sticks out of the badge";
        EXPECT_LE(bottomRight.y, shape->bottom() - 2) << "sticks out of the badge";
        EXPECT_LE(shape->right(), platform::Runtime::kStageWidth) << "cut by the stage";
        driver->writeLookPng("hammer_badge_" + c.shown + (c.blow ? "_after_blow" : ""));
    }
}

TEST_F(HammerTest, WithoutHammersTheButtonOpensNothing) {
    setStocks(0, 0, 0, 0);
    openBoard({331, 431, 441}, 331);
    EXPECT_EQ(hammerText(layer()), "0");
    openPanel();
    EXPECT_FALSE(panel()->visible());
    EXPECT_FALSE(layer().hammermaske->visible());
}

TEST_F(HammerTest, TheTutorialShowsOncePerInstallation) {
    openBoard({331, 431, 441}, 331);
    openPanel();
    EXPECT_TRUE(panel()->hammertutorial->visible());
    EXPECT_EQ(savedOnDisk()["hammertutorial"], true);
    cancel();
    openPanel();
    EXPECT_FALSE(panel()->hammertutorial->visible());
    cancel();

    restartGame();
    openBoard({331, 431, 441}, 331);
    openPanel();
    EXPECT_FALSE(panel()->hammertutorial->visible());
}

TEST_F(HammerTest, ClosingTheScreenTakesThePanelsListenersOff) {
    openBoard({331, 431, 441}, 331);
    auto p = panel();
    ASSERT_TRUE(p->hasEventListener(platform::TouchEvent::TOUCH_BEGIN));
    press(layer().close_mc);
    EXPECT_FALSE(p->hasEventListener(platform::TouchEvent::TOUCH_BEGIN));
    EXPECT_FALSE(p->OK->hasEventListener(platform::TouchEvent::TOUCH_BEGIN));
    EXPECT_EQ(p->parent(), nullptr);
}

// Mends.

TEST_F(HammerTest, ABlowWithdrawsTheUndoUntilTheNextMove) {
    openBoard({331, 332, 333, 433, 533}, 333);
    move("++");  // sinks the column: an undo step that would bring 333 back
    ASSERT_TRUE(layer().undo_mc->visible());
    breakCube("X");  // 533
    EXPECT_FALSE(layer().undo_mc->visible());
    EXPECT_NE(s().undoOffer, game::UndoOffer::OnBlockedSwipe);
    move("+-");  // blocked: offers no undo either
    EXPECT_FALSE(layer().undo_mc->visible());

    const Codes cubes = s().kalanKutular();
    move("--");  // back onto the sunk column: a new step
    ASSERT_TRUE(layer().undo_mc->visible());
    press(layer().undo_mc);
    EXPECT_EQ(s().kalanKutular(), cubes);
    for (const std::string& code : s().kalanKutular()) EXPECT_TRUE(cell(code)->visible()) << code;
}

TEST_F(HammerTest, AfterABlowRestartRebuildsTheLevel) {
    openBoard({331, 431, 441}, 331);
    breakCube("X");
    press(layer().refresh_mc);
    EXPECT_TRUE(s().passnew());
    ASSERT_TRUE(waitUntilPlayable());
    EXPECT_EQ(s().kalanKutular().size(), 3u);
}

// The hammer once opened during a restart's fade, on copies of the old board, stayed open while
// the level was rebuilt under it, and its blow then broke a cube of the new board.
TEST_F(HammerTest, NoHammerWhileARestartRebuildsTheBoard) {
    openBoard({331, 332, 333, 433}, 333);
    for (int frames : {1, 25, 45}) {
        SCOPED_TRACE(frames);
        move("++");
        press(layer().refresh_mc);
        ASSERT_TRUE(s().passnew());
        steps(frames);
        ASSERT_TRUE(layer().hammer_mc->visible()) << "the button is still there to be touched";
        openPanel();
        EXPECT_FALSE(panel()->visible());
        EXPECT_FALSE(layer().hammermaske->visible());
        ASSERT_TRUE(waitUntilPlayable());
        EXPECT_FALSE(panel()->visible()) << "nothing open over the new board";
        EXPECT_TRUE(layer().hammer_mc->filters().empty());
        EXPECT_EQ(root->progress.hammersum(), 3);
    }
    openPanel();
    ASSERT_TRUE(panel()->visible()) << "the new board takes the hammer";
    aim("X");
    confirm();
    steps(40);
    EXPECT_EQ(s().kalanKutular(), (Codes{"331", "332", "333"}));
}

TEST_F(HammerTest, UndoShowsTheParkedCubeTheCursorPassedOver) {
    openBoard({331, 332, 333, 433}, 333);
    move("++");  // 333 parks, unseen, at the column's top
    openPanel();
    aim("xx");  // over the parked cube's cell and on
    EXPECT_FALSE(cell("333")->visible());
    cancel();
    press(layer().undo_mc);
    EXPECT_TRUE(cell("333")->visible());
    EXPECT_EQ(cell("333")->alpha(), 1);
    EXPECT_EQ(cell("333")->currentFrame(), 1);
    EXPECT_EQ(axisView(), expectedAxisView());
}

TEST_F(HammerTest, TheFirstOpeningLeavesTheCubeAtTheFarCornerAlone) {
    openBoard({451, 461, 888}, 451);
    EXPECT_EQ(panel()->oncekiElem, "");
    openPanel();
    cancel();
    EXPECT_TRUE(cell("888")->visible());
    EXPECT_EQ(cell("888")->alpha(), 1);
    EXPECT_EQ(cell("888")->currentFrame(), 1);
}

TEST_F(HammerTest, ATapLeavesNoCursorSwipeArmedForADragFromTheOkButton) {
    openBoard({331, 332, 333, 433}, 333);
    openPanel();
    tapAt(240, 400);
    // OK keeps its touch begin to itself; the drag then moves over the panel.
    const platform::Point ok = panel()->OK->localToGlobal({0, 0});
    driver->drag(ok, {ok.x + 20, ok.y + 40}, 6);
    EXPECT_EQ(panel()->konum, (Konum{3, 3, 3}));
    EXPECT_EQ(cell("332")->currentFrame(), 1);
}

}  // namespace
}  // namespace board::testing
