#include "ScreensFixture.h"

#include "StandInLoadScreen.h"

#include "shell/Screens.h"
#include "tween/Tween.h"

#include <fstream>

namespace shell::testing {

namespace {

platform::DisplayObjectPtr makeGameForTest() {
    auto root = std::dynamic_pointer_cast<MainTimeline>(makeRootForTest());
    root->setScreen(4, std::make_unique<PlayStandIn>());
    root->setScreen(6, std::make_unique<StandInLoadScreen>());
    installShellScreens(*root);
    return root;
}

}  // namespace

void PlayStandIn::enter(MainTimeline& r) {
    root = &r;
    ++entries;
    levelAtEntry = r.curr;
    r.startMusicWithFadeIn();
    r.fastStore["typ"] = r.levelType;
    r.savedFile->data()["fastStore"]["typ"] = r.levelType;
    r.savedFile->flush();
}

void PlayStandIn::close() {
    MainTimeline& r = *root;
    r.clickEffect();
    if (r.levelType == 1) {
        r.currentLevel = r.curr;
        r.lastLevel = r.lastt;
    } else {
        r.currentLevel_2 = r.curr;
        r.lastLevel_2 = r.lastt;
    }
    const int to = r.fromWhere == 2 ? 2 : 3;
    r.fromWhere = to == 2 ? 5 : 4;
    tween::Tween::to(r.levelPlay, r.globalTrans, {{platform::prop::x, 726}},
                     {.ease = tween::Strong::easeIn, .onComplete = [&r, to] { r.gotoAndStop(to); }});
}

void PlayStandIn::solveAndUnlockNext() {
    MainTimeline& r = *root;
    r.curr += 1;
    r.lastt = r.curr;
    platform::Value& data = r.savedFile->data();
    data[r.levelType == 1 ? "lastLevel" : "lastLevel_2"] = r.lastt;
    data[r.levelType == 1 ? "currentLevel" : "currentLevel_2"] = r.curr;
    r.fastStore["lvl"] = r.curr;
    r.savedFile->flush();
}

void ScreensTest::SetUp() {
    ShellTest::SetUp();
    rootFactory = makeGameForTest;
}

bool ScreensTest::menuListening() const {
    return root->currentFrame() == 2 && root->playButton &&
           root->playButton->hasEventListener(platform::TouchEvent::TOUCH_BEGIN);
}

MainTimeline& ScreensTest::launchToMenu() {
    MainTimeline& game = launch();
    waitForScreen(2);
    return game;
}

void ScreensTest::waitForScreen(int frame) {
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
    for (auto it = changes.begin(); it != changes.end(); ++it) record[it.key()] = it.value();
    writeSavedFile(record.dump());
}

}  // namespace shell::testing
