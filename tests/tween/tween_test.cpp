/*
 * Drives the tween engine by stepping a runtime by hand and reading properties back after chosen
 * steps. Each step advances the clock and walks the list of live tweens in creation order, writing
 * values and running callbacks, so the tests can pin down what a callback sees and what happens
 * when it adds, kills or throws in mid-walk. Many tests run a table of cases and call restart()
 * before each one, because the engine's list and clock belong to the runtime. Most expected values
 * come from a linear ease, where the value at a step is simply start plus change times the elapsed
 * share.
 */
#include "tween/Tween.h"

#include "platform/Runtime.h"
#include "platform/Trace.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tween;
namespace prop = platform::prop;
using platform::make;
using platform::Shape;

namespace {
const Ease linear;  // ratio = p

// The runtime's clock moves 1000/60 ms per step from 0 and is read in whole milliseconds, so
// 15 steps are exactly 250 ms, 30 steps 500 ms, 60 steps one second.
class TweenTest : public ::testing::Test {
protected:
    // A fresh runtime (and with it a fresh engine) for the next case of a table.
    void restart() {
        // The old runtime has to be gone before the new one is built. Plain assignment would
        // construct the new one first, and two would exist at once.
        rt.reset();
        rt = std::make_unique<platform::Runtime>();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt->step();
    }

    // Declared before the shapes, so it is built first and destroyed last. The shapes outlive
    // restart() and keep their property values, which is why table cases set them again.
    std::unique_ptr<platform::Runtime> rt = std::make_unique<platform::Runtime>();
    std::shared_ptr<Shape> a = make<Shape>(), b = make<Shape>(), c = make<Shape>();
};
}  // namespace

// Pins the order of the final frame: the end value is written, onUpdate runs while the tween is
// still live, the tween leaves the list, and only then does onComplete run.
TEST_F(TweenTest, CompletionWritesEndValuesThenLeavesTheListThenCallsBack) {
    std::vector<std::string> log;
    std::shared_ptr<Tween> tween;
    tween = Tween::to(a, 0.5, {{prop::x, 100}},
                      {.ease = Strong::easeOut,
                       .onComplete =
                           [&] {
                               log.push_back("complete x=" + std::to_string(int(a->x())) +
                                             (tween->killed() ? " removed" : " live"));
                               Tween::killTweensOf(a);  // finds nothing any more
                           },
                       .onUpdate =
                           [&] {
                               // Filters out the earlier frames, so the log holds just the update
                               // that sees the end value.
                               if (a->x() == 100)
                                   log.push_back(tween->killed() ? "update removed" : "update live");
                           }});
    steps(15);
    EXPECT_DOUBLE_EQ(a->x(), 96.875);  // 1 - 0.5^5
    // Step 29 is read as 483 ms, still short of the 500 ms duration, so nothing may have been
    // logged yet.
    steps(14);
    EXPECT_LT(a->x(), 100);
    EXPECT_TRUE(log.empty());
    steps(1);
    EXPECT_EQ(a->x(), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"update live", "complete x=100 removed"}));
    // Another half second shows that a finished tween is not called again.
    steps(30);
    EXPECT_EQ(log.size(), 2u);
}

// Neither tween cancels the other by default. Both write x in each frame in creation order, so the
// later one's value is what remains visible.
TEST_F(TweenTest, TwoTweensOnOnePropertyBothWriteTheLaterOneLast) {
    Tween::to(a, 1, {{prop::x, 100}}, {.ease = linear});
    Tween::to(a, 0.5, {{prop::x, -100}}, {.ease = linear});
    // Step 1: the first writes 1.6, then the second starts from there.
    steps(15);
    // The second tween starts from 1.6 because step 1 is read as 16 ms. Its change is -100 - 1.6 =
    // -101.6, and halfway x is 1.6 - 50.8 = -49.2.
    EXPECT_DOUBLE_EQ(a->x(), 1.6 + (-101.6) * 0.5);
    steps(15);
    EXPECT_DOUBLE_EQ(a->x(), -100);
    steps(1);  // the second has ended: the first one's writes show again
    // Step 31 is read as 516 ms, which puts the first tween at 51.6.
    EXPECT_DOUBLE_EQ(a->x(), 51.6);
    steps(29);
    EXPECT_DOUBLE_EQ(a->x(), 100);
}

