/*
 * Runs the game on a private data folder that SetUp empties and TearDown deletes. Between the two,
 * launch() and quit() can alternate, and the save file carries state from one run to the next. The
 * pointers rt and root belong to the current run, so both change at each launch.
 */
#include "ShellFixture.h"

#include "shell/SavedState.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace shell::testing {

platform::DisplayObjectPtr makeRootForTest() {
    registerShellSymbols();
    return platform::make<MainTimeline>();
}

void ShellTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name keep tests that run side by side in separate folders.
    folder = std::filesystem::temp_directory_path() /
             ("shell_test_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
              info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

void ShellTest::TearDown() {
    // The driver works on this folder, so it goes before the folder does.
    quit();
    std::filesystem::remove_all(folder);
}

MainTimeline& ShellTest::launch(const platform::GameServicesClient::Device& device) {
    quit();
    auto makeRoot = [this, device] {
        // The device is set before the root is built, so code that runs during construction sees
        // it. The lambda holds its own copy.
        platform::GameServicesClient::setDevice(device);
        return rootFactory();
    };
    driver = std::make_unique<platform::GameDriver>(makeRoot, folder);
    rt = &driver->runtime();
    root = driver->rootAs<MainTimeline>();
    if (!root) throw std::runtime_error("the root is not the root timeline");
    return *root;
}

void ShellTest::quit() {
    // The root and the runtime pointer are dropped while the driver that supplied them still
    // exists.
    root.reset();
    rt = nullptr;
    driver.reset();
}

int ShellTest::stepsToLeaveFrame1(int limit) {
    for (int i = 1; i <= limit; ++i) {
        steps(1);
        if (root->currentFrame() != 1) return i;
    }
    return -1;
}

void ShellTest::tap(double x, double y) {
    rt->touch(platform::TouchPhase::Begin, x, y);
    rt->touch(platform::TouchPhase::End, x, y);
    steps(1);
}

std::filesystem::path ShellTest::savedPath() const {
    return folder / (std::string(saved::kStoreName) + ".json");
}

nlohmann::json ShellTest::savedOnDisk() const {
    std::ifstream in(savedPath());
    // With exceptions off, a missing or malformed file gives a discarded value instead of a throw.
    return nlohmann::json::parse(in, nullptr, false);
}

void ShellTest::writeSavedFile(const std::string& text) const {
    std::ofstream(savedPath()) << text;
}

int ShellTest::tracedTimes(const std::string& text) const {
    const auto& lines = driver->traces();
    return int(std::count(lines.begin(), lines.end(), text));
}

bool ShellTest::traced(const std::string& text) const { return tracedTimes(text) > 0; }

}  // namespace shell::testing
