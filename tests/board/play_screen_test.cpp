// The play screen played as a person would: swipes on the board, the buttons, a level's end.
#include "BoardFixture.h"
#include "levels/SharedLevel.h"
#include "platform/services/GameServices.h"
#include "shell/Shell.h"

#include <set>

namespace board::testing {
namespace {

using platform::GameServicesClient;

class FirstLevel : public BoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstLevel, IsSolvedBySwipesAndTheNextLevelOpens) {
    const int pack = GetParam();
    openLevel(pack, 1);
    EXPECT_EQ(s().kupContainer->numChildren(), 578);
    for (const std::string& d : storedSolution(pack, 1)) {
        move(d);
    }
    // The slide has ended on the last cube: the win sequence runs.
    EXPECT_EQ(s().kalanKutular().size(), 1u);
    EXPECT_EQ(layer()._cons.size(), size_t(PlayLayer::kConfettiPieces));
    EXPECT_FALSE(root->clips.pressArea->hasEventListener(platform::TouchEvent::TOUCH_BEGIN));
    steps(62);
    EXPECT_EQ(s().kalanKutular().size(), 0u);  // emptied after the rise
    ASSERT_TRUE(driver->stepUntil([&] { return s().passnew(); }));
    steps(1);  // the leaderboard answers on the next frame

    const auto saved = savedOnDisk();
    const char* last = pack == 1 ? "lastLevel" : "lastLevel_2";
    const char* current = pack == 1 ? "currentLevel" : "currentLevel_2";
    EXPECT_EQ(saved[last], 2);
    EXPECT_EQ(saved[current], 2);
    EXPECT_EQ(saved["fastStore"]["lvl"], 2);
    EXPECT_EQ(saved["fastStore"]["typ"], pack);
    EXPECT_EQ(GameServicesClient::bestScore(game::kLeaderboardId),
              saved["lastLevel"].get<int>() + saved["lastLevel_2"].get<int>());

    EXPECT_TRUE(waitUntilPlayable());
    EXPECT_EQ(root->progress.curr(), 2);
    EXPECT_EQ(root->progress.lastt(), 2);
    const auto& level2 = root->progress.selectedPack()->levels[1];
    EXPECT_EQ(s().kalanKutular().size(),
              level2.size() + root->progress.selectedPack()->levels_2[1].size());
    EXPECT_TRUE(root->clips.pressArea->hasEventListener(platform::TouchEvent::TOUCH_BEGIN));
    EXPECT_TRUE(errorTraces().empty()) << errorTraces().front();
}

INSTANTIATE_TEST_SUITE_P(Packs, FirstLevel, ::testing::Values(1, 2));

TEST_F(BoardTest, TheTutorialShowsOnlyOnTheFirstLevelOfTheFirstPack) {
    openLevel(1, 1);
    EXPECT_TRUE(layer().tutorial->visible());
    closeScreen();
    openLevel(2, 1);
    EXPECT_FALSE(layer().tutorial->visible());
}

TEST_F(BoardTest, SolvingAnEarlierLevelMovesOnWithoutUnlocking) {
    openLevel(1, 3, 10);
    for (const std::string& d : storedSolution(1, 3)) move(d);
    ASSERT_TRUE(driver->stepUntil([&] { return s().passnew(); }, 300));
    EXPECT_EQ(root->progress.curr(), 4);
    EXPECT_EQ(root->progress.lastt(), 10);
    EXPECT_EQ(savedOnDisk()["currentLevel"], 4);
    EXPECT_EQ(savedOnDisk()["lastLevel"], 1);
    steps(2);
    EXPECT_EQ(GameServicesClient::bestScore(game::kLeaderboardId), -1);  // no score reported
}

TEST_F(BoardTest, TheLastLevelOfAPackClosesTheScreenWithoutSavingProgress) {
    openLevel(2, 100);
    for (const std::string& d : storedSolution(2, 100)) move(d);
    ASSERT_TRUE(driver->stepUntil([&] { return s().passnew(); }, 300));
    EXPECT_TRUE(s().oyunBitti());
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 3; }, 300));
    EXPECT_EQ(root->screens.fromWhere, 4);
    EXPECT_EQ(root->progress.currentLevel_2(), 100);
    EXPECT_EQ(root->progress.lastLevel_2(), 100);
    const auto saved = savedOnDisk();
    EXPECT_EQ(saved["lastLevel_2"], 1);
    EXPECT_EQ(saved["fastStore"]["lvl"], 100);
    EXPECT_EQ(GameServicesClient::bestScore(game::kLeaderboardId), -1);  // no score reported
}

