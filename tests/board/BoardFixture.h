#pragma once
// The game launched headless with the play screen, opened on a level as the level select or the
// quick play would, and played with swipes on the swipe area.
#include "board/Board.h"
#include "platform/testing/GameDriver.h"
#include "shell/MainTimeline.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace board::testing {

// The stored solution of a level (tests/data/levels.json): pack 1 is "lev", 2 "lev_2".
const std::vector<std::string>& storedSolution(int pack, int level);

// Where a swipe of each direction starts and ends on the stage.
struct SwipePath {
    platform::Point from, to;
};
SwipePath swipePath(const std::string& direction);

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a level on frame 4 as the level select does and waits until it can be played.
    void openLevel(int pack, int level, int lastt = 0, int fromWhere = 4);
    // Opens a board of our own, as level 2 of a first pack of `packSize` such levels.
    void openBoard(std::vector<int> normal, int start, std::vector<int> special = {},
                   int packSize = 2);
    // One swipe; returns once the touch has ended (the slide may still run).
    void swipe(const std::string& direction);
    // A swipe, then the frames of the master cube's slide.
    void move(const std::string& direction);
    void steps(int n) { driver->step(n); }
    void tapAt(double x, double y);
    // Steps until the handlers of the board are installed again (a level's intro has ended).
    bool waitUntilPlayable(int maxFrames = 600);
    // Closes the play screen with its close button and waits until the screen it returns to has
    // settled.
    void closeScreen();
    // Taps the centre of a layer control.
    void press(const platform::DisplayObjectPtr& control);

    BoardState& s() { return *root->board; }
    PlayLayer& layer() { return *std::dynamic_pointer_cast<PlayLayer>(root->clips.levelPlay); }
    platform::MovieClipPtr arrow(const std::string& name);
    platform::MovieClipPtr cell(const std::string& code);
    // The arrows now shown, in the order solust, sagalt, solalt, sagust.
    std::vector<std::string> shownArrows();
    nlohmann::json savedOnDisk() const;
    // Trace lines that report an error.
    std::vector<std::string> errorTraces() const;

    std::filesystem::path folder;
    std::unique_ptr<platform::GameDriver> driver;
    std::shared_ptr<shell::MainTimeline> root;
};

}  // namespace board::testing
