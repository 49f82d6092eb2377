/*
 * Steps through a QR frame in zigzag order, keeping its position between calls to next. Modules
 * with bit 0x80 set are passed over, so the function modules must be in the frame before the walk
 * starts.
 */
#include "qr/encoder/FrameFiller.h"

namespace qr {

FrameFiller::FrameFiller(int symbolWidth, QRFrame& target)
    : width(symbolWidth), frame(target), x(symbolWidth - 1), y(symbolWidth - 1), dir(-1),
      bit(-1) {}

std::optional<platform::Point> FrameFiller::next() {
    // The first call returns the bottom right corner without testing its flag.
    if (bit == -1) {
        bit = 0;
        return platform::Point{double(x), double(y)};
    }
    for (;;) {
        if (bit == 0) {
            --x;
            bit = 1;
        } else {
            ++x;
            y += dir;
            bit = 0;
        }
        if (dir < 0) {
            if (y < 0) {
                dir = 1;
                // x is back in the strip's right column here, so 2 less is the next strip's right
                // column.
                x -= 2;
                // Column 6 holds the timing pattern, so the strip shifts to columns 5 and 4 and
                // starts beyond the finder pattern there.
                if (x == 6) {
                    x = 5;
                    y = 9;
                } else {
                    y = 0;
                }
            }
        } else if (y == width) {
            dir = -1;
            x -= 2;
            if (x == 6) {
                x = 5;
                y = width - 9;
            } else {
                y = width - 1;
            }
        }
        if (x < 0 || y < 0) return std::nullopt;
        if (!(frame[size_t(y)][size_t(x)] & 0x80)) break;
    }
    return platform::Point{double(x), double(y)};
}

void FrameFiller::setFrameAt(platform::Point at, uint8_t value) {
    frame[size_t(at.y)][size_t(at.x)] = value;
}

uint8_t FrameFiller::getFrameAt(platform::Point at) const {
    return frame[size_t(at.y)][size_t(at.x)];
}

}  // namespace qr
