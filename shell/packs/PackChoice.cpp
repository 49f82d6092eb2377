/*
 * Runs the pack choice screen: it shows the second pack as open or locked, slides the panel in,
 * and turns a press into either a chosen pack or a return to the menu. Listeners go on through a
 * callback handed to the screen entrance, and both ways out hand over the matching removal. The
 * unlocked level is compared with the gate twice, on entry to pick the button's look and on a
 * press to decide what happens. A press on the locked pack shows the notice and stays on the
 * screen.
 */
#include "shell/packs/PackChoice.h"

#include "game/Game.h"
#include "shell/art/PackChoiceArt.h"
#include "shell/ScreenHelpers.h"

namespace shell {

using platform::TouchEvent;

namespace {
constexpr int kMenuFrame = 2, kLevelSelectFrame = 3, kThisFrame = 5;
// Off-screen panel positions: the menu lies to the right and level select to the left, for
// arriving and leaving alike.
constexpr double kRightX = 660, kLeftX = -660;
}  // namespace

platform::MovieClipPtr PackChoice::button(const char* name) const {
    return screen::clip(root_->clips.packagePlay, name);
}

void PackChoice::enter(game::Game& root) {
    root_ = &root;
    // A press on the locked pack may have left the notice showing on an earlier visit, so each
    // entry hides it.
    screen::need(root.clips.warningefekt, "warningefekt").setVisible(false);
    // The gate itself counts as open: a last level of 20 shows the locked frame, 21 the open one.
    const bool open = root.progress.lastLevel() >= kSecondPackGate;
    button("package2")->gotoAndStop(open ? art::kPackOpenFrame : art::kPackLockedFrame);
    // The start side depends on the frame the player comes from: 2 (menu) enters from the right, 3
    // (level select) from the left.
    root.screens.enterScreen({.panel = screen::need(root.clips.packagePlay, "packagePlay").self(),
                      .startX = {{2, kRightX}, {3, kLeftX}},
                      .setEvents = root.timeline.whileHeld([this] { setEvents5(); })});
}

void PackChoice::setEvents5() {
    button("package1")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &PackChoice::packageClick1);
    button("package2")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &PackChoice::packageClick2);
    button("close_mc")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &PackChoice::closeDown5);
}

// Must mirror setEvents5 entry by entry; a listener added there and not here would outlive the
// screen's exit.
void PackChoice::removeEvents5() {
    button("package1")->removeEventListener(TouchEvent::TOUCH_BEGIN, this,
                                            &PackChoice::packageClick1);
    button("package2")->removeEventListener(TouchEvent::TOUCH_BEGIN, this,
                                            &PackChoice::packageClick2);
    button("close_mc")->removeEventListener(TouchEvent::TOUCH_BEGIN, this,
                                            &PackChoice::closeDown5);
}

void PackChoice::openPack(int type, const char* buttonName) {
    game::Game& r = *root_;
    // The pack is set before the exit starts, so level select finds it already chosen.
    r.progress.choosePack(type);
    r.screens.leaveScreen({.fromWhere = kThisFrame,
                   .removeEvents = [this] { removeEvents5(); },
                   .panel = r.clips.packagePlay,
                   .panelX = kLeftX,
                   .toFrame = kLevelSelectFrame,
                   .pressEffect = screen::clip(button(buttonName), "arkaEfekt"),
                   .pressEffectFrame = 2});
}

void PackChoice::packageClick1(TouchEvent&) { openPack(1, "package1"); }

void PackChoice::packageClick2(TouchEvent&) {
    game::Game& r = *root_;
    // Must stay the same test as in enter, or the button's look and its behaviour would disagree.
    if (r.progress.lastLevel() >= kSecondPackGate) {
        r.clips.warningefekt->setVisible(false);
        openPack(2, "package2");
        return;
    }
    // The locked branch plays its own click and effect, since it does not go through leaveScreen.
    // The listeners stay on, so the player can still pick the first pack or close.
    r.sound.clickEffect();
    screen::clip(button("package2"), "arkaEfekt")->gotoAndPlay(2);
    r.clips.warningefekt->setVisible(true);
}

// Leaves to the right, the side the menu entrance uses, and keeps the current pack unchanged.
void PackChoice::closeDown5(TouchEvent&) {
    game::Game& r = *root_;
    r.screens.leaveScreen({.fromWhere = kThisFrame,
                   .removeEvents = [this] { removeEvents5(); },
                   .panel = r.clips.packagePlay,
                   .panelX = kRightX,
                   .toFrame = kMenuFrame,
                   .pressEffect = screen::clip(button("close_mc"), "arkaEfekt")});
}

}  // namespace shell