TEST_F(TweenTest, KillLeavesValuesAndCallsNoCallback) {
    using Kill = std::function<void(const std::shared_ptr<Tween>&)>;
    struct Case {
        const char* name;
        Kill kill;
        // True where the call should stop the tween on a. It then stays at 50 with no callback;
        // otherwise it runs on to 100 and completes once.
        bool ends;
    };
    auto idle = make<Shape>();
    const Case cases[] = {
        {"killTweensOf", [&](auto&) { Tween::killTweensOf(a); }, true},
        {"killTweensOf by raw pointer", [&](auto&) { Tween::killTweensOf(a.get()); }, true},
        {"kill()", [](auto& t) { t->kill(); }, true},
        {"kill(other) ends a single-target tween", [&](auto& t) { t->kill(b); }, true},
        {"killed twice", [&](auto& t) { t->kill(); t->kill(); Tween::killTweensOf(a); }, true},
        {"killTweensOf an object without tweens", [&](auto&) { Tween::killTweensOf(idle); }, false},
        {"killTweensOf null", [&](auto&) { Tween::killTweensOf(nullptr); }, false},
    };
    for (const auto& k : cases) {
        restart();
        a->setX(0);
        c->setX(0);
        b->setX(0);
        int completes = 0;
        // One tween is created before the one under test and one after it, so a removal that broke
        // the links on either side would leave c or b short of its end.
        Tween::to(c, 1, {{prop::x, 100}}, {.ease = linear});
        auto tween = Tween::to(a, 0.5, {{prop::x, 100}},
                               {.ease = linear, .onComplete = [&] { ++completes; }});
        Tween::to({b, c}, 1, {{prop::y, 100}}, {.ease = linear});
        steps(15);
        k.kill(tween);
        steps(45);
        EXPECT_TRUE(tween->killed()) << k.name;  // killed or completed
        EXPECT_DOUBLE_EQ(a->x(), k.ends ? 50 : 100) << k.name;
        EXPECT_EQ(completes, k.ends ? 0 : 1) << k.name;
        // The other tweens are untouched and the list still reaches them.
        EXPECT_DOUBLE_EQ(c->x(), 100) << k.name;
        EXPECT_DOUBLE_EQ(b->y(), 100) << k.name;
        EXPECT_DOUBLE_EQ(c->y(), 100) << k.name;
    }
}

// Killing one target freezes that element at its current value while the rest of the list carries
// on. Once the last element is taken out the tween itself is over, and onComplete does not run.
TEST_F(TweenTest, MultiTargetTweenLosesOnlyTheKilledElement) {
    using Kill = std::function<void(const std::shared_ptr<Tween>&)>;
    struct Case {
        const char* name;
        Kill kill;
        // Alpha falls from 1 to 0 and the kill comes halfway, so a killed element stays at 0.5 and
        // the others reach 0.
        double alphaA, alphaB, alphaC;
        int completes;
    };
    const Case cases[] = {
        {"killTweensOf one element", [&](auto&) { Tween::killTweensOf(b); }, 0, 0.5, 0, 1},
        {"kill(element)", [&](auto& t) { t->kill(b); }, 0, 0.5, 0, 1},
        {"killTweensOf every element",
         [&](auto&) {
             Tween::killTweensOf(a);
             Tween::killTweensOf(b);
             Tween::killTweensOf(c);
         },
         0.5, 0.5, 0.5, 0},
        {"kill() of the whole tween", [](auto& t) { t->kill(); }, 0.5, 0.5, 0.5, 0},
        {"nothing killed", [](auto&) {}, 0, 0, 0, 1},
    };
    for (const auto& k : cases) {
        restart();
        for (auto& o : {a, b, c}) o->setAlpha(1);
        int completes = 0;
        auto tween = Tween::to({a, b, c}, 0.5, {{prop::alpha, 0}},
                               {.ease = linear, .onComplete = [&] { ++completes; }});
        steps(15);
        k.kill(tween);
        steps(45);
        EXPECT_DOUBLE_EQ(a->alpha(), k.alphaA) << k.name;
        EXPECT_DOUBLE_EQ(b->alpha(), k.alphaB) << k.name;
        EXPECT_DOUBLE_EQ(c->alpha(), k.alphaC) << k.name;
        EXPECT_EQ(completes, k.completes) << k.name;
    }
}

// An empty entry inside a list is skipped, but one at the front leaves the whole tween without
// targets. Such a tween still runs its time and completes.
TEST_F(TweenTest, ListsWithEmptyEntries) {
    int completes = 0;
    auto tween = Tween::to({a, nullptr, b}, 0.5, {{prop::x, 10}}, {.ease = linear});
    Tween::to({nullptr, c}, 0.5, {{prop::x, 10}}, {.onComplete = [&] { ++completes; }});
    steps(15);
    EXPECT_DOUBLE_EQ(a->x(), 5);
    EXPECT_DOUBLE_EQ(b->x(), 5);
    EXPECT_DOUBLE_EQ(c->x(), 0);  // a list led by an empty entry moves nothing
    tween->kill();
    EXPECT_TRUE(tween->killed());
    steps(15);
    EXPECT_DOUBLE_EQ(a->x(), 5);
    // Only the second tween has a callback. It fires at 0.5 s although that tween moved nothing.
    EXPECT_EQ(completes, 1);
}

