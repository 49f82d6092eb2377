#pragma once
// Screens of the root timeline and the one protocol by which a screen hands over to the next.
//
// Exit half, run by a leave handler of screen N going to frame F:
//   root.leaveScreen({.fromWhere = 5, .removeEvents = [this] { removeEvents5(); },
//                     .panel = root.packagePlay, .panelX = 660, .toFrame = 2,
//                     .pressEffect = closeButton->arkaEfekt});
// Entry half, run last by the frame script of screen F:
//   root.enterScreen({.panel = root.packagePlay, .startX = {{2, 660}, {3, -660}},
//                     .setEvents = [this] { setEvents5(); }});
#include "platform/Platform.h"

#include <functional>
#include <map>
#include <optional>

namespace shell {

class MainTimeline;

// One frame of the root timeline. The root owns its screens and runs enter() as the frame's
// script, right after stopping the timeline. A screen's listeners end with it.
class Screen : public platform::ListenerOwner {
public:
    virtual ~Screen() = default;
    virtual void enter(MainTimeline& root) = 0;
};

struct ScreenExit {
    std::optional<int> fromWhere;       // the value the next screen reads; unset leaves it as is
    std::function<void()> removeEvents; // the screen's remove-events method
    platform::DisplayObjectPtr panel;   // the sliding panel
    double panelX = 0;                  // where it slides out to
    int toFrame = 0;                    // the root's frame once the slide ends
    platform::MovieClipPtr pressEffect; // the pressed button's feedback clip, if any
    int pressEffectFrame = 1;
    std::function<void()> beforeFrameChange;  // last step before the root changes frame
};

struct ScreenEntry {
    platform::DisplayObjectPtr panel;
    std::map<int, double> startX;     // fromWhere -> start x; other values keep the laid-out x
    std::function<void()> setEvents;  // installed when the panel has arrived
};

}  // namespace shell
