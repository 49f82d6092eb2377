#include "ScreensFixture.h"

#include "art/Palette.h"
#include "platform/sound/Sound.h"
#include "shell/symbols/TimelineSymbols.h"

#include <optional>

namespace shell::testing {
namespace {

using Menu = ScreensTest;

double alphaOf(const platform::DisplayObjectPtr& o) { return o ? o->alpha() : -1; }

}  // namespace

TEST_F(Menu, FirstLaunchReachesTheMenuAndQuickPlayOpensLevelOneOfTheFirstPack) {
    MainTimeline& game = launchToMenu();
    EXPECT_TRUE(game.clips.fastplaytutorial->visible())
        << "the quick-play hint shows on a first launch";
    EXPECT_TRUE(clipAt("centerPlayButton.gamePlayButton")->visible());
    tapOn("centerPlayButton.gamePlayButton");
    EXPECT_FALSE(game.clips.fastplaytutorial->visible());
    EXPECT_EQ(savedOnDisk()["fastplaytutorial"], true);
    // The logo pulse (0.3 s + 0.6 s) and the exit (0.6 s delay + 0.5 s + 0.5 s).
    steps(60 * 2.5 - 3);
    EXPECT_EQ(game.currentFrame(), 2);
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 4; }, 10));
    EXPECT_EQ(game.progress.levelType(), 1);
    EXPECT_EQ(game.progress.selectedPack(), game.progress.pack());
    EXPECT_EQ(game.progress.curr(), 1);
    EXPECT_EQ(game.progress.lastt(), 1);
    EXPECT_EQ(game.screens.fromWhere, 2);
    EXPECT_EQ(play().levelAtEntry, 1);
}

TEST_F(Menu, TouchesDuringTheEntranceDoNothingAndListenersArriveWhenTheLogoLands) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "entry after start-up" : "entry from the pack choice");
        MainTimeline& game = launch();
        if (!first) {
            waitForScreen(2);
            tapOn("playButton");
            waitForScreen(5);
            tapOn("packagePlay.close_mc");
        }
        ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 2; }, 400));
        if (!first) {
            EXPECT_LT(game.clips.centerPlayButton->x(), -250) << "it slides in from the left";
        }
        const int landing = first ? 90 : 120;  // 1.5 s or 2.0 s after the entry
        steps(landing - 2);
        tapOn("soundButton");
        EXPECT_FALSE(menuListening());
        EXPECT_TRUE(menu().selecteButton.empty());
        steps(2);
        EXPECT_TRUE(menuListening());
        quit();
    }
}

TEST_F(Menu, APanelOpensAfterTheLogoLeavesAndSwitchingKeepsTheCloseButton) {
    launchToMenu();
    tapOn("colorButton");
    steps(57);
    EXPECT_TRUE(menu().selecteButton.empty()) << "the logo is still moving out of the way";
    steps(3);
    EXPECT_EQ(menu().selecteButton, "color_mc");
    steps(60);
    EXPECT_EQ(alphaOf(driver->find("centerPlayButton.color_mc")), 1);
    EXPECT_EQ(alphaOf(driver->find("centerPlayButton.close_mc")), 1);
    EXPECT_FALSE(clipAt("centerPlayButton.gamePlayButton")->visible());
    tapOn("soundButton");
    steps(62);
    EXPECT_EQ(menu().selecteButton, "sound_mc");
    EXPECT_EQ(alphaOf(driver->find("centerPlayButton.sound_mc")), 1);
    EXPECT_EQ(alphaOf(driver->find("centerPlayButton.color_mc")), 0);
    EXPECT_EQ(alphaOf(driver->find("centerPlayButton.close_mc")), 1);
    EXPECT_TRUE(menu().buttonClick);
}

// A second close touch while the close motion runs once stranded the menu: the logo never came
// back and no panel could open until the menu was entered again.
TEST_F(Menu, ASecondCloseTouchDuringTheCloseMotionIsIgnored) {
    launchToMenu();
    tapOn("soundButton");
    steps(120);
    ASSERT_EQ(menu().selecteButton, "sound_mc");
    tapOn("centerPlayButton.close_mc");
    steps(10);
    ASSERT_TRUE(menu().selecteButton.empty());
    tapOn("centerPlayButton.close_mc");
    steps(100);
    EXPECT_EQ(clipAt("centerPlayButton.logoConta")->y(), 0) << "the logo came back";
    EXPECT_FALSE(menu().comeFromClose);
    EXPECT_TRUE(clipAt("centerPlayButton.gamePlayButton")->visible());
    tapOn("colorButton");
    steps(120);
    EXPECT_EQ(menu().selecteButton, "color_mc") << "panels still open";
}