// By default the start value is read when the delay runs out, so changes made during the delay
// count. With immediateRender it is fixed at creation and the later change is overwritten.
TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    struct Case {
        const char* name;
        std::optional<bool> immediateRender;
        double xAtStart, xHalfway;
    };
    const Case cases[] = {
        {"read after the delay", std::nullopt, 50, 75},
        {"immediateRender reads them at creation", true, 0, 50},
    };
    for (const auto& k : cases) {
        restart();
        a->setX(0);
        Tween::to(a, 0.5, {{prop::x, 100}},
                  {.ease = linear, .delay = 1, .immediateRender = k.immediateRender});
        steps(30);
        EXPECT_DOUBLE_EQ(a->x(), 0) << k.name;
        // Moves the object in the middle of the delay. Read late, the start is 50 and halfway is
        // 50 + 50 * 0.5 = 75; read at creation, the start is 0 and halfway is 50.
        a->setX(50);
        steps(30);
        EXPECT_DOUBLE_EQ(a->x(), k.xAtStart) << k.name;
        steps(15);
        EXPECT_DOUBLE_EQ(a->x(), k.xHalfway) << k.name;
        steps(15);
        EXPECT_DOUBLE_EQ(a->x(), 100) << k.name;
    }
}

// A tween of no length finishes either inside Tween::to or on a later tick, depending on the delay
// and immediateRender options.
TEST_F(TweenTest, ZeroDuration) {
    struct Case {
        const char* name;
        // An absent delay and a delay of 0 behave differently, so the option has to be optional
        // and not default to 0.
        std::optional<double> delay;
        std::optional<bool> immediateRender;
        bool doneAtOnce;
        int stepsToDone;
    };
    const Case cases[] = {
        {"no delay key waits for the next tick", std::nullopt, std::nullopt, false, 1},
        {"delay 0 renders before returning", 0.0, std::nullopt, true, 0},
        {"delay 0 with immediateRender false waits", 0.0, false, false, 1},
        {"delay 0.5", 0.5, std::nullopt, false, 30},
    };
    for (const auto& k : cases) {
        restart();
        a->setX(0);
        int completes = 0;
        Tween::to(a, 0, {{prop::x, 5}},
                  {.delay = k.delay,
                   .onComplete = [&] { ++completes; },
                   .immediateRender = k.immediateRender});
        // Checked before any step: with a delay of 0 both the end value and the callback have
        // already happened when Tween::to returns.
        EXPECT_EQ(a->x(), k.doneAtOnce ? 5 : 0) << k.name;
        EXPECT_EQ(completes, k.doneAtOnce ? 1 : 0) << k.name;
        if (k.stepsToDone > 0) {
            // Stops one step short to show that completion does not come early; the next step must
            // bring it.
            steps(k.stepsToDone - 1);
            EXPECT_EQ(completes, 0) << k.name;
            steps(1);
        }
        EXPECT_EQ(a->x(), 5) << k.name;
        EXPECT_EQ(completes, 1) << k.name;
        steps(5);
        EXPECT_EQ(completes, 1) << k.name;
    }
}

// The walk notes the next tween before it runs the current one. A tween appended by the last entry
// is therefore not seen until the next frame, while one appended earlier is reached in the same
// walk.
TEST_F(TweenTest, TweenCreatedDuringTheWalk) {
    struct Case {
        const char* name;
        bool creatorIsLast;
        int updatesInSameFrame;
    };
    const Case cases[] = {
        {"after a later tween: runs in the same frame from elapsed 0", false, 1},
        {"by the last tween: first runs on the next frame", true, 0},
    };
    for (const auto& k : cases) {
        restart();
        // A nonzero start makes the first write visible: a tween that began from 0 would show
        // here.
        c->setX(7);
        int updates = 0;
        Tween::to(a, 0.5, {{prop::x, 100}}, {.onComplete = [&] {
                      Tween::to(c, 1, {{prop::x, 100}}, {.onUpdate = [&] { ++updates; }});
                  }});
        // Placed after the tween on a, this one keeps the walk going long enough to reach the
        // tween that the callback appends.
        if (!k.creatorIsLast) Tween::to(b, 1, {{prop::x, 100}});
        steps(30);
        EXPECT_EQ(updates, k.updatesInSameFrame) << k.name;
        EXPECT_DOUBLE_EQ(c->x(), 7) << k.name;  // ratio 0 keeps the current value
        steps(1);
        EXPECT_EQ(updates, k.updatesInSameFrame + 1) << k.name;
        EXPECT_GT(c->x(), 7) << k.name;
    }
}

