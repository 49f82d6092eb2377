/*
 * Tests the game-services client, the rate prompt, the JSON side files behind them and the dialogs
 * they put on the stage. Most tests share a fixture with one Runtime and a temporary data folder:
 * they write a side file by hand, call the service, step a frame because answers and dialogs come
 * on a later one, and then look at the record, the file or the texts drawn. Client and prompt are
 * single per run, so a test that needs another calls shutdown() before create(). The last tests
 * measure where notices break their lines and how much room their cards leave.
 */
#include "platform/Runtime.h"
#include "platform/display/Shapes.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextInk.h"
#include "platform/services/GameServices.h"
#include "platform/services/Overlay.h"
#include "platform/services/RatePrompt.h"
#include "platform/services/JsonFile.h"
#include "platform/services/SaveNotice.h"
#include "platform/store/SaveWatch.h"
#include "platform/store/SharedObject.h"
#include "tests/platform/TextAsRead.h"
#include "tests/platform/WithoutWriteAccess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace platform;

namespace {

// Collects the texts depth first: a sprite's own drawing before its children, children in display
// order. Tests that take the front text as the title rely on this order. Objects that are not
// sprites add nothing.
std::vector<std::string> textsIn(const DisplayObject& o) {
    std::vector<std::string> out;
    if (auto* s = dynamic_cast<const Sprite*>(&o)) {
        for (const auto& item : s->graphics().items())
            if (item.isText) out.push_back(item.text.text);
        for (const auto& c : s->children()) {
            auto more = textsIn(*c);
            out.insert(out.end(), more.begin(), more.end());
        }
    }
    return out;
}

// Matches a whole text, not a part of one: "Your best: 4" is not found in "Your best: 42".
bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The day the rate prompt is told it is, in days with fractions. It stands at namespace scope
// because testDay() is a plain function without captures; tests move it forward and SetUp() puts
// it back.
double g_day = 20000;
double testDay() {
    return g_day;
}

// Gives each test one Runtime and an empty data folder of its own. The Runtime is a member, so it
// exists before SetUp() and until after TearDown(); since only one may run at a time, a test on
// this fixture cannot make a second.
class Services : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes running side by side out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("services_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an earlier run is cleared before
        // use.
        std::filesystem::remove_all(folder);
        SharedObject::setDataDirectory(folder);
        RatePrompt::setClock(testDay);
        g_day = 20000;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Touches the centre of the overlay button with that label.
    void press(const std::string& overlayName, const std::string& label) {
        // A failed ASSERT in here leaves only press(), not the test that called it, so the test
        // goes on with the dialog still up.
        auto overlay = rt.stage().child<Sprite>(overlayName);
        ASSERT_TRUE(overlay);
        auto card = overlay->child<Sprite>("card");
        auto button = card->child<Sprite>("button:" + label);
        ASSERT_TRUE(button) << label;
        // The button's bounds are taken in stage coordinates because that is what touch() is
        // given; the card and the button have positions of their own.
        Rectangle b = button->getBounds(&rt.stage());
        rt.touch(TouchPhase::Begin, b.x + b.width / 2, b.y + b.height / 2);
        rt.touch(TouchPhase::End, b.x + b.width / 2, b.y + b.height / 2);
        // Steps a frame after the touch, so callers can check at once that the dialog is gone.
        // Tests that count frames after a press have to remember this one.
        rt.step();
    }
    // The game-services client of the run, signed in.
    GameServicesClient& signedInClient() {
        // Creates the client, so it can be called once per run: a second create() without
        // shutdown() throws.
        auto& client = GameServicesClient::create(rt.stage());
        client.signIn(false);
        rt.step();
        return client;
    }
    // The best score of the game's leaderboard once `score` is reported with the scores file
    // holding `text`.
    double bestAfterReporting(GameServicesClient& client, double score, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before the score is reported. It replaces whatever the file held, including what the
        // service wrote for the case before.
        std::ofstream(folder / "leaderboards.json") << text;
        client.reportScore(score, "vantuleaderboard", 0);
        rt.step();
        return GameServicesClient::bestScore("vantuleaderboard");
    }
    std::filesystem::path folder;
    Runtime rt;
};

}  // namespace

TEST_F(Services, SignInAnswersOnALaterFrameWithTheDevicesOutcome) {
    for (bool succeeds : {true, false}) {
        // The second round needs this, as create() throws while a client exists. In the first
        // round there is no client yet.
        GameServicesClient::shutdown();
        GameServicesClient::setDevice({.signInSucceeds = succeeds});
        auto& client = GameServicesClient::create(rt.stage());
        std::vector<std::string> seen;
        for (const char* type :
             {GameServicesEvent::SIGN_IN_SUCCEEDED, GameServicesEvent::SIGN_IN_FAILED})
            client.addEventListener(type, ListenerKey::tagged(this, type),
                                    [&seen](Event& e) { seen.push_back(e.type()); });
        client.signIn(false);
        // The answer may not come inside signIn(): a caller may add its listeners after the call
        // and still has to hear it.
        EXPECT_TRUE(seen.empty()) << "answered inside the call";
        rt.step();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], succeeds ? GameServicesEvent::SIGN_IN_SUCCEEDED
                                    : GameServicesEvent::SIGN_IN_FAILED);
        EXPECT_EQ(client.isSignedIn(), succeeds);
    }
}

TEST_F(Services, OneClientPerRunAndNoneBeforeCreation) {
    EXPECT_THROW(GameServicesClient::instance(), GameServicesError);
    GameServicesClient::create(rt.stage());
    EXPECT_NO_THROW(GameServicesClient::instance());
    // A second client is refused while the first exists; after shutdown() the refusal below comes
    // from the unsupported device alone.
    EXPECT_THROW(GameServicesClient::create(rt.stage()), GameServicesError);
    GameServicesClient::shutdown();
    GameServicesClient::setDevice({.supported = false});
    EXPECT_FALSE(GameServicesClient::isSupported());
    EXPECT_THROW(GameServicesClient::create(rt.stage()), GameServicesError);
}

// Not on the Services fixture, whose own Runtime would already be the one allowed.
TEST(ServiceRuns, ANewRuntimeIsANewLaunchAndOnlyOneRunsAtATime) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("services_runs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto start = [&] {
        auto rt = std::make_unique<Runtime>();
        // The folder is named again for each Runtime, so both runs work on the same files and the
        // launch count can carry over.
        SharedObject::setDataDirectory(folder);
        return rt;
    };
    auto first = start();
    EXPECT_THROW(Runtime(), std::logic_error);
    // Set for the first run only. The second run never calls setDevice(), so its sign-in succeeds
    // only if the setting ended with the first Runtime.
    GameServicesClient::setDevice({.signInSucceeds = false});
    GameServicesClient::create(first->stage());
    RatePrompt::create("1", {}, {});
    // Destroying the Runtime ends the run. It has to happen before start() is called again, since
    // a second Runtime beside it throws.
    first.reset();
    auto second = start();
    EXPECT_THROW(GameServicesClient::instance(), GameServicesError);
    EXPECT_THROW(RatePrompt::instance(), RatePromptError);
    auto& client = GameServicesClient::create(second->stage());
    client.signIn(false);
    second->step();
    EXPECT_TRUE(client.isSignedIn()) << "the device of the old run is gone with it";
    EXPECT_NO_THROW(RatePrompt::create("1", {}, {}));
    // One launch counted by create() in the first run and one in the second: the record came back
    // from the file, while the prompt object did not survive.
    EXPECT_EQ(RatePrompt::instance().record().launches, 2);
    second.reset();
    std::filesystem::remove_all(folder);
}

