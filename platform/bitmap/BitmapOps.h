#pragma once
// Pixel operations beyond BitmapData's own.
#include "platform/bitmap/BitmapData.h"

namespace platform {

// Draws src enlarged by a whole factor with its top-left at the origin, nearest neighbour and
// alpha-blended: the pixels of dst.draw(src, Matrix::scaling(factor, factor), false), without
// a transform per pixel. A factor below 1 draws nothing.
void drawScaledWhole(BitmapData& dst, const BitmapData& src, int factor);

}  // namespace platform
