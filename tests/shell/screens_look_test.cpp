// Pictures of the shell's screens for a person to look at: written only when GAME_LOOK_DIR names
// a folder.
#include "ScreensFixture.h"

#include <cstdlib>

namespace shell::testing {
namespace {

class Look : public ScreensTest {
protected:
    void SetUp() override {
        auto dir = platform::GameDriver::lookDir();
        if (!dir) GTEST_SKIP() << "set GAME_LOOK_DIR to write the pictures";
        out = *dir;
        ScreensTest::SetUp();
    }
    void shot(const std::string& name) {
        ASSERT_TRUE(driver->writePng(out / (name + ".png"), 2));
    }
    std::filesystem::path out;
};

}  // namespace

TEST_F(Look, Screens) {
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
    tapOn("playButton");
    waitForScreen(5);
    tapOn("packagePlay.package2");
    steps(6);
    shot("packs_notice");
    tapOn("packagePlay.package1");
    waitForScreen(3);
    steps(130);
    shot("levels");
    tapOn("levelView.preLevel");
    steps(12);
    shot("levels_rebuild");
    (void)game;
    quit();
    savedWith({{"lastLevel", 150}, {"levelCursor", 1}});
    launchToMenu();
    menuToLevelSelect(1);
    steps(130);
    shot("levels_last");
    int biggest = 1;
    size_t most = 0;
    for (size_t i = 0; i < root->progress.pack()->levels.size(); ++i)
        if (root->progress.pack()->levels[i].size() > most) {
            most = root->progress.pack()->levels[i].size();
            biggest = int(i) + 1;
        }
    levelSelect().gotoLevel(biggest);
    steps(90);
    shot("levels_largest");
}

TEST_F(Look, MenuEntrance) {
    launch();
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 2; }, 400));
    steps(15);
    shot("entrance_a");
    steps(40);
    shot("entrance_b");
}

}  // namespace shell::testing