TEST_F(Services, LeaderboardKeepsTheBestReportedScoreAcrossRuns) {
    auto& client = GameServicesClient::create(rt.stage());
    client.reportScore(5, "vantuleaderboard", 0);  // before sign-in: dropped
    client.signIn(false);
    rt.step();
    // A second frame, so that a score wrongly held back until sign-in would have had time to be
    // stored.
    rt.step();
    // A negative best score stands for none.
    EXPECT_LT(GameServicesClient::bestScore("vantuleaderboard"), 0);
    client.reportScore(7, "vantuleaderboard", 0);
    // The lower score is reported last and in the same frame, so a service that simply kept the
    // latest would end at 3 instead of 7.
    client.reportScore(3, "vantuleaderboard", 0);
    EXPECT_LT(GameServicesClient::bestScore("vantuleaderboard"), 0) << "stored inside the call";
    rt.step();
    EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), 7);
    EXPECT_LT(GameServicesClient::bestScore("other"), 0);

    // Stands for the next run within the same Runtime: the old client is gone, but the file with
    // the 7 remains and the new client has to sign in again.
    GameServicesClient::shutdown();
    auto& next = GameServicesClient::create(rt.stage());
    next.signIn(false);
    rt.step();
    next.reportScore(12, "vantuleaderboard", 0);
    rt.step();
    EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), 12);
}

TEST_F(Services, LeaderboardOverlayShowsTheBestScoreAndCloses) {
    auto& client = GameServicesClient::create(rt.stage());
    client.signIn(false);
    rt.step();
    client.reportScore(42, "vantuleaderboard", 0);
    rt.step();
    client.showLeaderboard("vantuleaderboard", TimeScope::AllTime);
    // The dialog is put up by a later frame, not inside the call.
    EXPECT_FALSE(rt.stage().getChildByName("leaderboardOverlay"));
    rt.step();
    auto overlay = rt.stage().getChildByName("leaderboardOverlay");
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(contains(textsIn(*overlay), "Your best: 42"));
    press("leaderboardOverlay", "Close");
    EXPECT_FALSE(rt.stage().getChildByName("leaderboardOverlay"));

    // Players see the leaderboard's name, never its identifier.
    client.setLeaderboardTitle("vantuleaderboard", "Levels unlocked");
    client.showLeaderboard("vantuleaderboard", TimeScope::AllTime);
    rt.step();
    overlay = rt.stage().getChildByName("leaderboardOverlay");
    ASSERT_TRUE(overlay);
    const auto texts = textsIn(*overlay);
    // The title is the first text the card draws, and textsIn() keeps that order.
    EXPECT_EQ(texts.front(), "Levels unlocked");
    EXPECT_TRUE(contains(texts, "All time"));
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("vantuleaderboard"), std::string::npos) << text;
}

TEST_F(Services, RatePromptIsMadeOncePerRun) {
    EXPECT_THROW(RatePrompt::instance(), RatePromptError);
    RatePrompt::create("1", {"T", "M", "Rate", "Later", ""}, {});
    EXPECT_NO_THROW(RatePrompt::instance());
    EXPECT_THROW(RatePrompt::create("1", {}, {}), RatePromptError);
}

TEST_F(Services, RatePromptShowsItsTextsOnceTheLaunchesAreCounted) {
    // With events and days at 0, only the launches can hold the prompt back in this test.
    const RatePromptRules rules{.minLaunches = 3, .minEvents = 0, .minDays = 0, .cooldownDays = 1};
    RatePrompt::create("123", {"Rate us", "Do you like it?", "Rate now", "Later", ""}, rules);
    EXPECT_EQ(RatePrompt::instance().record().launches, 1);  // this run
    EXPECT_FALSE(RatePrompt::instance().notifyLaunch());     // 2 of 3
    rt.step();
    EXPECT_FALSE(rt.stage().getChildByName("ratePromptOverlay"));

    // The first run left the record at 2 launches, so create() in the next one brings it to the 3
    // that the rules ask for.
    RatePrompt::shutdown();  // next run
    RatePrompt::create("123", {"Rate us", "Do you like it?", "Rate now", "Later", ""}, rules);
    EXPECT_TRUE(RatePrompt::instance().notifyLaunch());
    EXPECT_FALSE(rt.stage().getChildByName("ratePromptOverlay")) << "shown inside the call";
    rt.step();
    auto overlay = rt.stage().getChildByName("ratePromptOverlay");
    ASSERT_TRUE(overlay);
    auto texts = textsIn(*overlay);
    for (const char* t : {"Rate us", "Do you like it?", "Rate now", "Later"})
        EXPECT_TRUE(contains(texts, t)) << t;
    // Title, message and two buttons make four texts. The fifth label is empty, and an empty label
    // makes no button.
    EXPECT_EQ(texts.size(), 4u) << "no never-again button without a label";

    // "Later" holds the prompt back for the cool-down.
    press("ratePromptOverlay", "Later");
    EXPECT_FALSE(rt.stage().getChildByName("ratePromptOverlay"));
    // "Later" was pressed on day 20000 and the cool-down is one day: 20000.5 is still inside it,
    // 20001.5 is past it.
    g_day += 0.5;
    EXPECT_FALSE(RatePrompt::instance().notifyLaunch());
    g_day += 1;
    EXPECT_TRUE(RatePrompt::instance().notifyLaunch());
    rt.step();
    press("ratePromptOverlay", "Rate now");
    EXPECT_TRUE(RatePrompt::instance().record().finished);
    // Once the player has chosen to rate, the record is finished and no number of launches brings
    // the prompt back.
    EXPECT_FALSE(RatePrompt::instance().notifyLaunch());
}

