/*
 * Turns a touch's travel into at most one swipe per begin and sorts its angle into a quadrant or
 * sector. Both begin forms store the start point and arm; move measures from that point and
 * disarms as it returns a swipe, while end disarms without one.
 */
#include "platform/input/SwipeRecognizer.h"

#include <cmath>
#include <numbers>

namespace platform {

std::optional<SwipeDiagonal> Swipe::diagonal() const {
    const double a = angle;
    if (-90 < a && a < 0) return SwipeDiagonal::UpRight;
    if (a < -90) return SwipeDiagonal::UpLeft;
    if (0 < a && a < 90) return SwipeDiagonal::DownRight;
    if (a > 90) return SwipeDiagonal::DownLeft;
    return std::nullopt;
}

std::optional<SwipeSector> Swipe::sector(double halfWidth) const {
    // With halfWidth 30 the bounds are 60 and 120, so -75 is Up here but UpRight in diagonal().
    const double a = angle, upper = 90 - halfWidth, lower = 90 + halfWidth;
    if (-upper < a && a < 0) return SwipeSector::UpRight;
    if (-lower < a && a < -upper) return SwipeSector::Up;
    if (a < -lower) return SwipeSector::UpLeft;
    if (a > lower) return SwipeSector::DownLeft;
    if (upper < a && a < lower) return SwipeSector::Down;
    if (0 < a && a < upper) return SwipeSector::DownRight;
    return std::nullopt;
}

void SwipeRecognizer::begin(Point at) {
    start_ = at;
    armed_ = true;
}

void SwipeRecognizer::begin(const TouchEvent& touch) {
    begin({touch.stageX, touch.stageY});
    touch_ = touch.touchPointID;
    EventDispatcher* top = touch.currentTarget() ? touch.currentTarget() : touch.target();
    // With no target no listener is added, and the recognizer stays armed until a swipe or a
    // direct end().
    if (!top) return;
    while (top->eventParent()) top = top->eventParent();
    // Capture sees ends sent to anything below, even when a handler stops them; the other
    // listener sees ends sent to the top itself. Adding again keeps one of each.
    void (SwipeRecognizer::*onEnd)(Event&) = &SwipeRecognizer::end;
    top->addEventListener(TouchEvent::TOUCH_END, this, onEnd, true);
    top->addEventListener(TouchEvent::TOUCH_END, this, onEnd, false);
}

void SwipeRecognizer::end(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    // An event that is not a TouchEvent disarms too, as it has no touch point to compare.
    if (!touch || touch->touchPointID == touch_) end();
}

std::optional<Swipe> SwipeRecognizer::move(const TouchEvent& touch, double threshold) {
    if (touch.touchPointID != touch_) return std::nullopt;
    return move({touch.stageX, touch.stageY}, threshold);
}

std::optional<Swipe> SwipeRecognizer::move(Point at, double threshold) {
    if (!armed_) return std::nullopt;
    const double dx = at.x - start_.x, dy = at.y - start_.y;
    // Distance is taken from the begin point, not the last move, so a slow drag still gets there.
    // Exactly the threshold counts: (3, -4) with threshold 5 gives about -53 degrees, UpRight.
    if (std::sqrt(dx * dx + dy * dy) < threshold) return std::nullopt;
    armed_ = false;
    return Swipe{std::atan2(dy, dx) * 180 / std::numbers::pi};
}

}  // namespace platform
