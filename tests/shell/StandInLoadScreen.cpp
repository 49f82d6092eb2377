/*
 * Slides the createPlay panel in, listens on its close button and slides the panel out again
 * towards frame 2. The listener is added through setEvents and taken off through removeEvents, so
 * the screen protocol decides when touches count.
 */
#include "StandInLoadScreen.h"

#include "shell/MainTimeline.h"
#include "shell/ScreenHelpers.h"

namespace shell::testing {

using platform::TouchEvent;

platform::MovieClipPtr StandInLoadScreen::closeButton() const {
    return screen::clip(root_->clips.createPlay, "close_mc");
}

void StandInLoadScreen::enter(game::Game& root) {
    root_ = &root;
    if (root.screens.fromWhere == 8) root.sound.fadeMusicOut();
    // The start position depends on the frame the player came from: right of the stage from 2,
    // left of it from 7 or 8.
    root.screens.enterScreen({.panel = screen::need(root.clips.createPlay, "createPlay").self(),
                      .startX = {{2, 660}, {7, -660}, {8, -660}},
                      .setEvents = root.timeline.whileHeld([this] {
                          closeButton()->addEventListener(TouchEvent::TOUCH_BEGIN, this,
                                                          &StandInLoadScreen::closeDown6);
                      })});
}

void StandInLoadScreen::closeDown6(TouchEvent&) {
    root_->screens.leaveScreen({.fromWhere = 6,
                        .removeEvents =
                            [this] {
                                // Names the same object and method as the registration in enter,
                                // which is how the listener is matched.
                                closeButton()->removeEventListener(
                                    TouchEvent::TOUCH_BEGIN, this, &StandInLoadScreen::closeDown6);
                            },
                        .panel = root_->clips.createPlay,
                        .panelX = 660,
                        .toFrame = 2});
}

}  // namespace shell::testing
