// The progress store's level end: which road it takes, where it moves, and the saved keys it
// writes, for the cases a player meets (solves and restarts, first and second pack).
#include "game/Progress.h"
#include "platform/RunContext.h"
#include "platform/store/SharedObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using game::LevelEndRoad;

// Gives each test a saved record in a folder of its own, so no test reads what another wrote.
// Members are built in the order they are declared: saved has to stand before progress, which is
// constructed from it.
class ProgressStore : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable string and not a literal.
        // The data directory must be set before getLocal asks for the record.
        std::string pattern = (fs::temp_directory_path() / "progress-test-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        platform::SharedObject::setDataDirectory(folder);
        saved.savedFile = platform::SharedObject::getLocal("vantu_local_data");
        platform::Value& data = saved.data();
        data["lastLevel"] = 1;
        data["lastLevel_2"] = 1;
        data["fastStore"] = platform::Value::object({{"typ", 1}, {"lvl", 1}});
        progress.setInitialValues();
        progress.copyFromRecord();
    }
    void TearDown() override { fs::remove_all(folder); }

    platform::RunContext run;
    fs::path folder;
    game::SavedState saved;
    game::Progress progress{saved};
};

TEST_F(ProgressStore, ALevelEndTakesItsRoadAndWritesItsKeys) {
    struct Case {
        const char* what;
        int type, curr, lastt;
        bool fromRefresh;
        LevelEndRoad road;
        int currAfter, lasttAfter;
        int currentKey, lastKey;  // the pack's saved keys afterwards (0: not written)
    };
    // The road follows from the numbers before the move. A solve at 5 of 5 unlocks 6 and writes
    // both keys; a solve of 3 with 10 reached moves to 4 and writes only the current level. A
    // restart keeps the level, so at 150 of 150 it takes Unlock where a solve takes PackEnd.
    const Case cases[] = {
        {"solve at the highest level", 1, 5, 5, false, LevelEndRoad::Unlock, 6, 6, 6, 6},
        {"solve of an earlier level", 1, 3, 10, false, LevelEndRoad::Replay, 4, 10, 4, 0},
        {"solve of the pack's last level", 1, 150, 150, false, LevelEndRoad::PackEnd, 150, 150, 0,
         0},
        {"restart at the highest level", 1, 7, 7, true, LevelEndRoad::Unlock, 7, 7, 7, 7},
        {"restart of the pack's last level", 1, 150, 150, true, LevelEndRoad::Unlock, 150, 150, 150,
         150},
        {"restart of an earlier level", 1, 3, 10, true, LevelEndRoad::Replay, 3, 10, 3, 0},
        {"solve in the second pack", 2, 5, 5, false, LevelEndRoad::Unlock, 6, 6, 6, 6},
        {"second pack's last level", 2, 100, 100, false, LevelEndRoad::PackEnd, 100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Value& data = saved.data();
        // Cleared for each case, or a key written by the case before would pass for one written
        // now.
        for (const char* key : {"currentLevel", "lastLevel", "currentLevel_2", "lastLevel_2"})
            data.remove(key);
        progress.placeAt(c.type, c.curr, c.lastt);

        // The road is asked for first because moving on changes the numbers it is judged by. The
        // record is then written with the level reached after the move.
        const LevelEndRoad road = progress.levelEndRoad(c.fromRefresh);
        EXPECT_EQ(road, c.road);
        progress.moveOnAfterLevelEnd(road, c.fromRefresh);
        EXPECT_TRUE(progress.recordLevelEnd(road, progress.curr()));
        EXPECT_EQ(progress.curr(), c.currAfter);
        EXPECT_EQ(progress.lastt(), c.lasttAfter);

        const std::string suffix = c.type == 1 ? "" : "_2";
        const std::string other = c.type == 1 ? "_2" : "";
        const platform::Value& written = saved.data();
        // A missing key reads as 0, which is how the table marks a key that must not be written.
        EXPECT_EQ(written["currentLevel" + suffix].asInt(), c.currentKey);
        EXPECT_EQ(written["lastLevel" + suffix].asInt(), c.lastKey);
        EXPECT_TRUE(written["currentLevel" + other].isUndefinedOrNull()) << "the other pack's";
        EXPECT_TRUE(written["lastLevel" + other].isUndefinedOrNull()) << "the other pack's";
        // The quick-play level is written on each road, even at a pack's end where the pack's own
        // keys stay untouched. The record and the copy held by progress must agree.
        EXPECT_EQ(written["fastStore"]["lvl"].asInt(), c.currAfter);
        EXPECT_EQ(progress.fastStore()["lvl"].asInt(), c.currAfter);
    }
}

}  // namespace
