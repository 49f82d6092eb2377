#pragma once
// Region operations on a BitmapData. Pure pixel code; colours are non-premultiplied ARGB.
#include "platform/bitmap/BitmapData.h"

#include <cstdint>

namespace platform {

enum class ThresholdOp { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };
// Every pixel of `rect` with (pixel & mask) op (value & mask) becomes `color`. Returns the number
// of pixels that matched.
int threshold(BitmapData& bmp, const Rectangle& rect, ThresholdOp op, uint32_t value,
              uint32_t color, uint32_t mask = 0xFFFFFFFF);

// The smallest rectangle holding every pixel with (pixel & mask) == color (or != color when
// findColor is false); an empty rectangle at (0, 0) when there is none.
Rectangle getColorBoundsRect(const BitmapData& bmp, uint32_t mask, uint32_t color,
                             bool findColor = true);

// Recolours the region of pixels that have exactly the ARGB value of (x, y) and touch it through
// horizontal and vertical neighbours. Returns the bounding rectangle of that region (empty when
// (x, y) lies outside the bitmap or already has `color`).
Rectangle floodFill(BitmapData& bmp, int x, int y, uint32_t color);

}  // namespace platform
