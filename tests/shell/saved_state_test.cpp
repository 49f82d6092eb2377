/*
 * Launches the game on hand-written save records and checks both the progress fields and the file
 * that the launch leaves behind. The table tests share one sequence: quit the running game, write
 * the raw record, launch, then read the file back. That order matters, because a launch takes its
 * state from the record already on disk. The cases cover keys that are missing or null, numbers
 * far out of range, and the link between the progress fields and the saved data they come from.
 */
#include "ShellFixture.h"

namespace shell::testing {
namespace {

using SavedState = ShellTest;

// One record and what the file must hold after a launch. A key named in neither list goes
// unchecked, so a new rule needs its keys added here.
struct UpgradeCase {
    const char* name;
    const char* record;       // written by an earlier version
    nlohmann::json expected;  // keys the launch must leave (others as written)
    // Keys the launch must not invent, such as hammer14 when the record already has hammer3.
    std::vector<const char*> stillAbsent;
};

}  // namespace

// Whether hammer3 is present decides for all four counters. Without it, a stored hammer8 of 4 and
// hammer40 of 2 both become 0; with it, hammer8 keeps its 4 and the missing hammer14 and hammer40
// are not created. The other keys are filled in one by one, and fastStore takes its lvl from
// lastLevel.
TEST_F(SavedState, RecordsOfEarlierVersionsAreUpgraded) {
    const UpgradeCase cases[] = {
        {"quick play starts at the highest unlocked level",
         R"({"soundfx":1,"soundmusic":1,"lastLevel":37})",
         {{"fastStore", {{"typ", 1}, {"lvl", 37}}},
          {"levelCursor", 1},
          {"fastplaytutorial", false},
          {"hammertutorial", false},
          {"lastLevel_2", 1},
          {"rated", false},
          {"hammer3", 0},
          {"hammer8", 0},
          {"hammer14", 0},
          {"hammer40", 0}},
         {"currentLevel"}},
        {"no hammer3: every counter 0",
         R"({"soundfx":1,"lastLevel":5,"hammer8":4,"hammer40":2})",
         {{"hammer3", 0}, {"hammer8", 0}, {"hammer14", 0}, {"hammer40", 0}},
         {}},
        {"hammer3 present: the counters stay as stored",
         R"({"soundfx":1,"lastLevel":5,"hammer3":2,"hammer8":4})",
         {{"hammer3", 2}, {"hammer8", 4}},
         {"hammer14", "hammer40"}},
        {"null counts as absent",
         R"({"soundfx":1,"lastLevel":9,"fastStore":null,"levelCursor":null,"rated":null})",
         {{"fastStore", {{"typ", 1}, {"lvl", 9}}}, {"levelCursor", 1}, {"rated", false}},
         {}},
        {"present keys are kept",
         R"({"soundfx":0,"lastLevel":4,"levelCursor":0,"rated":true,)"
         R"("fastStore":{"typ":2,"lvl":7}})",
         {{"soundfx", 0},
          {"levelCursor", 0},
          {"rated", true},
          {"fastStore", {{"typ", 2}, {"lvl", 7}}}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quit();
        writeSavedFile(c.record);
        launch();
        // No flush is asked for here, so the upgrade must already be on disk when launch returns.
        const nlohmann::json disk = savedOnDisk();
        for (const auto& [key, value] : c.expected.items()) {
            EXPECT_EQ(disk[key], value) << key;
            // The JSON library treats 1 and 1.0 as equal, so the line above would not notice an
            // integer that came back as a floating number.
            EXPECT_EQ(disk[key].is_number_integer(), value.is_number_integer()) << key;
        }
        for (const char* key : c.stillAbsent)
            EXPECT_FALSE(disk.contains(key)) << key;
        // An old record is no first run.
        for (const char* key : {"menuopened", "firstTime", "handCursor"})
            EXPECT_FALSE(disk.contains(key)) << key;
    }
}

// The record has no hammer3, so its hammer14 of 6 drops to 0, in the field as well as in the file.
TEST_F(SavedState, UpgradedCountersReachTheFields) {
    writeSavedFile(R"({"soundfx":1,"lastLevel":37,"hammer14":6})");
    MainTimeline& game = launch();
    EXPECT_EQ(game.progress.hammer14(), 0);
    EXPECT_EQ(game.progress.hammersum(), 0) << "existing players get no free hammers";
    EXPECT_EQ(game.progress.fastStore()["lvl"].asInt(), 37);
    EXPECT_EQ(game.progress.levelCursor(), 1);
}

// Writes through the saved data and reads through progress, which agree only if both refer to one
// object. The last check goes through root because game was bound to the run before the second
// launch.
TEST_F(SavedState, QuickPlayFieldIsTheSavedObject) {
    MainTimeline& game = launch();
    game.saved.data()["fastStore"]["lvl"] = 7;
    EXPECT_EQ(game.progress.fastStore()["lvl"].asInt(), 7);
    game.saved.savedFile->flush();
    EXPECT_EQ(savedOnDisk()["fastStore"]["lvl"], 7);
    launch();
    EXPECT_EQ(root->progress.fastStore()["lvl"].asInt(), 7);
}

// Numbers far out of range: levels within their pack, stocks within 0..999, so the score is the
// sum of two levels and the hammers are not unlimited; the record is written as read.
TEST_F(SavedState, NumbersOfTheRecordComeWithinWhatTheGameUses) {
    struct Case {
        const char* record;
        int lastLevel, lastLevel_2, hammersum, score;
    };
    // 4294967296 is 2^32, which a plain cut to 32 bits would turn into 0 instead of the pack's
    // last level. In the third record 12.9 loses its fraction and 1e300 stops at 999, giving 1011
    // hammers, while the levels become 150 and 1, giving a score of 151.
    const Case cases[] = {
        {R"({"soundfx":1,"lastLevel":4294967296,"lastLevel_2":4294967296,)"
         R"("hammer3":2147483647,"hammer8":2147483647,"hammer14":2147483647,"hammer40":2147483647})",
         150, 100, 4 * 999, 250},
        {R"({"soundfx":1,"lastLevel":-2147483648,"lastLevel_2":2147483648,)"
         R"("hammer3":-2147483648,"hammer8":-5,"hammer14":3,"hammer40":0})",
         1, 100, 3, 101},
        {R"({"soundfx":1,"lastLevel":1e300,"lastLevel_2":-1e300,"hammer3":12.9,"hammer8":1e300})",
         150, 1, 12 + 999, 151},
        {R"({"soundfx":1,"lastLevel":9223372036854775807,"lastLevel_2":9223372036854775807,)"
         R"("hammer3":18446744073709551615})",
         150, 100, 999, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        quit();
        writeSavedFile(c.record);
        MainTimeline& game = launch();
        EXPECT_EQ(game.progress.lastLevel(), c.lastLevel);
        EXPECT_EQ(game.progress.lastLevel_2(), c.lastLevel_2);
        EXPECT_EQ(game.progress.hammersum(), c.hammersum);
        EXPECT_EQ(game.progress.recordedScore(), c.score);
        const nlohmann::json disk = savedOnDisk();
        EXPECT_EQ(disk["lastLevel"], c.lastLevel);
        EXPECT_EQ(disk["lastLevel_2"], c.lastLevel_2);
        // Wider than int, since four unlimited stocks of 2147483647 would overflow an int sum
        // before the comparison could fail.
        long long stocks = 0;
        for (const char* key : {"hammer3", "hammer8", "hammer14", "hammer40"}) {
            if (!disk.contains(key)) continue;  // absent reads as 0
            // get<int> would quietly convert a stored 12.9 to 12, so the kind has to be checked
            // first.
            ASSERT_TRUE(disk[key].is_number_integer()) << key;
            stocks += disk[key].get<int>();
        }
        EXPECT_EQ(stocks, c.hammersum);
    }
}

}  // namespace shell::testing
