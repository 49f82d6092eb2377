// The axis view as the player uses it: the button slides it in and out, and its three grids
// show the board as it stands after moves, undos, sinking columns and hammer blows.
#include "HammerSteps.h"
#include "platform/render/Renderer.h"

namespace board::testing {
namespace {

TEST_F(HammerTest, TheAxisButtonSlidesTheViewInAndOut) {
    openBoard({331, 332, 333, 433}, 333);
    auto area = std::dynamic_pointer_cast<platform::MovieClip>(root->clips.pressArea);
    auto icon = childClip(layer().axis_mc, "axis_mc");
    EXPECT_EQ(layer().axisView->y(), 920);
    EXPECT_EQ(layer().axis_mc->y(), 650);
    EXPECT_EQ(area->currentFrame(), 2);

    press(layer().axis_mc);
    EXPECT_EQ(s().axisFrame, 1);
    EXPECT_EQ(icon->currentFrame(), 2);
    EXPECT_EQ(area->currentFrame(), 1);
    steps(125);
    EXPECT_DOUBLE_EQ(layer().axisView->y(), 685.6);
    EXPECT_DOUBLE_EQ(layer().axis_mc->y(), 590.15);
    // Open, the view and the button take touches; the board above still takes swipes.
    move("++");
    EXPECT_EQ(s().masterKonum(), (Konum{4, 3, 3}));

    press(layer().axis_mc);
    EXPECT_EQ(s().axisFrame, 0);
    EXPECT_EQ(icon->currentFrame(), 1);
    EXPECT_EQ(area->currentFrame(), 2);
    steps(125);
    EXPECT_DOUBLE_EQ(layer().axisView->y(), 920);
    EXPECT_DOUBLE_EQ(layer().axis_mc->y(), 650);
}

// The open view hides what lies under it: on level 1 the swipe hint does not show through.
TEST_F(HammerTest, TheOpenViewCoversTheHintUnderIt) {
    openLevel(1, 1);
    ASSERT_TRUE(layer().tutorial->visible());
    press(layer().axis_mc);
    steps(125);
    auto picture = [&] {
        platform::BitmapData shot(480, 800, false, 0);
        platform::drawDisplayObject(shot, driver->stage());
        return shot.getPixels(layer().axisView->getBounds(&driver->stage()));
    };
    const auto withHint = picture();
    layer().tutorial->setVisible(false);
    EXPECT_TRUE(withHint == picture());
}

TEST_F(HammerTest, ASecondTapReversesTheSlideFromWhereItIs) {
    openBoard({331, 332, 333, 433}, 333);
    press(layer().axis_mc);
    steps(10);
    const double viewY = layer().axisView->y();
    ASSERT_LT(viewY, 920);
    ASSERT_GT(viewY, 685.6);
    press(layer().axis_mc);
    const double turnedAt = layer().axisView->y();
    steps(5);
    EXPECT_GT(layer().axisView->y(), turnedAt);  // on its way back down, not jumped
    EXPECT_LT(layer().axisView->y(), 920);
    steps(125);
    EXPECT_EQ(s().axisFrame, 0);
    EXPECT_DOUBLE_EQ(layer().axisView->y(), 920);
}

TEST_F(HammerTest, ALevelEndClosesAnOpenView) {
    openBoard({331, 332, 333, 433}, 333);
    press(layer().axis_mc);
    steps(125);
    move("++");
    press(layer().refresh_mc);
    ASSERT_TRUE(s().passnew());
    ASSERT_TRUE(waitUntilPlayable());
    EXPECT_EQ(s().axisFrame, 0);
    EXPECT_EQ(childClip(layer().axis_mc, "axis_mc")->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(layer().axisView->y(), 920);
    EXPECT_DOUBLE_EQ(layer().axis_mc->y(), 650);
}

bool isWithin(const platform::DisplayObject* o, const platform::DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// An open view fades out with the controls when a restart ends the level. Every frame of the
// fade, a tap on the view is taken by it only while the frame draws some of it: at the end of
// the fade, all but invisible, it lets a tap through to the board.
TEST_F(HammerTest, TheFadingViewTakesATapOnlyWhileItIsDrawn) {
    openBoard({331, 332, 333, 433}, 333);
    press(layer().axis_mc);
    steps(125);
    move("++");
    press(layer().refresh_mc);
    ASSERT_EQ(s().phase, game::BoardPhase::Restarting);
    const platform::DisplayObject* view = layer().axisView.get();
    const platform::Rectangle box = layer().axisView->getBounds(&driver->stage());
    int faintFrames = 0;
    for (int frame = 0; frame < 60 && view->alpha() > 0; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + ", alpha " +
                     std::to_string(view->alpha()));
        bool drawn = false;
        for (const platform::PaintedObject& p : platform::paintedObjects(driver->stage()))
            drawn = drawn || isWithin(p.object, view);
        faintFrames += !drawn;
        int taken = 0;
        for (double x = box.x + 10; x < box.right(); x += 40)
            for (double y = box.y + 10; y < std::min(box.bottom(), 800.0); y += 20)
                taken += isWithin(driver->stage().hitTarget({x, y}), view);
        if (drawn)
            EXPECT_GT(taken, 0) << "drawn, the view takes taps";
        else
            EXPECT_EQ(taken, 0) << "too faint to draw, the view took taps";
        steps(1);
    }
    EXPECT_GT(faintFrames, 0) << "the fade never reached a frame too faint to draw";
}

TEST_F(HammerTest, AOneCubeBoardShowsItsCubeAndTheMasterCubeAboveIt) {
    openBoard({451, 461}, 451);
    breakCube("Y");  // the only other cube
    EXPECT_EQ(s().kalanKutular(), (Codes{"451"}));
    const AxisPicture view = axisView();
    EXPECT_EQ(view[0], (AxisGrid{{{4, 9}, {4, 8}}, {{4, 8}}}));
    EXPECT_EQ(view[1], (AxisGrid{{{5, 9}, {5, 8}}, {{5, 8}}}));
    EXPECT_EQ(view[2], (AxisGrid{{{4, 5}}, {{4, 5}}}));

    // The win sequence empties the list: the master cube's cell stays alone.
    ASSERT_TRUE(driver->stepUntil([&] { return s().kalanKutular().empty(); }, 120));
    const AxisPicture won = axisView();
    EXPECT_EQ(won[0], (AxisGrid{{{4, 8}}, {{4, 8}}}));
    EXPECT_EQ(won[1], (AxisGrid{{{5, 8}}, {{5, 8}}}));
    EXPECT_EQ(won[2], (AxisGrid{{{4, 5}}, {{4, 5}}}));
}

struct AxisCase {
    const char* what;
    std::vector<int> normal, special;
    int start;
    // Moves ("++" ...), "undo", or "hammer " and the cursor's path.
    std::vector<std::string> steps;
};
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.what; }

class AxisGrids : public HammerTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisGrids, MatchTheBoardAfterEveryStep) {
    const AxisCase& c = GetParam();
    openBoard(c.normal, c.start, c.special);
    ASSERT_EQ(axisView(), expectedAxisView()) << "as built";
    for (const std::string& step : c.steps) {
        if (step == "undo")
            press(layer().undo_mc);
        else if (step.starts_with("hammer "))
            breakCube(step.substr(7));
        else
            move(step);
        const AxisPicture view = axisView(), expected = expectedAxisView();
        for (size_t n = 0; n < 3; ++n)
            EXPECT_EQ(view[n], expected[n]) << c.what << ", after " << step << ", grid " << n + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallBoards, AxisGrids,
    ::testing::Values(
        AxisCase{"a column of three, left and undone", {231, 232, 233, 333}, {}, 233,
                 {"++", "undo", "++"}},
        AxisCase{"a climb, then a step down that sinks the column", {451, 461, 462, 471}, {}, 451,
                 {"-+", "-+"}},
        AxisCase{"a special support turns normal, then undo", {541, 641}, {551}, 551,
                 {"+-", "undo"}},
        AxisCase{"the master cube on height 8", {118, 117, 116, 115, 114, 113, 112, 111, 211},
                 {}, 118, {}},
        AxisCase{"a blow under a column leaves the cube above floating", {331, 431, 432, 433},
                 {}, 331, {"hammer XZ", "++"}},
        AxisCase{"a blow on a special cube", {331}, {431, 441}, 331, {"hammer X", "++"}}));

}  // namespace
}  // namespace board::testing