TEST(RatePromptRule, ThresholdsAndCoolDown) {
    // The first row meets each limit exactly and is due, so the limits are inclusive. The next
    // three each fall short in one value: launches, events, days (2.9 of 3). Then the cool-down:
    // after "Later" on day 3, day 3.5 is too early and day 4 is due. The last row passes every
    // number but is finished.
    const RatePromptRules rules{.minLaunches = 2, .minEvents = 1, .minDays = 3, .cooldownDays = 1};
    struct Case {
        RatePromptRecord record;
        double today;
        bool due;
    } cases[] = {
        {{.launches = 2, .events = 1, .firstLaunchDay = 0}, 3, true},
        {{.launches = 1, .events = 1, .firstLaunchDay = 0}, 3, false},
        {{.launches = 2, .events = 0, .firstLaunchDay = 0}, 3, false},
        {{.launches = 2, .events = 1, .firstLaunchDay = 0}, 2.9, false},
        {{.launches = 2, .events = 1, .firstLaunchDay = 0, .laterDay = 3}, 3.5, false},
        {{.launches = 2, .events = 1, .firstLaunchDay = 0, .laterDay = 3}, 4, true},
        {{.launches = 9, .events = 9, .firstLaunchDay = 0, .finished = true}, 9, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ratePromptDue(c.record, rules, c.today), c.due)
            << c.record.launches << "/" << c.record.events << " day " << c.today;
}

TEST_F(Services, UnreadableSideFilesAreKeptAsideAndStartAfresh) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // Each row spoils the file in another way. The first lacks its closing brace. The third is
    // 2,097,152 spaces before a valid empty object, so its size alone is at fault. The FIFO has no
    // writer, and opening one for reading normally waits until a writer comes, so the reader has
    // to look at the kind of file first.
    const Case cases[] = {
        {"broken JSON", [](const auto& p) { std::ofstream(p) << "{\"launches\": 4"; }},
        {"not an object", [](const auto& p) { std::ofstream(p) << "[4]"; }},
        {"too large", [](const auto& p) { std::ofstream(p) << std::string(2 << 20, ' ') << "{}"; }},
        {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    std::filesystem::create_directories(folder);
    const auto file = folder / "rate_prompt.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder so that the copy kept aside for the last case is not counted in this
        // one.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove(entry.path());
        c.make(file);
        RatePrompt::create("1", {}, {});  // reads the record; must not hang on a FIFO
        // Starting afresh means that only this launch is counted; the 4 in the broken text is not
        // picked up.
        EXPECT_EQ(RatePrompt::instance().record().launches, 1);
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            aside += entry.path().filename().string().starts_with("rate_prompt.json.corrupt-");
        EXPECT_EQ(aside, 1);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "a fresh record was written";
        RatePrompt::shutdown();
    }
}

// Numbers in the side files come in range: counts within 0..INT_MAX that stop there, days of
// the past or none, best scores that are counts.
TEST_F(Services, RatePromptRecordNumbersAreKeptWithinRange) {
    struct Case {
        const char* file;
        RatePromptRecord after;  // the record after one launch more
    };
    // Taken once, because the expected records name the day and the clock does not move in this
    // test.
    const double today = g_day;
    // Launches are clamped first and then raised by one: -7 becomes 0 and then 1, and 1e300
    // becomes INT_MAX and stays there. A first launch in the future or missing becomes today,
    // while 15000.5 lies in the past and is kept. A laterDay far below zero becomes -1, meaning
    // none; one far ahead becomes today.
    const Case cases[] = {
        {R"({"launches":2147483647,"events":2147483647})",
         {.launches = INT_MAX, .events = INT_MAX, .firstLaunchDay = today}},
        {R"({"launches":1e300,"events":-1e300})",
         {.launches = INT_MAX, .events = 0, .firstLaunchDay = today}},
        {R"({"launches":-7,"events":"9"})", {.launches = 1, .events = 9, .firstLaunchDay = today}},
        {R"({"launches":3,"firstLaunchDay":1e300,"laterDay":-1e300})",
         {.launches = 4, .events = 0, .firstLaunchDay = today, .laterDay = -1}},
        {R"({"launches":3,"firstLaunchDay":15000.5,"laterDay":1e20})",
         {.launches = 4, .events = 0, .firstLaunchDay = 15000.5, .laterDay = today}},
    };
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(folder / "rate_prompt.json") << c.file;
        RatePrompt::create("1", {}, {});
        // A copy of the record, so the notifyEvent() below does not change what is compared.
        const RatePromptRecord r = RatePrompt::instance().record();
        EXPECT_EQ(r.launches, c.after.launches);
        EXPECT_EQ(r.events, c.after.events);
        EXPECT_EQ(r.firstLaunchDay, c.after.firstLaunchDay);
        EXPECT_EQ(r.laterDay, c.after.laterDay);
        RatePrompt::instance().notifyEvent();
        // One event more, except at INT_MAX, where adding would overflow; there the count stays.
        EXPECT_EQ(RatePrompt::instance().record().events,
                  c.after.events == INT_MAX ? INT_MAX : c.after.events + 1);
        RatePrompt::shutdown();
    }
}

TEST_F(Services, LeaderboardBestScoresFromTheFileAreCounts) {
    struct Case {
        const char* best;
        double read;      // what the game reads
        std::string shown;  // in the leaderboard
    };
    // Best scores are capped at 9e15, which is below 2 to the 53rd (about 9.007e15), so a double
    // still holds every whole number up to it exactly. Anything negative reads as -1 and is shown
    // as no score, and a number in quotes is read as that number.
    const Case cases[] = {
        {"1e300", 9e15, "Your best: 9000000000000000"},
        {"-1e300", -1, "No score yet."},
        {"-4", -1, "No score yet."},
        {"\"12\"", 12, "Your best: 12"},
        {"250", 250, "Your best: 250"},
    };
    std::filesystem::create_directories(folder);
    auto& client = GameServicesClient::create(rt.stage());
    client.signIn(false);
    rt.step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        std::ofstream(folder / "leaderboards.json")
            << R"({"vantuleaderboard":{"best":)" << c.best << "}}";
        // The text was written after the client was created, so this holds only if the score is
        // read from the file as it now is.
        EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), c.read);
        client.showLeaderboard("vantuleaderboard", TimeScope::AllTime);
        rt.step();
        auto overlay = rt.stage().getChildByName("leaderboardOverlay");
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(contains(textsIn(*overlay), c.shown));
        press("leaderboardOverlay", "Close");
        // A score reported now is kept over any best that is no count.
        client.reportScore(3, "vantuleaderboard", 0);
        rt.step();
        // Three beats the -1 of no score but not 12, 250 or the cap, so the expected value is the
        // larger of the two.
        EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), std::max(c.read, 3.0));
    }
}

// The side files keep only the numbers the game keeps in them: whatever else a file holds is
// neither built in memory nor written back, however deep it nests.
TEST_F(Services, SideFilesKeepOnlyTheirOwnNumbers) {
    // Three thousand arrays inside one another: a reader that built them or called itself for each
    // level would need memory or stack for all of them.
    const std::string deep = std::string(3000, '[') + std::string(3000, ']');
    // Grows to 300,003 bytes: the opening "[0", 150,000 times ",0" and the closing bracket. The
    // second case puts it in twice, once inside the game's own leaderboard and once beside it,
    // which makes the 600 KB.
    std::string zeros = "[0";
    for (int i = 0; i < 150'000; ++i) zeros += ",0";
    zeros += "]";
    struct Case {
        const char* what;
        std::string text;
        double bestBefore;  // negative: none
        // False in every row: values the game does not know are no reason to treat the file as
        // unreadable.
        bool keptAside;
    };
    const Case cases[] = {
        {"nested 3,000 deep", "{\"vantuleaderboard\":{\"best\":4},\"x\":" + deep + "}", 4, false},
        {"a flat 600 KB list beside the best",
         "{\"vantuleaderboard\":{\"best\":4,\"list\":" + zeros + "},\"x\":" + zeros + "}", 4,
         false},
        {"unknown objects beside the best",
         "{\"vantuleaderboard\":{\"best\":4,\"more\":{\"a\":{\"b\":1}}},\"other\":{\"best\":2}}",
         4, false},
    };
    std::filesystem::create_directories(folder);
    const auto file = folder / "leaderboards.json";
    auto& client = GameServicesClient::create(rt.stage());
    client.signIn(false);
    rt.step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove(entry.path());
        std::ofstream(file) << c.text;
        // Read before any score is reported, so it shows that the 4 is found among the foreign
        // values and not merely replaced by the 9.
        EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), c.bestBefore);
        // A score above the old best makes the service write the file, which is what the size
        // check below looks at.
        client.reportScore(9, "vantuleaderboard", 0);
        rt.step();
        EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), 9);
        EXPECT_LT(std::filesystem::file_size(file), 100u) << "only the scores are written back";
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            aside += entry.path().filename().string().starts_with("leaderboards.json.corrupt-");
        EXPECT_EQ(aside, c.keptAside ? 1 : 0);
    }
    // The rate prompt's file likewise: its counts are kept, the rest is not written back.
    std::ofstream(folder / "rate_prompt.json") << "{\"launches\":3,\"x\":" + zeros + "}";
    RatePrompt::create("1", {}, {});
    EXPECT_EQ(RatePrompt::instance().record().launches, 4);
    // The input was over 300,000 bytes, so a size below 200 shows that the list was left out when
    // create() wrote the new count.
    EXPECT_LT(std::filesystem::file_size(folder / "rate_prompt.json"), 200u);
}

