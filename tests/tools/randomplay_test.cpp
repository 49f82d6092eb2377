// The random-play check's own parts: its input log reads back what it wrote, and a run replays
// exactly from its log.
#include "tools/randomplay/InputLog.h"
#include "tools/randomplay/Run.h"

#include <gtest/gtest.h>

namespace {

using namespace randomplay;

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