namespace board::testing {
namespace {

// How the level on screen ends while the axis view is open.
enum class LevelEnd { Restart, RestartCutShort, Solve };
void PrintTo(LevelEnd end, std::ostream* os) {
    *os << (end == LevelEnd::Restart ? "restart" : end == LevelEnd::Solve ? "solve" : "cut short");
}

class ViewOpenAtALevelEnd : public HammerTest, public ::testing::WithParamInterface<LevelEnd> {
protected:
    // A swipe that starts low on the screen, below the raised view's top.
    void swipeLow(const std::string& direction) {
        const platform::Point from{100, 720};
        driver->swipe(from, {from.x + (direction[0] == '+' ? 30 : -30),
                             from.y + (direction[1] == '+' ? 20 : -20)});
        steps(40);
    }
};

// The view was put back, but the swipe area kept its open-view frame, which leaves the lower
// part of the screen out: on the next board swipes that started there did nothing.
TEST_P(ViewOpenAtALevelEnd, TheNextBoardTakesSwipesLowOnTheScreen) {
    const LevelEnd end = GetParam();
    std::string firstMove = "++";
    if (end == LevelEnd::Solve) {
        openLevel(1, 1);
        press(layer().axis_mc);
        steps(125);
        for (const std::string& m : storedSolution(1, 1)) move(m);
        ASSERT_TRUE(driver->stepUntil([&] { return s().passnew(); }, 400)) << "not solved";
        firstMove = storedSolution(1, 2).front();
    } else {
        openBoard({331, 332, 333, 433}, 333);
        press(layer().axis_mc);
        steps(125);
        move("++");
        press(layer().refresh_mc);
        if (end == LevelEnd::RestartCutShort) {
            steps(10);
            tapAt(240, 380);
        }
    }
    ASSERT_TRUE(waitUntilPlayable());
    EXPECT_EQ(s().axisFrame, 0);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::MovieClip>(root->clips.pressArea)->currentFrame(),
              2);
    const Konum before = s().masterKonum();
    swipeLow(firstMove);
    EXPECT_NE(s().masterKonum(), before) << "the swipe low on the screen moved the master cube";
}

INSTANTIATE_TEST_SUITE_P(Ends, ViewOpenAtALevelEnd,
                         ::testing::Values(LevelEnd::Restart, LevelEnd::RestartCutShort,
                                           LevelEnd::Solve));

}  // namespace
}  // namespace board::testing

