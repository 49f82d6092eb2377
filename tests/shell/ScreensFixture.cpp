#include "ScreensFixture.h"

#include "StandInLoadScreen.h"

#include "shell/Screens.h"

#include <fstream>

namespace shell::testing {

namespace {

platform::DisplayObjectPtr makeGameForTest() {
    auto root = std::dynamic_pointer_cast<MainTimeline>(makeRootForTest());
    root->screens.setScreen(4, std::make_unique<PlayStandIn>());
    root->screens.setScreen(6, std::make_unique<StandInLoadScreen>());
    installShellScreens(*root);
    return root;
}

}  // namespace

void PlayStandIn::enter(game::Game& r) {
    root = &r;
    ++entries;
    // Read before enterPackLevel runs, so it holds the level as the previous screen left it.
    levelAtEntry = r.progress.curr();
    r.sound.startMusicWithFadeIn();
    r.progress.enterPackLevel();
}

void PlayStandIn::close() {
    game::Game& r = *root;
    r.progress.keepPackPlace();
    // Read before leaveScreen, which replaces fromWhere with the value given here. Coming from the
    // menu (2) leads back to frame 2 and reports 5; another origin leads to frame 3 and reports 4.
    const bool toMenu = r.screens.fromWhere == 2;
    r.screens.leaveScreen({.fromWhere = toMenu ? 5 : 4,
                           .panel = r.clips.levelPlay,
                           .panelX = 726,
                           .toFrame = toMenu ? 2 : 3});
}

void PlayStandIn::solveAndUnlockNext() {
    game::Progress& p = root->progress;
    p.recordLevelEnd(game::LevelEndRoad::Unlock, p.curr() + 1);
    p.moveOnAfterLevelEnd(game::LevelEndRoad::Unlock, false);
}

void ScreensTest::SetUp() {
    ShellTest::SetUp();
    rootFactory = makeGameForTest;
}

bool ScreensTest::menuListening() const {
    return root->currentFrame() == 2 && root->clips.playButton &&
           root->clips.playButton->hasEventListener(platform::TouchEvent::TOUCH_BEGIN);
}

MainTimeline& ScreensTest::launchToMenu() {
    MainTimeline& game = launch();
    waitForScreen(2);
    return game;
}

void ScreensTest::waitForScreen(int frame) {
    // The frame number alone is not enough: a screen adds its listener after its panel has
    // arrived. Frames without a case, such as 4, count as ready once reached.
    auto listening = [&] {
        if (root->currentFrame() != frame) return false;
        switch (frame) {
            case 2: return menuListening();
            case 3: return clipAt("levelView.levelSelect")->hasEventListener("touchBegin");
            case 5: return clipAt("packagePlay.package1")->hasEventListener("touchBegin");
            case 6: return clipAt("createPlay.close_mc")->hasEventListener("touchBegin");
            default: return true;
        }
    };
    // A timeout is a fatal failure, but it returns from this helper and not from the test that
    // called it.
    ASSERT_TRUE(driver->stepUntil(listening, 900)) << "screen " << frame << " never took touches";
}

platform::MovieClipPtr ScreensTest::clipAt(const std::string& path) const {
    return std::dynamic_pointer_cast<platform::MovieClip>(driver->find(path));
}

platform::Point ScreensTest::centreOf(const std::string& path) const {
    auto object = driver->require(path);
    const platform::Rectangle b = object->getBounds(&driver->stage());
    return {b.x + b.width / 2, b.y + b.height / 2};
}

void ScreensTest::tapOn(const std::string& path) {
    const platform::Point p = centreOf(path);
    tap(p.x, p.y);
}

void ScreensTest::menuToLevelSelect(int pack) {
    tapOn("playButton");
    waitForScreen(5);
    tapOn(pack == 1 ? "packagePlay.package1" : "packagePlay.package2");
    waitForScreen(3);
}

void ScreensTest::savedWith(const nlohmann::json& changes) {
    // A first launch writes the full record; the changes are then made to the file.
    launch();
    quit();
    nlohmann::json record = savedOnDisk();
    // Replaces whole top-level values. A nested one such as fastStore is not merged, so give it in
    // full.
    for (auto it = changes.begin(); it != changes.end(); ++it) record[it.key()] = it.value();
    writeSavedFile(record.dump());
}

}  // namespace shell::testing
