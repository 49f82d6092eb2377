/*
 * Runs a colour matrix, a convolution or a box blur in place over a whole bitmap, one colour
 * channel at a time. Results pass through toByte, which rounds and clamps, and storable, which
 * keeps opaque bitmaps opaque; touch() follows once the pixel vector has been written directly.
 * The convolution and the blur read float planes made by split, so no pixel is computed from
 * neighbours that were already overwritten. Only the blur takes those planes weighted by alpha,
 * and it divides the weight out at the end.
 */
#include "tests/qr_reader/ReferenceFilters.h"

#include <algorithm>
#include <cmath>

namespace qrtest {

using platform::BitmapData;

namespace {

uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

uint32_t toByte(double v) {
    // Any comparison with NaN is false, so the negated test catches it, where v <= 0 would let it
    // through to lround.
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255) return 255;
    // Halves round away from zero: 140.5 becomes 141.
    return uint32_t(std::lround(v));
}

// Writes through pixels() go straight into the vector, so the alpha of a bitmap without
// transparency has to be set to 0xFF here.
uint32_t storable(const BitmapData& bmp, uint32_t argb) {
    return bmp.transparent() ? argb : (argb | 0xFF000000u);
}

// Shifts of the A, R, G, B bytes, in the order the colour matrix rows use (R, G, B, A).
constexpr int kShiftR = 16, kShiftG = 8, kShiftB = 0, kShiftA = 24;

}  // namespace

void applyColorMatrix(BitmapData& bmp, const std::array<double, 20>& m) {
    for (uint32_t& p : bmp.pixels()) {
        // All the channels are read before p is overwritten, so each matrix row sees the original
        // colour.
        double in[5] = {double(channel(p, kShiftR)), double(channel(p, kShiftG)),
                        double(channel(p, kShiftB)), double(channel(p, kShiftA)), 1.0};
        uint32_t out[4];
        for (int row = 0; row < 4; ++row) {
            double v = 0;
            for (int col = 0; col < 4; ++col) v += m[size_t(row) * 5 + col] * in[col];
            v += m[size_t(row) * 5 + 4];
            out[row] = toByte(v);
        }
        p = storable(bmp, (out[3] << kShiftA) | (out[0] << kShiftR) | (out[1] << kShiftG) |
                              (out[2] << kShiftB));
    }
    bmp.touch();
}

namespace {

// Planes of one channel each, in row order, for the filters' inner loops.
struct Planes {
    int w = 0, h = 0;
    std::array<std::vector<float>, 4> c;  // R, G, B, A
};

constexpr int kPlaneShift[4] = {kShiftR, kShiftG, kShiftB, kShiftA};

// With premultiply the colours are scaled by alpha 0..255 and not divided by 255, so they reach
// 255 * 255 = 65025, which a float still holds exactly. Whoever asks for this must divide by the
// alpha plane afterwards, as applyBoxBlur does.
Planes split(const BitmapData& bmp, bool premultiply) {
    Planes p;
    p.w = bmp.width();
    p.h = bmp.height();
    for (auto& plane : p.c) plane.resize(bmp.pixels().size());
    const std::vector<uint32_t>& px = bmp.pixels();
    for (size_t i = 0; i < px.size(); ++i) {
        const float a = float(channel(px[i], kShiftA));
        for (int k = 0; k < 3; ++k) {
            const float v = float(channel(px[i], kPlaneShift[k]));
            p.c[size_t(k)][i] = premultiply ? v * a : v;
        }
        p.c[3][i] = a;
    }
    return p;
}

}  // namespace