// The game's own values in the side files are kept wherever they stand: after a thousand values
// of another tool, as plain values, in an object of their own, or as other leaderboards.
TEST_F(Services, SideFilesKeepTheGamesValuesAfterAThousandOfAnotherTool) {
    // Builds members "v0" to "v999", each with the given value and a comma after it, so the text
    // can stand directly before another member.
    auto thousand = [](const std::string& form) {
        std::string text;
        for (int i = 0; i < 1000; ++i) text += "\"v" + std::to_string(i) + "\":" + form + ",";
        return text;
    };
    // The three forms are plain values beside the game's keys, all of them inside one object, and
    // a thousand objects shaped like leaderboards. In the second, the "end" member is needed
    // because JSON allows no comma before the closing brace.
    const std::string before[] = {
        thousand("0"),
        "\"other\":{" + thousand("true") + "\"end\":1},",
        thousand("{\"best\":1}"),
    };
    std::filesystem::create_directories(folder);
    auto& client = GameServicesClient::create(rt.stage());
    client.signIn(false);
    rt.step();
    for (const std::string& other : before) {
        SCOPED_TRACE(other.substr(0, 40));
        std::ofstream(folder / "rate_prompt.json")
            << "{" << other << "\"finished\":true,\"launches\":40,\"firstLaunchDay\":19000}";
        // At 41 launches a minimum of 2 is long met, so the refusal of notifyLaunch() below can
        // only come from the finished flag having been read.
        RatePrompt::create("1", {}, {.minLaunches = 2});
        const RatePromptRecord r = RatePrompt::instance().record();
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.launches, 41);
        EXPECT_EQ(r.firstLaunchDay, 19000);
        EXPECT_FALSE(RatePrompt::instance().notifyLaunch()) << "the player has answered";
        RatePrompt::shutdown();

        // The foreign values come twice, beside the leaderboard and inside it before its best
        // score, so both levels have to read past them.
        std::ofstream(folder / "leaderboards.json")
            << "{" << other << "\"vantuleaderboard\":{" << other << "\"best\":200}}";
        EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), 200);
        // A score below the best: the point is that 200 is still there after a report has gone
        // through the service.
        client.reportScore(3, "vantuleaderboard", 0);
        rt.step();
        EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), 200);
    }
}

// A key the game reads given twice in a side file: the later value is kept, as in any JSON
// reader, unless it is of another kind than the game reads there; then the earlier one stays.
TEST_F(Services, SideFilesKeepTheGamesValueOverALaterOneOfAnotherKind) {
    struct RateCase {
        const char* text;
        bool finished;
        int launches;  // after this launch
    };
    // In the first two rows the later value is of the wrong kind, so true and 40 stay and this
    // launch makes 41. In the third the wrong kind comes first and the later, right one counts. In
    // the last both are right, so false and 7 win and the count ends at 8.
    const RateCase rateCases[] = {
        {R"({"finished":true,"launches":40,"finished":"x"})", true, 41},
        {R"({"finished":true,"finished":null,"launches":40,"launches":{"n":2}})", true, 41},
        {R"({"finished":"x","launches":[3],"finished":true,"launches":40})", true, 41},
        {R"({"finished":true,"launches":40,"finished":false,"launches":7})", false, 8},
    };
    std::filesystem::create_directories(folder);
    for (const RateCase& c : rateCases) {
        SCOPED_TRACE(c.text);
        std::ofstream(folder / "rate_prompt.json") << c.text;
        RatePrompt::create("1", {}, {.minLaunches = 2});
        EXPECT_EQ(RatePrompt::instance().record().finished, c.finished);
        EXPECT_EQ(RatePrompt::instance().record().launches, c.launches);
        RatePrompt::shutdown();
    }

    struct BestCase {
        const char* text;
        double best;  // after a score of 3
    };
    // The same rule holds for a whole leaderboard: a later 5 in its place does not remove the
    // object read before. In the last row both values are numbers, so the later 150 is kept
    // although 200 is higher; the order in the file decides, not the size.
    const BestCase bestCases[] = {
        {R"({"vantuleaderboard":{"best":200,"best":"x"}})", 200},
        {R"({"vantuleaderboard":{"best":200,"best":{"n":1}}})", 200},
        {R"({"vantuleaderboard":{"best":200},"vantuleaderboard":5})", 200},
        {R"({"vantuleaderboard":{"best":200},"vantuleaderboard":{"best":true}})", 200},
        {R"({"vantuleaderboard":{"best":"x","best":200}})", 200},
        {R"({"vantuleaderboard":{"best":200,"best":150}})", 150},
    };
    auto& client = signedInClient();
    for (const BestCase& c : bestCases) {
        SCOPED_TRACE(c.text);
        // Three is below every best in the table, so the result is the value read from the file.
        EXPECT_EQ(bestAfterReporting(client, 3, c.text), c.best);
    }
}