// A close while one panel made way for the other once let the second arrive after the close:
// it stayed on screen, the close button no longer answered and its switches fell through to the
// quick-play button.
TEST_F(Menu, ACloseDuringAPanelSwitchLeavesNoPanelOnScreen) {
    MainTimeline& game = launchToMenu();
    const std::string panels[] = {"centerPlayButton.sound_mc", "centerPlayButton.color_mc",
                                  "centerPlayButton.close_mc"};
    struct Case {
        bool fromAnOpenPanel;  // else the sound panel comes in after the logo
        int framesBeforeClose;  // after "sound"; coming in after the logo, after the close shows
    };
    for (const Case c : {Case{true, 1}, Case{true, 15}, Case{true, 29}, Case{false, 0},
                         Case{false, 18}}) {
        SCOPED_TRACE(::testing::Message() << c.fromAnOpenPanel << " " << c.framesBeforeClose);
        if (c.fromAnOpenPanel) {
            tapOn("colorButton");
            steps(120);
            ASSERT_EQ(menu().selecteButton, "color_mc");
        }
        tapOn("soundButton");
        if (!c.fromAnOpenPanel) {
            // The close button fades in once the panel is in; unseen, it takes no touch.
            ASSERT_TRUE(driver->stepUntil(
                [&] { return alphaOf(driver->find("centerPlayButton.close_mc")) > 0; }, 200));
        }
        steps(c.framesBeforeClose);
        ASSERT_EQ(menu().selecteButton, "sound_mc");
        tapOn("centerPlayButton.close_mc");
        steps(150);
        for (const std::string& p : panels) EXPECT_EQ(alphaOf(driver->find(p)), 0) << p;
        EXPECT_TRUE(menu().selecteButton.empty());
        EXPECT_EQ(clipAt("centerPlayButton.logoConta")->y(), 0) << "the logo came back";
        ASSERT_TRUE(menu().buttonClick);

        const platform::Point music = centreOf("centerPlayButton.sound_mc.music_mc");
        tap(music.x, music.y);
        steps(5);
        EXPECT_EQ(game.progress.soundMusic(), 1) << "the parked switch takes no touch";
        ASSERT_EQ(game.currentFrame(), 2);
        ASSERT_TRUE(menuListening()) << "a touch there started nothing";
    }
    tapOn("soundButton");
    steps(120);
    ASSERT_EQ(menu().selecteButton, "sound_mc");
    tapOn("centerPlayButton.close_mc");
    steps(100);
    EXPECT_EQ(alphaOf(driver->find("centerPlayButton.sound_mc")), 0) << "the close still answers";
}

// Panels parked at alpha 0 once kept their listeners, so unseen switches and swatches acted.
TEST_F(Menu, ParkedPanelsTakeNoTouches) {
    MainTimeline& game = launchToMenu();
    const platform::Point swatch = centreOf("centerPlayButton.color_mc.color2");
    tap(swatch.x, swatch.y);
    steps(5);
    EXPECT_EQ(game.progress.selectedColor(), 1) << "the parked colour panel is not touched";
    tapOn("soundButton");
    steps(120);
    const platform::Point parked = centreOf("centerPlayButton.color_mc.color2");
    tap(parked.x, parked.y);
    EXPECT_EQ(game.progress.selectedColor(), 1);
    EXPECT_EQ(savedOnDisk()["selectedColor"], 1);
    tapOn("centerPlayButton.sound_mc.fx_mc");
    EXPECT_EQ(game.progress.soundFX(), 0) << "the open panel's switch acts";
}

