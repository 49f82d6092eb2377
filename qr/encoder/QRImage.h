#pragma once
// Draws a binarized frame: black modules on white, a white border, square pixel blocks.
#include "platform/Platform.h"
#include "qr/encoder/QRFrame.h"

namespace qr {

class QRImage {
public:
    // Only modules of value exactly 1 are black. The caller owns the bitmap.
    static platform::BitmapDataPtr image(const QRFrame& frame, int pixelPerPoint, int outerFrame);
};

}  // namespace qr
