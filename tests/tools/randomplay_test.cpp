// The random-play check's own parts: its input log reads back what it wrote, a run replays
// exactly from its log, every damaged data folder plays on to a board, and faults planted in the
// game are found.
#include "tools/randomplay/DamagedRecords.h"
#include "tools/randomplay/InputLog.h"
#include "tools/randomplay/Run.h"
#include "tools/randomplay/Session.h"

#include "platform/services/RatePrompt.h"
#include "platform/store/SharedObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

using namespace randomplay;

std::string allFaults(const RunResult& r) {
    std::string all;
    for (const std::string& fault : r.faults) all += fault + "\n";
    for (const auto& kind : r.kinds) all += kind.fault + "\n";
    return all;
}

TEST(RandomPlayLog, EveryKindOfInputReadsBackAsWritten) {
    const char* lines[] = {
        "tap 240 380.5",
        "tap -0.5 85",
        "drag 10 20 300.125 400 8",
        "path 240 380 250 390 262.875 401",
        "second 100 100 200 200",
        "text \"Ağaç \\\"Şiş\\\" 🙂\"",
        "key 8",
        "deactivate",
        "activate",
        "wait 300",
        "picture huge 18446744073709551615",
        "restart",
        "home",
    };
    for (const char* line : lines) {
        auto input = parse(line);
        ASSERT_TRUE(input) << line;
        EXPECT_EQ(format(*input), line);
    }
}

TEST(RandomPlayLog, LinesThatAreNoInputAreRefused) {
    const char* lines[] = {"", "jump 1 2", "tap 1", "tap 1 2 3", "drag 1 2 3 4", "drag 1 2 3 4 2.5",
                           "wait", "text abc", "picture card", "path"};
    for (const char* line : lines) EXPECT_FALSE(parse(line)) << line;
}

TEST(RandomPlayRun, ARunReplaysExactlyFromItsLog) {
    RunOptions options;
    options.seed = 11;
    options.inputs = 150;
    options.keepGoing = true;  // the same faults, if any, found at the same inputs
    options.keepFolder = false;
    const RunResult first = run(options);
    ASSERT_GT(first.inputs.size(), 150u);
    EXPECT_TRUE(first.faults.empty()) << first.faults.front();

    options.replay = &first.inputs;
    const RunResult again = run(options);
    EXPECT_EQ(again.inputs.size(), first.inputs.size());
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.finalState, first.finalState);
    EXPECT_NE(first.finalState, "");
    ASSERT_EQ(again.kinds.size(), first.kinds.size());
    for (size_t i = 0; i < first.kinds.size(); ++i) {
        EXPECT_EQ(again.kinds[i].fault, first.kinds[i].fault);
        EXPECT_EQ(again.kinds[i].firstInput, first.kinds[i].firstInput);
        EXPECT_EQ(again.kinds[i].count, first.kinds[i].count);
    }
}

}  // namespace

// Each damaged folder in its own test, so that they run side by side.
class RandomPlayFromDamagedRecord : public testing::TestWithParam<size_t> {};

TEST_P(RandomPlayFromDamagedRecord, PlaysOnToASolvedBoardWithoutAnError) {
    const StartingFolder& folder = damagedRecords()[GetParam()];
    SCOPED_TRACE(folder.name);
    RunOptions options;
    options.seed = GetParam() + 1;
    options.inputs = 0;  // the opening only: quick play, the level solved, the way home
    options.startFrom = folder;
    options.keepFolder = false;
    const RunResult r = run(options);
    EXPECT_FALSE(r.failed()) << allFaults(r);
    EXPECT_GT(r.frames, 0);
}