// Killing the entry that the walk has already noted as next cuts the walk short, so tweens behind
// it miss one frame. Killing one further on just drops that one.
TEST_F(TweenTest, TweenKilledDuringTheWalk) {
    // a completes at step 30 and kills b's or c's tween in its callback.
    struct Case {
        const char* name;
        bool killNext;
        // The clock is read as 483, 500 and 516 ms at steps 29, 30 and 31, giving 48.3, 50 and
        // 51.6. With b killed, c stays at 48.3 for step 30 and catches up to 51.6 on the next.
        double bAt30, cAt30, bAt31, cAt31;
    };
    const Case cases[] = {
        {"the saved next one: the walk ends there this frame", true, 48.3, 48.3, 48.3, 51.6},
        {"a later one: skipped, the rest go on", false, 50, 48.3, 51.6, 48.3},
    };
    for (const auto& k : cases) {
        restart();
        b->setX(0);
        c->setX(0);
        Tween::to(a, 0.5, {{prop::x, 100}},
                  {.onComplete = [&] { Tween::killTweensOf(k.killNext ? b : c); }});
        Tween::to(b, 1, {{prop::x, 100}}, {.ease = linear});
        Tween::to(c, 1, {{prop::x, 100}}, {.ease = linear});
        steps(29);
        EXPECT_DOUBLE_EQ(c->x(), 48.3) << k.name;
        steps(1);
        EXPECT_DOUBLE_EQ(b->x(), k.bAt30) << k.name;
        EXPECT_DOUBLE_EQ(c->x(), k.cAt30) << k.name;
        steps(1);
        EXPECT_DOUBLE_EQ(b->x(), k.bAt31) << k.name;
        EXPECT_DOUBLE_EQ(c->x(), k.cAt31) << k.name;
    }
}

// An exception thrown by a callback is reported as one trace line. The tweens behind it lose that
// frame only, and since their values come from the clock they show no lag afterwards.
TEST_F(TweenTest, ErrorInACallbackEndsOnlyThatFramesWalk) {
    std::vector<std::string> traces;
    platform::setTraceSink([&](const std::string& line) { traces.push_back(line); });
    int calls = 0;
    Tween::to(a, 0.5, {{prop::x, 100}}, {.onComplete = [&] {
                  ++calls;
                  throw std::runtime_error("boom");
              }});
    Tween::to(c, 1, {{prop::x, 100}}, {.ease = linear});
    steps(30);
    // Still the value of step 29, because the walk never got this far in step 30.
    EXPECT_DOUBLE_EQ(c->x(), 48.3);
    steps(1);
    EXPECT_DOUBLE_EQ(c->x(), 51.6);
    steps(60);
    // The throwing tween had left the list before its callback ran, so it is not tried again.
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(c->x(), 100);
    EXPECT_EQ(traces.size(), 1u);
}

// A number is the value to end at, while text is a change added to the start value. With x at 10,
// the number 30 ends at 30 but the text "30" ends at 40.
TEST_F(TweenTest, ValueKinds) {
    struct Case {
        const char* name;
        Value value;
        double end;  // from 10
    };
    const Case cases[] = {
        {"number: end value", 30, 30},
        {"+=30 moves up by 30", "+=30", 40},
        {"-=5 moves down by 5", "-=5", 5},
        {"text 30 is a change too", "30", 40},
        {"text that is no number: no change", "far", 10},
    };
    for (const auto& k : cases) {
        restart();
        a->setX(10);
        Tween::to(a, 0.1, {{prop::x, k.value}});
        // A duration of 0.1 s is six steps.
        steps(6);
        EXPECT_DOUBLE_EQ(a->x(), k.end) << k.name;
    }
}

// The repeated key replaces the earlier entry and does not add to it, and properties listed
// between the two are unaffected.
TEST_F(TweenTest, PropertyGivenTwiceTakesTheLaterValue) {
    Tween::to(a, 0.1, {{prop::x, 5}, {prop::y, 3}, {prop::x, 9}});
    steps(6);
    EXPECT_DOUBLE_EQ(a->x(), 9);
    EXPECT_DOUBLE_EQ(a->y(), 3);
}

TEST_F(TweenTest, EasesShapeTheWrites) {
    double highest = 0;
    Tween::to(a, 0.5, {{prop::x, 100}},
              {.ease = Elastic::easeOut, .onUpdate = [&] { highest = std::max(highest, a->x()); }});
    // Leaving the ease out and passing the default function must give the same curve: halfway, 1 -
    // 0.5^2 = 0.75 of the way.
    Tween::to(b, 0.5, {{prop::x, 100}});  // no ease: quadratic ease-out
    Tween::to(c, 0.5, {{prop::x, 100}}, {.ease = &Tween::defaultEase});
    steps(15);
    EXPECT_DOUBLE_EQ(b->x(), 75);
    EXPECT_DOUBLE_EQ(c->x(), 75);
    steps(15);
    EXPECT_GT(highest, 100);
    // The elastic curve evaluated at 1 is slightly above 1, so an exact 100 requires the final
    // frame to use ratio 1 without asking the ease.
    EXPECT_EQ(a->x(), 100);  // the last write is at ratio 1
}