// The sound panel's rows show from a second after "sound"; from then on a switch answers the
// first tap.
TEST_F(Menu, ASwitchAnswersOnceItsPanelShows) {
    for (int after : {60, 63, 66, 72, 84, 120}) {
        SCOPED_TRACE(std::to_string(after) + " frames after sound");
        MainTimeline& game = launchToMenu();
        const int before = game.progress.soundFX();
        tapOn("soundButton");
        steps(after);
        tapOn("centerPlayButton.sound_mc.fx_mc");
        EXPECT_NE(game.progress.soundFX(), before);
    }
}

TEST_F(Menu, SoundAndColourSettingsPersistAcrossARestart) {
    struct Setting {
        const char* key;       // in the saved record
        const char* control;   // the switch or swatch that sets it
        const char* panel;     // the menu button that opens its panel
        int (game::Progress::*read)() const;
        int set;               // the value after one touch
    };
    const Setting settings[] = {
        {"soundfx", "centerPlayButton.sound_mc.fx_mc", "soundButton", &game::Progress::soundFX, 0},
        {"soundmusic", "centerPlayButton.sound_mc.music_mc", "soundButton",
         &game::Progress::soundMusic, 0},
        {"selectedColor", "centerPlayButton.color_mc.color4", "colorButton",
         &game::Progress::selectedColor, 4},
    };
    MainTimeline& game = launchToMenu();
    std::string open;
    for (const Setting& s : settings) {
        if (open != s.panel) {
            open = s.panel;
            tapOn(open);
            steps(120);
        }
        tapOn(s.control);
        EXPECT_EQ((game.progress.*s.read)(), s.set) << s.key;
    }
    EXPECT_EQ(clipAt("colorButton.colorStatus")->currentFrame(), 4);
    steps(40);
    EXPECT_NEAR(clipAt("centerPlayButton.color_mc.selectedColor")->x(),
                driver->find("centerPlayButton.color_mc.color4")->x(), 1e-9);

    MainTimeline& again = launchToMenu();
    const nlohmann::json saved = savedOnDisk();
    for (const Setting& s : settings) {
        EXPECT_EQ((again.progress.*s.read)(), s.set) << s.key;
        EXPECT_EQ(saved[s.key], s.set) << s.key;
    }
    EXPECT_EQ(clipAt("colorButton.colorStatus")->currentFrame(), 4);
    EXPECT_EQ(alphaOf(driver->find("centerPlayButton.sound_mc.fx_mc.selected")), 0);
    EXPECT_EQ(alphaOf(driver->find("centerPlayButton.sound_mc.music_mc.selected")), 0);
    EXPECT_EQ(clipAt("centerPlayButton.color_mc.selectedColor")->x(),
              driver->find("centerPlayButton.color_mc.color4")->x());
}

// The menu is left one way from each of its three ways out: a click, no more touches, the items
// gather and the centre button slides off, and the next screen knows it came from the menu.
TEST_F(Menu, EveryWayOutClicksStopsTheMenuAndArrivesFromIt) {
    struct Way {
        const char* button;
        int frame;
        int frames;  // until the next screen shows
    };
    // Gathering (0.6 s delay, 0.5 s shrink) and the slide (0.5 s); the quick play's logo nod
    // (0.3 s + 0.6 s) comes first.
    const Way ways[] = {{"playButton", 5, 96}, {"shareButton", 6, 96},
                        {"centerPlayButton.gamePlayButton", 4, 150}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.button);
        MainTimeline& game = launchToMenu();
        tapOn(w.button);
        EXPECT_TRUE(game.sound.sttClick->isPlaying());
        EXPECT_FALSE(menuListening());
        steps(w.frames - 3);
        EXPECT_EQ(game.currentFrame(), 2);
        ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == w.frame; }, 10));
        EXPECT_EQ(game.screens.fromWhere, 2);
        quit();
    }
}

TEST_F(Menu, TouchingTheCurrentColourChangesNothing) {
    MainTimeline& game = launchToMenu();
    tapOn("colorButton");
    steps(120);
    const auto before = std::filesystem::last_write_time(savedPath());
    tapOn("centerPlayButton.color_mc.color1");
    EXPECT_EQ(game.progress.selectedColor(), 1);
    EXPECT_EQ(clipAt("centerPlayButton.color_mc.selectedColor")->scaleX(), 1);
    EXPECT_EQ(std::filesystem::last_write_time(savedPath()), before);
}

