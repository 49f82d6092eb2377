/*
 * Checks the pack choice, screen 5, from a saved record through to what the player sees and where
 * a touch leads. The tests write the record before launching, walk in from the menu, then read
 * clips, progress and fromWhere. The second pack's lock hangs on lastLevel, so 20 and 21 are used
 * as the values on either side of it. One test measures rendered pixels instead of state, because
 * the lock must also be visible.
 */
#include "ScreensFixture.h"

#include "platform/render/Renderer.h"
#include "shell/art/PackChoiceArt.h"

namespace shell::testing {
namespace {

using PackChoice = ScreensTest;

// The mean brightness (0..255) of the pill under a pack card's name, as drawn on the stage.
double pillBrightness(const platform::Frame& frame, const platform::DisplayObject& card) {
    // Keeps the sample off the pill's border, where the background would mix into the mean.
    const double inset = 6;
    const platform::Point a =
        card.localToGlobal({art::kPackPillX + inset, art::kPackPillY + inset});
    const platform::Point b = card.localToGlobal(
        {art::kPackPillX + art::kPackPillW - inset, art::kPackPillY + art::kPackPillH - inset});
    // The corners serve directly as pixel indexes, so the frame needs one pixel per stage unit and
    // the card must be upright and fully on stage.
    double sum = 0;
    int n = 0;
    for (int y = int(a.y); y < int(b.y); ++y)
        for (int x = int(a.x); x < int(b.x); ++x) {
            const uint32_t p = frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)];
            // Weighs the channels as the eye does: white gives 255, while pure red 0xFF0000 gives
            // about 76.
            sum += 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
            ++n;
        }
    // An empty rectangle yields 0 instead of dividing by zero.
    return n ? sum / n : 0;
}

}  // namespace

// The locked second pack's pill looks shut: paler than an open pack's "play" pill, never darker;
// once open it is as strong as the first pack's.
TEST_F(PackChoice, TheLockedSecondPackLooksLockedAndTheOpenOneInviting) {
    for (int lastLevel : {20, 21}) {
        SCOPED_TRACE(lastLevel);
        // Has to come before the launch, which picks the record up.
        savedWith({{"lastLevel", lastLevel}});
        launchToMenu();
        tapOn("playButton");
        waitForScreen(5);
        platform::Renderer renderer(1);
        const platform::Frame& frame = renderer.render(driver->stage());
        const double open = pillBrightness(frame, *clipAt("packagePlay.package1"));
        const double second = pillBrightness(frame, *clipAt("packagePlay.package2"));
        driver->writeLookPng(lastLevel < 21 ? "packs_locked" : "packs_open");
        // The margins keep small drawing differences from deciding the result: with an open pill
        // at 100, a locked one must exceed 125 and an unlocked one must stay below 110.
        if (lastLevel < 21)
            EXPECT_GT(second, open + 25) << "the locked pill is not paler than an open one";
        else
            EXPECT_LT(second, open + 10) << "the open pill looks shut";
        quit();
    }
}

TEST_F(PackChoice, TheSecondPackIsRefusedWithTheNoticeUntilLevel21OfTheFirstIsUnlocked) {
    // The second pack already has progress to level 6 here, which shows that its own record does
    // not open it.
    savedWith({{"lastLevel", 20}, {"lastLevel_2", 6}});
    MainTimeline& game = launchToMenu();
    tapOn("playButton");
    waitForScreen(5);
    EXPECT_FALSE(game.clips.warningefekt->visible());
    // A second touch proves that a refusal leaves the card listening and that its effect restarts
    // instead of running on.
    for (int touch = 0; touch < 2; ++touch) {
        tapOn("packagePlay.package2");
        EXPECT_EQ(clipAt("packagePlay.package2.arkaEfekt")->currentFrame(), 3)
            << "its press effect starts at frame 2 each time";
        EXPECT_TRUE(game.clips.warningefekt->visible());
        // Gives a wrongly started exit time to show before the screen is checked.
        steps(40);
        EXPECT_EQ(game.currentFrame(), 5);
        EXPECT_EQ(game.progress.levelType(), 1);
    }
    tapOn("packagePlay.close_mc");
    waitForScreen(2);
    EXPECT_EQ(game.progress.levelType(), 1) << "closing leaves the pack as it was";
    tapOn("playButton");
    waitForScreen(5);
    EXPECT_FALSE(game.clips.warningefekt->visible()) << "hidden again on the next entry";
    quit();

    // Only lastLevel differs from the first record, so the pack opens because of it, and level 6
    // becomes both the current and the last level.
    savedWith({{"lastLevel", 21}, {"lastLevel_2", 6}});
    MainTimeline& later = launchToMenu();
    menuToLevelSelect(2);
    EXPECT_EQ(later.progress.levelType(), 2);
    EXPECT_EQ(later.progress.selectedPack(), later.progress.pack2());
    EXPECT_EQ(later.progress.curr(), 6);
    EXPECT_EQ(later.progress.lastt(), 6);
    EXPECT_EQ(later.screens.fromWhere, 5);
}

TEST_F(PackChoice, EntersFromTheRightAfterTheMenuAndFromTheLeftAfterTheLevelSelect) {
    MainTimeline& game = launchToMenu();
    tapOn("playButton");
    // Stops on the frame the screen changes, since the starting x can be read only before the
    // slide moves the clip.
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 5; }, 200));
    EXPECT_EQ(game.clips.packagePlay->x(), 660);
    waitForScreen(5);
    tapOn("packagePlay.package1");
    tapOn("packagePlay.package2");
    EXPECT_EQ(game.progress.levelType(), 1)
        << "the second touch came after the listeners were removed";
    waitForScreen(3);
    tapOn("levelView.close_mc");
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 5; }, 60));
    // The sign gives the side: 660 is off to the right, -660 off to the left.
    EXPECT_EQ(game.clips.packagePlay->x(), -660);
    EXPECT_EQ(game.screens.fromWhere, 3);
}

}  // namespace shell::testing