// The given value is the start and the object's current value is the end. It is normally written
// at once, so the object does not show its final look for a frame; with immediateRender false it
// stays as it is until a step.
TEST_F(TweenTest, FromStartsAtTheGivenValues) {
    struct Case {
        const char* name;
        std::optional<bool> immediateRender;
        double alphaAtOnce;
    };
    const Case cases[] = {{"renders at once", std::nullopt, 0}, {"immediateRender false", false, 1}};
    for (const auto& k : cases) {
        restart();
        a->setAlpha(1);
        Tween::from(a, 1, {{prop::alpha, 0}}, {.ease = linear, .immediateRender = k.immediateRender});
        EXPECT_DOUBLE_EQ(a->alpha(), k.alphaAtOnce) << k.name;
        steps(30);
        EXPECT_DOUBLE_EQ(a->alpha(), 0.5) << k.name;
        steps(30);
        EXPECT_DOUBLE_EQ(a->alpha(), 1) << k.name;
    }
}

// Duration and delay count frames here, not seconds. Frame 2 ends the delay and writes ratio 0,
// frames 3 and 4 write a third and two thirds of 90, and frame 5 writes the end.
TEST_F(TweenTest, FrameCountedTweens) {
    Tween::to(a, 3, {{prop::x, 90}}, {.ease = linear, .delay = 2, .useFrames = true});
    std::vector<double> xs;
    for (int i = 0; i < 6; ++i) {
        rt->step();
        xs.push_back(a->x());
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 0, 30, 60, 90, 90}));
    EXPECT_EQ(Tween::frame(), 6u);
}

// Calls come in order of their due time, not of creation. A delay of 0 runs inside delayedCall
// itself, and a killed call never runs.
TEST_F(TweenTest, DelayedCall) {
    std::vector<std::string> calls;
    Tween::delayedCall(0.5, [&] { calls.push_back("seconds"); });
    // The last argument makes the 2 a number of frames, so this is due after two steps, well
    // before the half second.
    Tween::delayedCall(2, [&] { calls.push_back("frames"); }, true);
    Tween::delayedCall(0.25, [&] { calls.push_back("killed"); })->kill();
    Tween::delayedCall(0, [&] { calls.push_back("at once"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"at once"}));
    steps(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"at once", "frames"}));
    steps(28);
    EXPECT_EQ(calls, (std::vector<std::string>{"at once", "frames", "seconds"}));
}

// The startAt values stay unwritten during the delay. They are then applied before the start value
// is read, so x runs from -50 to 100 and is at -50 + 150 * 0.5 = 25 halfway.
TEST_F(TweenTest, StartAtIsWrittenWhenTheTweenStarts) {
    Tween::to(a, 0.5, {{prop::x, 100}},
              {.ease = linear, .delay = 0.5, .startAt = {{prop::x, -50}, {prop::alpha, 0.5}}});
    steps(29);
    EXPECT_DOUBLE_EQ(a->x(), 0);
    EXPECT_DOUBLE_EQ(a->alpha(), 1);
    steps(1);
    EXPECT_DOUBLE_EQ(a->x(), -50);
    EXPECT_DOUBLE_EQ(a->alpha(), 0.5);
    steps(15);
    EXPECT_DOUBLE_EQ(a->x(), 25);
    steps(15);
    EXPECT_DOUBLE_EQ(a->x(), 100);
}