// A game value written as text in a side file is read as the saved record reads it: plain
// decimal text is the number, "true" and "false" the Boolean. Where the game finds no value it
// can read under its key, the file is kept aside as it was and told, and what could be read is
// kept; nothing is dropped and written over unseen.
TEST_F(Services, SideFilesReadTheGamesValuesWrittenAsTextOrKeepTheFileAsideAndTell) {
    // Counts the notices by file name, as the two side files are each told once on their own.
    std::map<std::string, int> told;
    std::string said;
    // Takes the place of the dialog: the test counts the calls and keeps the first paragraph of
    // the latest notice.
    setSaveHandlers({.unreadable = [&](const std::filesystem::path& file,
                                       const std::filesystem::path&, const ResetNotice& notice) {
        ++told[file.filename()];
        said = notice.happened.at(0);
    }});
    std::filesystem::create_directories(folder);
    // The copies kept aside of the file, as they were.
    auto keptAside = [&](const std::string& file) {
        // Holds the full text of each copy, so the comparisons below check both how many there are
        // and that not a byte changed.
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(file + ".corrupt-")) {
                std::ifstream in(entry.path());
                kept.emplace_back(std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>());
            }
        return kept;
    };
    // Copies kept aside have to go between cases, since each case expects exactly its own copy or
    // none.
    auto clear = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove(entry.path());
    };
    bool keptYet = false;  // each file is told the first time in a run

    struct RateCase {
        const char* text;
        bool finished;
        int launches;  // after this launch
        bool keptAside;
    };
    // "40.0" is plain decimal and whole, so it reads as 40, and an events text of "-3" is readable
    // though out of range. A space in front, an exponent, "yes" and "TRUE" are not accepted. One
    // unreadable value is enough to keep the file aside, even a null laterDay beside two good
    // values, yet what was readable still counts: a bad launches gives 1 while finished stays
    // true.
    const RateCase rateCases[] = {
        {R"({"launches":"40","finished":"true"})", true, 41, false},
        {R"({"launches":"40.0","finished":"false","events":"-3"})", false, 41, false},
        {R"({"launches":"forty","finished":true})", true, 1, true},
        {R"({"launches":" 40","finished":true})", true, 1, true},
        {R"({"launches":"1e3","finished":true})", true, 1, true},
        {R"({"launches":40,"finished":"yes"})", false, 41, true},
        {R"({"launches":40,"finished":"TRUE"})", false, 41, true},
        {R"({"launches":40,"laterDay":null,"finished":true})", true, 41, true},
        {R"({"launches":[40],"finished":true})", true, 1, true},
    };
    for (const RateCase& c : rateCases) {
        SCOPED_TRACE(c.text);
        clear();
        std::ofstream(folder / "rate_prompt.json") << c.text;
        RatePrompt::create("1", {}, {.minLaunches = 2});
        const RatePromptRecord r = RatePrompt::instance().record();
        EXPECT_EQ(r.finished, c.finished);
        EXPECT_EQ(r.launches, c.launches);
        RatePrompt::shutdown();
        // Checked after shutdown(). The record has been rewritten by now, so the copy is the only
        // place where the player's original text still stands.
        EXPECT_EQ(keptAside("rate_prompt.json"),
                  c.keptAside ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        // Once true it stays true: seven rows keep a file aside, but the count of notices has to
        // stop at 1. The prompt is shut down and made again for each row, so the limit does not
        // start anew with it.
        keptYet |= c.keptAside;
        EXPECT_EQ(told["rate_prompt.json"], keptYet ? 1 : 0);
    }
    // The values read are kept, and the notice says so rather than that nothing was read.
    EXPECT_EQ(said, "Some of what the game keeps in rate_prompt.json could not be read.");
    // The leaderboard file has not been told yet, so its count starts again from nothing.
    keptYet = false;

    struct BestCase {
        const char* text;
        double best;  // read before any score is reported
        bool keptAside;
    };
    // In the fourth row the asked score is fine and another leaderboard's is not; the 200 is read
    // and the file is still kept aside. In the last the score stands where an object belongs, so
    // no best is found.
    const BestCase bestCases[] = {
        {R"({"vantuleaderboard":{"best":"200"}})", 200, false},
        {R"({"vantuleaderboard":{"best":"200.0"},"other":{"best":"7"}})", 200, false},
        {R"({"vantuleaderboard":{"best":"two hundred"}})", -1, true},
        {R"({"vantuleaderboard":{"best":200},"other":{"best":"x"}})", 200, true},
        {R"({"vantuleaderboard":"200"})", -1, true},
    };
    auto& client = signedInClient();
    for (const BestCase& c : bestCases) {
        SCOPED_TRACE(c.text);
        clear();
        std::ofstream(folder / "leaderboards.json") << c.text;
        // This read comes before the report, and both go to the file; the check for exactly one
        // copy below therefore also shows that it is not kept aside twice.
        EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), c.best);
        client.reportScore(3, "vantuleaderboard", 0);
        rt.step();
        EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), std::max(c.best, 3.0));
        EXPECT_EQ(keptAside("leaderboards.json"),
                  c.keptAside ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        keptYet |= c.keptAside;
        EXPECT_EQ(told["leaderboards.json"], keptYet ? 1 : 0);
    }
    // Another leaderboard's best written as text is written back as its number.
    clear();
    std::ofstream(folder / "leaderboards.json")
        << R"({"vantuleaderboard":{"best":1},"other":{"best":"7"}})";
    // Three beats the 1 in the file, so the file is written anew, with the other leaderboard's
    // score along with it.
    client.reportScore(3, "vantuleaderboard", 0);
    rt.step();
    std::ifstream written(folder / "leaderboards.json");
    // Parsed without exceptions, so a broken file fails the comparison instead of being reported
    // as a parse error.
    EXPECT_EQ(nlohmann::json::parse(written, nullptr, false)["other"]["best"], 7);
}

// A number no double holds, as another tool may write it beside the game's values: under the
// game's own key it reads as the nearer end of the range the game reads, anywhere else it costs
// none of the game's values; the file is never kept aside for it.
TEST_F(Services, SideFilesReadANumberNoDoubleHoldsAsTheRecordDoes) {
    struct RateCase {
        const char* text;
        bool finished;
        int launches;  // after this launch
        double firstLaunchDay;
    };
    const double today = g_day;
    // A double ends near 1.8e308, so 1e999 is beyond it. As launches it becomes INT_MAX and -1e999
    // becomes 0, then 1 with this launch. As the first day either sign gives today. For finished
    // it is a number where a Boolean belongs, so the earlier true stays, while for launches the
    // later value wins. In the last row the values sit inside a foreign object and do not count.
    const RateCase rateCases[] = {
        {R"({"finished":true,"launches":40,"firstLaunchDay":19000,"x":1e999})", true, 41, 19000},
        {R"({"x":[-1e999,{"y":1E+400}],"finished":true,"launches":40})", true, 41, today},
        {R"({"finished":true,"launches":1e999,"firstLaunchDay":-1e999})", true, INT_MAX, today},
        {R"({"finished":true,"launches":-1e999,"firstLaunchDay":1e999})", true, 1, today},
        {R"({"finished":true,"finished":1e999,"launches":40,"launches":1e999})", true, INT_MAX,
         today},
        {R"({"launches":40,"other":{"finished":1e999,"launches":1e999}})", false, 41, today},
    };
    std::filesystem::create_directories(folder);
    // Looks for the mark anywhere in any file name, so copies of either side file are found. The
    // folder is not emptied between cases: the count has to stay at 0 over the whole test.
    auto keptAside = [&] {
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            aside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
        return aside;
    };
    for (const RateCase& c : rateCases) {
        SCOPED_TRACE(c.text);
        std::ofstream(folder / "rate_prompt.json") << c.text;
        RatePrompt::create("1", {}, {.minLaunches = 2});
        const RatePromptRecord r = RatePrompt::instance().record();
        EXPECT_EQ(r.finished, c.finished);
        EXPECT_EQ(r.launches, c.launches);
        EXPECT_EQ(r.firstLaunchDay, c.firstLaunchDay);
        RatePrompt::shutdown();
        EXPECT_EQ(keptAside(), 0);
    }

    struct BestCase {
        const char* text;
        double best;  // read before a score of 3
    };
    // The ends of the range are 9e15 and, for a negative number, -1 for no score. In the fifth row
    // the later -1e999 counts as a number and replaces the 200. In the last two rows 1e999 stands
    // where a leaderboard's object belongs, so the object is kept whichever comes first.
    const BestCase bestCases[] = {
        {R"({"vantuleaderboard":{"best":200},"x":1e999})", 200},
        {R"({"x":-1e999,"vantuleaderboard":{"y":[1e999],"best":200,"z":-1e999}})", 200},
        {R"({"vantuleaderboard":{"best":1e999}})", 9e15},
        {R"({"vantuleaderboard":{"best":-1e999}})", -1},
        {R"({"vantuleaderboard":{"best":200,"best":-1e999}})", -1},
        {R"({"vantuleaderboard":1e999,"vantuleaderboard":{"best":200}})", 200},
        {R"({"vantuleaderboard":{"best":200},"vantuleaderboard":1e999})", 200},
    };
    auto& client = signedInClient();
    for (const BestCase& c : bestCases) {
        SCOPED_TRACE(c.text);
        std::ofstream(folder / "leaderboards.json") << c.text;
        EXPECT_EQ(GameServicesClient::bestScore("vantuleaderboard"), c.best);
        // Writes the same text again before reporting, so the report starts from the file as
        // given; 3 wins only where there was no best score.
        EXPECT_EQ(bestAfterReporting(client, 3, c.text), std::max(c.best, 3.0));
        EXPECT_EQ(keptAside(), 0);
    }
}

