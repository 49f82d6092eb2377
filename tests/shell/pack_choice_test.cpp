#include "ScreensFixture.h"

namespace shell::testing {
namespace {

using PackChoice = ScreensTest;

}  // namespace

TEST_F(PackChoice, TheSecondPackIsRefusedWithTheNoticeUntilLevel21OfTheFirstIsUnlocked) {
    savedWith({{"lastLevel", 20}, {"lastLevel_2", 6}});
    MainTimeline& game = launchToMenu();
    tapOn("playButton");
    waitForScreen(5);
    EXPECT_FALSE(game.clips.warningefekt->visible());
    for (int touch = 0; touch < 2; ++touch) {
        tapOn("packagePlay.package2");
        EXPECT_EQ(clipAt("packagePlay.package2.arkaEfekt")->currentFrame(), 3)
            << "its press effect starts at frame 2 each time";
        EXPECT_TRUE(game.clips.warningefekt->visible());
        steps(40);
        EXPECT_EQ(game.currentFrame(), 5);
        EXPECT_EQ(game.progress.levelType(), 1);
    }
    tapOn("packagePlay.close_mc");
    waitForScreen(2);
    EXPECT_EQ(game.progress.levelType(), 1) << "closing leaves the pack as it was";
    tapOn("playButton");
    waitForScreen(5);
    EXPECT_FALSE(game.clips.warningefekt->visible()) << "hidden again on the next entry";
    quit();

    savedWith({{"lastLevel", 21}, {"lastLevel_2", 6}});
    MainTimeline& later = launchToMenu();
    menuToLevelSelect(2);
    EXPECT_EQ(later.progress.levelType(), 2);
    EXPECT_EQ(later.progress.selectedPack(), later.progress.pack2());
    EXPECT_EQ(later.progress.curr(), 6);
    EXPECT_EQ(later.progress.lastt(), 6);
    EXPECT_EQ(later.screens.fromWhere, 5);
}

TEST_F(PackChoice, EntersFromTheRightAfterTheMenuAndFromTheLeftAfterTheLevelSelect) {
    MainTimeline& game = launchToMenu();
    tapOn("playButton");
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 5; }, 200));
    EXPECT_EQ(game.clips.packagePlay->x(), 660);
    waitForScreen(5);
    tapOn("packagePlay.package1");
    tapOn("packagePlay.package2");
    EXPECT_EQ(game.progress.levelType(), 1) << "the second touch came after the listeners were removed";
    waitForScreen(3);
    tapOn("levelView.close_mc");
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 5; }, 60));
    EXPECT_EQ(game.clips.packagePlay->x(), -660);
    EXPECT_EQ(game.screens.fromWhere, 3);
}

}  // namespace shell::testing
