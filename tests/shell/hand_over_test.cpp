/*
 * Checks the protocol by which screens hand over to one another, using a small screen that counts
 * its entries and exits. A screen passes enterScreen its start positions and a callback that adds
 * listeners, and passes leaveScreen the callback that takes them off and the frame to go to. The
 * first test follows two such screens through slides and frame changes; the second calls
 * leaveScreen directly and looks at its sound and press effect.
 */
#include "ShellFixture.h"

#include "platform/display/Shapes.h"

namespace shell::testing {
namespace {

using platform::Event;
using platform::TouchEvent;

// A screen with one button on its panel that leaves for another frame, built on the protocol.
class ButtonScreen : public game::Screen {
public:
    // The panel is given as a pointer to member, so it is looked up in the running game's clips at
    // entry and exit, not when the screen is built.
    ButtonScreen(int frame, platform::MovieClipPtr game::Instances::*panel,
                 std::map<int, double> startX, double exitX, int toFrame)
        : frame_(frame),
          panel_(panel),
          startX_(std::move(startX)),
          exitX_(exitX),
          toFrame_(toFrame) {}

    void enter(game::Game& root) override {
        root_ = &root;
        ++entries;
        auto panel = root.clips.*panel_;
        button = platform::make<platform::Sprite>();
        button->graphics().beginFill(0x5B8DEF);
        // Spans 200 to 280 by 380 to 420, so a tap at (240, 400) hits its centre once the panel
        // rests at x 0.
        button->graphics().drawRect(200, 380, 80, 40);
        button->graphics().endFill();
        panel->addChild(button);
        root.screens.enterScreen(
            {.panel = panel, .startX = startX_, .setEvents = [this] { setEvents(); }});
        // Taken after enterScreen has placed the panel and before a frame has moved it.
        startedAt = panel->x();
    }
    void setEvents() {
        button->addEventListener(TouchEvent::TOUCH_BEGIN, this, &ButtonScreen::leaveDown);
    }
    void removeEvents() {
        button->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &ButtonScreen::leaveDown);
    }
    void leaveDown(TouchEvent&) {
        ++leaves;
        root_->screens.leaveScreen({.fromWhere = frame_,
                            .removeEvents = [this] { removeEvents(); },
                            .panel = root_->clips.*panel_,
                            .panelX = exitX_,
                            .toFrame = toFrame_});
    }
    // False as well before the first entry, when there is no button yet.
    bool listening() const { return button && button->hasEventListener(TouchEvent::TOUCH_BEGIN); }

    platform::SpritePtr button;
    int entries = 0, leaves = 0;
    double startedAt = 0;

private:
    int frame_;
    platform::MovieClipPtr game::Instances::*panel_;
    // Start x by the frame the player came from. An origin that is not listed leaves the panel at
    // its laid-out x.
    std::map<int, double> startX_;
    double exitX_;
    int toFrame_;
    game::Game* root_ = nullptr;
};

using HandOver = ShellTest;

}  // namespace

TEST_F(HandOver, NoHandlerIsInstalledWhileAPanelSlides) {
    MainTimeline& game = launch();
    auto packs = std::make_unique<ButtonScreen>(
        5, &game::Instances::packagePlay, std::map<int, double>{{2, 660}, {3, -660}}, -660, 3);
    auto levels = std::make_unique<ButtonScreen>(3, &game::Instances::levelView,
                                                 std::map<int, double>{{4, -600}}, 660, 5);
    // Moving the unique_ptr hands over ownership without moving the screen, so these references
    // still work after setScreen.
    ButtonScreen& five = *packs;
    ButtonScreen& three = *levels;
    game.screens.setScreen(5, std::move(packs));
    game.screens.setScreen(3, std::move(levels));
    ASSERT_EQ(stepsToLeaveFrame1(), 165);

    // Entering from the menu: the panel starts at 660 and has no handler until it arrives.
    game.screens.fromWhere = 2;
    game.gotoAndStop(5);
    EXPECT_EQ(five.startedAt, 660);
    // Each tap also steps one frame. These 29 and the 2 steps below make 31 frames, by which time
    // the panel is at 0 and listening.
    for (int frame = 1; frame <= 29; ++frame) {
        tap(240, 400);
        ASSERT_FALSE(five.listening()) << "frame " << frame << " of the slide-in";
    }
    EXPECT_EQ(five.leaves, 0);
    steps(2);
    EXPECT_EQ(game.clips.packagePlay->x(), 0);
    ASSERT_TRUE(five.listening());

    // Leaving: the handler goes before the slide starts, so a second tap does nothing.
    tap(240, 400);
    EXPECT_EQ(five.leaves, 1);
    EXPECT_EQ(game.screens.fromWhere, 5);
    EXPECT_FALSE(five.listening());
    tap(240, 400);
    EXPECT_EQ(five.leaves, 1);
    EXPECT_EQ(game.currentFrame(), 5);
    // The two taps above have already stepped 2 frames of the slide, so the frame change is
    // checked after 32.
    steps(30);
    EXPECT_EQ(game.currentFrame(), 3) << "the root changes frame when the slide ends";

    // The level select from the pack choice starts at its laid-out x and still slides to 0.
    EXPECT_EQ(three.entries, 1);
    // This screen lists a start for origin 4 alone, and fromWhere is now 5, so the panel keeps x
    // 480.
    EXPECT_EQ(three.startedAt, 480);
    EXPECT_FALSE(three.listening());
    steps(31);
    EXPECT_EQ(game.clips.levelView->x(), 0);
    EXPECT_TRUE(three.listening());
}

TEST_F(HandOver, ExitPlaysTheClickAndThePressEffect) {
    MainTimeline& game = launch();
    game.gotoAndStop(5);
    auto effect = platform::make<platform::MovieClip>("placeholderPressEffect");
    game.clips.packagePlay->addChild(effect);
    // Parked away from frame 1, so that the check for frame 1 below shows that leaveScreen
    // restarted it.
    effect->gotoAndStop(14);  // at rest
    game.screens.leaveScreen({.fromWhere = 5,
                      .panel = game.clips.packagePlay,
                      .panelX = 660,
                      .toFrame = 2,
                      .pressEffect = effect});
    EXPECT_TRUE(game.sound.sttClick->isPlaying());
    EXPECT_EQ(effect->currentFrame(), 1);
    EXPECT_TRUE(effect->isPlaying());
    game.progress.setSoundFX(0);
    // A new click would replace this sound object; the same pointer afterwards means that none was
    // started.
    auto lastClick = game.sound.sttClick;
    game.screens.leaveScreen(
        {.fromWhere = 5, .panel = game.clips.packagePlay, .panelX = 660, .toFrame = 2});
    EXPECT_EQ(game.sound.sttClick, lastClick) << "no click with effects off";
}

}  // namespace shell::testing