// A side file that cannot be read, and cannot be kept aside either (the folder may not be
// written), is left as it is: no write replaces it until it has been kept aside.
TEST_F(Services, ASideFileThatCannotBeKeptAsideIsNotWrittenOver) {
    const auto side = folder / "side";  // in a folder of the test's own, whose access changes
    std::filesystem::create_directories(side);
    const auto file = side / "rate_prompt.json";
    // Cut off in the middle of "true", so the text is no valid JSON although a launch count can be
    // seen in it.
    std::ofstream(file) << "{\"launches\": 40, \"finished\": tru";
    auto textOf = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The callback returns the number of the step that failed, or 0, and the ASSERT below shows
    // it. Codes 76 and 77 are handled apart: there write access could not be taken away and
    // nothing was tested.
    const int code = runWithoutWriteAccess(side, [&](const std::function<void()>& openFolder) {
        // An unreadable file reads as an empty object, just as a fresh one would; the refusal to
        // write in the next step is what tells them apart.
        if (!readJsonFile(file).empty()) return 1;
        if (writeJsonFile(file, {{"launches", 1}})) return 2;
        openFolder();
        // With the folder open again the same write succeeds, because the old file can now be
        // moved aside first.
        if (!writeJsonFile(file, {{"launches", 1}})) return 3;
        return 0;
    });
    if (code == 76 || code == 77) GTEST_SKIP() << "cannot take write access away here";
    ASSERT_EQ(code, 0);
    // Everything in the folder but the file itself: there has to be exactly one copy, holding the
    // cut-off text unchanged.
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(side))
        if (entry.path() != file) kept.push_back(textOf(entry.path()));
    EXPECT_EQ(kept, std::vector<std::string>{"{\"launches\": 40, \"finished\": tru"});
    EXPECT_EQ(readJsonFile(file)["launches"], 1);
}

// Labels too long for one row put the buttons one under another; every label keeps room beside
// it, in a row or not.
TEST_F(Services, OverlayButtonLabelsKeepRoomBesideThem) {
    struct Case {
        std::vector<std::string> labels;
        bool stacked;
    };
    // One label, two that fit side by side and three that do not. The escaped bytes are the two
    // UTF-8 bytes of one accented letter, so a width counted in bytes would be off.
    const Case cases[] = {
        {{"OK"}, false},
        {{"Puan Ver", "Daha Sonra Sor"}, false},
        {{"Avalie agora", "Pergunte-me mais tarde", "N\xC3\xA3o pergunte novamente"}, true}};
    for (const Case& c : cases) {
        OverlayContent content{.name = "dialog", .title = "T"};
        for (const auto& label : c.labels) content.buttons.push_back({.label = label});
        auto overlay = showOverlay(rt.stage(), content);
        auto card = overlay->child<Sprite>("card");
        std::vector<double> tops;
        for (const auto& label : c.labels) {
            auto button = card->child<Sprite>("button:" + label);
            ASSERT_TRUE(button) << label;
            tops.push_back(button->y());
            const auto& items = button->graphics().items();
            const auto text =
                std::find_if(items.begin(), items.end(), [](auto& i) { return i.isText; });
            // The bounds of the drawn letters in the button's own coordinates: 10 units have to
            // stay free on the left and, measured from the button's width, on the right.
            const Rectangle ink = textRunInkBounds(text->text);
            EXPECT_GE(ink.left(), 10) << label;
            EXPECT_LE(ink.right(), button->width() - 10) << label;
        }
        // True when no two neighbouring buttons share a top edge: equal tops mean a row. One
        // button alone has no neighbour and would pass that test, hence the check on the count.
        const bool oneUnderAnother =
            tops.size() > 1 && std::adjacent_find(tops.begin(), tops.end()) == tops.end();
        EXPECT_EQ(oneUnderAnother, c.stacked) << c.labels.back();
        // Closed before the next case, which puts up an overlay with the same name.
        closeOverlay(overlay);
    }
}

// One dialog at a time: of every two dialogs, the second waits while the first is up and comes
// up a moment after the player has closed the first.
TEST_F(Services, EveryTwoDialogsComeUpOneAfterTheOther) {
    // The overlay's name on the stage, the button that closes it and the call that asks for it.
    // The call only asks; the dialog comes with a later frame.
    struct Dialog {
        const char* overlay;
        const char* button;
        std::function<void()> show;
    };
    auto& client = GameServicesClient::create(rt.stage());
    client.signIn(false);
    rt.step();
    const RatePromptRules due{.minLaunches = 0};
    const Dialog dialogs[] = {
        {"saveNoticeOverlay", "OK",
         [&] { showSaveNotice(rt.stage(), folder, "Permission denied"); }},
        {"saveNoticeOverlay", "OK",
         [&] { showSaveFailedNotice(rt.stage(), folder / "vantu_local_data.json", "Disk full"); }},
        {"unreadableSaveOverlay", "OK",
         [&] {
             showUnreadableNotice(rt.stage(), folder / "vantu_local_data.json",
                                  folder / "vantu_local_data.json.corrupt-20261217-092058");
         }},
        {"ratePromptOverlay", "Later",
         [&] {
             // The prompt is made once per run, so the old one has to go before each showing, or
             // create() would throw.
             RatePrompt::shutdown();
             RatePrompt::create("1", {"Rate us", "Do you like it?", "Rate now", "Later", ""}, due);
             RatePrompt::instance().notifyLaunch();
         }},
        {"leaderboardOverlay", "Close",
         [&] { client.showLeaderboard("vantuleaderboard", TimeScope::AllTime); }},
    };
    auto up = [&](const Dialog& d) { return rt.stage().getChildByName(d.overlay) != nullptr; };
    auto dialogsUp = [&] {
        int n = 0;
        // Counts by the ending that all the overlay names in the table share, so a dialog of
        // either kind is seen, not only the two of the current pair.
        for (const auto& child : rt.stage().children()) n += child->name().ends_with("Overlay");
        return n;
    };
    for (const Dialog& first : dialogs)
        for (const Dialog& second : dialogs) {
            // Two dialogs under one name cannot be told apart by up(), so the two save notices are
            // not paired with each other. Of the 25 ordered pairs 18 are left, each in both
            // orders.
            if (std::string(first.overlay) == second.overlay) continue;
            SCOPED_TRACE(std::string(first.overlay) + " then " + second.overlay);
            first.show();
            rt.step();
            ASSERT_TRUE(up(first));
            second.show();
            // Waits 90 frames with the first dialog up, so one that came over it after a delay
            // would be caught as well.
            for (int frame = 0; frame < 90; ++frame) {
                rt.step();
                ASSERT_EQ(dialogsUp(), 1) << "frame " << frame;
            }
            EXPECT_FALSE(up(second)) << "came up over the first";
            press(first.overlay, first.button);
            int frames = 0;
            // The limit of 120 frames turns a dialog that never comes into a failure instead of an
            // endless loop. Until it comes the stage has to be empty of dialogs.
            while (!up(second) && frames < 120) {
                EXPECT_EQ(dialogsUp(), 0);
                rt.step();
                ++frames;
            }
            EXPECT_TRUE(up(second)) << "never came up after the first closed";
            // press() has already stepped one frame that is not counted here, so the real pause is
            // one frame longer than this number.
            EXPECT_GE(frames, 12) << "came up at once, under the finger that closed the first";
            EXPECT_EQ(dialogsUp(), 1);
            press(second.overlay, second.button);
            // Leaves the stage without dialogs for the next pair; a leftover would be counted by
            // dialogsUp() there.
            rt.step(), rt.step();
            EXPECT_EQ(dialogsUp(), 0);
        }
}

