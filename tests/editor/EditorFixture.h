#pragma once
// The game launched headless and taken to the level editor, with helpers that act as a player:
// taps on named buttons, typed text, swipes on the board surfaces.
#include "editor/edit/LevelEditor.h"
#include "platform/testing/GameDriver.h"
#include "shell/MainTimeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace editor::testing {

platform::DisplayObjectPtr makeRootWithEditor();

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Launches the game, waits for the menu, then opens the editor as the load screen does.
    LevelEditor& openEditor();
    LevelEditor& editor() const;
    // Launches the game and opens the load screen as the menu does; its buttons by name.
    void launchToLoadScreen();
    void tapLoadScreen(const std::string& button);
    void steps(int n) { driver->step(n); }

    // Taps the middle of a display object as the player sees it.
    void tapOn(const platform::DisplayObjectPtr& object);
    void tapOn(const std::string& childOfEditor);
    void tapTab(int page);
    void typeName(const std::string& text);
    // A swipe on a surface starting at its middle, by (dx, dy) stage pixels.
    void swipeOn(const platform::DisplayObjectPtr& surface, double dx, double dy);
    // A drag that begins just below a surface and comes in to its middle.
    void dragInFromBelow(const platform::DisplayObjectPtr& surface);

    // Page 2: the cursor to a cell (by its buttons) and a cube there.
    void cursorTo(int x, int y, int z);
    void makeCube(int x, int y, int z, bool special = false);
    // Page 1 to page 3 with the given cubes and start.
    void buildLevel(const std::string& name, const std::vector<int>& normal,
                    const std::vector<int>& special, int start);

    // From page 2: cubes, the start, and on to page 3.
    void buildLevelFromPageTwo(const std::vector<int>& normal, const std::vector<int>& special,
                               int start);

    void writePng(const std::string& name);
    // The share card as it is saved, where pictures of the tests are written.
    void writeCardPng(const std::string& name);

    std::unique_ptr<platform::GameDriver> driver;
    std::shared_ptr<shell::MainTimeline> root;
};

}  // namespace editor::testing
