#pragma once
// A small root for tests of the driver and the window: a title, a bobbing cube on a
// timeline loop, and a dot that follows the touch point.
#include "platform/display/MovieClip.h"
#include "platform/events/Event.h"

namespace app {

class PlaceholderRoot : public platform::MovieClip {
public:
    PlaceholderRoot();
    void constructed() override;

    std::shared_ptr<platform::MovieClip> cube;  // timeline instance "cube"; its child "body" bobs
    std::shared_ptr<platform::Shape> marker;    // where the touch point is, while pressed
    int touchBegins = 0, touchMoves = 0, touchEnds = 0;
    platform::Point lastTouch;

private:
    void touched(platform::TouchEvent& e);
};

}  // namespace app