// Overwriting is by target, not by property: a new tween on y also stops an older one on x. Other
// targets of a shared tween are left in it.
TEST_F(TweenTest, OverwriteKillsTheTargetsOtherTweens) {
    int completesA = 0, completesPair = 0;
    Tween::to(a, 1, {{prop::x, 100}}, {.ease = linear, .onComplete = [&] { ++completesA; }});
    Tween::to({b, c}, 1, {{prop::alpha, 0}},
              {.ease = linear, .onComplete = [&] { ++completesPair; }});
    Tween::to(c, 1, {{prop::x, 100}}, {.ease = linear});
    steps(15);
    Tween::to(a, 1, {{prop::y, 50}}, {.overwrite = true});
    Tween::to({b}, 1, {{prop::y, 50}}, {.overwrite = true});  // takes b out of the pair
    steps(60);
    // Both overwrites come at a quarter of a second, so x freezes at 25 and b's alpha at 1 - 0.25
    // = 0.75. The stopped tween on a never completes.
    EXPECT_DOUBLE_EQ(a->x(), 25);
    EXPECT_EQ(completesA, 0);
    EXPECT_DOUBLE_EQ(b->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(c->alpha(), 0);  // the pair went on with c alone
    EXPECT_EQ(completesPair, 1);
    EXPECT_DOUBLE_EQ(c->x(), 100);
    EXPECT_DOUBLE_EQ(a->y(), 50);
    EXPECT_DOUBLE_EQ(b->y(), 50);
}

// A null target is accepted: there is nothing to write, but the duration and the callback work as
// usual.
TEST_F(TweenTest, NoTargetStillRunsItsTime) {
    int completes = 0;
    Tween::to(nullptr, 0.5, {{prop::x, 1}}, {.onComplete = [&] { ++completes; }});
    steps(29);
    EXPECT_EQ(completes, 0);
    steps(1);
    EXPECT_EQ(completes, 1);
}

// A tween owns a share of its target, so an object nobody else holds survives while it is being
// moved. That share must be dropped as soon as the tween ends, in whichever way it ends.
TEST_F(TweenTest, TweenKeepsItsTargetAliveUntilItEnds) {
    enum class End { Completes, Killed, KilledInAnotherTweensCallback };
    struct Case {
        const char* name;
        End end;
    };
    for (const Case k : {Case{"completes", End::Completes}, Case{"is killed", End::Killed},
                         Case{"is killed during the walk", End::KilledInAnotherTweensCallback}}) {
        restart();
        auto object = make<Shape>();
        // Observes the shape without owning it; a second shared_ptr here would hide a tween that
        // fails to let go.
        std::weak_ptr<Shape> watch = object;
        Tween::to(a, 0.25, {{prop::x, 1}},
                  {.onComplete = [&] {
                      if (k.end == End::KilledInAnotherTweensCallback) Tween::killTweensOf(watch.lock());
                  }});
        // Hands over the test's own share, leaving the tween as the sole owner.
        Tween::to(std::move(object), 0.5, {{prop::x, 100}});
        steps(14);
        ASSERT_FALSE(watch.expired()) << k.name;
        // The pointer from lock() lives only until the end of the statement, so it does not keep
        // the shape alive for the check below.
        if (k.end == End::Killed) Tween::killTweensOf(watch.lock());
        else steps(k.end == End::Completes ? 16 : 1);
        EXPECT_TRUE(watch.expired()) << k.name;
    }
}

// Listeners to the tick run after the tweens have written, so they read this frame's values and
// not the previous frame's.
TEST_F(TweenTest, TickerSendsATickAfterEachWalk) {
    auto& ticker = Tween::ticker();
    EXPECT_EQ(ticker.parent(), nullptr);
    int ticks = 0;
    double xAtTick = -1;
    Tween::to(a, 1, {{prop::x, 100}}, {.ease = linear});
    ticker.addEventListener("tick", platform::ListenerKey::tagged(this, "tick"),
                            [&](platform::Event&) {
                                ++ticks;
                                xAtTick = a->x();
                            });
    steps(30);
    // Listeners are found by key, so the same owner and tag must be given again. The callback
    // refers to locals of this test and must not outlive it on the ticker.
    ticker.removeEventListener("tick", platform::ListenerKey::tagged(this, "tick"));
    EXPECT_EQ(ticks, 30);
    EXPECT_DOUBLE_EQ(xAtTick, 50);
    EXPECT_DOUBLE_EQ(Tween::time(), 0.5);
}

// Repeats the same run in one process. The second pass must complete its tween on time although
// the first left a live tween and a clock at two seconds.
TEST(TweenEngine, ResetSuitsEachNewRuntime) {
    for (int run = 0; run < 2; ++run) {
        platform::Runtime rt;
        Tween::reset();
        auto object = make<Shape>();
        int completes = 0;
        Tween::to(object, 0.5, {{prop::x, 100}}, {.onComplete = [&] { ++completes; }});
        for (int i = 0; i < 30; ++i) rt.step();
        EXPECT_EQ(completes, 1) << "run " << run;
        for (int i = 0; i < 90; ++i) rt.step();  // the next runtime's clock starts at 0 again
        Tween::to(object, 10, {{prop::x, 0}});  // still live when this runtime goes
    }
}

// Unlike the reset test, nothing is called between the two runtimes: creating the second must be
// enough to drop the old list and clock.
TEST(TweenRuns, ANewRuntimeStartsWithNoTweensAndAFreshClock) {
    using namespace tween;
    // Lives outside the inner block, so the callback's reference would still be valid if the old
    // tween wrongly ran on.
    int completed = 0;
    {
        platform::Runtime first;
        for (int i = 0; i < 90; ++i) first.step();
        auto obj = platform::make<platform::Sprite>();
        Tween::to(obj, 10, {{platform::prop::x, 100}}, {.onComplete = [&] { ++completed; }});
        first.step();
    }
    platform::Runtime second;  // clock back at 0
    auto obj = platform::make<platform::Sprite>();
    Tween::to(obj, 0.5, {{platform::prop::x, 100}});
    for (int i = 0; i < 31; ++i) second.step();
    EXPECT_DOUBLE_EQ(obj->x(), 100);
    EXPECT_EQ(completed, 0);  // the first run's tween went with its runtime
}

// Every write of a running tween is exactly c * ratio + s, the ratio taken from the ease itself at
// the elapsed share of the duration, for each kind of ease and each kind of property, whether the
// walk writes the properties itself (a few plain fields) or through the tween (a rotation).
TEST_F(TweenTest, WritesAreExactlyTheEasedChange) {
    static const Ease quadIn(2, 1), cubicInOut(3, 2), overPowered(1, 7);
    static const auto springy = ElasticOut::ease.config(1.7, 0.45);
    // Reaches only 0.5 as the share nears 1, so it exposes an engine that asks the ease for the
    // last frame: the end must still be written at ratio 1.
    static const Ease byFunction([](std::span<const double> args) { return args[0] * args[0] * 0.5; });
    struct Case {
        const char* name;
        EaseRef ease;
    };
    const Case cases[] = {
        {"Strong.easeOut", Strong::easeOut},   {"Strong.easeIn", Strong::easeIn},
        {"Strong.easeInOut", Strong::easeInOut}, {"quadratic in", quadIn},
        {"cubic in-out", cubicInOut},          {"power out of range", overPowered},
        {"linear", linear},                    {"Elastic.easeOut", Elastic::easeOut},
        {"Elastic.easeIn", Elastic::easeIn},   {"Elastic.easeInOut", Elastic::easeInOut},
        {"configured elastic", springy},       {"function ease", byFunction},
        {"four-argument function", &Tween::defaultEase}, {"default", EaseRef()},
    };
    struct Track {
        const platform::NumericProperty* p;
        double from, to;
    };
    const std::vector<Track> everyKind = {{&prop::x, 3.7, -151.3},    {&prop::y, -0.1, 811.9},
                                          {&prop::alpha, 0.93, 0.07}, {&prop::scaleX, 1.3, 2.71},
                                          {&prop::scaleY, 0.2, -1.1}, {&prop::rotation, 10, 170}};
    // The first three entries are x, y and alpha alone. The full list adds scales and a rotation,
    // so both ways of writing are exercised with the same eases.
    const std::vector<Track> plainFields(everyKind.begin(), everyKind.begin() + 3);
    for (const auto* tracks : {&everyKind, &plainFields}) {
        for (const Case& k : cases) {
            restart();
            steps(7);  // a clock that is not at zero
            const double duration = 0.7, start = Tween::time();
            Properties to;
            for (const Track& t : *tracks) {
                t.p->set(*a, t.from);
                to.emplace_back(*t.p, t.to);
            }
            Tween::to(a, duration, to, {.ease = k.ease});
            // The duration of 0.7 s is about 42 frames, so the last ones also check the final
            // write and that the value holds afterwards.
            for (int frame = 1; frame <= 45; ++frame) {
                steps(1);
                const double elapsed = Tween::time() - start;
                double ratio = 1;
                if (elapsed < duration) {
                    // The conditional yields a temporary EaseRef, which the const reference keeps
                    // alive for the rest of this block.
                    const EaseRef& e = k.ease.empty() ? EaseRef(&Tween::defaultEase) : k.ease;
                    // The two forms take time differently: an ease object gets the share between 0
                    // and 1, while a function gets the elapsed seconds together with start 0,
                    // change 1 and the duration.
                    ratio = e.ease() ? e.ease()->getRatio(elapsed / duration)
                                     : e.function()(elapsed, 0, 1, duration);
                }
                for (const Track& t : *tracks) {
                    // The expected number goes through the same setter and getter on a fresh
                    // shape, so any conversion there affects both sides. That allows exact
                    // equality, provided the sum is formed in the same order as in the engine.
                    auto expected = make<Shape>();
                    t.p->set(*expected, (t.to - t.from) * ratio + t.from);
                    ASSERT_EQ(t.p->get(*a), t.p->get(*expected))
                        << k.name << " " << t.p->name << " of " << tracks->size() << " frame " << frame;
                }
            }
        }
    }
}

// Lists longer than a tween keeps beside its timing, with one or two properties an object.
TEST_F(TweenTest, LongListsFadeTogetherAndLoseOnlyTheKilledElement) {
    struct Case {
        const char* name;
        int objects;
        bool twoProperties;
    };
    const Case cases[] = {{"seven objects", 7, false}, {"seven objects, two properties", 7, true},
                          {"two objects, two properties", 2, true}};
    for (const Case& k : cases) {
        restart();
        std::vector<platform::DisplayObjectPtr> list;
        for (int i = 0; i < k.objects; ++i) list.push_back(make<Shape>());
        Properties to = {{prop::alpha, 0}};
        if (k.twoProperties) to.push_back({prop::x, 100});
        int completes = 0;
        Tween::to(list, 0.5, to, {.ease = linear, .onComplete = [&] { ++completes; }});
        steps(15);
        // Removes the second object halfway, so its alpha stays at 0.5 and, where x is tweened
        // too, x stays at 50. Both of its properties must stop, and no neighbour's.
        Tween::killTweensOf(list[1]);
        steps(15);
        for (int i = 0; i < k.objects; ++i) {
            EXPECT_DOUBLE_EQ(list[i]->alpha(), i == 1 ? 0.5 : 0) << k.name << " object " << i;
            EXPECT_DOUBLE_EQ(list[i]->x(), !k.twoProperties ? 0 : i == 1 ? 50 : 100)
                << k.name << " object " << i;
        }
        EXPECT_EQ(completes, 1) << k.name;
    }
}

TEST_F(TweenTest, ElementKilledBeforeTheDelayEndsLeavesTheOthersToStartOnTime) {
    for (auto& o : {a, b, c}) o->setX(0);
    // The delay ends between two frames, so the first render is already under way.
    Tween::to({a, b, c}, 0.5, {{prop::x, 100}}, {.ease = linear, .delay = 0.29});
    // Still inside the delay at 83 ms, so b leaves before any start value has been read.
    steps(5);
    Tween::killTweensOf(b);
    steps(31);  // 0.6 s
    // At 0.6 s the elapsed time is 0.6 - 0.29 = 0.31 s, and 0.31 / 0.5 is 62 of 100. The delay has
    // no exact binary form, hence the tolerance.
    EXPECT_NEAR(a->x(), 62, 1e-9);
    EXPECT_DOUBLE_EQ(b->x(), 0);
    EXPECT_NEAR(c->x(), 62, 1e-9);
}

// Tweens that leave make room in the list; the handles of the others still reach their own.
TEST_F(TweenTest, HandlesKeepTheirTweensWhileOthersLeave) {
    std::vector<std::shared_ptr<Shape>> objects;
    std::vector<std::shared_ptr<Tween>> tweens;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(make<Shape>());
        tweens.push_back(Tween::to(objects.back(), 1, {{prop::x, 60}}, {.ease = linear}));
    }
    tweens[0]->kill();
    Tween::killTweensOf(objects[2]);
    steps(15);  // 0.25 s
    tweens[4]->kill();
    // A repeated kill on a handle whose tween is gone must not hit whichever tween now sits in its
    // place.
    tweens[0]->kill();  // again, long after it left
    steps(15);
    tweens[3]->kill(objects[3]);
    steps(30);
    // Objects 0 and 2 were stopped before the first step, 4 at a quarter second with 15, and 3 at
    // half a second with 30. Objects 1 and 5 ran to the end.
    const double expected[] = {0, 60, 0, 30, 15, 60};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(objects[i]->x(), expected[i]) << "object " << i;
}