// With music playing on the menu (after a level closed back to it), the switch changes only the
// setting: the track plays on at full volume to its end, which then silences everything, and
// music switched on again waits for a level.
TEST_F(Menu, MusicSwitchedOffPlaysOnToTheEndOfTheTrackAndSwitchedOnWaitsForALevel) {
    MainTimeline& game = launchToMenu();
    tapOn("centerPlayButton.gamePlayButton");
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 4; }, 200));
    steps(90);
    play().close();
    waitForScreen(2);
    ASSERT_TRUE(game.sound.stt->isPlaying()) << "music plays on in the menu";
    EXPECT_GE(game.sound.sT.volume, 0.4);
    tapOn("soundButton");
    steps(120);
    const auto track = game.sound.stt;
    tapOn("centerPlayButton.sound_mc.music_mc");
    EXPECT_EQ(game.progress.soundMusic(), 0);
    steps(120);
    EXPECT_TRUE(track->isPlaying()) << "not silenced at once";
    EXPECT_GE(game.sound.sT.volume, 0.4) << "nor faded";
    ASSERT_TRUE(driver->stepUntil([&] { return !track->isPlaying(); }, 40 * 60));
    steps(2);
    EXPECT_EQ(game.sound.stt, track) << "the end of the track starts nothing";
    EXPECT_EQ(platform::SoundMixer::playingCount(), 0u);
    tapOn("centerPlayButton.sound_mc.music_mc");
    EXPECT_EQ(game.progress.soundMusic(), 1);
    steps(120);
    EXPECT_EQ(platform::SoundMixer::playingCount(), 0u) << "nothing starts before a level";
}

TEST_F(Menu, QuickPlayStaysWithinWhatTheSavedProgressUnlocked) {
    struct Case {
        nlohmann::json fastStore;
        int lastLevel, lastLevel_2;
        int type, level;
    };
    const Case cases[] = {
        {{{"typ", 2}, {"lvl", 140}}, 30, 3, 2, 3},   // a level beyond the second pack's progress
        {{{"typ", 7}, {"lvl", 2}}, 30, 5, 2, 2},     // an unknown pack
        {{{"typ", 0}, {"lvl", 12}}, 30, 5, 1, 12},   // below the first pack
        {{{"typ", 1}, {"lvl", -4}}, 30, 5, 1, 1},    // a level below 1
        {{{"typ", 1}, {"lvl", 25}}, 30, 5, 1, 25},   // a sound record is kept
        {"torn", 9, 5, 1, 9},  // not a record at all: the highest unlocked level, as an upgrade
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fastStore.dump());
        savedWith({{"fastStore", c.fastStore},
                   {"lastLevel", c.lastLevel},
                   {"lastLevel_2", c.lastLevel_2},
                   {"fastplaytutorial", true}});
        MainTimeline& game = launchToMenu();
        tapOn("centerPlayButton.gamePlayButton");
        ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 4; }, 200));
        EXPECT_EQ(game.progress.levelType(), c.type);
        EXPECT_EQ(game.progress.selectedPack(),
                  c.type == 1 ? game.progress.pack() : game.progress.pack2());
        EXPECT_EQ(game.progress.lastt(), c.type == 1 ? c.lastLevel : c.lastLevel_2);
        EXPECT_EQ(game.progress.curr(), c.level);
        quit();
        std::filesystem::remove(savedPath());
    }
}

TEST_F(Menu, QuickPlayHintStaysHiddenOnlyAfterAQuickPlay) {
    MainTimeline& game = launchToMenu();
    tapOn("playButton");
    EXPECT_FALSE(game.clips.fastplaytutorial->visible());
    waitForScreen(5);
    tapOn("packagePlay.close_mc");
    waitForScreen(2);
    EXPECT_TRUE(game.clips.fastplaytutorial->visible()) << "hiding it on play is not saved";
}

