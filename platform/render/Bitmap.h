#pragma once
// Shows bitmap data at its pixel size. Not a touch target itself: touches on it go to the parent.
#include "platform/bitmap/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform {

class Bitmap : public DisplayObject {
public:
    // Auto snaps to whole pixels while the bitmap is neither scaled nor rotated on the stage.
    enum class PixelSnapping { Never, Auto, Always };

    explicit Bitmap(BitmapDataPtr data = nullptr, PixelSnapping snapping = PixelSnapping::Auto,
                    bool smoothing = false)
        : DisplayObject(Kind::Bitmap),
          data_(std::move(data)),
          snapping_(snapping),
          smoothing_(smoothing) {}

    const BitmapDataPtr& bitmapData() const { return data_; }
    void setBitmapData(BitmapDataPtr data) { data_ = std::move(data); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool b) { smoothing_ = b; }
    PixelSnapping pixelSnapping() const { return snapping_; }
    void setPixelSnapping(PixelSnapping s) { snapping_ = s; }

    // The bitmap's size; empty without (or with disposed) data.
    Rectangle localBounds() const override;
    bool hitsOwnContent(Point p) const override;

private:
    BitmapDataPtr data_;
    PixelSnapping snapping_;
    bool smoothing_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace platform
