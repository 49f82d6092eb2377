// The shell's screens walked through as a player does, each step checked; the pictures for a
// person to look at are written only when GAME_LOOK_DIR names a folder.
#include "ScreensFixture.h"


namespace shell::testing {
namespace {

// Adds picture taking to the screen walk. The checks between the pictures hold whether or not any
// are written.
class Look : public ScreensTest {
protected:
    void shot(const std::string& name) { driver->writeLookPng(name); }
};

}  // namespace

TEST_F(Look, Screens) {
    // Level 20 leaves levels below the shown one, so preLevel has somewhere to go, while the
    // second pack is still locked.
    savedWith({{"lastLevel", 20}, {"lastLevel_2", 1}});
    MainTimeline& game = launchToMenu();
    shot("menu");
    tapOn("soundButton");
    steps(120);
    shot("menu_sound");
    tapOn("colorButton");
    steps(120);
    shot("menu_colour");
    tapOn("centerPlayButton.close_mc");
    steps(100);
    ASSERT_EQ(game.currentFrame(), 2);
    tapOn("playButton");
    waitForScreen(5);
    ASSERT_EQ(game.currentFrame(), 5);
    tapOn("packagePlay.package2");
    steps(6);
    shot("packs_notice");
    EXPECT_EQ(game.currentFrame(), 5) << "the locked pack opens nothing";
    tapOn("packagePlay.package1");
    waitForScreen(3);
    steps(130);
    shot("levels");
    ASSERT_EQ(game.currentFrame(), 3);
    // Kept from before the tap, so the check is for one level back from whatever was shown, not
    // for a fixed number.
    const int shown = root->progress.curr();
    tapOn("levelView.preLevel");
    steps(12);
    shot("levels_rebuild");
    EXPECT_EQ(root->progress.curr(), shown - 1);
    // The run has to end before the record is replaced, since the unlocked levels are taken from
    // the record at launch.
    quit();
    savedWith({{"lastLevel", 150}, {"levelCursor", 1}});
    launchToMenu();
    menuToLevelSelect(1);
    steps(130);
    shot("levels_last");
    // Finds the level with the most entries. The strict comparison keeps the first of equals, and
    // since the index starts at 0 but levels at 1, index 41 would give level 42.
    int biggest = 1;
    size_t most = 0;
    for (size_t i = 0; i < root->progress.pack()->levels.size(); ++i)
        if (root->progress.pack()->levels[i].size() > most) {
            most = root->progress.pack()->levels[i].size();
            biggest = int(i) + 1;
        }
    EXPECT_EQ(root->progress.curr(), 150);
    // With lastLevel at 150 the biggest level is within the unlocked range wherever it lies in the
    // pack.
    levelSelect().gotoLevel(biggest);
    steps(90);
    shot("levels_largest");
    EXPECT_EQ(root->progress.curr(), biggest);
}

TEST_F(Look, MenuEntrance) {
    launch();
    // Stops on the very step that reaches the menu, so the two pictures fall 15 and 55 steps into
    // its entrance.
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 2; }, 400));
    steps(15);
    shot("entrance_a");
    steps(40);
    shot("entrance_b");
    // The entrance ends with the menu taking touches.
    EXPECT_TRUE(driver->stepUntil(
        [&] { return root->clips.playButton->hasEventListener(platform::TouchEvent::TOUCH_BEGIN); },
        600));
}

}  // namespace shell::testing
