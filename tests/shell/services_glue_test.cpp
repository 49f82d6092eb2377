/*
 * Drives the game's calls to the leaderboard and the rate prompt and looks at what reaches the
 * platform: the client's best score, overlays on the stage, prompt texts and the saved "rated"
 * flag. Answers and overlays come on a later step, so the tests step before they look. The prompt
 * is a single shared instance that is made on entering the menu, which is why its tests first let
 * the logo run out.
 */
#include "ShellFixture.h"

#include "platform/services/GameServices.h"
#include "platform/services/RatePrompt.h"

namespace shell::testing {
namespace {

using platform::GameServicesClient;
using platform::RatePrompt;
using ServicesGlue = ShellTest;

}  // namespace

TEST_F(ServicesGlue, ScoresReachTheLeaderboardOnceSignedIn) {
    MainTimeline& game = launch();
    steps(1);  // the sign-in answers
    game.services.setGameCenter("reportrecord", 7);
    // A command the game does not know must be dropped. Were it taken for a report, the best score
    // would be 99 and not 7.
    game.services.setGameCenter("unknown", 99);
    steps(1);
    EXPECT_EQ(GameServicesClient::bestScore(game::kLeaderboardId), 7);
    game.services.setGameCenter("showleaderboard", -1);
    steps(1);
    auto overlay = rt->stage().child<platform::Sprite>("leaderboardOverlay");
    ASSERT_TRUE(overlay);
    // Titled with the leaderboard's name.
    std::vector<std::string> texts;
    // The card draws its texts as graphics items, so they are picked out of its drawing list in
    // drawing order, with the title first.
    for (const auto& item : overlay->child<platform::Sprite>("card")->graphics().items())
        if (item.isText) texts.push_back(item.text.text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), game::kLeaderboardTitle);
}

TEST_F(ServicesGlue, LeaderboardWithoutServicesDoesNothing) {
    MainTimeline& game = launch({.supported = false});
    EXPECT_NO_THROW(game.services.setGameCenter("showleaderboard", -1));
    EXPECT_NO_THROW(game.services.setGameCenter("reportrecord", 3));
    // An overlay would appear on a later step, so checking at once would prove nothing.
    steps(2);
    EXPECT_FALSE(rt->stage().getChildByName("leaderboardOverlay"));
}

TEST_F(ServicesGlue, MenuSetsUpTheRatePromptWithTheTurkishTexts) {
    MainTimeline& game = launch();
    ASSERT_EQ(stepsToLeaveFrame1(), 165);
    RatePrompt& prompt = RatePrompt::instance();
    // The position in the list is fixed here, so the language tag is checked first; a reordered
    // list then fails there and not only in the texts.
    const auto& tr = game.progress.pack()->rateTexts.at(1);
    EXPECT_EQ(tr.first, "tr");
    EXPECT_EQ(prompt.texts().title, tr.second.title1);
    EXPECT_EQ(prompt.texts().message, tr.second.title2);
    EXPECT_EQ(prompt.texts().rateLabel, tr.second.mes1);
    EXPECT_EQ(prompt.texts().laterLabel, tr.second.mes2);
    EXPECT_EQ(prompt.texts().neverLabel, "");
    EXPECT_EQ(prompt.storeId(), storeId());
    EXPECT_TRUE(prompt.inAppStorePage());

    // A later visit asks again; the refusal stays invisible.
    driver->clearTraces();
    // Leaving for frame 3 and returning runs the menu's set-up a second time. It must keep the
    // same prompt and trace nothing.
    game.gotoAndStop(3);
    game.gotoAndStop(2);
    EXPECT_EQ(&RatePrompt::instance(), &prompt);
    EXPECT_TRUE(driver->traces().empty());
}

TEST_F(ServicesGlue, RatePromptIsNotifiedOncePerInstallation) {
    MainTimeline& game = launch();
    // Before the menu made the prompt the notification fails and nothing is saved.
    EXPECT_THROW(game.services.showRatebox(), platform::RatePromptError);
    EXPECT_EQ(savedOnDisk()["rated"], false);

    ASSERT_EQ(stepsToLeaveFrame1(), 165);
    // The counts below are relative to this one, so the test does not rest on how many launches
    // were recorded before. From N, the first showRatebox gives N+1, the repeated call adds
    // nothing once "rated" is saved, and the next run brings N+2 with its own showRatebox again
    // adding nothing.
    const int launches = RatePrompt::instance().record().launches;
    game.services.showRatebox();
    EXPECT_EQ(savedOnDisk()["rated"], true);
    EXPECT_EQ(RatePrompt::instance().record().launches, launches + 1);
    steps(1);
    EXPECT_TRUE(rt->stage().getChildByName("ratePromptOverlay")) << "two launches counted";
    game.services.showRatebox();
    launch();
    stepsToLeaveFrame1();
    root->services.showRatebox();
    EXPECT_EQ(RatePrompt::instance().record().launches, launches + 2)
        << "only the next run's own launch was counted";
}

}  // namespace shell::testing
