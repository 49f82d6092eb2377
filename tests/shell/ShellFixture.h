#pragma once
// Launches of the game on a virtual clock with a temporary data folder and a silent mixer.
#include "platform/Runtime.h"
#include "shell/Shell.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace shell::testing {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game as a launch does (frame 1 runs at once); a running game is quit first.
    MainTimeline& launch();
    // Ends the running game: root, services and tweens go, as when the process exits.
    void quit();
    void steps(int n);
    // Steps until the root leaves frame 1; returns the steps it took (or -1 after `limit`).
    int stepsToLeaveFrame1(int limit = 400);
    // Touches a stage point (begin and end on the next step).
    void tap(double x, double y);

    std::filesystem::path savedPath() const;
    // The saved record as it is on disk.
    nlohmann::json savedOnDisk() const;
    void writeSavedFile(const std::string& text) const;
    bool traced(const std::string& text) const;

    std::filesystem::path folder;
    std::vector<std::string> traces;
    std::unique_ptr<platform::Runtime> rt;
    std::shared_ptr<MainTimeline> root;
};

}  // namespace shell::testing
