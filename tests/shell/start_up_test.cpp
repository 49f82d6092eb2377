/*
 * Checks what a launch makes of the saved file in each state it may be found in: missing,
 * complete, unreadable, crowded with foreign keys, with keys given twice or with single damaged
 * values. A launch reads the record, repairs or replaces it, copies its values into the progress
 * fields and may keep the old text in a file beside it, named after the reason. The tests
 * therefore compare three things: the fields, the record on disk and the files set aside. The
 * cases that look for such files empty the folder first, so that one case's leftovers are not
 * counted in the next.
 */
#include "ShellFixture.h"

#include "platform/services/GameServices.h"
#include "platform/sound/Sound.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

using StartUp = ShellTest;

// Returns the whole file as text, so that broken records can be compared too; the empty braces are
// the end-of-stream iterator. A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The complete record of a new player. expectSameRecord also compares the number of keys, so a key
// added to the first-run record must be added here as well. Only hammer3 starts above 0, which
// makes the hammer total 3.
const nlohmann::json kFirstRunRecord = {
    {"soundfx", 1},      {"soundmusic", 1}, {"menuopened", 0},   {"firstTime", 0},
    {"lastLevel", 1},    {"lastLevel_2", 1}, {"handCursor", 0},  {"selectedColor", 1},
    {"levelCursor", 0},  {"rated", false},   {"hammer3", 3},     {"hammer8", 0},
    {"hammer14", 0},     {"hammer40", 0},    {"hammertutorial", false},
    {"fastStore", {{"typ", 1}, {"lvl", 1}}}, {"fastplaytutorial", false}};

// The kind of a JSON value, with signed and unsigned integers alike.
std::string kindOf(const nlohmann::json& j) {
    // type_name says "number" for integers and floating numbers alike, so integers need a name of
    // their own.
    return j.is_number_integer() ? "integer" : j.type_name();
}

// Same keys, same values, and integers stay integers.
void expectSameRecord(const nlohmann::json& actual, const nlohmann::json& expected) {
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on with its next
    // line.
    ASSERT_TRUE(actual.is_object()) << actual;
    // Together with the search for each expected key below, equal sizes rule out extra keys.
    EXPECT_EQ(actual.size(), expected.size()) << actual;
    for (const auto& [key, value] : expected.items()) {
        ASSERT_TRUE(actual.contains(key)) << key;
        EXPECT_EQ(actual[key], value) << key;
        EXPECT_EQ(kindOf(actual[key]), kindOf(value)) << key;
    }
}

// A progress value start-up copied from the record, and what it should read.
struct Copied {
    // Printed on failure, since the member pointer itself cannot say which field was wrong.
    const char* field;
    // A pointer to a const getter without arguments, which lets one table read different fields of
    // the same Progress.
    int (game::Progress::*read)() const;
    int value;
};

void expectCopied(const game::Progress& progress, std::initializer_list<Copied> fields) {
    // EXPECT and not ASSERT, so one wrong field does not hide the ones after it.
    for (const Copied& f : fields) EXPECT_EQ((progress.*f.read)(), f.value) << f.field;
}

using P = game::Progress;

}  // namespace

