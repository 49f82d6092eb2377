// Moves, arrows, sinking columns, special cubes, undo and restart on small boards of our own.
#include "BoardFixture.h"

namespace board::testing {
namespace {

struct ArrowCase {
    const char* what;
    // A code's digits are x, y and height, each from 1 up, so 342 is the cube at x 3, y 4, height
    // 2.
    std::vector<int> cubes;
    // The support, the cube the master cube stands on. The master itself occupies the cell one
    // higher, so a start of 442 puts it in cell 443.
    int start;
    // Compared as an ordered list, so each case must name its arrows in the order solust, sagalt,
    // solalt, sagust. Here x falls with "--" and rises with "++"; y rises with "-+" and falls with
    // "+-".
    std::vector<std::string> shown;  // solust "--", sagalt "++", solalt "-+", sagust "+-"
};
// GoogleTest finds this overload through the argument's type and prints the sentence where it
// would otherwise dump the bytes of the struct.
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.what; }

// The leading colons are needed: inside board::testing a plain testing:: would name this namespace
// and not GoogleTest's.
class Arrows : public BoardTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrows, ShowExactlyThePossibleMoves) {
    const ArrowCase& c = GetParam();
    openBoard(c.cubes, c.start);
    EXPECT_EQ(shownArrows(), c.shown) << c.what;
    // A position without arrows is a stuck one, so the empty list also decides whether the red
    // clip and the pulse on the restart button must be playing.
    const bool stuck = c.shown.empty();
    EXPECT_EQ(childClip(layer().directions, "kirmizi")->isPlaying(), stuck) << c.what;
    EXPECT_EQ(childClip(layer().refresh_mc, "pulse")->isPlaying(), stuck) << c.what;
    EXPECT_FALSE(childClip(layer().directions, "yesil")->isPlaying()) << c.what;
}

// In the first case the support is at height 2: 342 is level (walk), 543 is one up (climb), 451 is
// one down (step), and the column up to 434 blocks the fourth side. In the fifth, 541 lies two
// below the support 443, and 345 stands two above the support's height over the step down to 342,
// so no arrow is left.
INSTANTIATE_TEST_SUITE_P(
    Positions, Arrows,
    ::testing::Values(
        ArrowCase{"walk, climb, step down; two up is blocked",
                  {441, 442, 342, 543, 451, 432, 433, 434}, 442, {"solust", "sagalt", "solalt"}},
        ArrowCase{"the grid's edge blocks", {111, 211}, 111, {"sagalt"}},
        ArrowCase{"a cube two above the target does not stop a walk", {441, 341, 343}, 441,
                  {"solust"}},
        ArrowCase{"a climb onto a floating cube", {441, 342}, 441, {"solust"}},
        ArrowCase{"a step down under a cube two above, and a drop of two, are blocked",
                  {441, 442, 443, 342, 345, 541}, 443, {}},
        ArrowCase{"stuck: two cubes apart", {331, 551}, 331, {}}));

struct DragCase {
    const char* what;
    double dx, dy;
    Konum after;
    // False when the first touch move is still under 13 pixels, so that the swipe must stay armed
    // for the second one.
    bool firstMoveFires = true;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

class Swipes : public BoardTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Swipes, PickTheDirectionByTheAngleOnceThirteenPixelsAreReached) {
    const DragCase& c = GetParam();
    openBoard({341, 541, 451, 431, 441}, 441);  // every direction walks
    const platform::Point from{240, 380};
    driver->touchBegin(from);
    driver->touchMove({from.x + c.dx, from.y + c.dy});
    // The flag falls once the distance is reached, even if the angle picks no direction. A drag of
    // (13, 0) therefore clears it without a move, and the longer touch move that follows cannot
    // start one either.
    EXPECT_EQ(s().kaymayaBasladi, !c.firstMoveFires) << c.what;
    driver->touchMove({from.x + 3 * c.dx, from.y + 3 * c.dy});  // the same touch goes on
    driver->touchEnd({from.x + 3 * c.dx, from.y + 3 * c.dy});
    EXPECT_EQ(s().masterKonum(), c.after) << c.what;
    EXPECT_FALSE(s().kaymayaBasladi) << c.what;
}

