#pragma once
// Swipes of one touch: a touch begin arms, the first move that has gone the threshold from the
// begin point gives one swipe, and then nothing until the next begin. A touch end disarms, so
// moves that arrive without a begin of their own (a drag that comes in from elsewhere) give
// nothing. Given touch events, it follows only the touch point that armed it: other fingers'
// moves and ends change nothing. Points are stage pixels, y growing downwards.
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Geom.h"

#include <optional>

namespace platform {

// The four diagonal directions on screen.
enum class SwipeDiagonal { UpRight, UpLeft, DownRight, DownLeft };

// Six sectors for a cursor on three axes: one around straight up and one around straight down,
// each `halfWidth` degrees to either side, and a diagonal sector on each side of them.
enum class SwipeSector { UpRight, Up, UpLeft, DownLeft, Down, DownRight };

struct Swipe {
    double angle = 0;  // degrees from the begin point, -180..180; negative points up the screen

    // The quadrant; none exactly along an axis (0, 90, -90). Straight left (180) is down-left.
    std::optional<SwipeDiagonal> diagonal() const;
    // The sector; none exactly on a bound (0, ±(90 - halfWidth), ±(90 + halfWidth)).
    std::optional<SwipeSector> sector(double halfWidth) const;
};

class SwipeRecognizer : public ListenerOwner {
public:
    void begin(Point at);
    // Arms at the touch's stage point and disarms when that touch ends, wherever it ends: it
    // listens at the top of the touch's path (the stage), which every touch end reaches.
    void begin(const TouchEvent& touch);
    // A swipe once the touch is `threshold` pixels or more from where it began, then spent.
    std::optional<Swipe> move(Point at, double threshold);
    // The same for a move of the touch that armed; any other touch's move gives nothing.
    std::optional<Swipe> move(const TouchEvent& touch, double threshold);
    void end() { armed_ = false; }
    // Disarms when the touch that armed ends.
    void end(Event& e);

    bool armed() const { return armed_; }

private:
    Point start_;
    bool armed_ = false;
    int touch_ = 0;  // the touch point that armed
};

}  // namespace platform