// No record is written beforehand, so the launch has to make one. The test then follows that run
// from the fields and sounds set at start-up, through the logo, to a menu that stays put.
TEST_F(StartUp, FirstLaunchWritesTheFirstRunRecordAndReachesTheMenuThroughTheLogo) {
    MainTimeline& game = launch();
    expectSameRecord(savedOnDisk(), kFirstRunRecord);

    EXPECT_EQ(game.currentFrame(), 1);
    EXPECT_TRUE(game.clips.logo);
    expectCopied(game.progress, {{"lastLevel", &P::lastLevel, 1},
                                 {"currentLevel", &P::currentLevel, 1},
                                 {"lastLevel_2", &P::lastLevel_2, 1},
                                 {"currentLevel_2", &P::currentLevel_2, 1},
                                 {"soundFX", &P::soundFX, 1},
                                 {"soundMusic", &P::soundMusic, 1},
                                 {"selectedColor", &P::selectedColor, 1},
                                 {"levelCursor", &P::levelCursor, 0},
                                 {"hammer3", &P::hammer3, 3},
                                 {"hammersum", &P::hammersum, 3}});
    EXPECT_EQ(game.progress.fastStore()["typ"].asInt(), 1);
    EXPECT_EQ(game.progress.fastStore()["lvl"].asInt(), 1);
    // Identity, not equality: a mere copy would pass the two checks above, but changes made
    // through progress would then never reach the saved file.
    EXPECT_TRUE(game.progress.fastStore().sameObject(game.saved.savedFile->data()["fastStore"]));
    EXPECT_EQ(game.progress.pack()->size(), 150u);
    EXPECT_EQ(game.progress.pack2()->size(), 100u);
    EXPECT_EQ(game.progress.selectedPack(), game.progress.pack());
    EXPECT_EQ(game.screens.globalTrans, 0.5);
    EXPECT_EQ(game.screens.globaldistance, 13);
    EXPECT_EQ(game.sound.sT.volume, 0);
    EXPECT_EQ(game.sound.sTClick.volume, 0.4);
    EXPECT_EQ(platform::SoundMixer::playingCount(), 0u) << "start-up leaves the music silent";
    // The list holds pointers, so the game's own sounds are examined and not copies of them.
    for (const platform::Sound* s : {&game.sound.bgSound, &game.sound.clickSound,
                                     &game.sound.kaymaSound, &game.sound.trueSound}) {
        // Must stop the test on failure, because the next line reads through both pointers.
        ASSERT_TRUE(s->data() && s->data()->pcm) << s->className() << " has no samples";
        EXPECT_GT(s->data()->pcm->frames(), 0u) << s->className();
    }
    // A range and not an exact length, so another track passes as long as it lies between the two
    // bounds.
    EXPECT_GE(game.sound.bgSound.length(), 30000);
    EXPECT_LE(game.sound.bgSound.length(), 90000);
    EXPECT_FALSE(game.sound.stt->isPlaying()) << "an idle channel until the first play";

    // The logo's frame 166 is the only way to the menu.
    EXPECT_EQ(stepsToLeaveFrame1(), 165);
    EXPECT_EQ(game.currentFrame(), 2);
    EXPECT_EQ(game.screens.fromWhere, 1);
    EXPECT_FALSE(game.clips.logo) << "the logo leaves with frame 1";
    EXPECT_TRUE(game.clips.centerPlayButton);
    // The timeline must rest on the menu; if it played on, these steps would carry it past frame
    // 2.
    steps(30);
    EXPECT_EQ(game.currentFrame(), 2);

    // The first-run score went out before there was a client, so it reached nobody.
    EXPECT_LT(platform::GameServicesClient::bestScore(game::kLeaderboardId), 0);
}

TEST_F(StartUp, LaterLaunchRestoresTheHighestUnlockedLevelsAndSettings) {
    // The saved current levels differ from the highest ones (5 against 12, 2 against 3), so the
    // fields show which of them was used. The stocks add up to 1 + 2 + 0 + 1 = 4. The text has its
    // own line breaks and spacing, so a rewrite in another layout would show in the comparison at
    // the end, even with equal values.
    const std::string record = R"({"soundfx":0,"soundmusic":0,"menuopened":0,"firstTime":0,
        "lastLevel":12,"currentLevel":5,"lastLevel_2":3,"currentLevel_2":2,"handCursor":0,
        "selectedColor":4,"levelCursor":1,"rated":true,"hammer3":1,"hammer8":2,"hammer14":0,
        "hammer40":1,"hammertutorial":true,"fastStore":{"typ":2,"lvl":3},"fastplaytutorial":true})";
    writeSavedFile(record);
    MainTimeline& game = launch();
    // The level select opens on the highest unlocked level, not the saved current one.
    expectCopied(game.progress, {{"lastLevel", &P::lastLevel, 12},
                                 {"currentLevel", &P::currentLevel, 12},
                                 {"lastLevel_2", &P::lastLevel_2, 3},
                                 {"currentLevel_2", &P::currentLevel_2, 3},
                                 {"soundFX", &P::soundFX, 0},
                                 {"soundMusic", &P::soundMusic, 0},
                                 {"selectedColor", &P::selectedColor, 4},
                                 {"levelCursor", &P::levelCursor, 1},
                                 {"hammer3", &P::hammer3, 1},
                                 {"hammersum", &P::hammersum, 4}});
    EXPECT_EQ(game.progress.fastStore()["typ"].asInt(), 2);
    EXPECT_EQ(readFile(savedPath()), record) << "nothing to upgrade, nothing written";
}

