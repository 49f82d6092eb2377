#pragma once
// Whether a display object can be seen. Drawing and the hit test both go by this one rule, so
// nothing too faint to draw takes a touch.
#include "platform/display/DisplayObject.h"

namespace platform {

// Below this an object adds nothing a pixel can show.
constexpr double kInvisibleAlpha = 0.5 / 255;

// Visible with some opacity of its own (its children may still add up to nothing on screen).
inline bool shows(const DisplayObject& o) { return o.visible() && o.alpha() > 0; }

// The opacity `o` has on screen inside ancestors seen with `outerAlpha`, or 0 when it is too
// faint for a pixel to show: then neither it nor anything inside it is drawn or touched.
inline double seenAlpha(const DisplayObject& o, double outerAlpha) {
    if (!shows(o)) return 0;
    const double alpha = outerAlpha * o.alpha();
    return alpha >= kInvisibleAlpha ? alpha : 0;
}

}  // namespace platform
