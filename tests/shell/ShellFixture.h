#pragma once
// Launches of the game through the headless driver, on a data folder that lasts across launches.
#include "platform/services/GameServices.h"
#include "platform/testing/GameDriver.h"
#include "shell/Shell.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace shell::testing {

// A new root timeline as a launch makes it (the run's state starts afresh with the runtime).
platform::DisplayObjectPtr makeRootForTest();

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game as a launch does (frame 1 runs at once) on a device with or without the
    // game services; a running game is quit first.
    MainTimeline& launch(const platform::GameServicesClient::Device& device = {});
    // Ends the running game, as when the process exits.
    void quit();
    void steps(int n) { driver->step(n); }
    // Steps until the root leaves frame 1; returns the steps it took (or -1 after `limit`).
    int stepsToLeaveFrame1(int limit = 400);
    // A touch that begins and ends within one frame.
    void tap(double x, double y);

    std::filesystem::path savedPath() const;
    // The saved record as it is on disk.
    nlohmann::json savedOnDisk() const;
    void writeSavedFile(const std::string& text) const;
    // Whether a trace line equal to `text` was written in this launch.
    bool traced(const std::string& text) const;
    int tracedTimes(const std::string& text) const;

    // What launch() makes: the bare root timeline unless a test suite installs its screens.
    platform::GameDriver::RootFactory rootFactory = makeRootForTest;

    std::filesystem::path folder;
    std::unique_ptr<platform::GameDriver> driver;
    platform::Runtime* rt = nullptr;
    std::shared_ptr<MainTimeline> root;
};

}  // namespace shell::testing
