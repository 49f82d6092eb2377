#include "ShellFixture.h"

#include "platform/Trace.h"
#include "platform/services/GameServices.h"
#include "platform/services/RatePrompt.h"
#include "platform/sound/Sound.h"
#include "platform/store/SharedObject.h"
#include "shell/SavedState.h"
#include "tween/Tween.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace shell::testing {

void ShellTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("shell_test_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
              info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::SharedObject::setDataDirectory(folder);
    platform::GameServicesClient::setDevice({});
    platform::setTraceSink([this](const std::string& line) { traces.push_back(line); });
}

void ShellTest::TearDown() {
    quit();
    platform::setTraceSink({});
    std::filesystem::remove_all(folder);
}

MainTimeline& ShellTest::launch() {
    quit();
    rt = std::make_unique<platform::Runtime>();
    tween::Tween::reset();
    platform::SoundMixer::useSilent();
    registerShellSymbols();
    root = platform::make<MainTimeline>();
    rt->setRoot(root);
    return *root;
}

void ShellTest::quit() {
    platform::SoundMixer::useSilent();
    tween::Tween::reset();
    platform::GameServicesClient::shutdown();
    platform::RatePrompt::shutdown();
    root.reset();
    rt.reset();
}

void ShellTest::steps(int n) {
    for (int i = 0; i < n; ++i) rt->step();
}

int ShellTest::stepsToLeaveFrame1(int limit) {
    for (int i = 1; i <= limit; ++i) {
        rt->step();
        if (root->currentFrame() != 1) return i;
    }
    return -1;
}

void ShellTest::tap(double x, double y) {
    rt->touch(platform::TouchPhase::Begin, x, y);
    rt->touch(platform::TouchPhase::End, x, y);
    rt->step();
}

std::filesystem::path ShellTest::savedPath() const {
    return folder / (std::string(saved::kStoreName) + ".json");
}

nlohmann::json ShellTest::savedOnDisk() const {
    std::ifstream in(savedPath());
    return nlohmann::json::parse(in, nullptr, false);
}

void ShellTest::writeSavedFile(const std::string& text) const {
    std::ofstream(savedPath()) << text;
}

bool ShellTest::traced(const std::string& text) const {
    return std::find(traces.begin(), traces.end(), text) != traces.end();
}

}  // namespace shell::testing
