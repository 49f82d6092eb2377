// The whole game as a player meets it on a first launch: logo, menu, packs, level select, a
// level solved with swipes, the next level opened and kept on disk, and the quick play; and every
// screen and dialog visited to measure the labels on its buttons.
#include "ButtonLabels.h"

#include "app/GameRoot.h"
#include "board/Board.h"
#include "editor/edit/LevelEditor.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/services/SaveNotice.h"
#include "platform/testing/GameDriver.h"
#include "shell/SavedState.h"
#include "shell/Shell.h"
#include "tests/app/GameFixture.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::GameDriver;

// Keys in the order the file keeps them.
const std::string kRecordAfterTheScriptedPlay = R"({
  "currentLevel": 2,
  "fastStore": {
    "lvl": 2,
    "typ": 1
  },
  "fastplaytutorial": true,
  "firstTime": 0,
  "hammer14": 0,
  "hammer3": 3,
  "hammer40": 0,
  "hammer8": 0,
  "hammertutorial": true,
  "handCursor": 0,
  "lastLevel": 2,
  "lastLevel_2": 1,
  "levelCursor": 1,
  "menuopened": 0,
  "rated": true,
  "selectedColor": 4,
  "soundfx": 0,
  "soundmusic": 1
}
)";

class WholeGame : public GameFixture {
protected:
    // From the level select back through the pack choice to the menu.
    bool closeLevelsAndPacks() {
        tapOn("levelView.close_mc");
        if (!reach(5, "packagePlay.close_mc")) return false;
        tapOn("packagePlay.close_mc");
        return reach(2, "playButton");
    }
    // Playable, and the controls have begun to show: a player taps what is seen.
    bool playable() const {
        const game::BoardState* s = root->board.get();
        auto close = game->find("levelPlay.close_mc");
        return root->currentFrame() == 4 && s && !s->oyunhazir() && !s->loadagirdi() &&
               !s->passnew() && close && close->alpha() > 0;
    }
    // Swipes the stored solution of a level on the open board, each move after the slide before
    // it has ended; `beforeLast` runs just before the winning swipe.
    void playStoredSolution(int pack, int level, const std::function<void()>& beforeLast = {}) {
        const auto& solution = board::testing::storedSolution(pack, level);
        const auto undo = game->require("levelPlay.undo_mc");
        for (size_t i = 0; i < solution.size(); ++i) {
            if (i + 1 == solution.size() && beforeLast) beforeLast();
            const auto path = board::testing::swipePath(solution[i]);
            game->swipe(path.from, path.to);
            if (i + 1 < solution.size()) {
                // The undo button comes back when the master cube's slide has ended.
                ASSERT_TRUE(game->stepUntil([&] { return playable() && undo->visible(); }, 90))
                    << "move " << i + 1 << " " << solution[i] << " never settled";
            }
        }
    }
    // From the menu, as a player: play, the first pack, the level shown; true once it takes swipes.
    bool openFirstPacksLevel() {
        if (!reach(2, "playButton")) return false;
        tapOn("playButton");
        if (!reach(5, "packagePlay.package1")) return false;
        tapOn("packagePlay.package1");
        if (!reach(3, "levelView.levelSelect")) return false;
        tapOn("levelView.levelSelect");
        return game->stepUntil([&] { return playable(); }, 900);
    }
    int levelOnBoard() const {
        return std::stoi(
            game->findAs<platform::TextField>("levelPlay.levelGecis.levelTxt")->text());
    }
    std::string levelShown() const {
        return game->findAs<platform::TextField>("levelView.progress.levelTxt")->text();
    }
    // The rate prompt may ask after a level end; a player answers it "later".
    void answerRatePromptLater() {
        auto overlay = game->stage().child<platform::Sprite>("ratePromptOverlay");
        if (!overlay) return;
        // Its buttons are "rate", "later" and maybe "never", in that order.
        auto card = overlay->child<platform::Sprite>("card");
        std::vector<platform::DisplayObjectPtr> buttons;
        for (int i = 0; i < card->numChildren(); ++i)
            if (card->getChildAt(i)->name().rfind("button:", 0) == 0)
                buttons.push_back(card->getChildAt(i));
        ASSERT_GE(buttons.size(), 2u);
        tapOn(buttons[1]);
    }
    nlohmann::json savedOnDisk() const {
        std::ifstream in(game->dataFolder() / (std::string(shell::saved::kStoreName) + ".json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    void look(const std::string& name) {
        game->writeLookPng(name);
    }
    // Labels on the buttons on show that come within kMargin stage pixels of their button's edge
    // fail the test.
    void checkLabels(const std::string& where) {
        constexpr double kMargin = 5;
        for (const auto& c : testing_support::crampedLabels(game->stage(), kMargin))
            ADD_FAILURE() << where << ": \"" << c.text << "\" crowds the edge of " << c.button;
        labelsChecked += testing_support::labelsChecked();
        std::string name = "labels_" + where;
        std::replace(name.begin(), name.end(), ' ', '_');
        look(name);
    }

    int labelsChecked = 0;
};

TEST_F(WholeGame, FirstLaunchToASolvedLevelThenQuickPlayOpensTheNext) {
    game->step();
    EXPECT_EQ(root->currentFrame(), 1) << "the logo comes first";
    ASSERT_TRUE(reach(2, "playButton")) << "the menu never took touches";
    look("whole_game_menu_first");

    tapOn("playButton");
    ASSERT_TRUE(reach(5, "packagePlay.package1"));
    tapOn("packagePlay.package1");
    ASSERT_TRUE(reach(3, "levelView.levelSelect"));
    EXPECT_EQ(levelShown(), "1/150");

    tapOn("levelView.levelSelect");
    ASSERT_TRUE(game->stepUntil([&] { return playable(); }, 900)) << "level 1 never opened";
    EXPECT_EQ(root->progress.curr(), 1);
    ASSERT_NO_FATAL_FAILURE(playStoredSolution(1, 1));
    ASSERT_TRUE(game->stepUntil([&] { return root->board->passnew(); }, 400)) << "not solved";
    ASSERT_TRUE(game->stepUntil(
        [&] {
            answerRatePromptLater();
            return playable() && root->progress.curr() == 2;
        },
        900))
        << "level 2 never opened after the solve";
    const nlohmann::json afterSolve = savedOnDisk();
    EXPECT_EQ(afterSolve["lastLevel"], 2);
    EXPECT_EQ(afterSolve["currentLevel"], 2);

    tapOn("levelPlay.close_mc");
    ASSERT_TRUE(reach(3, "levelView.levelSelect")) << "the close did not lead to the levels";
    EXPECT_EQ(levelShown(), "2/150");
    look("whole_game_level_select_after_solve");

    ASSERT_TRUE(closeLevelsAndPacks());
    look("whole_game_menu_back");

    tapOn("centerPlayButton.gamePlayButton");
    ASSERT_TRUE(game->stepUntil([&] { return playable(); }, 900)) << "quick play opened nothing";
    EXPECT_EQ(root->progress.levelType(), 1);
    EXPECT_EQ(root->progress.curr(), 2);
    EXPECT_EQ(savedOnDisk()["fastStore"], (nlohmann::json{{"typ", 1}, {"lvl", 2}}));
}

// A level end whose save fails, on the launch where the rate prompt is due: "Progress not saved"
// comes up, and the rate prompt waits until the player has closed it.
TEST_F(WholeGame, AFailedSaveAtALevelEndAndTheRatePromptComeUpOneAfterTheOther) {
    ASSERT_TRUE(openFirstPacksLevel());
    // The saved record cannot be replaced while a folder stands in its place.
    const fs::path record = game->dataFolder() / (std::string(shell::saved::kStoreName) + ".json");
    ASSERT_NO_FATAL_FAILURE(playStoredSolution(1, 1, [&] {
        fs::remove(record);
        fs::create_directory(record);
    }));

    auto up = [&](const char* name) { return game->stage().getChildByName(name) != nullptr; };
    auto dialogsUp = [&] {
        int n = 0;
        for (const auto& child : game->stage().children()) n += child->name().ends_with("Overlay");
        return n;
    };
    ASSERT_TRUE(game->stepUntil([&] { return up("saveNoticeOverlay"); }, 60))
        << "the failed save was not told";
    // The player reads the notice while the level ends; the rate prompt is due by then.
    for (int frame = 0; frame < 360; ++frame) {
        game->step();
        ASSERT_LE(dialogsUp(), 1) << "two dialogs at once, frame " << frame;
    }
    EXPECT_TRUE(up("saveNoticeOverlay"));
    EXPECT_TRUE(root->saved.savedFile->data()["rated"].asBool())
        << "the level end has not notified the rate prompt yet";
    look("dialogs_save_notice_first");
    answer("saveNoticeOverlay", "button:OK");
    ASSERT_TRUE(game->stepUntil(
        [&] {
            EXPECT_LE(dialogsUp(), 1);
            return up("ratePromptOverlay");
        },
        120))
        << "the rate prompt never came after the notice";
    EXPECT_FALSE(up("saveNoticeOverlay"));
    look("dialogs_rate_prompt_after");
    answerRatePromptLater();
    EXPECT_TRUE(game->stepUntil([&] { return playable() && root->progress.curr() == 2; }, 900))
        << "level 2 never opened";
    fs::remove(record);
}

// Every place that writes the saved record, reached by a player's taps and swipes: the text on
// disk afterwards, byte for byte, is the one the game has always written for this play.
TEST_F(WholeGame, AScriptedPlayLeavesTheSavedRecordItAlwaysLeft) {
    constexpr int kPause = 60;  // frames between a player's taps
    auto tapAndWait = [&](const std::string& path) {
        tapOn(path);
        game->step(kPause);
    };
    auto solve = [&](int level) {
        const auto& solution = board::testing::storedSolution(1, level);
        for (const std::string& move : solution) {
            const auto path = board::testing::swipePath(move);
            game->swipe(path.from, path.to);
            game->step(kPause + 30);  // the slide, and a look at the board
        }
    };
    // A level end runs, and the level after it takes swipes.
    auto levelEndRan = [&] {
        return game->stepUntil([&] { return root->board->passnew(); }, 400) &&
               game->stepUntil(
                   [&] {
                       answerRatePromptLater();
                       return playable();
                   },
                   900);
    };
    ASSERT_TRUE(reach(2, "playButton"));
    game->step(kPause);
    // Settings: effects off, music off and on again, the fourth colour.
    tapAndWait("soundButton");
    tapAndWait("centerPlayButton.sound_mc.fx_mc");
    tapAndWait("centerPlayButton.sound_mc.music_mc");
    tapAndWait("centerPlayButton.sound_mc.music_mc");
    tapAndWait("centerPlayButton.close_mc");
    game->step(kPause);
    tapAndWait("colorButton");
    tapAndWait("centerPlayButton.color_mc.color4");
    tapAndWait("centerPlayButton.close_mc");
    game->step(kPause);

    // The second pack is still locked; the first one's level 1 is solved.
    tapOn("playButton");
    ASSERT_TRUE(reach(5, "packagePlay.package1"));
    tapAndWait("packagePlay.package2");
    tapOn("packagePlay.package1");
    ASSERT_TRUE(reach(3, "levelView.levelSelect"));
    game->step(kPause);
    tapOn("levelView.levelSelect");
    ASSERT_TRUE(game->stepUntil([&] { return playable(); }, 900));
    solve(1);
    ASSERT_TRUE(levelEndRan());
    ASSERT_EQ(levelOnBoard(), 2);

    // On level 2: one move, a restart, the hammer panel opened (its tutorial) and cancelled.
    const auto first = board::testing::swipePath(board::testing::storedSolution(1, 2).front());
    game->swipe(first.from, first.to);
    game->step(kPause * 2);
    tapOn("levelPlay.refresh_mc");
    ASSERT_TRUE(levelEndRan());
    game->step(kPause);
    tapAndWait("levelPlay.hammer_mc");
    tapAndWait("hammerSwipe.notOK");

    // Back to the level select, level 1 solved again (an earlier level), and out to the menu.
    tapOn("levelPlay.close_mc");
    ASSERT_TRUE(reach(3, "levelView.levelSelect"));
    game->step(kPause);
    tapAndWait("levelView.preLevel");
    tapOn("levelView.levelSelect");
    ASSERT_TRUE(game->stepUntil([&] { return playable(); }, 900));
    solve(1);
    ASSERT_TRUE(levelEndRan());
    tapOn("levelPlay.close_mc");
    ASSERT_TRUE(reach(3, "levelView.levelSelect"));
    game->step(kPause);
    ASSERT_TRUE(closeLevelsAndPacks());
    game->step(kPause);

    // The quick play opens level 2 and closes back to the menu.
    tapOn("centerPlayButton.gamePlayButton");
    ASSERT_TRUE(game->stepUntil([&] { return playable(); }, 900));
    game->step(kPause);
    tapOn("levelPlay.close_mc");
    ASSERT_TRUE(reach(2, "playButton"));

    std::ifstream in(game->dataFolder() / (std::string(shell::saved::kStoreName) + ".json"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, kRecordAfterTheScriptedPlay);
}

// A click in the window's left border, level with the close button that sticks out past the
// stage's edge, reaches nothing: the hammer's panel stays open over the board.
TEST_F(WholeGame, AClickInTheWindowsBorderReachesNothingBehindTheHammerPanel) {
    ASSERT_TRUE(openFirstPacksLevel());
    game->step(60);
    tapOn("levelPlay.hammer_mc");
    game->step(60);
    auto panel = game->require("hammerSwipe");
    ASSERT_TRUE(panel->visible());
    game->tap({-0.5, 85});
    game->step(90);
    EXPECT_EQ(root->currentFrame(), 4) << "the play screen was left";
    EXPECT_TRUE(game->find("hammerSwipe")) << "the panel went with the screen";
    EXPECT_TRUE(panel->visible()) << "the panel closed";
    look("border_click_hammer");
}

// Every button label fits its button with room to spare: the game is played through every screen
// and dialog, and on each the labels written on buttons are measured.
TEST_F(WholeGame, ButtonLabelsFitTheirButtonsOnEveryScreenAndDialog) {
    ASSERT_TRUE(reach(2, "playButton"));
    checkLabels("menu");
    tapOn("colorButton");
    game->step(60);
    checkLabels("menu colours");
    tapOn("soundButton");
    game->step(60);
    checkLabels("menu sound");
    tapOn("centerPlayButton.close_mc");
    game->step(60);

    // The dialogs: leaderboard, rate prompt, and the notice that progress cannot be saved.
    tapOn("gameButton");
    game->step(2);
    checkLabels("leaderboard");
    answer("leaderboardOverlay", "button:Close");
    root->services.showRatebox();
    game->step(2);
    checkLabels("rate prompt");
    answer("ratePromptOverlay", "button:" + root->progress.pack()->rateTexts.at(1).second.mes2);
    platform::showSaveNotice(game->stage(), game->dataFolder(), "Permission denied");
    checkLabels("save notice");
    answer("saveNoticeOverlay", "button:OK");

    // Packs, levels and the first level with its hint, axis view and hammer.
    tapOn("playButton");
    ASSERT_TRUE(reach(5, "packagePlay.package1"));
    checkLabels("packs");
    tapOn("packagePlay.package1");
    ASSERT_TRUE(reach(3, "levelView.levelSelect"));
    checkLabels("levels");
    tapOn("levelView.levelSelect");
    ASSERT_TRUE(game->stepUntil([&] { return playable(); }, 900));
    checkLabels("level 1");
    tapOn("levelPlay.axis_mc");
    game->step(130);
    checkLabels("axis view");
    tapOn("levelPlay.axis_mc");
    game->step(130);
    tapOn("levelPlay.hammer_mc");
    game->step(30);
    checkLabels("hammer tutorial");
    tapOn("hammerSwipe.notOK");
    game->step(30);
    tapOn("levelPlay.hammer_mc");
    game->step(30);
    checkLabels("hammer");
    tapOn("hammerSwipe.notOK");
    game->step(30);
    tapOn("levelPlay.close_mc");
    ASSERT_TRUE(reach(3, "levelView.close_mc"));
    ASSERT_TRUE(closeLevelsAndPacks());

    // Player levels: the camera, a gallery of more pictures than one page shows, the editor.
    tapOn("shareButton");
    ASSERT_TRUE(reach(6, "createPlay.package1"));
    checkLabels("player levels");
    tapOn("createPlay.package3");
    game->step(5);
    checkLabels("no camera");
    const auto picture = platform::encodePng(platform::BitmapData(8, 8, false, 0x808080));
    for (int i = 0; i < 12; ++i)
        std::ofstream(game->galleryFolder() / ("photo" + std::to_string(i) + ".png"),
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
    tapOn("createPlay.package2");
    ASSERT_TRUE(game->stepUntil(
        [&] { return game->stage().getChildByName(platform::kGalleryPickerName) != nullptr; }, 5));
    checkLabels("gallery");
    answer(platform::kGalleryPickerName, "cancel");
    game->step(5);
    tapOn("createPlay.package1");
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 7; }, 300));
    game->step(40);
    auto& e = *std::dynamic_pointer_cast<editor::LevelEditor>(root->clips.create1Play);
    checkLabels("editor name");
    tapOn(e.leveltxt);
    game->typeText("Daha Sonra Sor");
    tapOn(e.OK);
    game->step(30);
    tapOn(e.normalKup);
    tapOn(e.sagust);
    tapOn(e.normalKup);  // two cubes: a level a card may carry
    checkLabels("editor board");
    tapOn(e.OK);
    game->step(30);
    checkLabels("editor start");
    tapOn(e.OK);
    game->step(40);
    ASSERT_EQ(e.page(), 3);
    checkLabels("editor test");
    tapOn(e.OK);
    game->step(40);
    ASSERT_EQ(e.page(), 4);
    checkLabels("editor card");

    EXPECT_GT(labelsChecked, 30) << "labels on buttons measured";
}

}  // namespace