// Named by number and what is damaged ("12_fastStore_as_string").
INSTANTIATE_TEST_SUITE_P(EveryDamagedRecord, RandomPlayFromDamagedRecord,
                         testing::Range(size_t(0), damagedRecords().size()),
                         [](const testing::TestParamInfo<size_t>& param) {
                             std::string name = std::to_string(param.param) + "_";
                             for (char c : damagedRecords()[param.param].name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(RandomPlayFromDamagedRecord, TheDamageCoversEveryKeyAndKindOfHarm) {
    auto has = [](const std::string& name) { return findDamagedRecord(name) != nullptr; };
    for (const char* key : {"soundfx", "lastLevel", "lastLevel_2", "fastStore", "rated",
                            "hammer3", "hammer40", "selectedColor", "fastplaytutorial"}) {
        EXPECT_TRUE(has(std::string(key) + " as string")) << key;
        EXPECT_TRUE(has(std::string(key) + " as array")) << key;
        EXPECT_TRUE(has(std::string(key) + " as null")) << key;
        // Without soundfx a record is a new one.
        if (std::string(key) != "soundfx") {
            EXPECT_TRUE(has(std::string("without ") + key)) << key;
        }
    }
    for (const char* name : {"fastStore as bool", "fastStore as number", "lastLevel 2^31",
                             "hammer3 2^31-1", "every number 1e300", "lastLevel -5",
                             "unknown key: a 5 MB array", "unknown key nested 300 deep"})
        EXPECT_TRUE(has(name)) << name;
}

// Faults planted in a running game, each of a kind the checks exist for: the run must report
// it, and the same run without the plant must not. The inputs are fixed: waits and swipes on the
// board that the run's opening left.
struct Plant {
    const char* name;
    // Tried after each input until it says it planted the fault.
    std::function<bool(Session&)> plant;
    const char* reported;  // part of the fault the run must report
};

bool boardInPlay(Session& s) {
    const game::BoardState* board = s.root().board.get();
    return (s.root().currentFrame() == 4 || s.root().currentFrame() == 8) && board &&
           board->phase == game::BoardPhase::Playing;
}

std::vector<Input> playerInputs() {
    std::vector<Input> inputs;
    for (const char* line : {"wait 240", "wait 60", "drag 200 380 240 400 3", "wait 90",
                             "drag 260 360 230 340 3", "wait 90", "wait 90", "wait 90"})
        inputs.push_back(*parse(line));
    return inputs;
}

TEST(RandomPlayPower, FaultsPlantedInTheGameAreFound) {
    const Plant plants[] = {
        {"a cube clip hidden",
         [](Session& s) {
             if (!boardInPlay(s)) return false;
             const game::BoardState& board = *s.root().board;
             const std::string code = board.kalanKutular().front();
             s.root().board->kupContainer->getChildByName("kup_" + code)->setVisible(false);
             return true;
         },
         "drawn cells differ from the rule model"},
        {"a normal cube drawn special",
         [](Session& s) {
             if (!boardInPlay(s)) return false;
             const game::BoardState& board = *s.root().board;
             for (const std::string& code : board.kalanKutular()) {
                 const levels::Cell c{code[0] - '0', code[1] - '0', code[2] - '0'};
                 if (board.model.special(c)) continue;
                 auto cell = std::dynamic_pointer_cast<platform::MovieClip>(
                     board.kupContainer->getChildByName("kup_" + code));
                 cell->gotoAndStop(2);
                 return true;
             }
             return false;
         },
         "drawn special"},
        {"the saved level going back",
         [](Session& s) {
             auto& saved = *s.root().saved.savedFile;
             saved.data()["lastLevel"] = saved.data()["lastLevel"].asInt() - 2;
             return saved.flush() == platform::FlushStatus::Flushed;
         },
         "the saved lastLevel went back"},
        {"a handler that throws",
         [](Session& s) {
             s.stage().addEventListener(
                 platform::TouchEvent::TOUCH_BEGIN, platform::ListenerKey::tagged(nullptr, "plant"),
                 [](platform::Event&) { throw std::runtime_error("planted"); }, true);
             return true;
         },
         "trace: Error:"},
        {"a file kept aside with no notice",
         [](Session& s) {
             const auto record = s.folder() / "vantu_local_data.json";
             std::filesystem::create_hard_link(record, record.string() + ".reset-planted");
             return true;
         },
         "never told"},
    };
    const std::vector<Input> inputs = playerInputs();
    RunOptions options;
    options.seed = 5;
    options.replay = &inputs;
    options.startFrom = soundRecord(6);
    options.keepFolder = false;
    const RunResult clean = run(options);
    ASSERT_FALSE(clean.failed()) << allFaults(clean);
    // The opening solved level 6.
    EXPECT_NE(clean.finalState.find("\"lastLevel\": 7"), std::string::npos) << clean.finalState;
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.name);
        bool planted = false;
        options.plant = [&](Session& s, size_t) { planted = planted || p.plant(s); };
        const RunResult r = run(options);
        EXPECT_TRUE(planted);
        EXPECT_TRUE(r.failed());
        EXPECT_NE(allFaults(r).find(p.reported), std::string::npos) << allFaults(r);
    }
}

// A side file found damaged in the frame before a player's tap lands: the notice comes up under
// the tap, and stays up until the player has seen it, so the run finds it told.
TEST(RandomPlayChecks, ASideFileFoundDamagedAsATapLandsIsTold) {
    const std::vector<Input> inputs = playerInputs();
    RunOptions options;
    options.seed = 5;
    options.replay = &inputs;
    StartingFolder folder = soundRecord(6);
    // Answered already, so that no rating dialog stands before the notice.
    folder.files.emplace_back("rate_prompt.json", [] { return R"({"finished": true})"; });
    options.startFrom = folder;
    options.keepFolder = false;
    bool planted = false;
    options.plant = [&](Session& s, size_t) {
        if (planted) return;
        // Two megabytes cut off in the middle of a list.
        std::string cut = R"({"launches": 3, "x": [0)";
        while (cut.size() < (2u << 20)) cut += ",0";
        std::ofstream(s.folder() / "rate_prompt.json") << cut;
        platform::RatePrompt::instance().record();  // read, kept aside, its notice due next frame
        s.driver().runtime().touch(platform::TouchPhase::Begin, 20, 780);
        s.driver().runtime().touch(platform::TouchPhase::End, 20, 780);
        planted = true;
    };
    const RunResult r = run(options);
    EXPECT_TRUE(planted);
    EXPECT_FALSE(r.failed()) << allFaults(r);
}

// The last level of a pack solved: the board fades and the play screen closes by itself, keeping
// the risen master cube in the faded board while the screen slides away. That is no fault.
TEST(RandomPlayChecks, AFinishedPacksClosingScreenIsNoFault) {
    const StartingFolder* folder = findDamagedRecord("every number 2^31");
    ASSERT_NE(folder, nullptr);
    std::vector<Input> waits;  // a player watching, looked at every half second
    for (int i = 0; i < 16; ++i) waits.push_back(*parse("wait 30"));
    RunOptions options;
    options.seed = 5;
    options.replay = &waits;
    options.startFrom = *folder;
    options.keepFolder = false;
    int packEnds = 0, closings = 0;
    options.plant = [&](Session& s, size_t) {
        const game::BoardState* board = s.root().board.get();
        if (s.root().currentFrame() != 4 || !board) return;
        packEnds += board->phase == game::BoardPhase::PackEnd;
        closings += board->phase == game::BoardPhase::Left;
    };
    const RunResult r = run(options);
    EXPECT_FALSE(r.failed()) << allFaults(r);
    // The opening solved a pack's last level, and the run looked on while its screen closed.
    EXPECT_GT(packEnds, 0);
    EXPECT_GT(closings, 0);
}
