// A saved record with a value of the wrong type under one key, a number far out of range, or a
// value the reader cannot take (too long, too deep, a number no double holds): the game starts,
// the quick play and the level select each open a board that takes swipes, and the record on
// disk holds the value the game read instead.
#include "app/GameRoot.h"
#include "platform/testing/GameDriver.h"
#include "shell/SavedState.h"
#include "shell/Shell.h"
#include "tests/app/GameFixture.h"
#include "tests/app/NoticeText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
// type, `far` for the number 2^31 (`farBelow` for -2^31), and the number `text` spells. Flags
// and the quick-play record have no number of their own. A key that keeps the player's progress
// or hammers tells what it sets back.
struct KeyCase {
    const char* key;
    json fallback, far, farBelow;
    json text = nullptr;
    bool told = false;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.key; }

const json kNotANumber;  // null: a number is of the wrong type for this key

const KeyCase kKeys[] = {
    // A switch is on for any number but 0.
    {"soundfx", 1, 1, 1, "0"},
    {"soundmusic", 1, 1, 1, "0"},
    {"menuopened", 0, 1, 0, "1"},
    {"firstTime", 0, 1, 0},
    {"lastLevel", 1, 150, 1, "50", true},
    {"lastLevel_2", 1, 100, 1, "30", true},
    {"currentLevel", 1, 150, 1, "40"},
    {"currentLevel_2", 1, 100, 1},
    {"handCursor", 0, 1, 0},
    {"selectedColor", 1, 6, 1, "5"},
    {"levelCursor", 1, 1, 0, "0"},
    {"rated", false, kNotANumber, kNotANumber},
    {"hammer3", 0, 999, 0, "7", true},
    {"hammer8", 0, 999, 0, "12", true},
    {"hammer14", 0, 999, 0, "0", true},
    {"hammer40", 0, 999, 0, "999", true},
    {"hammertutorial", false, kNotANumber, kNotANumber},
    // A torn quick-play record starts at the first pack's highest unlocked level.
    {"fastStore", {{"typ", 1}, {"lvl", 6}}, kNotANumber, kNotANumber},
    {"fastplaytutorial", false, kNotANumber, kNotANumber},
};

constexpr long long kTwoTo31 = 2147483648LL;

// A damaged value as the file holds it, and the value of the table it reads as.
struct Damage {
    std::string text;
    json readsAs;
};

// The damaged values put under a key: values of the table and its number as text, as they are,
// and values the reader cannot take as they are. A number no double holds is one far beyond the
// range; a value longer (70 KB) or deeper (40 levels) than the reader takes is one of another
// type.
std::vector<Damage> damagedValues(const KeyCase& c) {
    std::vector<json> values = {"torn", json::array({1, 2}), kTwoTo31, -kTwoTo31, true, nullptr,
                                json::object({{"typ", 2}})};
    if (!c.text.is_null()) values.push_back(c.text);
    std::vector<Damage> damages;
    for (const json& value : values) damages.push_back({value.dump(), value});
    damages.push_back({"1e999", kTwoTo31});
    damages.push_back({"-1e999", -kTwoTo31});
    damages.push_back({"\"" + std::string(70'000, 'x') + "\"", "torn"});
    damages.push_back({std::string(40, '[') + std::string(40, ']'), "torn"});
    return damages;
}

// Whether the player is told that a damaged value set something back: a value of progress or
// hammers that is no number (null, what other tools write for an infinity, included) or a stock
// too large is; a null soundfx beside the rest of a record is a setting, read as on.
bool toldOf(const KeyCase& c, const json& damaged) {
    const std::string key = c.key;
    if (damaged.is_null()) return c.told;
    if (!c.told || damaged == -kTwoTo31) return false;
    // Progress beyond the pack keeps every level of it unlocked.
    if (damaged == kTwoTo31) return key.starts_with("hammer");
    return damaged != c.text;  // the number as text is read as it is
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
    void launchWith(const std::string& record) {
        root.reset();
        game.reset();
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(recordPath()) << record;
        game = std::make_unique<platform::GameDriver>(makeGameRoot, folder);
        root = game->rootAs<shell::MainTimeline>();
    }
    // The record kept aside at start, if any.
    fs::path keptAside() const {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(recordPath().filename().string() +
                                                             "."))
                return entry.path();
        return {};
    }
    json recordOnDisk() const {
        std::ifstream in(recordPath());
        return json::parse(in, nullptr, false);
    }
    static std::string textOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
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
    for (const auto& [damagedText, damaged] : damagedValues(c)) {
        json expected = c.fallback;
        if (damaged.is_string() && damaged == c.text)
            expected = std::stoi(c.text.get<std::string>());
        if (damaged == kTwoTo31 && !c.far.is_null()) expected = c.far;
        if (damaged == -kTwoTo31 && !c.farBelow.is_null()) expected = c.farBelow;
        const bool flag = c.fallback.is_boolean();
        if (flag && damaged.is_boolean()) continue;  // no damage there
        // A quick-play record without its level starts at the highest unlocked one of its pack.
        if (c.fallback.is_object() && damaged.is_object()) expected = {{"typ", 2}, {"lvl", 3}};
        SCOPED_TRACE(std::string(c.key) + " = " + damagedText.substr(0, 60));
        json played = kPlayedRecord;
        played[c.key] = "@damaged";
        std::string record = played.dump(2);
        record.replace(record.find("\"@damaged\""), 10, damagedText);
        launchWith(record);

        ASSERT_TRUE(reach(2, "playButton")) << "the menu never took touches";
        const json repaired = recordOnDisk();
        // As text, so that 1.0 or "1" for 1 would not pass.
        EXPECT_EQ(repaired[c.key].dump(), expected.dump()) << "the record is written as read";
        for (const char* level : {"lastLevel", "lastLevel_2"})
            if (level != std::string(c.key)) {
                EXPECT_EQ(repaired[level], kPlayedRecord[level]) << "the other pack's progress";
            }
        // The stocks beside a damaged one keep their hammers.
        for (const char* stock : {"hammer3", "hammer8"})
            if (stock != std::string(c.key)) {
                EXPECT_EQ(repaired[stock], kPlayedRecord[stock]) << "the stock " << stock;
            }
        const fs::path kept = keptAside();
        const std::string notice = noticeText(game->stage(), "resetSaveOverlay");
        if (toldOf(c, damaged)) {
            ASSERT_FALSE(kept.empty()) << "the record was not kept aside";
            EXPECT_EQ(textOf(kept), record) << "kept as it was";
            EXPECT_NE(notice.find(kept.filename().string()), std::string::npos) << notice;
            if (std::string(c.key).starts_with("lastLevel")) {
                EXPECT_NE(notice.find("(you now play it from level " + expected.dump() + ")"),
                          std::string::npos)
                    << notice;
            }
            pause();
            answer("resetSaveOverlay", "button:OK");
            ASSERT_TRUE(game->stepUntil(
                [&] { return noticeText(game->stage(), "resetSaveOverlay").empty(); }, 120));
        } else {
            EXPECT_TRUE(kept.empty()) << "kept aside as " << kept;
            EXPECT_TRUE(notice.empty()) << notice;
        }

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