// The limit is the straight-line length: (9.2, -9.2) is about 13.01 pixels and fires at once,
// while (-9.12, 9.12) is about 12.90 and fires on the second touch move, at three times that
// length.
INSTANTIATE_TEST_SUITE_P(
    Drags, Swipes,
    ::testing::Values(DragCase{"down-right", 10, 10, {5, 4, 1}},
                      DragCase{"up-left", -10, -10, {3, 4, 1}},
                      DragCase{"down-left", -10, 10, {4, 5, 1}},
                      DragCase{"up-right, just 13 pixels", 9.2, -9.2, {4, 3, 1}},
                      DragCase{"straight left counts as down-left", -13, 0, {4, 5, 1}},
                      DragCase{"straight right spends the touch", 13, 0, {4, 4, 1}},
                      DragCase{"straight down spends the touch", 0, 13, {4, 4, 1}},
                      DragCase{
                          "12.9 pixels, then more, moves once", -9.12, 9.12, {4, 5, 1}, false}));

TEST_F(BoardTest, ABlockedSwipeChangesNothing) {
    openBoard({331, 332, 333, 433}, 333);
    // The state is copied before the swipe, so the checks below compare values from both sides of
    // it. "+-" leads to y 2, where this board has no cube.
    const BoardState before = s();
    const auto arrowFrames = shownArrows();
    auto slides = root->sound.sttKayma;
    move("+-");
    EXPECT_EQ(s().masterKonum(), before.masterKonum());
    EXPECT_EQ(s().kalanKutular(), before.kalanKutular());
    EXPECT_EQ(s().undoBoard, before.undoBoard);
    EXPECT_EQ(s().undoKutu, before.undoKutu);
    EXPECT_EQ(shownArrows(), arrowFrames);
    EXPECT_EQ(root->sound.sttKayma, slides);  // no slide sound
    EXPECT_FALSE(layer().undo_mc->visible());
}

TEST_F(BoardTest, LeavingAColumnSinksItByOneAndUndoBringsItBack) {
    // The support 333 tops a column of three with 433 level beside it, so "++" is a walk, and the
    // column left behind drops from three cubes to two.
    openBoard({331, 332, 333, 433}, 333);
    const levels::BoardModel built = s().model;
    const double topY = cell("333")->y();
    swipe("++");
    // The model changes with the swipe; the cube is still sliding.
    EXPECT_EQ(s().masterKonum(), (Konum{4, 3, 3}));
    EXPECT_EQ(s().kalanKutular(), (Codes{"331", "332", "433"}));
    EXPECT_EQ(s().undoBoard, built);
    // The undo step remembers the cell that was left. undoKutu_2 stays empty because it is filled
    // when a special support has turned normal, which did not happen here.
    EXPECT_EQ(s().undoKutu, "kup_333");
    EXPECT_EQ(s().undoKutu_2, "");
    EXPECT_EQ(s().undoOffer, game::UndoOffer::OnBlockedSwipe);
    // Clips are looked up by cell name and are renamed as the column sinks, so "333" now finds the
    // clip that stood at the bottom before the swipe.
    EXPECT_EQ(cell("333")->alpha(), 0);
    EXPECT_EQ(cell("333")->y(), topY);  // the vanished bottom cube waits at the top
    // One step of height is 28 pixels on the stage, and y grows downwards, so the cell below lies
    // at a larger y.
    EXPECT_EQ(cell("332")->y(), topY + 28);
    EXPECT_EQ(layer().efektkup->parent(), s().kupContainer.get());
    EXPECT_TRUE(layer().efektkup->isPlaying());
    // Enough frames for the slide to end; the undo button is expected to be up by then.
    steps(40);
    EXPECT_TRUE(layer().undo_mc->visible());

    press(layer().undo_mc);
    EXPECT_EQ(s().masterKonum(), (Konum{3, 3, 3}));
    EXPECT_EQ(s().kalanKutular(), (Codes{"331", "332", "333", "433"}));
    EXPECT_EQ(cell("333")->alpha(), 1);
    // The master cube stands one cube height above its support again, not above 433.
    EXPECT_EQ(s().ustaKup->y(), cell("333")->y() - 28);
    EXPECT_FALSE(layer().undo_mc->visible());
    EXPECT_EQ(shownArrows(), (std::vector<std::string>{"sagalt"}));
}

