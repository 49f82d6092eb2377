#include "qr/encoder/QRImage.h"

#include "platform/Platform.h"

#include <algorithm>

namespace qr {

namespace {
constexpr uint32_t kBlack = 0xFF000000;
}  // namespace

platform::BitmapDataPtr QRImage::image(const QRFrame& frame, int pixelPerPoint, int outerFrame) {
    const int h = int(frame.size());
    const int w = h ? int(frame[0].size()) : 0;
    const int side = w + 2 * outerFrame, tall = h + 2 * outerFrame;
    if (pixelPerPoint < 1) {
        // Too small to draw into: a white bitmap, its sizes checked as for a drawn symbol.
        platform::BitmapData base(side, tall, false, 0xFFFFFF);
        return std::make_shared<platform::BitmapData>(side * pixelPerPoint,
                                                      tall * pixelPerPoint, false, 0xFFFFFF);
    }
    // A valid result size implies a valid one-pixel-per-module size.
    auto result = std::make_shared<platform::BitmapData>(side * pixelPerPoint, tall * pixelPerPoint,
                                                         false, 0xFFFFFF);
    // Each module becomes a sharp pixelPerPoint square: one pixel row is built per module row
    // and copied down.
    const size_t stride = size_t(result->width());
    uint32_t* px = result->pixels().data();
    for (int y = 0; y < h; ++y) {
        const int by = y + outerFrame;
        if (by < 0 || by >= tall) continue;
        const auto& row = frame[size_t(y)];
        uint32_t* first = px + size_t(by) * size_t(pixelPerPoint) * stride;
        bool dark = false;
        for (int x = 0; x < w && size_t(x) < row.size(); ++x) {
            const int bx = x + outerFrame;
            if (row[size_t(x)] != 1 || bx < 0 || bx >= side) continue;
            std::fill_n(first + size_t(bx) * size_t(pixelPerPoint), pixelPerPoint, kBlack);
            dark = true;
        }
        if (!dark) continue;
        for (int k = 1; k < pixelPerPoint; ++k)
            std::copy(first, first + stride, first + size_t(k) * stride);
    }
    result->touch();
    return result;
}

}  // namespace qr