// The quick-play hint shows only while the button answers: not while the menu comes in, not over
// an open panel; a level played from the level select leaves it to show on the next entry.
TEST_F(Menu, TheQuickPlayHintShowsOnlyWhileTheButtonAnswersUntilAQuickPlay) {
    MainTimeline& game = launch();
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 2; }, 400));
    steps(30);
    EXPECT_FALSE(game.clips.fastplaytutorial->visible()) << "not while the menu comes in";
    waitForScreen(2);
    EXPECT_TRUE(game.clips.fastplaytutorial->visible());

    tapOn("soundButton");
    steps(70);
    ASSERT_EQ(menu().selecteButton, "sound_mc");
    EXPECT_FALSE(game.clips.fastplaytutorial->visible()) << "not over a panel";
    steps(60);
    tapOn("centerPlayButton.close_mc");
    steps(30);
    EXPECT_FALSE(game.clips.fastplaytutorial->visible()) << "not before the logo is back";
    steps(80);
    ASSERT_TRUE(clipAt("centerPlayButton.gamePlayButton")->visible());
    EXPECT_TRUE(game.clips.fastplaytutorial->visible());

    tapOn("shareButton");
    EXPECT_FALSE(game.clips.fastplaytutorial->visible()) << "not while the menu leaves";
    waitForScreen(6);
    tapOn("createPlay.close_mc");
    waitForScreen(2);
    EXPECT_TRUE(game.clips.fastplaytutorial->visible());

    // A level played from the level select, then back to the menu: only the quick play itself
    // is done with the hint.
    menuToLevelSelect(1);
    tapOn("levelView.levelSelect");
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 4; }, 40));
    EXPECT_EQ(savedOnDisk()["fastplaytutorial"], false);
    play().close();
    waitForScreen(3);
    tapOn("levelView.close_mc");
    waitForScreen(5);
    tapOn("packagePlay.close_mc");
    waitForScreen(2);
    EXPECT_TRUE(game.clips.fastplaytutorial->visible()) << "a level select's play is no quick play";
    EXPECT_EQ(savedOnDisk()["fastplaytutorial"], false);
}

TEST_F(Menu, ShareLeadsToTheLoadScreenWhoseCloseReturnsToTheMenu) {
    MainTimeline& game = launchToMenu();
    tapOn("shareButton");
    EXPECT_FALSE(menuListening());
    waitForScreen(6);
    EXPECT_EQ(game.screens.fromWhere, 2);
    tapOn("createPlay.close_mc");
    waitForScreen(2);
    EXPECT_EQ(game.screens.fromWhere, 6);
}

TEST_F(Menu, TheLeaderboardButtonKeepsTheMenuAsItIs) {
    launchToMenu();
    tapOn("gameButton");
    EXPECT_TRUE(menuListening());
    EXPECT_EQ(clipAt("gameButton.arkaEfekt")->currentFrame(), 2) << "its press effect plays";
    EXPECT_TRUE(menu().buttonClick);
}

}  // namespace shell::testing

namespace shell::testing {
namespace {

// Whether a symbol's drawing on a frame fills anything with `color`.
bool fillsWith(const std::string& symbol, int frame, uint32_t color) {
    const platform::SymbolDef* def = platform::Symbols::find(symbol);
    const platform::Graphics* g = def ? def->drawingAt(frame) : nullptr;
    if (!g) return false;
    for (const auto& item : g->items())
        if (item.fill.kind == platform::Paint::Kind::Solid && item.fill.color == color) return true;
    return false;
}

}  // namespace

TEST(MenuColours, SwatchesAndTheColourItemShowTheMasterCubesColoursInItsOrder) {
    registerShellSymbols();
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const uint32_t face = ::art::masterCubeColor(n).left;
        EXPECT_TRUE(fillsWith("menuSwatch" + std::to_string(n), 1, face));
        EXPECT_TRUE(fillsWith("menuColorStatus", n, face));
    }
}

}  // namespace shell::testing

namespace shell::testing {

TEST_F(Menu, AnUnknownSavedColourStillOpensTheMenu) {
    savedWith({{"selectedColor", 9}});
    MainTimeline& game = launchToMenu();
    EXPECT_EQ(game.progress.selectedColor(), 6) << "held at the last colour there is";
    EXPECT_EQ(clipAt("colorButton.colorStatus")->currentFrame(), 6);
    tapOn("colorButton");
    steps(120);
    tapOn("centerPlayButton.color_mc.color3");
    EXPECT_EQ(game.progress.selectedColor(), 3);
    EXPECT_EQ(clipAt("colorButton.colorStatus")->currentFrame(), 3);
}

}  // namespace shell::testing
