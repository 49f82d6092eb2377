/*
 * Checks how movie clips play their timelines: stops and jumps set in the art, instances that come
 * and go with their frames, and fields bound to those instances. Clips are made from symbols
 * looked up by name, so the fixture defines these before each test. A test then puts a clip on the
 * stage and either steps the runtime, which advances playing clips by a frame, or jumps directly,
 * which takes effect before the call returns.
 */
#include "platform/Runtime.h"
#include "platform/display/MovieClip.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
// An arrow-like clip: rest on 1, a run 2..15 then a loop 16..50, and a run 101..120 back to rest.
void defineArrow() {
    // Frame 15 has no action, so the first run flows into the loop. Frame 120 has none either:
    // playback wraps to 1, where the stop ends it.
    Symbols::define(SymbolDef("testArrow").frames(120).stopAt({1}).gotoAndPlayAt(50, 16));
    Symbols::define(SymbolDef("testDot").drawing(1, [](Graphics& g) {
        g.beginFill(0xFF0000);
        g.drawRect(0, 0, 10, 10);
    }));
    // Frame 2 is the only one that holds both instances, and a stop on each frame keeps the panel
    // where a test puts it.
    Symbols::define(SymbolDef("testPanel")
                        .frames(3)
                        .place("dot", "testDot", 1, 2, {.x = 5, .y = 6})
                        .place("late", "testDot", 2, 3, {.alpha = 0.5})
                        .stopAt({1, 2, 3}));
}

struct Panel : MovieClip {
    Panel() : MovieClip("testPanel") {
        // Ties the field to the instance of that name: it is set while the timeline has one and
        // null once the timeline removes it.
        bind("dot", dot);
        // Script indexes count from zero, so 1 is frame 2. The script notes whether the field was
        // already filled when it ran.
        addFrameScript(1, [this] { sawDotOnFrame2 = dot != nullptr; ++frame2Runs; });
    }
    std::shared_ptr<MovieClip> dot;
    bool sawDotOnFrame2 = false;
    int frame2Runs = 0;
};
}  // namespace

class Timeline : public ::testing::Test {
protected:
    // Defining again before each test also undoes the test that replaces "testArrow" with three
    // frames.
    void SetUp() override { defineArrow(); }
    Runtime rt;
};

TEST_F(Timeline, NewClipRunsFrameOneScriptBeforeItsFirstAdvance) {
    auto arrow = make<MovieClip>("testArrow");
    rt.setRoot(arrow);
    EXPECT_EQ(arrow->currentFrame(), 1);
    // No step has run yet, so the stop on frame 1 has already taken effect by now.
    EXPECT_FALSE(arrow->isPlaying());
    for (int i = 0; i < 10; ++i) rt.step();
    EXPECT_EQ(arrow->currentFrame(), 1);
}

TEST_F(Timeline, ArtActionsLoopAndComeToRest) {
    // An end frame of 0 means it is not checked, as for the loop. From 101, 19 steps reach 120,
    // the 20th wraps to 1, and the other 20 leave the clip there, hence a least frame of 1.
    struct Case { int start; int steps; int minSeen; int maxSeen; int endFrame; bool playing; };
    for (Case c : {Case{2, 200, 2, 50, 0, true}, Case{101, 40, 1, 120, 1, false}}) {
        auto arrow = make<MovieClip>("testArrow");
        rt.setRoot(arrow);
        arrow->gotoAndPlay(c.start);
        // Start values outside the clip's 1 to 120, so the first step replaces both.
        int lo = 1000, hi = 0;
        for (int i = 0; i < c.steps; ++i) {
            rt.step();
            lo = std::min(lo, arrow->currentFrame());
            hi = std::max(hi, arrow->currentFrame());
        }
        EXPECT_GE(lo, c.minSeen) << c.start;
        EXPECT_LE(hi, c.maxSeen) << c.start;
        EXPECT_EQ(arrow->isPlaying(), c.playing) << c.start;
        if (c.endFrame) {
            EXPECT_EQ(arrow->currentFrame(), c.endFrame);
        }
    }
}

