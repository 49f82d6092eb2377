#include "platform/bitmap/BitmapFilters.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

uint32_t toByte(double v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255) return 255;
    return uint32_t(std::lround(v));
}

uint32_t storable(const BitmapData& bmp, uint32_t argb) {
    return bmp.transparent() ? argb : (argb | 0xFF000000u);
}

// Shifts of the A, R, G, B bytes, in the order the colour matrix rows use (R, G, B, A).
constexpr int kShiftR = 16, kShiftG = 8, kShiftB = 0, kShiftA = 24;

}  // namespace

void applyColorMatrix(BitmapData& bmp, const std::array<double, 20>& m) {
    for (uint32_t& p : bmp.pixels()) {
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

void applyConvolution(BitmapData& bmp, const ConvolutionFilter& f) {
    if (f.matrixX <= 0 || f.matrixY <= 0 || f.matrix.size() != size_t(f.matrixX) * f.matrixY)
        return;
    const int w = bmp.width(), h = bmp.height();
    const std::vector<uint32_t> src = bmp.pixels();
    std::vector<uint32_t>& dst = bmp.pixels();
    const double divisor = f.divisor == 0 ? 1 : f.divisor;
    const int cx = f.matrixX / 2, cy = f.matrixY / 2;
    const int shifts[4] = {kShiftR, kShiftG, kShiftB, kShiftA};
    const int channels = f.preserveAlpha ? 3 : 4;
    auto at = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            if (!f.clamp) return f.color;
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        }
        return src[size_t(y) * w + x];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int ky = 0; ky < f.matrixY; ++ky) {
                for (int kx = 0; kx < f.matrixX; ++kx) {
                    double weight = f.matrix[size_t(ky) * f.matrixX + kx];
                    if (weight == 0) continue;
                    uint32_t p = at(x + kx - cx, y + ky - cy);
                    for (int c = 0; c < channels; ++c) sum[c] += weight * channel(p, shifts[c]);
                }
            }
            uint32_t self = src[size_t(y) * w + x];
            uint32_t out = f.preserveAlpha ? (self & 0xFF000000u) : 0;
            for (int c = 0; c < channels; ++c)
                out |= toByte(sum[c] / divisor + f.bias) << shifts[c];
            dst[size_t(y) * w + x] = storable(bmp, out);
        }
    }
    bmp.touch();
}

namespace {

// One box pass along rows (horizontal) or columns, on premultiplied channels.
void boxPass(std::vector<std::array<double, 4>>& px, int w, int h, int radius, bool horizontal) {
    if (radius <= 0) return;
    const double window = 2.0 * radius + 1;
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    std::vector<std::array<double, 4>> line{size_t(length)};
    for (int l = 0; l < lines; ++l) {
        auto index = [&](int i) { return horizontal ? size_t(l) * w + i : size_t(i) * w + l; };
        for (int i = 0; i < length; ++i) line[size_t(i)] = px[index(i)];
        std::array<double, 4> sum{0, 0, 0, 0};
        for (int i = 0; i <= std::min(radius, length - 1); ++i)
            for (int c = 0; c < 4; ++c) sum[c] += line[size_t(i)][c];
        for (int i = 0; i < length; ++i) {
            for (int c = 0; c < 4; ++c) px[index(i)][c] = sum[c] / window;
            int add = i + radius + 1, drop = i - radius;
            for (int c = 0; c < 4; ++c) {
                if (add < length) sum[c] += line[size_t(add)][c];
                if (drop >= 0) sum[c] -= line[size_t(drop)][c];
            }
        }
    }
}

}  // namespace

