// Every screen and dialog of the game, walked as a player walks it and probed at several moments
// of its motion: a shown control takes a tap at its middle unless something shown covers it, and
// nothing hidden, transparent or collapsed takes a tap anywhere.
#include "app/GameRoot.h"
#include "board/Board.h"
#include "editor/edit/LevelEditor.h"
#include "editor/edit/TestBoard.h"
#include "platform/services/SaveNotice.h"
#include "platform/testing/GameDriver.h"
#include "platform/testing/TouchProbe.h"
#include "tests/app/GameFixture.h"
#include "shell/Shell.h"
#include "tests/board/BoardFixture.h"
#include "tools/replay/ReplaySession.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using platform::GameDriver;

// Adds probing to the game fixture. A test drives the game with taps and swipes and calls probe()
// at each stop; faults are recorded without ending the walk, so one run reports them from every
// stop it reaches.
class TouchWalk : public GameFixture {
protected:
    // A walk that never probed would pass without checking anything, so the count must be above
    // zero.
    void TearDown() override {
        EXPECT_GT(probes, 0);
        GameFixture::TearDown();
    }

    // True once a board exists and none of its three busy flags is set. The null check matters
    // because this is polled while screens change.
    bool playable() const {
        const game::BoardState* s = root->board.get();
        return s && !s->oyunhazir() && !s->loadagirdi() && !s->passnew();
    }
    // The stage probed now, and after each of `waits` more frames.
    void probe(const std::string& where, std::initializer_list<int> waits = {}) {
        // The waits are gaps, not times from the start: {30, 60} probes at 0, 30 and 90 frames.
        // The game stays advanced by their sum, so the next tap comes that much later.
        probeNow(where + " at once");
        int waited = 0;
        for (int frames : waits) {
            game->step(frames);
            waited += frames;
            probeNow(where + " after " + std::to_string(waited) + " frames");
        }
    }
    void probeNow(const std::string& where) {
        ++probes;
        for (const auto& fault : platform::touchFaults(game->stage()))
            ADD_FAILURE() << where << ": " << fault;
    }

    int probes = 0;
};

TEST_F(TouchWalk, MenuPanelsPacksAndLevels) {
    probe("logo", {30, 60});
    // Stops on the first frame of the menu screen, so the entrance is probed while still moving;
    // reach() then waits for the play button.
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 2; }, 900));
    probe("menu entrance", {20, 40});
    ASSERT_TRUE(reach(2, "playButton"));
    probe("menu");

    // The second panel is opened with the first still up, so the change from one to the other is
    // probed as well. The close button is tapped only after both.
    for (const char* panel : {"colorButton", "soundButton"}) {
        tapOn(panel);
        probe(std::string("menu ") + panel, {15, 30, 45, 60, 90});
    }
    tapOn("centerPlayButton.close_mc");
    probe("menu panel closing", {15, 30, 60, 90});

    tapOn("gameButton");
    game->step(2);
    probe("leaderboard");
    answer("leaderboardOverlay", "button:Close");
    root->services.showRatebox();
    game->step(2);
    probe("rate prompt");
    // The button is named after its label, so the name is built from the current pack's text
    // rather than written out here.
    answer("ratePromptOverlay", "button:" + root->progress.pack()->rateTexts.at(1).second.mes2);
    // Raised directly with a made-up reason, so no save has to fail for the notice to be probed.
    platform::showSaveNotice(game->stage(), game->dataFolder(), "Permission denied");
    probe("save notice");
    answer("saveNoticeOverlay", "button:OK");
    game->step(30);

    tapOn("playButton");
    probe("menu to packs", {15, 30, 60});
    ASSERT_TRUE(reach(5, "packagePlay.package1"));
    probe("packs");
    tapOn("packagePlay.package1");
    probe("packs to levels", {15, 30, 60});
    ASSERT_TRUE(reach(3, "levelView.levelSelect"));
    root->progress.placeAt(1, root->progress.curr(), 40);
    tapOn("levelView.nextLevel_big");
    probe("levels after a step", {10, 20, 30, 60, 90});
    tapOn("levelView.close_mc");
    probe("levels to packs", {15, 30, 60});
}