TEST_F(StartUp, CorruptOrIncompleteRecordIsKeptAsideAndTheGameStartsAsOnAFirstRun) {
    struct Case {
        const char* text;
        const char* asideAs;
    };
    // The first text breaks off in the middle of a key, and the second is valid JSON but an array,
    // not an object. The third is a proper object that lacks both sound settings, so it counts as
    // incomplete instead of corrupt.
    for (const Case& c : {Case{"{\"soundfx\": 1, \"lastLev", "corrupt"}, Case{"[1, 2]", "corrupt"},
                          Case{"{\"lastLevel\": 40, \"hammer3\": 9}", "incomplete"}}) {
        const std::string broken = c.text;
        SCOPED_TRACE(broken);
        quit();
        // Done after quit and before the new record is written. Without it, the record set aside
        // by the case before could be counted too.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        writeSavedFile(broken);
        MainTimeline& game = launch();
        expectSameRecord(savedOnDisk(), kFirstRunRecord);
        // Only the start of the name is compared, because the text after the reason is not fixed
        // here.
        const std::string prefix = std::string("vantu_local_data.json.") + c.asideAs;
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(prefix))
                aside.push_back(entry.path());
        // Stops the test unless exactly one file was found, since the next line reads aside[0].
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), broken);
        // The total is 3 in the incomplete case as well, not the 9 in its text: nothing is carried
        // over from a record that was set aside whole.
        EXPECT_EQ(game.progress.hammersum(), 3);
        EXPECT_EQ(stepsToLeaveFrame1(), 165);
    }
}

// Another tool's members, each small, take no more than their share of the record however many
// there are, and the game's keys after them are all read.
TEST_F(StartUp, TheGamesKeysAreReadAfterAnotherToolsManySmallMembers) {
    std::string record = "{";
    // Members run from 7 characters ("t0":1 and its comma) to 12, about 1.69 million in all, which
    // is more than the 1,048,576 bytes of 1 << 20.
    for (int i = 0; i < 150'000; ++i) record += "\"t" + std::to_string(i) + "\":1,";
    record += R"("soundfx":0,"soundmusic":0,"menuopened":0,"firstTime":0,"lastLevel":50,
        "lastLevel_2":3,"handCursor":0,"selectedColor":4,"levelCursor":1,"rated":true,
        "hammer3":1,"hammer8":2,"hammer14":0,"hammer40":1,"hammertutorial":true,
        "fastStore":{"typ":2,"lvl":3},"fastplaytutorial":true,"currentLevel":7})";
    writeSavedFile(record);
    MainTimeline& game = launch();
    expectCopied(game.progress, {{"lastLevel", &P::lastLevel, 50},
                                 {"lastLevel_2", &P::lastLevel_2, 3},
                                 {"soundFX", &P::soundFX, 0},
                                 {"selectedColor", &P::selectedColor, 4},
                                 {"hammersum", &P::hammersum, 4}});
    EXPECT_EQ(game.progress.fastStore()["lvl"].asInt(), 3);
    // Forces a write, so the checks below look at the record as it was read and not at the text
    // put there above.
    ASSERT_EQ(game.saved.savedFile->flush(), platform::FlushStatus::Flushed);
    const nlohmann::json written = savedOnDisk();
    // This key stands last in the text, behind all the small members, so finding it shows that
    // reading went on to the end.
    EXPECT_EQ(written["currentLevel"], 7);
    EXPECT_EQ(written["fastplaytutorial"], true);
    // The text written above is longer than this limit, so the check passes only if part of the
    // small members was dropped. The limit is 1 MiB with 1000 bytes of slack.
    EXPECT_LE(std::filesystem::file_size(savedPath()), (1u << 20) + 1000);
}

