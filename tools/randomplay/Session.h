#pragma once
// The whole game, headless, on one data folder for a whole run: inputs applied as a player makes
// them, restarts on the same folder, and the way back to the menu.
#include "platform/testing/GameDriver.h"
#include "shell/MainTimeline.h"
#include "tools/randomplay/InputLog.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace randomplay {

class Session {
public:
    // A fresh data folder is made (and removed at the end unless keepFolder is set); `prepare`
    // may fill it before the first start. `onStart` runs after each start of the game, `onStop`
    // before each restart.
    Session(uint64_t seed, std::function<void(Session&)> onStart,
            std::function<void(Session&)> onStop = {},
            const std::function<void(const std::filesystem::path&)>& prepare = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void apply(const Input& input);

    platform::GameDriver& driver() { return *driver_; }
    platform::Stage& stage() { return driver_->stage(); }
    shell::MainTimeline& root() { return *root_; }
    const std::filesystem::path& folder() const { return folder_; }
    long long frames() const { return frames_; }
    bool active() const { return active_; }
    // The menu settled and its play button answers a tap.
    bool atMenu();
    // Frames that `home` may take.
    static constexpr int kHomeFrames = 3600;
    bool homeFailed() const { return homeFailed_; }
    bool keepFolder = false;

private:
    void start();
    void step(int frames);
    void touch(platform::TouchPhase phase, platform::Point p, int pointId = 0);
    void goHome();
    // A way back on the screen now shown: a dialog's way out, a panel's or a screen's close.
    platform::DisplayObject* wayBack();

    uint64_t seed_;
    std::function<void(Session&)> onStart_, onStop_;
    std::filesystem::path folder_;
    std::unique_ptr<platform::GameDriver> driver_;
    std::shared_ptr<shell::MainTimeline> root_;
    long long frames_ = 0;
    int starts_ = 0;
    bool active_ = true;
    bool homeFailed_ = false;
};

}  // namespace randomplay