void applyBoxBlur(BitmapData& bmp, int blurX, int blurY, int passes) {
    const int rx = std::max(0, blurX) / 2, ry = std::max(0, blurY) / 2;
    if ((rx == 0 && ry == 0) || passes <= 0) return;
    const int w = bmp.width(), h = bmp.height();
    std::vector<uint32_t>& pixels = bmp.pixels();
    std::vector<std::array<double, 4>> px(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t p = pixels[i];
        double a = channel(p, kShiftA);
        px[i] = {channel(p, kShiftR) * a, channel(p, kShiftG) * a, channel(p, kShiftB) * a, a};
    }
    for (int pass = 0; pass < passes; ++pass) {
        boxPass(px, w, h, rx, true);
        boxPass(px, w, h, ry, false);
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        const auto& v = px[i];
        uint32_t a = toByte(v[3]);
        uint32_t out = a << kShiftA;
        if (a > 0) {
            out |= toByte(v[0] / v[3]) << kShiftR;
            out |= toByte(v[1] / v[3]) << kShiftG;
            out |= toByte(v[2] / v[3]) << kShiftB;
        }
        pixels[i] = storable(bmp, out);
    }
    bmp.touch();
}

namespace {

bool compare(ThresholdOp op, uint32_t a, uint32_t b) {
    switch (op) {
        case ThresholdOp::Less: return a < b;
        case ThresholdOp::LessEqual: return a <= b;
        case ThresholdOp::Greater: return a > b;
        case ThresholdOp::GreaterEqual: return a >= b;
        case ThresholdOp::Equal: return a == b;
        case ThresholdOp::NotEqual: return a != b;
    }
    return false;
}

struct PixelSpan {
    int x0, y0, x1, y1;
};

PixelSpan clipTo(const BitmapData& bmp, const Rectangle& r) {
    auto bound = [](double v, int hi) {
        if (!(v > 0)) return 0;
        return v >= hi ? hi : int(std::floor(v));
    };
    int x0 = bound(r.x, bmp.width()), y0 = bound(r.y, bmp.height());
    int x1 = bound(r.x + r.width, bmp.width()), y1 = bound(r.y + r.height, bmp.height());
    return {x0, y0, std::max(x0, x1), std::max(y0, y1)};
}

}  // namespace

int threshold(BitmapData& bmp, const Rectangle& rect, ThresholdOp op, uint32_t value,
              uint32_t color, uint32_t mask) {
    PixelSpan s = clipTo(bmp, rect);
    const uint32_t target = value & mask, fill = storable(bmp, color);
    std::vector<uint32_t>& px = bmp.pixels();
    int matched = 0;
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            uint32_t& p = px[size_t(y) * bmp.width() + x];
            if (compare(op, p & mask, target)) {
                p = fill;
                ++matched;
            }
        }
    }
    bmp.touch();
    return matched;
}

Rectangle getColorBoundsRect(const BitmapData& bmp, uint32_t mask, uint32_t color,
                             bool findColor) {
    const int w = bmp.width(), h = bmp.height();
    const std::vector<uint32_t>& px = bmp.pixels();
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = px.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            if (((row[x] & mask) == color) != findColor) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = y;
        }
    }
    if (maxX < 0) return {};
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

Rectangle floodFill(BitmapData& bmp, int x, int y, uint32_t color) {
    const int w = bmp.width(), h = bmp.height();
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    std::vector<uint32_t>& px = bmp.pixels();
    const uint32_t seed = px[size_t(y) * w + x], fill = storable(bmp, color);
    if (seed == fill) return {};
    int minX = x, maxX = x, minY = y, maxY = y;
    // Row spans: fill a run left and right, then queue the rows above and below.
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        uint32_t* row = px.data() + size_t(sy) * w;
        if (row[sx] != seed) continue;
        int left = sx, right = sx;
        while (left > 0 && row[left - 1] == seed) --left;
        while (right < w - 1 && row[right + 1] == seed) ++right;
        std::fill(row + left, row + right + 1, fill);
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h) continue;
            const uint32_t* next = px.data() + size_t(ny) * w;
            for (int i = left; i <= right; ++i)
                if (next[i] == seed && (i == left || next[i - 1] != seed)) stack.push_back({i, ny});
        }
    }
    bmp.touch();
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

}  // namespace platform
