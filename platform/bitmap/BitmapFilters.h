#pragma once
// Pixel filters and region operations on a BitmapData, applied in place over the whole bitmap
// unless a rectangle is given. Pure pixel code; colours are non-premultiplied ARGB.
#include "platform/bitmap/BitmapData.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// Each output channel (R, G, B, A) is row·(r, g, b, a, 1) of a 4 by 5 row-major matrix,
// rounded and clamped to 0..255.
void applyColorMatrix(BitmapData& bmp, const std::array<double, 20>& matrix);

struct ConvolutionFilter {
    int matrixX = 0, matrixY = 0;  // kernel columns and rows (odd sizes centre on the pixel)
    std::vector<double> matrix;    // matrixY rows of matrixX weights
    double divisor = 1;            // 0 counts as 1
    double bias = 0;
    bool preserveAlpha = true;     // alpha copied through, only R, G, B convolved
    bool clamp = true;             // edge pixels repeat outwards; else `color` lies outside
    uint32_t color = 0;            // ARGB used outside the bitmap when clamp is off
};
// Results are rounded and clamped to 0..255. A kernel whose size does not match is ignored.
void applyConvolution(BitmapData& bmp, const ConvolutionFilter& filter);

// Box blur over a window of (blurX | 1) by (blurY | 1) pixels, repeated `passes` times. Pixels
// outside the bitmap count as transparent, and colours are weighted by alpha, so an opaque
// bitmap keeps its colours at the edges and loses alpha there.
void applyBoxBlur(BitmapData& bmp, int blurX, int blurY, int passes = 1);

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
