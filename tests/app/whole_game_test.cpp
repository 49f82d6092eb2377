// The whole game as a player meets it on a first launch: logo, menu, packs, level select, a
// level solved with swipes, the next level opened and kept on disk, and the quick play.
#include "app/GameRoot.h"
#include "board/Board.h"
#include "platform/testing/GameDriver.h"
#include "shell/SavedState.h"
#include "shell/Shell.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::GameDriver;

class WholeGame : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<GameDriver>(makeGameRoot);
        root = game->rootAs<shell::MainTimeline>();
        ASSERT_TRUE(root);
    }
    void TearDown() override {
        root.reset();
        game.reset();
    }

    // A tap on the middle of the control at an instance path, where it is drawn on the stage.
    void tapOn(const std::string& path) {
        const platform::Rectangle b = game->require(path)->getBounds(&game->stage());
        game->tap({b.x + b.width / 2, b.y + b.height / 2});
    }
    bool listens(const std::string& path) const {
        auto control = game->find(path);
        return control && control->hasEventListener(platform::TouchEvent::TOUCH_BEGIN);
    }
    // Steps until the screen of `frame` has come in and takes touches.
    bool reach(int frame, const std::string& control) {
        return game->stepUntil([&] { return root->currentFrame() == frame && listens(control); },
                               900);
    }
    bool playable() const {
        const board::BoardState* s = root->board.get();
        return root->currentFrame() == 4 && s && !s->oyunhazir && !s->loadagirdi && !s->passnew;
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
        const platform::Rectangle b = buttons[1]->getBounds(&game->stage());
        game->tap({b.x + b.width / 2, b.y + b.height / 2});
    }
    nlohmann::json savedOnDisk() const {
        std::ifstream in(game->dataFolder() / (std::string(shell::saved::kStoreName) + ".json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    void look(const std::string& name) {
        game->writeLookPng(name);
    }

    std::unique_ptr<GameDriver> game;
    std::shared_ptr<shell::MainTimeline> root;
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
    EXPECT_EQ(root->curr, 1);
    const auto& solution = board::testing::storedSolution(1, 1);
    const auto undo = game->require("levelPlay.undo_mc");
    for (size_t i = 0; i < solution.size(); ++i) {
        const auto path = board::testing::swipePath(solution[i]);
        game->swipe(path.from, path.to);
        if (i + 1 < solution.size()) {
            // The undo button comes back when the master cube's slide has ended.
            ASSERT_TRUE(game->stepUntil([&] { return playable() && undo->visible(); }, 90))
                << "move " << i + 1 << " " << solution[i] << " never settled";
        }
    }
    ASSERT_TRUE(game->stepUntil([&] { return root->board->passnew; }, 400)) << "not solved";
    ASSERT_TRUE(game->stepUntil(
        [&] {
            answerRatePromptLater();
            return playable() && root->curr == 2;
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

    tapOn("levelView.close_mc");
    ASSERT_TRUE(reach(5, "packagePlay.close_mc"));
    tapOn("packagePlay.close_mc");
    ASSERT_TRUE(reach(2, "playButton"));
    look("whole_game_menu_back");

    tapOn("centerPlayButton.gamePlayButton");
    ASSERT_TRUE(game->stepUntil([&] { return playable(); }, 900)) << "quick play opened nothing";
    EXPECT_EQ(root->levelType, 1);
    EXPECT_EQ(root->curr, 2);
    EXPECT_EQ(savedOnDisk()["fastStore"], (nlohmann::json{{"typ", 1}, {"lvl", 2}}));
}

}  // namespace
