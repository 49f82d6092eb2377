#pragma once
// Walks the data modules of a frame in placement order: two-column strips from the right edge,
// alternately upwards and downwards, skipping column 6 and every function module.
#include "platform/Platform.h"
#include "qr/encoder/QRFrame.h"

#include <optional>

namespace qr {

class FrameFiller {
public:
    FrameFiller(int width, QRFrame& frame);  // the frame must outlive the filler

    // The next data module as (x column, y row); nullopt once the walk has left the matrix.
    std::optional<platform::Point> next();
    void setFrameAt(platform::Point at, uint8_t value);
    uint8_t getFrameAt(platform::Point at) const;

    int width;
    QRFrame& frame;
    int x, y;
    int dir;  // -1 up, +1 down
    int bit;  // -1 before the first call, then 0 right column, 1 left column
};

}  // namespace qr
