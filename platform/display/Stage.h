#pragma once
// The top of the display tree: the design stage (480 by 800 pixels) that backends scale to the
// window with show-all scaling.
#include "platform/display/DisplayObjectContainer.h"

namespace platform {


class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height, double fps)
        : stageWidth(width), stageHeight(height), frameRate(fps) {}

    const int stageWidth;
    const int stageHeight;
    const double frameRate;
    std::string scaleMode = "showAll";

    // The display object that receives keyboard input (a text input field), or null.
    DisplayObject* focus() const { return focus_.lock().get(); }
    void setFocus(const std::shared_ptr<DisplayObject>& o) { focus_ = o; }

    // Whether the point lies on the stage (the window's borders lie outside it).
    bool holds(Point stagePoint) const;
    // The object that a touch at this stage point goes to: the topmost shown object drawn there
    // that takes touches, or the stage itself (always, for a point outside the stage).
    DisplayObject* hitTarget(Point stagePoint);

private:
    std::weak_ptr<DisplayObject> focus_;
};

}  // namespace platform