namespace board::testing {
namespace {

// A restart with the view open or closed. The player waits for the restart's fade to take the
// view away, then taps where it stood: the tap cuts the transition short either way.
class ARestartWithTheView : public HammerTest, public ::testing::WithParamInterface<bool> {
protected:
    void waitSeconds(double seconds) { steps(int(std::lround(seconds * 60))); }
};

TEST_P(ARestartWithTheView, IsCutShortByATapWhereTheViewWasOnceItHasFaded) {
    const bool viewOpen = GetParam();
    openBoard({331, 332, 333, 433}, 333);
    if (viewOpen) {
        press(layer().axis_mc);
        waitSeconds(2.5);
    }
    const platform::Rectangle view = layer().axisView->getBounds(&driver->stage());
    move("++");
    waitSeconds(1);
    press(layer().refresh_mc);
    ASSERT_EQ(s().phase, game::BoardPhase::Restarting);
    waitSeconds(0.93);
    ASSERT_EQ(s().phase, game::BoardPhase::Restarting) << "the fade is not over yet";
    if (viewOpen) {
        ASSERT_LT(layer().axisView->alpha(), 0.001) << "the view has faded out";
        ASSERT_TRUE(view.contains(100, 720));
    }
    tapAt(100, 720);
    EXPECT_EQ(s().phase, game::BoardPhase::Playing) << "the intro ran on";
    EXPECT_FALSE(layer().levelGecis->visible());
    EXPECT_EQ(s().masterKonum(), (Konum{3, 3, 3})) << "the level was built again";
}

INSTANTIATE_TEST_SUITE_P(ViewOpenOrClosed, ARestartWithTheView, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "open" : "closed"; });

}  // namespace
}  // namespace board::testing