struct SinkCase {
    const char* what;
    std::vector<int> normal, special;
    int start;
    // cubesAfter lists special cubes too, and specialsAfter names those among them that are still
    // special. In the last case 331 is in both lists.
    Codes cubesAfter, specialsAfter;
    std::vector<std::pair<std::string, int>> frames;  // cell, frame shown afterwards
};
void PrintTo(const SinkCase& c, std::ostream* os) { *os << c.what; }

class Sinking : public BoardTest, public ::testing::WithParamInterface<SinkCase> {};

TEST_P(Sinking, TheColumnLeftLosesOneCube) {
    const SinkCase& c = GetParam();
    openBoard(c.normal, c.start, c.special);
    swipe("++");
    EXPECT_EQ(s().kalanKutular(), c.cubesAfter) << c.what;
    EXPECT_EQ(s().kalanKutular_2(), c.specialsAfter) << c.what;
    // Frame 1 is the look of a normal cube and frame 2 that of a special one. The alpha check
    // makes sure that the cell does not hold the vanished clip.
    for (const auto& [code, frame] : c.frames) {
        EXPECT_EQ(cell(code)->currentFrame(), frame) << c.what << " " << code;
        EXPECT_EQ(cell(code)->alpha(), 1) << c.what << " " << code;
    }
}

// The far cube 881 takes no part in the move. In the first case it keeps a second cube on the
// board after 331 goes, since a board down to its last cube is won.
INSTANTIATE_TEST_SUITE_P(
    Columns, Sinking,
    ::testing::Values(
        SinkCase{
            "a support on the ground vanishes", {331, 431, 881}, {}, 331, {"431", "881"}, {}, {}},
        SinkCase{"a cube below a gap is not part of the column",
                 {331, 333, 433, 881},
                 {},
                 333,
                 {"331", "433", "881"},
                 {},
                 {{"331", 1}}},
        SinkCase{"three cubes left from the top stand at heights 1 and 2",
                 {331, 332, 333, 433, 881},
                 {},
                 333,
                 {"331", "332", "433", "881"},
                 {},
                 {{"331", 1}, {"332", 1}}},
        SinkCase{"a special bottom cell stays special for the cube that drops in",
                 {332, 333, 433, 881},
                 {331},
                 333,
                 {"331", "332", "433", "881"},
                 {"331"},
                 {{"331", 2}, {"332", 1}}}));

// Being special belongs to the cell and not to the clip: when the column drops by one, 332 keeps
// frame 2 for the cube that falls into it, and the clip that was special shows frame 1 in 331.
TEST_F(BoardTest, ASpecialCubeInASinkingColumnKeepsItsCell) {
    openBoard({331, 333, 433}, 333, {332});
    move("++");
    EXPECT_EQ(s().kalanKutular_2(), (Codes{"332"}));
    EXPECT_EQ(cell("332")->currentFrame(), 2);  // the cube that dropped into the special cell
    EXPECT_EQ(cell("331")->currentFrame(), 1);  // the special cube, one lower
    EXPECT_TRUE(cell("332")->visible());
}

TEST_F(BoardTest, ASpecialSupportTurnsNormalFirstAndSinksTheNextTime) {
    openBoard({431, 531}, 331, {331});
    EXPECT_EQ(cell("331")->currentFrame(), 2);
    move("++");
    // All three cubes are still there: leaving a special support uses up its special state and
    // does not sink the column.
    EXPECT_EQ(s().kalanKutular().size(), 3u);
    EXPECT_TRUE(s().kalanKutular_2().empty());
    EXPECT_EQ(cell("331")->currentFrame(), 1);
    EXPECT_EQ(s().undoKutu_2, "kup_331");
    EXPECT_NE(s().undoOffer, game::UndoOffer::OnBlockedSwipe);

    press(layer().undo_mc);
    EXPECT_EQ(cell("331")->currentFrame(), 2);
    EXPECT_EQ(s().kalanKutular_2(), (Codes{"331"}));
    EXPECT_EQ(s().masterKonum(), (Konum{3, 3, 1}));

    // The same move again after the undo, then a step back. Leaving 431, a normal cube, removes
    // it, so 331 and 531 remain two cells apart and the last "++" is blocked.
    move("++");
    move("--");  // back onto the cube that is normal now
    EXPECT_EQ(s().kalanKutular(), (Codes{"331", "531"}));
    move("++");  // 431 has gone
    EXPECT_EQ(s().masterKonum(), (Konum{3, 3, 1}));
    EXPECT_TRUE(childClip(layer().directions, "kirmizi")->isPlaying());
}