TEST_F(BoardTest, ClosingReturnsToTheScreenThatOpenedThePlayScreen) {
    openLevel(1, 1, 1, 2);  // the menu's quick play
    closeScreen();
    EXPECT_EQ(root->currentFrame(), 2);
    EXPECT_EQ(root->screens.fromWhere, 5);
    EXPECT_EQ(root->progress.currentLevel(), 1);

    openLevel(2, 1, 1, 3);  // the level select
    closeScreen();
    EXPECT_EQ(root->currentFrame(), 3);
    EXPECT_EQ(root->screens.fromWhere, 4);
    EXPECT_TRUE(errorTraces().empty()) << errorTraces().front();
}

TEST_F(BoardTest, EnteringRecordsTheQuickPlayPack) {
    openLevel(2, 1);
    EXPECT_EQ(savedOnDisk()["fastStore"]["typ"], 2);
    EXPECT_EQ(savedOnDisk()["fastStore"]["lvl"], 1);
}

TEST_F(BoardTest, ATapDuringTheNextLevelsIntroShowsTheBoardAtOnce) {
    openLevel(1, 1);
    for (const std::string& d : storedSolution(1, 1)) move(d);
    ASSERT_TRUE(driver->stepUntil([&] { return s().loadagirdi(); }, 400));  // level 2's intro
    steps(10);
    tapAt(240, 380);
    EXPECT_FALSE(s().passnew());
    EXPECT_FALSE(s().loadagirdi());
    EXPECT_EQ(s().kupContainer->alpha(), 1);
    EXPECT_TRUE(layer().refresh_mc->visible());
    EXPECT_TRUE(layer().close_mc->visible());
    EXPECT_FALSE(layer().undo_mc->visible());
    EXPECT_FALSE(layer().levelGecis->visible());
    EXPECT_FALSE(layer().tutorial->visible());  // level 2
    move(storedSolution(1, 2).front());
    EXPECT_EQ(s().kalanKutular().size(), root->progress.selectedPack()->levels[1].size() - 1);
}

}  // namespace
}  // namespace board::testing

namespace board::testing {
namespace {

TEST_F(BoardTest, TheMenusQuickPlayOpensTheRememberedLevelAndClosingReturnsToTheMenu) {
    press(driver->require("centerPlayButton.gamePlayButton"));
    ASSERT_TRUE(waitUntilPlayable(900));
    EXPECT_EQ(root->currentFrame(), 4);
    EXPECT_EQ(root->progress.curr(), 1);
    EXPECT_EQ(root->screens.fromWhere, 2);
    move(storedSolution(1, 1).front());
    EXPECT_EQ(s().kalanKutular().size(), root->progress.selectedPack()->levels[0].size() - 1);
    closeScreen();
    EXPECT_EQ(root->currentFrame(), 2);
    EXPECT_EQ(root->screens.fromWhere, 5);
    EXPECT_TRUE(errorTraces().empty()) << errorTraces().front();
}

}  // namespace
}  // namespace board::testing