namespace {

// A name in a notice and the one sign a line may break after inside it.
struct NameBreaks {
    std::string name;
    char breakAfter;
};

// Where the lines of a notice's texts end: inside each name only after its sign (never at a
// hyphen, which would read as a word cut in two), elsewhere at a space; every name is read
// whole. Also, no text runs into the buttons below it.
void expectBreaksWhereAReaderWould(const Sprite& notice, const std::vector<NameBreaks>& names) {
    // Joins all lines into one string and notes the offset after each line end that lies inside a
    // text. Then it looks at the character before each offset: it has to be the name's own sign if
    // the offset falls inside a name, and a space otherwise. With a name "ab/cd" at offset 10, a
    // break at 13 follows the slash at 12 and is right; one at 12 follows the "b" and fails.
    auto card = notice.child<Sprite>("card");
    ASSERT_TRUE(card);
    // The card's children are its buttons, so the smallest y is the upper edge that no text may
    // reach past.
    double buttonsTop = 1e9;
    for (const auto& child : card->children()) buttonsTop = std::min(buttonsTop, child->y());
    std::string all;
    std::vector<size_t> breaks;
    for (const auto& item : card->graphics().items()) {
        if (!item.isText) continue;
        const auto lines = textRunLines(item.text);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Added before the offset is taken, so the offset points just behind the line's last
            // character. The space a line breaks at has to remain in the line for the check below.
            all += asRead(lines[i]);
            if (i + 1 < lines.size()) breaks.push_back(all.size());
        }
        // The last line of a text is no break to judge; the newline keeps a name from being found
        // across two paragraphs.
        all += "\n";
        EXPECT_LE(textRunInkBounds(item.text).bottom(), buttonsTop) << item.text.text;
    }
    std::vector<size_t> starts;
    for (const NameBreaks& n : names) {
        // Takes the first place where the name stands. If it is not there in one piece the helper
        // stops, as the offsets below would mean nothing.
        starts.push_back(all.find(n.name));
        ASSERT_NE(starts.back(), std::string::npos) << n.name << " is not read whole in: " << all;
    }
    for (size_t b : breaks) {
        char allowed = ' ';
        // Strictly inside the name: a break before its first or behind its last character belongs
        // to the sentence around it and needs a space.
        for (size_t i = 0; i < names.size(); ++i)
            if (b > starts[i] && b < starts[i] + names[i].name.size()) allowed = names[i].breakAfter;
        EXPECT_EQ(all[b - 1], allowed) << "a line ends at \"" << all.substr(0, b) << "\"";
    }
}

// Gives the first match in directory order, which is unspecified, so it suits a folder with one
// kept copy. An empty path means there is none.
std::filesystem::path keptRecordOf(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("vantu_local_data.json.corrupt-"))
            return entry.path();
    return {};
}

}  // namespace

TEST_F(Services, NoticesBreakFolderNamesOnlyAfterASlashAndFileNamesOnlyAfterADot) {
    // A real kept name: a saved record that cannot be read is kept aside by the store.
    std::filesystem::create_directories(folder);
    const auto file = folder / "vantu_local_data.json";
    std::ofstream(file) << "{\"lastLevel\": 12,";
    // The call is made for its effect: reading the cut-off record makes the store keep it aside
    // under the name looked up next.
    SharedObject::getLocal("vantu_local_data");
    const std::filesystem::path kept = keptRecordOf(folder);
    ASSERT_FALSE(kept.empty()) << "the record was not kept aside";

    // Has hyphens and dots as well as slashes, so a break after the wrong sign has many chances to
    // show.
    const std::string longFolder =
        "/home/player/saved-games.backup/a-rather-long-folder-name.for-saves/cube-puzzle-2026.12";
    // Spaces inside a folder name are no place to break either, although a space is right
    // everywhere else in the text.
    const std::string spaced = "/media/player/My Saved Games (old-disk)/cube-puzzle-all3";
    const std::string incomplete = "vantu_local_data.json.incomplete-20261231-235959-2";
    struct Case {
        const char* overlay;
        std::vector<NameBreaks> names;
        std::function<void()> show;
    };
    // The notices get made-up folders that need not exist. Where the path of the kept copy is
    // empty, the notice has to name the record itself, with the same rule of breaking after a dot.
    const Case cases[] = {
        {"unreadableSaveOverlay",
         {{kept.filename().string(), '.'}, {"/home/player/.local/share/cube-puzzle", '/'}},
         [&] {
             const std::filesystem::path usual = "/home/player/.local/share/cube-puzzle";
             showUnreadableNotice(rt.stage(), usual / file.filename(), usual / kept.filename());
         }},
        {"unreadableSaveOverlay",
         {{incomplete, '.'}, {longFolder, '/'}},
         [&] {
             showUnreadableNotice(rt.stage(), longFolder + "/vantu_local_data.json",
                                  longFolder + "/" + incomplete);
         }},
        {"unreadableSaveOverlay",
         {{"vantu_local_data.json", '.'}, {spaced, '/'}},
         [&] { showUnreadableNotice(rt.stage(), spaced + "/vantu_local_data.json", {}); }},
        {"saveNoticeOverlay",
         {{longFolder, '/'}},
         [&] {
             showSaveFailedNotice(rt.stage(), longFolder + "/rate_prompt.json",
                                  "Read-only file system");
         }},
        {"saveNoticeOverlay",
         {{longFolder, '/'}},
         [&] { showSaveNotice(rt.stage(), longFolder, "Read-only file system"); }},
        {"saveNoticeOverlay",
         {{spaced, '/'}},
         [&] { showSaveNotice(rt.stage(), spaced, "Permission denied"); }},
    };
    for (const Case& c : cases) {
        // The folder is the last name in each row, so it tells the cases apart in a failure.
        SCOPED_TRACE(c.names.back().name);
        c.show();
        rt.step();
        auto notice = rt.stage().child<Sprite>(c.overlay);
        ASSERT_TRUE(notice);
        expectBreaksWhereAReaderWould(*notice, c.names);
        closeOverlay(notice);
        rt.step();
    }
}