TEST_F(Timeline, InstancesLiveOnTheirFramesAndBindFields) {
    auto panel = make<Panel>();
    rt.setRoot(panel);
    ASSERT_TRUE(panel->dot);
    EXPECT_EQ(panel->dot->x(), 5);
    // Holding the old object keeps it alive, so the later comparison cannot be fooled by a new one
    // at the same address.
    auto first = panel->dot;
    panel->gotoAndStop(2);  // synchronous: script ran, children exist
    EXPECT_TRUE(panel->sawDotOnFrame2);
    EXPECT_EQ(panel->dot, first);  // spans both frames: same object
    ASSERT_TRUE(panel->getChildByName("late"));
    EXPECT_EQ(panel->getChildByName("late")->alpha(), 0.5);
    EXPECT_LT(panel->getChildIndex(first.get()), panel->getChildIndex(panel->getChildByName("late").get()));
    panel->gotoAndStop(2);  // same frame: no script
    EXPECT_EQ(panel->frame2Runs, 1);
    panel->gotoAndStop(3);
    EXPECT_EQ(panel->dot, nullptr);
    EXPECT_EQ(panel->getChildByName("dot"), nullptr);
    panel->gotoAndStop(1);
    ASSERT_TRUE(panel->dot);
    EXPECT_NE(panel->dot, first);  // re-entering makes a fresh one
}

TEST_F(Timeline, CodeChildrenSurviveAndMovedInstancesKeepTheirBinding) {
    auto panel = make<Panel>();
    rt.setRoot(panel);
    auto mine = make<Sprite>();
    panel->addChild(mine);
    auto other = make<Sprite>();
    panel->addChild(other);
    // Adding it here takes it out of the panel, yet the panel's field goes on pointing at it.
    other->addChild(panel->dot);  // moved by code
    panel->gotoAndStop(2);
    EXPECT_EQ(panel->dot->parent(), other.get());
    panel->gotoAndStop(3);
    EXPECT_TRUE(panel->contains(mine.get()));
    // Frame 3 has no "dot", so an instance still under the panel would have been removed here.
    EXPECT_EQ(other->numChildren(), 1);  // the timeline leaves moved instances alone
}

TEST_F(Timeline, PlayingFromARestingFrameStaysAtRest) {
    auto arrow = make<MovieClip>("testArrow");
    rt.setRoot(arrow);
    arrow->gotoAndPlay(1);
    // The stop on frame 1 has run again by now, so this step does not advance the clip.
    rt.step();
    EXPECT_EQ(arrow->currentFrame(), 1);
    EXPECT_FALSE(arrow->isPlaying());
    // Running the frame again keeps what code did to its instances.
    auto panel = make<Panel>();
    rt.setRoot(panel);
    panel->dot->setX(99);
    panel->gotoAndPlay(1);
    EXPECT_EQ(panel->dot->x(), 99);
}

TEST_F(Timeline, PlaybackIgnoresVisibilityAndAlpha) {
    auto arrow = make<MovieClip>("testArrow");
    rt.setRoot(arrow);
    arrow->setVisible(false);
    arrow->setAlpha(0);
    arrow->gotoAndPlay(2);
    rt.step();
    EXPECT_EQ(arrow->currentFrame(), 3);
}

TEST_F(Timeline, ALiveClipKeepsItsArtWhenItsClassIsRedefined) {
    auto clip = make<MovieClip>("testArrow");
    rt.stage().addChild(clip);
    Symbols::define(SymbolDef("testArrow").frames(3));
    EXPECT_EQ(clip->totalFrames(), 120);
    clip->gotoAndPlay(50);  // the old art's action: back to 16
    // The jump on frame 50 runs inside the call, so 16 shows before a step is taken.
    EXPECT_EQ(clip->currentFrame(), 16);
    rt.step();
    EXPECT_EQ(clip->currentFrame(), 17);
    EXPECT_EQ(make<MovieClip>("testArrow")->totalFrames(), 3) << "new clips take the new art";
}
