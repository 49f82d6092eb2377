#pragma once
// The detector's first filters as separate passes over a bitmap, applied in place over the whole
// of it: the binariser's fused pass is checked against them. Colours are non-premultiplied ARGB.
#include "platform/bitmap/BitmapData.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qrtest {

// Each output channel (R, G, B, A) is row·(r, g, b, a, 1) of a 4 by 5 row-major matrix,
// rounded and clamped to 0..255.
void applyColorMatrix(platform::BitmapData& bmp, const std::array<double, 20>& matrix);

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
void applyConvolution(platform::BitmapData& bmp, const ConvolutionFilter& filter);

// Box blur over a window of (blurX | 1) by (blurY | 1) pixels, repeated `passes` times. Pixels
// outside the bitmap count as transparent, and colours are weighted by alpha, so an opaque
// bitmap keeps its colours at the edges and loses alpha there.
void applyBoxBlur(platform::BitmapData& bmp, int blurX, int blurY, int passes = 1);

}  // namespace qrtest
