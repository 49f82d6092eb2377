#include "qr/encoder/QRImage.h"

#include "platform/Platform.h"

namespace qr {

platform::BitmapDataPtr QRImage::image(const QRFrame& frame, int pixelPerPoint, int outerFrame) {
    const int h = int(frame.size());
    const int w = h ? int(frame[0].size()) : 0;
    const int side = w + 2 * outerFrame, tall = h + 2 * outerFrame;
    platform::BitmapData base(side, tall, false, 0xFFFFFF);
    for (int y = 0; y < h; ++y) {
        const auto& row = frame[size_t(y)];
        for (int x = 0; x < w && size_t(x) < row.size(); ++x)
            if (row[size_t(x)] == 1) base.setPixel(x + outerFrame, y + outerFrame, 0x000000);
    }
    auto result = std::make_shared<platform::BitmapData>(side * pixelPerPoint, tall * pixelPerPoint,
                                                         false, 0xFFFFFF);
    // The scaled draw without smoothing: each base pixel becomes a sharp square.
    platform::drawScaledWhole(*result, base, pixelPerPoint);
    base.dispose();
    return result;
}

}  // namespace qr
