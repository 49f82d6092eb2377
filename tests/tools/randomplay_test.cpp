// The random-play check's own parts: its input log reads back what it wrote, its probe finds a
// control that an invisible object robs of its taps, and a run replays exactly from its log.
#include "platform/Runtime.h"
#include "platform/display/Shapes.h"
#include "tools/randomplay/InputLog.h"
#include "tools/randomplay/Reachability.h"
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

// A button on the stage, and above it a panel that covers it.
class Probe : public ::testing::Test {
protected:
    void SetUp() override {
        button = platform::make<platform::Sprite>();
        button->setName("button");
        button->graphics().beginFill(0x336699);
        button->graphics().drawRect(100, 100, 80, 40);
        button->addEventListener(platform::TouchEvent::TOUCH_BEGIN,
                                 platform::ListenerKey::tagged(nullptr, "press"), [](platform::Event&) {});
        cover = platform::make<platform::Sprite>();
        cover->setName("cover");
        cover->graphics().beginFill(0xFFFFFF);
        cover->graphics().drawRect(0, 0, 480, 800);
        runtime.stage().addChild(button);
        runtime.stage().addChild(cover);
    }
    std::vector<std::string> dead() {
        std::vector<std::string> found;
        for (const DeadControl& d : deadControls(runtime.stage())) found.push_back(d.control + " <- " + d.takenBy);
        return found;
    }

    platform::Runtime runtime;
    platform::SpritePtr button, cover;
};

TEST_F(Probe, AControlRobbedByAnInvisibleObjectIsDead) {
    struct Case {
        const char* what;
        double alpha;
        bool visible, mouseEnabled;
        std::vector<std::string> dead;
    } cases[] = {
        {"a transparent cover takes the tap", 0, true, true, {"button <- cover"}},
        {"a cover that is seen covers the button", 1, true, true, {}},
        {"a faint cover is still seen", 0.05, true, true, {}},
        {"a hidden cover takes nothing", 0, false, true, {}},
        {"a cover closed to touches lets them through", 0, true, false, {}},
    };
    for (const Case& c : cases) {
        cover->setAlpha(c.alpha);
        cover->setVisible(c.visible);
        cover->setMouseEnabled(c.mouseEnabled);
        EXPECT_EQ(dead(), c.dead) << c.what;
    }
}

TEST_F(Probe, ControlsNotShownAreNotChecked) {
    cover->setAlpha(0);
    button->setAlpha(0);
    EXPECT_TRUE(dead().empty()) << "a transparent control";
    button->setAlpha(1);
    button->setX(600);
    EXPECT_TRUE(dead().empty()) << "a control off the stage";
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
