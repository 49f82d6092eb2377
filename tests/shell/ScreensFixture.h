#pragma once
// The game with the shell's screens, played through the headless driver. Frame 4 is a stand-in
// play screen that keeps the play screen's contract with the shell: music on entry, the pack of
// the quick-play record, and its close button's way back.
#include "ShellFixture.h"

#include "shell/levelselect/LevelSelect.h"
#include "shell/menu/MainMenu.h"
#include "shell/packs/PackChoice.h"

namespace shell::testing {

class PlayStandIn : public game::Screen {
public:
    void enter(game::Game& root) override;
    // The close button: back to the menu after a quick play, else to the level select.
    void close();
    // A solved level after the highest unlocked one: the next level is unlocked and saved.
    void solveAndUnlockNext();

    game::Game* root = nullptr;
    int entries = 0;
    int levelAtEntry = 0;
};

class ScreensTest : public ShellTest {
protected:
    void SetUp() override;

    // Launches the game with its screens and plays the intro until the menu takes touches.
    MainTimeline& launchToMenu();
    // Steps until the screen of `frame` takes touches (its entrance has ended).
    void waitForScreen(int frame);
    bool menuListening() const;

    MainMenu& menu() const { return *static_cast<MainMenu*>(root->screens.screen(2)); }
    LevelSelect& levelSelect() const { return *static_cast<LevelSelect*>(root->screens.screen(3)); }
    PlayStandIn& play() const { return *static_cast<PlayStandIn*>(root->screens.screen(4)); }

    // A tap on the middle of the object at an instance path (stage coordinates of its bounds).
    void tapOn(const std::string& path);
    platform::Point centreOf(const std::string& path) const;
    platform::MovieClipPtr clipAt(const std::string& path) const;

    // Menu → pack choice → level select of a pack, ready for touches.
    void menuToLevelSelect(int pack);
    // Writes a record as an earlier launch would have left it, with these values changed.
    void savedWith(const nlohmann::json& changes);
};

}  // namespace shell::testing