void applyConvolution(BitmapData& bmp, const ConvolutionFilter& f) {
    // The sizes are tested for being positive before they are multiplied; a default
    // ConvolutionFilter, with a 0 by 0 kernel, ends here and leaves the bitmap alone.
    if (f.matrixX <= 0 || f.matrixY <= 0 || f.matrix.size() != size_t(f.matrixX) * f.matrixY)
        return;
    const int w = bmp.width(), h = bmp.height();
    const Planes src = split(bmp, false);
    const double divisor = f.divisor == 0 ? 1 : f.divisor;
    const int cx = f.matrixX / 2, cy = f.matrixY / 2;
    const int channels = f.preserveAlpha ? 3 : 4;
    struct Tap {
        int dx, dy;
        float weight;
    };
    // Offsets are relative to the centre, and the kernel is not mirrored: its top-left weight
    // applies to the pixel up and to the left. Zero weights are dropped as they add nothing, so a
    // 5 by 5 kernel with empty corners costs 21 taps.
    std::vector<Tap> taps;
    for (int ky = 0; ky < f.matrixY; ++ky)
        for (int kx = 0; kx < f.matrixX; ++kx)
            if (double weight = f.matrix[size_t(ky) * f.matrixX + kx]; weight != 0)
                taps.push_back({kx - cx, ky - cy, float(weight)});
    const float outside[4] = {float(channel(f.color, kShiftR)), float(channel(f.color, kShiftG)),
                              float(channel(f.color, kShiftB)), float(channel(f.color, kShiftA))};
    // Taps of a pixel near the edge: clamped to the bitmap, or the outside colour.
    auto edgeSum = [&](int x, int y, int c) {
        double sum = 0;
        for (const Tap& t : taps) {
            int sx = x + t.dx, sy = y + t.dy;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
                if (!f.clamp) {
                    sum += t.weight * outside[c];
                    continue;
                }
                sx = std::clamp(sx, 0, w - 1);
                sy = std::clamp(sy, 0, h - 1);
            }
            sum += t.weight * src.c[size_t(c)][size_t(sy) * w + sx];
        }
        return sum;
    };
    // Inner pixels tap by tap over whole rows, so the loops stay simple; edge pixels one by one.
    const int x0 = cx, x1 = w - (f.matrixX - 1 - cx), y0 = cy, y1 = h - (f.matrixY - 1 - cy);
    std::vector<uint32_t>& dst = bmp.pixels();
    // The results are ORed in channel by channel further down, so the bits they will occupy must
    // be zero first. Alpha stays in place only when it is not convolved.
    if (f.preserveAlpha)
        for (uint32_t& p : dst) p &= 0xFF000000u;
    else
        std::fill(dst.begin(), dst.end(), 0u);
    std::vector<float> acc(dst.size());
    for (int c = 0; c < channels; ++c) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const float* plane = src.c[size_t(c)].data();
        for (const Tap& t : taps) {
            // In these ranges every tap lands inside the bitmap: with 5 kernel columns and w = 9,
            // x runs from 2 to 6. If the bitmap is smaller than the kernel the ranges are empty,
            // and edgeSum computes all the pixels.
            for (int y = y0; y < y1; ++y) {
                const float* in = plane + size_t(y + t.dy) * w + t.dx;
                float* out = acc.data() + size_t(y) * w;
                for (int x = x0; x < x1; ++x) out[x] += t.weight * in[x];
            }
        }
        for (int y = 0; y < h; ++y) {
            const bool edgeRow = y < y0 || y >= y1;
            for (int x = 0; x < w; ++x) {
                const size_t at = size_t(y) * w + x;
                const double sum = edgeRow || x < x0 || x >= x1 ? edgeSum(x, y, c) : acc[at];
                dst[at] |= toByte(sum / divisor + f.bias) << kPlaneShift[c];
            }
        }
    }
    for (uint32_t& p : dst) p = storable(bmp, p);
    bmp.touch();
}

namespace {

// One box pass over a plane: along rows, then along columns with running column sums.
void boxPass(std::vector<float>& plane, int w, int h, int rx, int ry) {
    std::vector<float> line(size_t(std::max(w, h)));
    if (rx > 0) {
        const float window = 2.0f * rx + 1;
        for (int y = 0; y < h; ++y) {
            float* row = plane.data() + size_t(y) * w;
            // The row is overwritten while the window slides, and values leaving the window are
            // still needed, hence the copy.
            std::copy(row, row + w, line.begin());
            double sum = 0;
            // The window of x = 0 covers columns 0 to rx; what lies further left counts as zero.
            // The divisor stays the full window, so with rx = 1 the first pixel of an opaque row
            // gets 2/3 of its alpha.
            for (int i = 0; i <= std::min(rx, w - 1); ++i) sum += line[size_t(i)];
            for (int x = 0; x < w; ++x) {
                row[x] = float(sum / window);
                if (x + rx + 1 < w) sum += line[size_t(x + rx + 1)];
                if (x - rx >= 0) sum -= line[size_t(x - rx)];
            }
        }
    }
    if (ry > 0) {
        const float window = 2.0f * ry + 1;
        const std::vector<float> src = plane;
        std::vector<double> sums(size_t(w), 0);
        for (int i = 0; i <= std::min(ry, h - 1); ++i)
            for (int x = 0; x < w; ++x) sums[size_t(x)] += src[size_t(i) * w + x];
        for (int y = 0; y < h; ++y) {
            float* row = plane.data() + size_t(y) * w;
            for (int x = 0; x < w; ++x) row[x] = float(sums[size_t(x)] / window);
            // Row y is written before its sums move on to the window of y + 1: row y + ry + 1
            // enters and row y - ry leaves, each only if it exists.
            const int add = y + ry + 1, drop = y - ry;
            for (int x = 0; x < w; ++x) {
                if (add < h) sums[size_t(x)] += src[size_t(add) * w + x];
                if (drop >= 0) sums[size_t(x)] -= src[size_t(drop) * w + x];
            }
        }
    }
}

}  // namespace

void applyBoxBlur(BitmapData& bmp, int blurX, int blurY, int passes) {
    // Halving gives the radius, so sizes 2 and 3 both mean a window of 3, and sizes 0 and 1 leave
    // that direction unblurred.
    const int rx = std::max(0, blurX) / 2, ry = std::max(0, blurY) / 2;
    if ((rx == 0 && ry == 0) || passes <= 0) return;
    Planes p = split(bmp, true);
    // Passes follow each other on the float planes, with no rounding to bytes in between.
    for (int pass = 0; pass < passes; ++pass)
        for (auto& plane : p.c) boxPass(plane, p.w, p.h, rx, ry);
    std::vector<uint32_t>& pixels = bmp.pixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        const float a = p.c[3][i];
        uint32_t out = toByte(a) << kShiftA;
        // Dividing by the blurred alpha undoes the weighting: at the edge of an opaque white
        // bitmap 43350 / 170 gives 255 again. Where alpha rounds to 0 the colour is left at 0,
        // which also avoids a division by zero.
        if (toByte(a) > 0)
            for (int k = 0; k < 3; ++k) out |= toByte(p.c[size_t(k)][i] / a) << kPlaneShift[k];
        pixels[i] = storable(bmp, out);
    }
    bmp.touch();
}

}  // namespace qrtest
