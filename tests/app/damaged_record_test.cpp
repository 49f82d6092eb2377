// A saved record with a value of the wrong type under one key, or a number far out of range: the
// game starts, the quick play and the level select each open a board that takes swipes, and the
// record on disk holds the value the game read instead.
#include "app/GameRoot.h"
#include "platform/testing/GameDriver.h"
#include "shell/SavedState.h"
#include "shell/Shell.h"
#include "tests/app/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A record a player of a few sessions has.
const json kPlayedRecord = {
    {"soundfx", 1},          {"soundmusic", 0},       {"menuopened", 0},
    {"firstTime", 0},        {"lastLevel", 6},        {"lastLevel_2", 3},
    {"currentLevel", 5},     {"currentLevel_2", 2},   {"handCursor", 0},
    {"selectedColor", 3},    {"levelCursor", 1},      {"rated", true},
    {"hammer3", 2},          {"hammer8", 1},          {"hammer14", 0},
    {"hammer40", 0},         {"hammertutorial", true}, {"fastStore", {{"typ", 1}, {"lvl", 4}}},
    {"fastplaytutorial", true},
};

// A key and what the game reads for a damaged value there: `fallback` for a value of the wrong
// type, `far` for the number 2^31 (`farBelow` for -2^31). Flags and the quick-play record have
// no number of their own.
struct KeyCase {
    const char* key;
    json fallback, far, farBelow;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.key; }

const json kNotANumber;  // null: a number is of the wrong type for this key

const KeyCase kKeys[] = {
    {"soundfx", 1, 1, 0},
    {"soundmusic", 1, 1, 0},
    {"menuopened", 0, 1, 0},
    {"firstTime", 0, 1, 0},
    {"lastLevel", 1, 150, 1},
    {"lastLevel_2", 1, 100, 1},
    {"currentLevel", 1, 150, 1},
    {"currentLevel_2", 1, 100, 1},
    {"handCursor", 0, 1, 0},
    {"selectedColor", 1, 6, 1},
    {"levelCursor", 1, 1, 0},
    {"rated", false, kNotANumber, kNotANumber},
    {"hammer3", 0, 999, 0},
    {"hammer8", 0, 999, 0},
    {"hammer14", 0, 999, 0},
    {"hammer40", 0, 999, 0},
    {"hammertutorial", false, kNotANumber, kNotANumber},
    // A torn quick-play record starts at the first pack's highest unlocked level.
    {"fastStore", {{"typ", 1}, {"lvl", 6}}, kNotANumber, kNotANumber},
    {"fastplaytutorial", false, kNotANumber, kNotANumber},
};

constexpr long long kTwoTo31 = 2147483648LL;

// The damaged values put under a key.
std::vector<json> damagedValues() {
    return {"torn", json::array({1, 2}), kTwoTo31, -kTwoTo31, true, nullptr,
            json::object({{"typ", 2}})};
}

class DamagedRecord : public GameFixture, public ::testing::WithParamInterface<KeyCase> {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        fs::remove_all(folder);
    }
    fs::path recordPath() const {
        return folder / (std::string(shell::saved::kStoreName) + ".json");
    }
    // Quits the game that runs and starts it again on a folder that holds only `record`.
    void launchWith(const json& record) {
        root.reset();
        game.reset();
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(recordPath()) << record.dump(2);
        game = std::make_unique<platform::GameDriver>(makeGameRoot, folder);
        root = game->rootAs<shell::MainTimeline>();
    }
    json recordOnDisk() const {
        std::ifstream in(recordPath());
        return json::parse(in, nullptr, false);
    }
    // A board with its cubes, taking swipes, and a close button that answers.
    bool playable() const {
        const game::BoardState* s = root->board.get();
        return root->currentFrame() == 4 && s && !s->oyunhazir() && !s->loadagirdi() &&
               !s->passnew() && !s->kalanKutular().empty() && listens("levelPlay.close_mc");
    }
    // A player's pause between taps.
    void pause() { game->step(60); }

    const fs::path folder = fs::temp_directory_path() / ("damaged_record_" +
                                                         std::to_string(::getpid()) + "_" +
                                                         GetParam().key);
};

TEST_P(DamagedRecord, StartsToABoardFromQuickPlayAndLevelSelectAndIsRepaired) {
    const KeyCase& c = GetParam();
    for (const json& damaged : damagedValues()) {
        json expected = c.fallback;
        if (damaged == kTwoTo31 && !c.far.is_null()) expected = c.far;
        if (damaged == -kTwoTo31 && !c.farBelow.is_null()) expected = c.farBelow;
        const bool flag = c.fallback.is_boolean();
        if (flag && damaged.is_boolean()) continue;  // no damage there
        // A quick-play record without its level starts at the highest unlocked one of its pack.
        if (c.fallback.is_object() && damaged.is_object()) expected = {{"typ", 2}, {"lvl", 3}};
        SCOPED_TRACE(std::string(c.key) + " = " + damaged.dump());
        json record = kPlayedRecord;
        record[c.key] = damaged;
        launchWith(record);

        ASSERT_TRUE(reach(2, "playButton")) << "the menu never took touches";
        const json repaired = recordOnDisk();
        // As text, so that 1.0 or "1" for 1 would not pass.
        EXPECT_EQ(repaired[c.key].dump(), expected.dump()) << "the record is written as read";

        pause();
        tapOn("centerPlayButton.gamePlayButton");
        ASSERT_TRUE(game->stepUntil([&] { return playable(); }, 900))
            << "the quick play opened no board";
        pause();
        tapOn("levelPlay.close_mc");
        ASSERT_TRUE(reach(2, "playButton")) << "the close did not lead back to the menu";

        pause();
        tapOn("playButton");
        ASSERT_TRUE(reach(5, "packagePlay.package1"));
        pause();
        tapOn("packagePlay.package1");
        ASSERT_TRUE(reach(3, "levelView.levelSelect"));
        pause();
        tapOn("levelView.levelSelect");
        ASSERT_TRUE(game->stepUntil([&] { return playable(); }, 900))
            << "the level select opened no board";

        for (const std::string& line : game->traces())
            EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, DamagedRecord, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& key) {
                             return std::string(key.param.key);
                         });

}  // namespace