// After a re-sort the grid clips stand in painter's order by their names, the master cube
// directly below the clip of the cell it occupies, and the effect clip at its kept index.
struct DepthCase {
    const char* what;
    std::vector<int> normal, special;
    int start;
    std::vector<std::string> moves;  // "undo" presses the undo button
};
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.what; }

class DepthOrder : public BoardTest, public ::testing::WithParamInterface<DepthCase> {};

// Checks the whole child list after each step, not just at the end, because a later re-sort could
// hide a wrong order left by an earlier one.
TEST_P(DepthOrder, GridClipsFollowTheirNamesAfterEachReSort) {
    const DepthCase& c = GetParam();
    openBoard(c.normal, c.start, c.special);
    for (const std::string& m : c.moves) {
        if (m == "undo") press(layer().undo_mc);
        else move(m);
        // The effect clip is left out of the names, as its place is not given by a cell; its index
        // is checked on its own below.
        const auto& container = *s().kupContainer;
        std::vector<std::string> names, painter;
        for (const auto& child : container.children())
            if (child != layer().efektkup)
                names.push_back(child == s().ustaKup ? "master" : child->name());
        // Painter's order runs by x, then height, then y. Height goes to 9 although cubes end at
        // 8, because a master cube on a support at height 8 occupies a cell at 9. Empty cells have
        // clips as well, so 8 x 9 x 8 = 576 names and one "master" are expected.
        for (int x = 1; x <= 8; ++x)
            for (int z = 1; z <= 9; ++z)
                for (int y = 1; y <= 8; ++y) {
                    const Konum k = s().masterKonum();
                    // masterKonum() is the support, so the master comes just before the clip one
                    // higher: on support 333 it is listed right before the clip of cell 334.
                    if (Konum{x, y, z - 1} == k) painter.push_back("master");
                    painter.push_back(clipName(x, y, z));
                }
        EXPECT_EQ(names, painter) << c.what << " after " << m;
        EXPECT_EQ(container.getChildIndex(layer().efektkup.get()), s().specialDepth) << c.what;
    }
}

// In the second case the master climbs from 333 to 434, steps down to 533 and walks back to 433.
// The first two moves each sink a column of more than one cube, so clips are renamed twice before
// the last re-sort.
INSTANTIATE_TEST_SUITE_P(
    Boards, DepthOrder,
    ::testing::Values(
        DepthCase{"a column sinks and comes back", {331, 332, 333, 433}, {}, 333, {"++", "undo"}},
        DepthCase{"cubes renamed down a column, twice", {331, 332, 333, 433, 434, 533}, {}, 333,
                  {"++", "++", "--"}},
        DepthCase{"a special support turns normal, then undo", {431, 531}, {331}, 331,
                  {"++", "undo", "++"}},
        DepthCase{"a start cube at height 8", {111, 112, 113, 114, 115, 116, 117, 118, 218}, {},
                  118, {"++", "undo"}}));

TEST_F(BoardTest, RestartDoesNothingOnAnUntouchedBoard) {
    openBoard({331, 332, 333, 433}, 333);
    // The sound channel is kept for comparison: if it is still the same one after the press, no
    // new click was started.
    auto clicks = root->sound.sttClick;
    press(layer().refresh_mc);
    EXPECT_FALSE(s().passnew());
    EXPECT_EQ(root->sound.sttClick, clicks);
    move("++");
    press(layer().undo_mc);
    press(layer().refresh_mc);  // the one change was undone
    EXPECT_FALSE(s().passnew());
}

TEST_F(BoardTest, RestartRebuildsTheSameLevelAndATapSkipsTheTransition) {
    openBoard({331, 332, 333, 433}, 333);
    move("++");
    press(layer().refresh_mc);
    EXPECT_TRUE(s().passnew());
    EXPECT_EQ(root->progress.curr(), 2);
    // Ten frames are still inside the fade, so the tap lands while the old board is on its way
    // out.
    steps(10);
    tapAt(240, 380);  // the board is still fading: it is built again at once
    EXPECT_FALSE(s().passnew());
    EXPECT_EQ(s().kalanKutular().size(), 4u);
    EXPECT_EQ(s().masterKonum(), (Konum{3, 3, 3}));
    EXPECT_EQ(s().kupContainer->alpha(), 1);
    // A restart must not count as progress: the level, the last level and the saved record all
    // stay at 2.
    EXPECT_EQ(root->progress.curr(), 2);
    EXPECT_EQ(root->progress.lastt(), 2);
    EXPECT_EQ(savedOnDisk()["lastLevel"], 2);
    // A move on the rebuilt board takes it from four cubes to three, which shows that the skipped
    // transition left the board playable.
    move("++");
    EXPECT_EQ(s().kalanKutular().size(), 3u);
}

