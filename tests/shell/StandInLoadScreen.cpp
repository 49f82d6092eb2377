#include "StandInLoadScreen.h"

#include "shell/MainTimeline.h"
#include "shell/Parts.h"

namespace shell::testing {

using platform::TouchEvent;

platform::MovieClipPtr StandInLoadScreen::closeButton() const {
    return parts::clip(root_->createPlay, "close_mc");
}

void StandInLoadScreen::enter(MainTimeline& root) {
    root_ = &root;
    if (root.fromWhere == 8) root.fadeMusicOut();
    root.enterScreen({.panel = parts::need(root.createPlay, "createPlay").self(),
                      .startX = {{2, 660}, {7, -660}, {8, -660}},
                      .setEvents = parts::whileAlive(root, [this] {
                          closeButton()->addEventListener(TouchEvent::TOUCH_BEGIN, this,
                                                          &StandInLoadScreen::closeDown6);
                      })});
}

void StandInLoadScreen::closeDown6(TouchEvent&) {
    root_->leaveScreen({.fromWhere = 6,
                        .removeEvents =
                            [this] {
                                closeButton()->removeEventListener(
                                    TouchEvent::TOUCH_BEGIN, this, &StandInLoadScreen::closeDown6);
                            },
                        .panel = root_->createPlay,
                        .panelX = 660,
                        .toFrame = 2});
}

}  // namespace shell::testing