// The notice of a kept file names its folder whole, on as many lines as it takes, so that the
// player can find it; only a folder far too long for the card is shown by its start and its end,
// each as far as a "/" near the cut, and the card keeps within the stage.
TEST_F(Services, NoticesOfAKeptFileNameItsFolderWhole) {
    namespace fs = std::filesystem;
    const std::string kept = "vantu_local_data.json.reset-20261231-235959-2";
    // Twenty parts of 18 or 19 characters after "/mnt" make 375 characters, too long to show whole
    // but with a slash never far from the cut.
    std::string deep = "/mnt";
    for (int i = 1; i <= 20; ++i) deep += "/backup-of-saves-" + std::to_string(i);
    // Adds parts until the length reaches 230, which ends at 232 characters: long, but still to be
    // shown whole.
    std::string wide = "/home/player";
    while (wide.size() < 230) wide += "/cube-all" + std::to_string(wide.size());
    // Three bytes in UTF-8, so its size and not 1 has to be skipped to get to the end part.
    const std::string ellipsis = "\u2026";
    // Folders marked whole have to appear unchanged. The others have to be cut, and cutAtSlashes
    // is set only where slashes stand near the cut; a name of 300 equal letters has none. The last
    // two rows put a two-byte letter at the very end and at bytes 120 and 121, where a cut by
    // bytes could split it.
    const struct {
        std::string folder;
        bool whole;
        bool cutAtSlashes = false;
    } cases[] = {
        {"/home/player/.local/share/cube-puzzle", true},
        {"/home/player/saved-games.backup/a-rather-long-folder-name.for-saves/cube-puzzle-2026.12",
         true},
        {wide, true},
        {deep, false, true},
        {"/" + std::string(300, 'x'), false},
        // Cut between whole characters: "é" takes two bytes.
        {"/" + std::string(300, 'x') + "\u00e9", false},
        {"/" + std::string(119, 'x') + "\u00e9" + std::string(300, 'x'), false},
    };
    // The paragraph is long, so the card is already tall before the folder's lines are added; that
    // makes the check against the stage height a hard one.
    const ResetNotice notice{
        .title = "Progress partly reset",
        .happened = {"Some of your saved progress could not be used, so it was reset: the levels "
                     "you unlocked in pack 1 (you now play it from level 1), the levels you "
                     "unlocked in pack 2 (you now play it from level 1) and your hammers (you now "
                     "have 999)."},
        .outcome = "Everything else is as you left it."};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path shownFolder = c.folder;
        showResetNotice(rt.stage(), shownFolder / "vantu_local_data.json", shownFolder / kept,
                        notice);
        rt.step();
        auto overlay = rt.stage().child<Sprite>("resetSaveOverlay");
        ASSERT_TRUE(overlay);
        std::string text;
        for (const std::string& line : textsIn(*overlay)) text += asRead(line) + "\n";
        const std::string before = "kept aside as " + kept + " in ";
        // The folder ends at a full stop followed by the end of the text, so dots inside its name
        // do not end it early. If the words before it are missing, this second search finds
        // nothing either, and one ASSERT covers both.
        const size_t from = text.find(before), to = text.find(".\n", from);
        ASSERT_NE(to, std::string::npos) << text;
        const std::string shown = text.substr(from + before.size(), to - from - before.size());
        if (c.whole) {
            EXPECT_EQ(shown, c.folder);
        } else {
            const size_t cut = shown.find(ellipsis);
            ASSERT_NE(cut, std::string::npos) << shown;
            const std::string start = shown.substr(0, cut), end = shown.substr(cut + ellipsis.size());
            EXPECT_TRUE(c.folder.starts_with(start)) << start;
            EXPECT_TRUE(c.folder.ends_with(end)) << end;
            // In UTF-8 the later bytes of a character have 10 as their top bits. An end part that
            // starts with such a byte, like the A9 of C3 A9, would begin in the middle of a
            // letter.
            EXPECT_NE(static_cast<unsigned char>(end[0]) & 0xC0, 0x80) << "a character cut";
            // Start and end together, without the ellipsis: at least 200 bytes show that the name
            // was not cut more than needed, at most 240 that it was really shortened.
            EXPECT_GE(start.size() + end.size(), 200u) << "most of it is shown";
            EXPECT_LE(start.size() + end.size(), 240u);
            if (c.cutAtSlashes) {
                EXPECT_TRUE(start.ends_with('/')) << start;
                EXPECT_TRUE(end.starts_with('/')) << end;
            }
        }
        auto card = overlay->child<Sprite>("card");
        ASSERT_TRUE(card);
        const Rectangle box = card->getBounds(&rt.stage());
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.y + box.height, rt.stage().stageHeight);
        closeOverlay(overlay);
        rt.step();
    }
}

namespace {

// Where a notice's texts show ink on the stage drawn at scale 1: the rows from the top of the
// title to the bottom of the last line, the tallest blank between the lines under the title
// (between paragraphs), and the card's top and its buttons' top.
struct CardInk {
    // Rows are whole stage pixels counted from the top. A top or bottom of -1 means that no ink
    // was found.
    int cardTop = 0, top = -1, bottom = -1, widestBlank = 0, buttonsTop = 0;
};

// Renders the stage and scans the card from its top to its first button. A row counts as ink as
// soon as one pixel is not white.
CardInk cardInk(Stage& stage, const Sprite& notice) {
    auto card = notice.child<Sprite>("card");
    const Rectangle box = card->getBounds(&stage);
    double buttonsTop = box.bottom();
    for (const auto& child : card->children())
        buttonsTop = std::min(buttonsTop, child->getBounds(&stage).y);
    // At scale 1 a pixel row is one stage unit, so the rows can be compared with bounds taken from
    // the stage.
    Renderer renderer(1);
    const Frame& frame = renderer.render(stage);
    CardInk ink{.cardTop = int(std::ceil(box.y)), .buttonsTop = int(std::floor(buttonsTop))};
    std::vector<double> textTops;  // the title's, then each paragraph's
    for (const auto& item : card->graphics().items())
        if (item.isText) textTops.push_back(box.y + item.text.y);
    // The second text is the first paragraph. With a title alone the limit is the card's lower
    // edge, and no blank is ever measured.
    const double linesTop = textTops.size() > 1 ? textTops[1] : box.bottom();
    for (int y = std::max(ink.cardTop, 0); y < std::min(ink.buttonsTop, frame.height); ++y)
        // Inside the card's padding, clear of its round corners.
        for (int x = int(box.x) + 24; x < int(box.right()) - 24; ++x) {
            const uint32_t pixel = frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)];
            // Only the lower 24 bits, the colour, are compared; the top byte does not matter.
            if ((pixel & 0xFFFFFF) == 0xFFFFFF) continue;
            if (ink.top < 0) ink.top = y;
            // The last ink row has to lie at or below the first paragraph's top, which leaves out
            // the gap between title and paragraph. Ink in rows 100 and 110 makes a blank of 9.
            if (ink.bottom >= linesTop)
                ink.widestBlank = std::max(ink.widestBlank, y - ink.bottom - 1);
            ink.bottom = y;
            // One such pixel settles the row; going on would compare the row with itself.
            break;
        }
    return ink;
}

}  // namespace

// A card is as tall as its texts are set: however many lines a folder takes, the room under it
// is what it is under a short paragraph, and so are the room above the title and the room under
// the last line, above the buttons.
TEST_F(Services, ANoticeCardLeavesTheSameRoomUnderATallTextAsUnderAShortOne) {
    std::string deep = "/mnt";
    for (int i = 1; i <= 20; ++i) deep += "/backup-of-saves-" + std::to_string(i);
    std::string wide = "/home/player";
    while (wide.size() < 230) wide += "/cube-all" + std::to_string(wide.size());
    const ResetNotice notice{.title = "Progress partly reset",
                             .happened = {"Some of your saved progress could not be used, so it "
                                          "was reset: your hammers (you now have 999)."},
                             .outcome = "Everything else is as you left it."};
    const std::string kept = "vantu_local_data.json.reset-20261231-235959-2";
    std::vector<CardInk> shown;
    // The short folder comes first because it is the measure for the other two.
    for (const std::string& at : {std::string("/home/player/cube"), wide, deep}) {
        SCOPED_TRACE(at);
        showResetNotice(rt.stage(), at + "/vantu_local_data.json", at + "/" + kept, notice);
        rt.step();
        auto overlay = rt.stage().child<Sprite>("resetSaveOverlay");
        ASSERT_TRUE(overlay);
        shown.push_back(cardInk(rt.stage(), *overlay));
        ASSERT_GE(shown.back().top, 0) << "no text drawn";
        closeOverlay(overlay);
        rt.step();
    }
    const CardInk& small = shown.front();
    for (size_t i = 1; i < shown.size(); ++i) {
        // Shows that the long folders did make the text over 100 rows taller; without that the
        // equal margins below would prove nothing.
        EXPECT_GT(shown[i].bottom - shown[i].top, small.bottom - small.top + 100) << i;
        // Within what the letters at the lines' ends make (descenders, capitals).
        EXPECT_LE(shown[i].widestBlank, small.widestBlank + 6) << "room between paragraphs " << i;
        // One row of difference is allowed because the card's and the buttons' edges are rounded
        // to whole rows.
        EXPECT_NEAR(shown[i].buttonsTop - shown[i].bottom, small.buttonsTop - small.bottom, 1)
            << "room under the text of notice " << i;
        EXPECT_NEAR(shown[i].top - shown[i].cardTop, small.top - small.cardTop, 1) << i;
    }
}