// Mends.

TEST_F(BoardTest, ATapLeavesNoSwipeArmedForADragThatComesInFromAButton) {
    openBoard({331, 332, 333, 433}, 333);
    tapAt(240, 380);
    // The drag begins on the button and moves out over the board. Had the tap before it left
    // kaymayaBasladi set, those moves would be measured as a swipe that the board never saw begin.
    const platform::Point button = layer().refresh_mc->localToGlobal({0, 0});
    driver->drag(button, {240, 420}, 6);
    EXPECT_EQ(s().masterKonum(), (Konum{3, 3, 3}));
    EXPECT_EQ(s().kalanKutular().size(), 4u);
}

TEST_F(BoardTest, UndoStopsARunningSlide) {
    openBoard({331, 332, 333, 433}, 333);
    swipe("++");
    // The model already has the master on 433, and no column stands at x 5, so this swipe is
    // blocked. That brings the undo button up before the slide has ended.
    swipe("++");  // blocked while the first slide runs: undo is offered again
    ASSERT_TRUE(layer().undo_mc->visible());
    press(layer().undo_mc);
    // Time for the slide to finish if it were still running; it would then carry the master cube
    // off 333 after the undo had put it back.
    steps(40);
    EXPECT_EQ(s().ustaKup->x(), cell("333")->x());
    EXPECT_EQ(s().ustaKup->y(), cell("333")->y() - 28);
    EXPECT_FALSE(layer().undo_mc->visible());
}

TEST_F(BoardTest, ClosingDuringARestartStopsTheTransition) {
    openBoard({331, 332, 333, 433}, 333);
    move("++");
    press(layer().refresh_mc);
    steps(38);  // the board has faded, the banner zooms
    press(layer().close_mc);
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 3; }, 100));
    // Runs on well past the transition's length, so that a step of it left behind by the closed
    // screen would show up as a reloaded board or an error trace.
    steps(200);
    EXPECT_FALSE(s().loadagirdi());
    EXPECT_EQ(s().kupContainer->parent(), nullptr);
    // front() is safe to write here because GoogleTest evaluates the streamed message just when
    // the check fails, and then the list is not empty.
    EXPECT_TRUE(errorTraces().empty()) << errorTraces().front();
}

TEST_F(BoardTest, AQuickPlayRecordBeyondThePackOpensItsLastLevel) {
    struct Case {
        int placed;  // the level and highest level the record holds in the second pack
        int opens;
    };
    // The record is held within the pack's levels 1 to 100: 140 opens 100, and 0 opens 1.
    const Case cases[] = {{140, 100}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("placed at " + std::to_string(c.placed));
        // The address comparison is true from the second case on, when the screen opened by the
        // case before has to be closed first.
        if (&c != cases) closeScreen();
        root->progress.placeAt(2, c.placed, c.placed);
        root->gotoAndStop(4);
        ASSERT_TRUE(waitUntilPlayable());
        EXPECT_EQ(root->progress.curr(), c.opens);
        EXPECT_EQ(root->progress.lastt(), c.opens);
        EXPECT_FALSE(s().kalanKutular().empty());
        EXPECT_TRUE(errorTraces().empty()) << errorTraces().front();
    }
}

TEST_F(BoardTest, ALevelIsWonWithoutAnySoundToPlay) {
    // The three sounds are emptied before the level opens, so the whole level, from the first
    // slide to the win, runs without them.
    root->sound.kaymaSound = {};
    root->sound.trueSound = {};
    root->sound.clickSound = {};
    openLevel(1, 1);
    for (const std::string& d : storedSolution(1, 1)) move(d);
    EXPECT_TRUE(driver->stepUntil([&] { return s().passnew(); }, 300));
    // The slide's channel is set even though there was no sound to play, so code that uses the
    // channel still finds one.
    EXPECT_TRUE(root->sound.sttKayma);
    EXPECT_TRUE(errorTraces().empty()) << errorTraces().front();
}

}  // namespace
}  // namespace board::testing