TEST_F(TouchWalk, PlayBoardWithAxisViewHammerAndWin) {
    ASSERT_TRUE(reach(2, "playButton"));
    tapOn("playButton");
    ASSERT_TRUE(reach(5, "packagePlay.package1"));
    tapOn("packagePlay.package1");
    ASSERT_TRUE(reach(3, "levelView.levelSelect"));
    tapOn("levelView.levelSelect");
    probe("level intro", {20, 40, 60, 90, 120});
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 4 && playable(); }, 900));
    probe("board");

    // The same button opens and closes the axis view. The gaps add up to 230 frames, so the second
    // tap comes long after the first.
    tapOn("levelPlay.axis_mc");
    probe("axis view opening", {10, 30, 60, 130});
    tapOn("levelPlay.axis_mc");
    probe("axis view closing", {10, 30, 60, 130});

    tapOn("levelPlay.hammer_mc");
    probe("hammer tutorial", {10, 20, 40});
    tapOn("hammerSwipe.notOK");
    probe("hammer tutorial closing", {10, 30});
    // The same button is tapped twice on purpose: the first opening shows the tutorial, this one
    // the panel itself. Both are dismissed through hammerSwipe.notOK.
    tapOn("levelPlay.hammer_mc");
    probe("hammer panel", {10, 20, 40});
    tapOn("hammerSwipe.notOK");
    probe("hammer panel closing", {10, 30});

    const auto& solution = board::testing::storedSolution(1, 1);
    for (const std::string& move : solution) {
        const auto path = board::testing::swipePath(move);
        game->swipe(path.from, path.to);
        // Gives each slide time to end before the next swipe. It also follows the last move, so
        // the probes below start 60 frames after the winning swipe.
        game->step(60);
    }
    // Short uneven gaps catch the falling pieces at different points: the probes land 7, 16, 27,
    // 40, 80, 140, 230 and 350 frames after the first.
    probe("won, confetti falling", {7, 9, 11, 13, 40, 60, 90, 120});
    // Both conditions are needed: the level number says which level is current, playable() that
    // its board has finished opening.
    ASSERT_TRUE(game->stepUntil([&] { return playable() && root->progress.curr() == 2; }, 900));
    probe("next level");
    tapOn("levelPlay.close_mc");
    probe("board closing", {15, 30, 60});
}

TEST_F(TouchWalk, EditorPagesLoadScreenAndSharedBoard) {
    ASSERT_TRUE(reach(2, "playButton"));
    tapOn("shareButton");
    probe("menu to load screen", {15, 30, 60});
    ASSERT_TRUE(reach(6, "createPlay.package1"));
    probe("load screen");
    tapOn("createPlay.package1");
    probe("load screen to editor", {15, 30, 60});
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 7; }, 300));
    game->step(40);
    // The clip stays owned by root->clips; this reference only borrows it for the taps below.
    auto& e = *std::dynamic_pointer_cast<editor::LevelEditor>(root->clips.create1Play);
    probe("editor name page");
    tapOn(e.leveltxt);
    game->typeText("Walk");
    tapOn(e.OK);
    probe("editor board page", {10, 30, 60});
    // Steps the cursor one axis at a time, reading konum again after each tap. It works from
    // wherever the cursor stands, and an axis already at its target gets no tap.
    const auto cursorTo = [&](int x, int y, int z) {
        while (e.konum[0] < x) tapOn(e.sagalt);
        while (e.konum[0] > x) tapOn(e.solust);
        while (e.konum[1] < y) tapOn(e.solalt);
        while (e.konum[1] > y) tapOn(e.sagust);
        while (e.konum[2] < z) tapOn(e.yukari);
        while (e.konum[2] > z) tapOn(e.asagi);
    };
    // Places two neighbouring cubes, at (1,1,1) and (2,1,1).
    for (int x : {1, 2}) {
        cursorTo(x, 1, 1);
        tapOn(e.normalKup);
    }
    tapOn(e.OK);
    probe("editor start page", {10, 30, 60});
    cursorTo(1, 1, 1);
    tapOn(e.OK);
    probe("editor test page", {10, 30, 60});
    ASSERT_EQ(e.page(), 3);
    // Bounds are taken in stage coordinates because swipe() works in them. For an area at (0,0)
    // sized 200 by 100, the swipe would run from (100,50) to (124,63).
    const platform::Rectangle area = e.pressArea->getBounds(&game->stage());
    const platform::Point from{area.x + area.width / 2, area.y + area.height / 2};
    game->swipe(from, {from.x + 24, from.y + 13});
    probe("editor test won, confetti falling", {7, 9, 11, 13, 40, 90, 180});
    tapOn(e.OK);
    probe("editor card page", {10, 30, 60, 120});
    ASSERT_EQ(e.page(), 4);
    tapOn(e.OK);
    probe("editor card saved", {10, 60});
    // Walks back from page 4 through the page buttons, highest first, so each earlier page is
    // probed after being left and entered again.
    for (int page : {3, 2, 1}) {
        tapOn(e.sayfaItem->requireChild("sayfa" + std::to_string(page)));
        probe("editor back on page " + std::to_string(page), {10, 30, 60});
    }
    tapOn(
        root->clips.create1Play->as<platform::DisplayObjectContainer>()->requireChild("close_mc"));
    probe("editor closing", {15, 30, 60});
    ASSERT_TRUE(reach(6, "createPlay.package1"));

    // The card just saved, picked and played on the shared board to its win.
    replay::Session session(*game);
    // The result holds a message only when the card could not be opened, so an empty one means
    // success.
    const auto refusal = session.openNewestCard();
    ASSERT_FALSE(refusal) << *refusal;
    probe("shared board", {20, 40});
    // With the 60 frames of the probe above, the move starts 100 frames after the first look at
    // the board.
    game->step(40);
    ASSERT_FALSE(session.play("++").blocked);
    probe("shared board won", {7, 9, 11, 13, 60, 120, 240});
    ASSERT_TRUE(session.closeToLoadScreen());
    probe("back on the load screen", {15, 30});
}

}  // namespace
