// The whole way through the shell's screens as a player takes it, with the music along the way.
#include "ScreensFixture.h"

#include "platform/sound/Sound.h"

namespace shell::testing {
namespace {

using Scenario = ScreensTest;

}  // namespace

// Screens are frames of the main timeline: 2 is the menu, 5 the packs, 3 the level select and 4
// the play screen. Each tap waits for its screen, because its target belongs to that screen.
TEST_F(Scenario, FromLaunchToASolvedLevelAndBackToTheMenu) {
    MainTimeline& game = launchToMenu();
    EXPECT_EQ(platform::SoundMixer::playingCount(), 0u) << "no music before a level";
    menuToLevelSelect(1);
    EXPECT_EQ(game.progress.curr(), 1);
    EXPECT_EQ(game.progress.lastt(), 1);
    tapOn("levelView.nextLevel");
    EXPECT_EQ(game.progress.curr(), 1) << "level 2 is locked";
    tapOn("levelView.levelSelect");
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 4; }, 40));
    EXPECT_TRUE(game.sound.stt->isPlaying()) << "the play screen starts the music";

    steps(90);
    play().solveAndUnlockNext();
    play().close();
    waitForScreen(3);
    // Solving level 1 opens level 2 and moves the shown level along with it. The saved lastLevel
    // and fastStore checked further down follow from this step.
    EXPECT_EQ(game.progress.curr(), 2);
    EXPECT_EQ(game.progress.lastt(), 2);
    EXPECT_EQ(driver->findAs<platform::TextField>("levelView.progress.levelTxt")->text(), "2/150");
    // The music ends in a fade that runs with the steps, so silence is expected only after they
    // have passed, not on arrival.
    steps(82);
    EXPECT_FALSE(game.sound.stt->isPlaying()) << "faded out on the way back to the level select";

    tapOn("levelView.close_mc");
    waitForScreen(5);
    tapOn("packagePlay.close_mc");
    waitForScreen(2);
    // Holds the frame the menu was entered from, here the packs.
    EXPECT_EQ(game.screens.fromWhere, 5);
    const nlohmann::json saved = savedOnDisk();
    EXPECT_EQ(saved["lastLevel"], 2);
    EXPECT_EQ(saved["fastStore"], (nlohmann::json{{"typ", 1}, {"lvl", 2}}));

    // Quick play now opens the level reached, and its close comes back to the menu with the
    // music still playing.
    tapOn("centerPlayButton.gamePlayButton");
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 4; }, 200));
    // The level comes from the fastStore saved above, without passing through the packs or the
    // level select.
    EXPECT_EQ(play().levelAtEntry, 2);
    steps(90);
    play().close();
    // The same close led to the level select earlier. After quick play it leads to the menu
    // instead, and the music is not faded out.
    waitForScreen(2);
    EXPECT_TRUE(game.sound.stt->isPlaying());
    tapOn("playButton");
    waitForScreen(5);
    tapOn("packagePlay.package1");
    waitForScreen(3);
    EXPECT_TRUE(game.sound.stt->isPlaying()) << "the level select entered from the packs leaves it";
}

}  // namespace shell::testing

namespace shell::testing {

// The controls are looked up by path on the live stage, so each list is checked only after walking
// to the screen that holds it.
TEST_F(Scenario, EveryControlIsAtLeast44StagePixelsAcross) {
    auto check = [&](const std::vector<std::string>& paths) {
        for (const auto& path : paths) {
            // Measured in the stage's coordinates, so the scale of every parent counts and not
            // just the control's own size.
            const platform::Rectangle b = driver->require(path)->getBounds(&driver->stage());
            EXPECT_GE(b.width, 44) << path;
            EXPECT_GE(b.height, 44) << path;
        }
    };
    launchToMenu();
    check({"playButton", "gameButton", "shareButton", "colorButton", "soundButton",
           "centerPlayButton.gamePlayButton", "centerPlayButton.close_mc",
           "centerPlayButton.sound_mc.fx_mc", "centerPlayButton.sound_mc.music_mc"});
    for (int n = 1; n <= 6; ++n) check({"centerPlayButton.color_mc.color" + std::to_string(n)});
    menuToLevelSelect(1);
    check({"levelView.close_mc", "levelView.preLevel", "levelView.nextLevel",
           "levelView.preLevel_big", "levelView.nextLevel_big", "levelView.levelSelect",
           "levelView.progress.levelArea"});
    tapOn("levelView.close_mc");
    waitForScreen(5);
    check({"packagePlay.package1", "packagePlay.package2", "packagePlay.close_mc"});
}

}  // namespace shell::testing