namespace board::testing {
namespace {

// The layer stood at x 0 on frames 4 and 8, so its slide to x 0 never showed.
// A touch that begins on the swipe area and ends in the top bar leaves no swipe armed: a drag
// that comes down from the bar later moves nothing.
TEST_F(BoardTest, ATouchThatEndsOffTheSwipeAreaLeavesNoSwipeArmed) {
    openBoard({331, 231, 431, 321, 341}, 331);  // a cube on each side: any swipe would move
    platform::Stage& stage = driver->stage();
    const platform::Point on{240, 380}, bar{240, 60}, in{290, 420};
    const auto area = root->getChildByName("pressArea");
    ASSERT_EQ(stage.hitTarget(on), area.get());
    ASSERT_NE(stage.hitTarget(bar), area.get());
    driver->touchBegin(on);
    steps(20);
    driver->touchMove(bar);
    driver->touchEnd(bar);
    steps(60);
    driver->drag(bar, in, 6);
    EXPECT_EQ(s().masterKonum(), (Konum{3, 3, 1}));
    EXPECT_EQ(s().kalanKutular().size(), 5u);
}

// Two fingers: one armed on the board, the other pressing restart or dragging across the board.
// The window delivers one finger, a touch screen may deliver both: the second finger's events
// go straight to what it touches. Only the finger that armed moves, and only while the board is
// in play, never during the rebuild of a restart.
TEST_F(BoardTest, OnlyTheFingerThatArmedMovesAndOnlyWhileTheBoardIsInPlay) {
    openBoard({331, 231, 431, 321, 341, 441}, 331);  // a cube on each side: any swipe would move
    constexpr int kOtherFinger = 7;
    auto otherFinger = [&](const platform::DisplayObjectPtr& on, const char* type,
                           platform::Point at) {
        platform::TouchEvent e(type, at.x, at.y, kOtherFinger);
        on->dispatchEvent(e);
    };
    const auto area = root->getChildByName("pressArea");
    const SwipePath downRight = swipePath("++");

    SCOPED_TRACE("a second finger drags across the board while the first is held");
    driver->touchBegin(downRight.from);
    steps(60);
    otherFinger(area, platform::TouchEvent::TOUCH_MOVE, {200, 340});
    otherFinger(area, platform::TouchEvent::TOUCH_MOVE, {160, 300});
    otherFinger(area, platform::TouchEvent::TOUCH_END, {160, 300});
    steps(40);
    EXPECT_EQ(s().masterKonum(), (Konum{3, 3, 1})) << "the other finger moved the cube";
    driver->touchMove(downRight.to);
    steps(40);
    EXPECT_NE(s().masterKonum(), (Konum{3, 3, 1})) << "the finger that armed no longer moves";
    driver->touchEnd(downRight.to);
    steps(60);

    SCOPED_TRACE("a second finger presses restart while the first is held");
    const Konum moved = s().masterKonum();
    driver->touchBegin(downRight.from);
    steps(60);
    const platform::Point restart = layer().refresh_mc->localToGlobal({0, 0});
    otherFinger(layer().refresh_mc, platform::TouchEvent::TOUCH_BEGIN, restart);
    ASSERT_EQ(s().phase, game::BoardPhase::Restarting);
    steps(10);
    ASSERT_EQ(moved, (Konum{4, 3, 1}));
    driver->touchMove(swipePath("-+").to);  // towards 441
    EXPECT_EQ(s().masterKonum(), moved) << "a move landed during the rebuild";
    steps(60);
    otherFinger(layer().refresh_mc, platform::TouchEvent::TOUCH_END, restart);
    driver->touchEnd(swipePath("-+").to);
    ASSERT_TRUE(waitUntilPlayable());
    EXPECT_EQ(s().masterKonum(), (Konum{3, 3, 1})) << "the rebuilt board";
    EXPECT_EQ(s().kalanKutular().size(), 6u);
    steps(60);
    move("--");
    EXPECT_NE(s().masterKonum(), (Konum{3, 3, 1})) << "a new touch plays on";
}

TEST_F(BoardTest, TheLayerSlidesInOnBothPlayScreensOnEveryEntry) {
    levels::SharedLevel shared;
    shared.name = "slide";
    shared.levels = std::vector<int>{331, 431, 441};
    shared.levels_2 = std::vector<int>{};
    shared.startX = 240;
    shared.startY = 300;
    shared.cubePos = 331;
    for (int frame : {4, 8, 4}) {
        SCOPED_TRACE(frame);
        if (frame == 8) {
            root->screens.handOverSharedLevel(shared);
            root->screens.fromWhere = 6;
        } else {
            root->progress.placeAt(1, 1, 1);
            root->screens.fromWhere = 4;
        }
        root->gotoAndStop(frame);
        ASSERT_EQ(root->currentFrame(), frame);
        EXPECT_GE(root->clips.levelPlay->x(), 480) << "it starts off the stage";
        for (int shot = 1; shot <= 16; shot *= 2) {
            steps(shot - shot / 2);
            driver->writeLookPng("play_slide_in_" + std::to_string(frame) + "_" +
                                 std::to_string(shot));
        }
        const double moving = root->clips.levelPlay->x();
        EXPECT_GT(moving, 0);
        EXPECT_LT(moving, 480);
        steps(30);
        EXPECT_EQ(root->clips.levelPlay->x(), 0);
        ASSERT_TRUE(waitUntilPlayable());
        closeScreen();
    }
}


// Every frame of a visit (first intro, a move, a restart and the tap that skips it, a win, its
// level end and the next intro, the pack's end and the close): the play handlers are installed
// exactly while the phase lets them answer, and the visit goes through every phase.
TEST_F(BoardTest, PlayHandlersAnswerExactlyInThePhasesThatAllowThem) {
    std::set<game::BoardPhase> seen;
    // Steps `frames` frames, then (when `settle`) on until the screen is left or plays again.
    auto stepAndCheck = [&](int frames, bool settle = true) {
        for (int i = 0; i < frames || (settle && root->currentFrame() == 4 &&
                                       s().phase != game::BoardPhase::Playing && i < 1200);
             ++i) {
            driver->step();
            if (!root->board || !root->clips.levelPlay) continue;
            const bool answers = game::handlersAnswer(s().phase);
            seen.insert(s().phase);
            using platform::TouchEvent;
            ASSERT_EQ(root->clips.pressArea->hasEventListener(TouchEvent::TOUCH_BEGIN), answers)
                << "phase " << int(s().phase);
            for (auto& button : {layer().undo_mc, layer().refresh_mc, layer().axis_mc})
                ASSERT_EQ(button->hasEventListener(TouchEvent::TOUCH_BEGIN), answers)
                    << "phase " << int(s().phase) << ", " << button->name();
        }
    };
    auto pack = std::make_shared<levels::LevelPack>();
    for (int i = 0; i < 3; ++i) {
        pack->levels.push_back({331, 431, 531});
        pack->levels_2.push_back({});
        pack->startPoints.push_back({240, 300});
        pack->cubePos.push_back(331);
    }
    root->progress.placeAt(1, 2, 2, pack);
    root->screens.fromWhere = 4;
    root->gotoAndStop(4);
    stepAndCheck(1);  // the first intro
    ASSERT_EQ(s().phase, game::BoardPhase::Playing);
    swipe("++");
    stepAndCheck(90);
    press(layer().refresh_mc);
    ASSERT_EQ(s().phase, game::BoardPhase::Restarting);
    stepAndCheck(20, false);
    tapAt(240, 380);
    stepAndCheck(90);
    ASSERT_EQ(s().phase, game::BoardPhase::Playing);
    for (int level = 2; level <= 3; ++level) {
        swipe("++");
        stepAndCheck(90);
        swipe("++");
        stepAndCheck(90);  // the win, the level end, the intro or the close
    }
    EXPECT_EQ(root->currentFrame(), 3);
    EXPECT_EQ(seen.size(), 8u) << "not every phase was reached";
}

}  // namespace
}  // namespace board::testing
