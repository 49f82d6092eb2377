/*
 * Tests single timeline clips on a bare runtime, without the game around them. The shell's symbols
 * are registered by name, then each test creates one, puts it on the stage so that steps and
 * touches reach it, and moves time on frame by frame. What is checked is where a clip rests, when
 * it shows or hides, and how its animated children end up. Step counts follow from frame numbers:
 * a playing clip moves one frame a step.
 */
#include "platform/Runtime.h"
#include "platform/display/Symbol.h"
#include "shell/Shell.h"
#include "shell/symbols/LogoIntro.h"
#include "shell/symbols/TimelineSymbols.h"
#include "tween/Tween.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

using platform::MovieClip;
using platform::Symbols;

// Registration comes before any place call, because clips are created by their registered names.
// The test library builds a new fixture for each test, so every test has its own runtime and an
// empty stage.
class SymbolClasses : public ::testing::Test {
protected:
    void SetUp() override { registerShellSymbols(); }
    template <class T = MovieClip>
    std::shared_ptr<T> place(const std::string& className) {
        // The cast gives null when the created object is not a T. Null is handed back without
        // touching the stage, so callers assert the result before using it.
        auto clip = std::dynamic_pointer_cast<T>(Symbols::create(className));
        if (clip) rt.stage().addChild(clip);
        return clip;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.step();
    }
    platform::Runtime rt;
};

}  // namespace

TEST_F(SymbolClasses, IntroLogoIsLongEnoughToReachItsMenuFrame) {
    auto logo = place<LogoIntro>(LogoIntro::kClassName);
    ASSERT_TRUE(logo);
    EXPECT_GE(logo->totalFrames(), LogoIntro::kMenuFrame);
    EXPECT_TRUE(logo->isPlaying());
}

TEST_F(SymbolClasses, ShowOnceClipIsHiddenAtRestAndShowsForOneRun) {
    for (const char* name : {"Symbol136_168", "Symbol136rr_171"}) {
        SCOPED_TRACE(name);
        auto clip = place(name);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->visible());
        EXPECT_FALSE(clip->isPlaying());
        clip->gotoAndPlay(2);
        EXPECT_TRUE(clip->visible());
        // The clip already stands on frame 2, so this many steps end on its last frame: with 20
        // frames, 2 + 18 = 20. One step more wraps to frame 1, where it hides and stops.
        steps(clip->totalFrames() - 2);
        EXPECT_TRUE(clip->visible());
        EXPECT_EQ(clip->currentFrame(), clip->totalFrames());
        steps(1);
        EXPECT_EQ(clip->currentFrame(), 1);
        EXPECT_FALSE(clip->visible());
        EXPECT_FALSE(clip->isPlaying());
    }
}

TEST_F(SymbolClasses, NoticeHidesWhenItsOkButtonIsTouched) {
    auto notice = place<Symbol118_186>("Symbol118_186");
    ASSERT_TRUE(notice && notice->OK);
    notice->setX(240);
    notice->setY(400);
    auto cross = std::dynamic_pointer_cast<MovieClip>(notice->OK->getChildByName("cross"));
    ASSERT_TRUE(cross);
    EXPECT_EQ(cross->currentFrame(), 2);
    EXPECT_EQ(notice->that, notice.get());
    // The button's origin in stage coordinates, worked out after the notice was moved, so the
    // touch lands on the button wherever the layout puts it.
    const auto at = notice->OK->localToGlobal({0, 0});
    rt.touch(platform::TouchPhase::Begin, at.x, at.y);
    rt.touch(platform::TouchPhase::End, at.x, at.y);
    steps(1);
    EXPECT_FALSE(notice->visible());
    // The same point is touched again while the notice is hidden, which must not bring it back.
    rt.touch(platform::TouchPhase::Begin, at.x, at.y);
    steps(1);
    EXPECT_FALSE(notice->visible());
}

TEST_F(SymbolClasses, DropInItemsFollowOneAnother) {
    auto list = place<Symbol75_4>("Symbol75_4");
    ASSERT_TRUE(list);
    auto item = [&](int k) { return list->getChildByName("s" + std::to_string(k)); };
    const double laidOut2 = 30;  // the placeholder lays items 30 px apart
    EXPECT_EQ(item(1)->alpha(), 0);
    // Items start 50 px above their place, so item 2 begins at 30 - 50 = -20.
    EXPECT_EQ(item(2)->y(), laidOut2 - 50);
    steps(12);
    EXPECT_GT(item(1)->alpha(), 0.5);
    EXPECT_EQ(item(2)->alpha(), 0) << "item 2 waits for item 1";
    steps(13);
    EXPECT_EQ(item(1)->alpha(), 1);
    EXPECT_GT(item(2)->alpha(), 0);
    // Adds 24 steps for each of the 11 items, 289 in all, by which time the last one must have
    // landed at 30 * 10 = 300.
    steps(11 * 24);
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(item(k)->alpha(), 1) << k;
        EXPECT_NEAR(item(k)->y(), 30.0 * (k - 1), 1e-9) << k;
    }
}

TEST_F(SymbolClasses, LoopingClipsRestOnFrame1AndLoopFrom2To40) {
    auto clip = place("Symbol7045tg_140");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->isPlaying());
    clip->gotoAndPlay(2);
    // From frame 2, 38 steps lead to frame 40, which sends the clip straight back to 2. The clip
    // is therefore seen on 2 and still playing.
    steps(38);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(SymbolClasses, StopOnlyClipsStopOnTheirFrames) {
    struct Case {
        const char* name;
        int playFrom, restsOn;
    } cases[] = {{"Symbol1sdsdsds_155", 2, 9}, {"Symbol1yhn_163", 3, 3}, {"container2_96", 9, 16},
                 {"Symbol5cc\xC4\xB1\xC4\xB1_211", 1, 1}, {"soundIcon_13", 2, 2}};
    // The longest way to a stop is 7 steps, from 2 to 9 or from 9 to 16, so 30 steps would show a
    // clip that ran past its frame. Where playFrom equals restsOn, the clip must stop on the very
    // frame it is sent to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = place(c.name);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->isPlaying());
        clip->gotoAndPlay(c.playFrom);
        steps(30);
        EXPECT_EQ(clip->currentFrame(), c.restsOn);
        EXPECT_FALSE(clip->isPlaying());
    }
}

TEST_F(SymbolClasses, SwingingClipTurnsItsChildOnFrame60AndStops) {
    auto clip = place<Symbol9i_2>(Symbol9i_2::kClassName);
    ASSERT_TRUE(clip && clip->dondur);
    // 59 steps from frame 1 give frame 60, where the clip stops. The child's turn runs on without
    // the parent's timeline: it is under way 60 steps later and has come to 90 after 150 more.
    steps(59);
    EXPECT_EQ(clip->currentFrame(), 60);
    EXPECT_FALSE(clip->isPlaying());
    steps(60);
    EXPECT_GT(clip->dondur->rotation(), 0);
    steps(150);
    EXPECT_NEAR(clip->dondur->rotation(), 90, 1e-6);
}

}  // namespace shell