// A callback that starts many tweens grows the list under the walk, which goes on where it was.
TEST_F(TweenTest, ManyTweensStartedDuringTheWalk) {
    std::vector<std::shared_ptr<Shape>> started;
    Tween::to(a, 0.5, {{prop::x, 100}}, {.onComplete = [&] {
                  for (int i = 0; i < 500; ++i) {
                      started.push_back(make<Shape>());
                      started.back()->setX(7);
                      Tween::to(started.back(), 0.5, {{prop::x, 107}}, {.ease = linear});
                  }
              }});
    // Sits behind the tween whose callback adds the 500, so reaching 50 in that frame shows that
    // the walk did not lose its position.
    Tween::to(b, 1, {{prop::x, 100}}, {.ease = linear});
    steps(30);
    EXPECT_DOUBLE_EQ(b->x(), 50);
    ASSERT_EQ(started.size(), 500u);
    EXPECT_DOUBLE_EQ(started.back()->x(), 7);  // started in the same frame from elapsed 0
    steps(15);
    // A quarter second into their half second, each has gone from 7 to 7 + 100 * 0.5 = 57.
    for (const auto& o : started) ASSERT_DOUBLE_EQ(o->x(), 57);
    EXPECT_DOUBLE_EQ(b->x(), 75);
}