// A key given twice reads as its later value, as in any JSON reader, unless the reader cannot
// take that value (too long or too deep): an earlier one then stays, and nothing is set back.
TEST_F(StartUp, AKeyGivenTwiceKeepsTheValueTheReaderCanTake) {
    // Two values beyond the reader's limits: a string of 70,000 characters and 40 arrays nested in
    // one another.
    const std::string tooLong = "\"" + std::string(70'000, 'x') + "\"";
    const std::string tooDeep = std::string(40, '[') + std::string(40, ']');
    struct Case {
        const char* what;
        std::string first, later;
        // The lastLevel expected after the launch. It is 1 when neither value could be taken.
        int read;
        bool keptAside;
    };
    // In the fifth case 1e999 is beyond the range of a double, yet it counts as a very large
    // number and comes down to 150, replacing the 50. Only the last case leaves lastLevel with no
    // usable value, so only there does the level fall back and the old record get kept.
    const Case cases[] = {
        {"50, then too long", "50", tooLong, 50, false},
        {"50, then too deep", "50", tooDeep, 50, false},
        {"too long, then 50", tooLong, "50", 50, false},
        {"50, then 40", "50", "40", 40, false},
        {"50, then 1e999 (the last level)", "50", "1e999", 150, false},
        {"too deep, then too long", tooDeep, tooLong, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quit();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The two lastLevel values stand at opposite ends of the record, with other keys between
        // them. hammer8 is given twice in every case, and its too long second value must leave the
        // 4 alone: 2 + 4 makes the 6 hammers checked below, and this alone must not set a file
        // aside.
        const std::string record = R"({"soundfx":1,"lastLevel":)" + c.first +
                                   R"(,"lastLevel_2":30,"hammer3":2,"hammer8":4,"hammer8":)" +
                                   tooLong + R"(,"lastLevel":)" + c.later + "}";
        writeSavedFile(record);
        MainTimeline& game = launch();
        expectCopied(game.progress, {{"lastLevel", &P::lastLevel, c.read},
                                     {"lastLevel_2", &P::lastLevel_2, 30},
                                     {"hammersum", &P::hammersum, 6}});
        EXPECT_EQ(savedOnDisk()["lastLevel"], c.read);
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("vantu_local_data.json.reset-"))
                aside.push_back(readFile(entry.path()));
        // Comparing whole lists checks number and content at once: either one file holding the
        // full original text, or none.
        EXPECT_EQ(aside, c.keptAside ? std::vector<std::string>{record}
                                     : std::vector<std::string>{});
    }
}

// A damaged key sets back only itself: the keys read with it (the four stocks, the settings
// and progress that tell a player's record from a new one) keep what they hold.
TEST_F(StartUp, ADamagedKeySetsBackOnlyItselfNotTheKeysBesideIt) {
    struct Case {
        const char* what;
        std::string text;
        // Only the keys listed are compared, so a case names just the damaged key and the
        // neighbours that matter to it.
        nlohmann::json after;  // what the record holds once written
        int hammers;
        bool keptAside;  // as "reset"
    };
    // A null hammer3 is not a missing one. In the first case it alone becomes 0 and the rest still
    // count, 0 + 2 + 1 + 0 = 3, while in the third the key is absent and all the stocks go to 0.
    // The old text is kept wherever a stock or a level is lost. A null soundfx just returns to 1,
    // and no file is set aside for it.
    const Case cases[] = {
        {"a null stock beside others", R"({"soundfx":0,"lastLevel":50,"hammer3":null,)"
                                       R"("hammer8":2,"hammer14":1,"hammer40":0})",
         {{"hammer3", 0}, {"hammer8", 2}, {"hammer14", 1}, {"lastLevel", 50}}, 3, true},
        {"a null stock after hammer3", R"({"soundfx":1,"lastLevel":50,"hammer3":4,)"
                                       R"("hammer8":null,"hammer14":1,"hammer40":0})",
         {{"hammer3", 4}, {"hammer8", 0}, {"hammer14", 1}}, 5, true},
        {"an earlier version's stocks, without hammer3",
         R"({"soundfx":1,"lastLevel":50,"hammer8":2,"hammer14":1})",
         {{"hammer3", 0}, {"hammer8", 0}, {"hammer14", 0}, {"lastLevel", 50}}, 0, true},
        {"a null soundfx beside progress", R"({"soundfx":null,"soundmusic":0,"lastLevel":50,)"
                                           R"("lastLevel_2":30,"hammer3":4,"hammer8":2})",
         {{"soundfx", 1}, {"soundmusic", 0}, {"lastLevel", 50}, {"lastLevel_2", 30},
          {"hammer3", 4}, {"hammer8", 2}},
         6, false},
        {"a null level beside the other pack's", R"({"soundfx":1,"lastLevel":null,)"
                                                 R"("lastLevel_2":30,"hammer3":4})",
         {{"lastLevel", 1}, {"lastLevel_2", 30}, {"hammer3", 4}}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quit();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        writeSavedFile(c.text);
        MainTimeline& game = launch();
        const nlohmann::json written = savedOnDisk();
        for (const auto& [key, value] : c.after.items()) EXPECT_EQ(written[key], value) << key;
        EXPECT_EQ(game.progress.hammersum(), c.hammers);
        std::vector<std::string> aside;
        // The prefix leaves out the reason, so a file set aside as corrupt or incomplete is found
        // too and then fails on its name.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("vantu_local_data.json."))
                aside.push_back(entry.path().filename().string());
        // Must stop the test on a mismatch, because aside[0] is read next.
        ASSERT_EQ(aside.size(), c.keptAside ? 1u : 0u);
        if (c.keptAside) {
            EXPECT_TRUE(aside[0].starts_with("vantu_local_data.json.reset-")) << aside[0];
        }
    }
}

// Covers two different failures: a device without the services gets a single trace, which further
// steps do not repeat, while services that are merely switched off are traced at once and still
// lead to a sign-in that fails one step later.
TEST_F(StartUp, SignInTracesMissingOrDisabledServices) {
    launch({.supported = false});
    steps(2);
    EXPECT_EQ(tracedTimes("this device is not running iOS."), 1);

    launch({.available = false});
    EXPECT_TRUE(traced("GameCenter is not enabled on this device."));
    EXPECT_FALSE(traced("game center login failed.")) << "the answer comes on a later frame";
    steps(1);
    EXPECT_TRUE(traced("game center login failed.")) << "the sign-in was still started";
}

}  // namespace shell::testing
