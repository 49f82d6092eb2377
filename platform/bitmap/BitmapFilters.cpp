/*
 * Recolours or measures regions of a bitmap by comparing its pixels with a colour. The functions
 * work on the raw array from pixels(), which bypasses BitmapData's own write path, so the two that
 * write apply the opaque-alpha rule through storable() and call touch() themselves. threshold
 * limits its work to a clipped rectangle, whereas getColorBoundsRect and floodFill work on the
 * whole bitmap.
 */
#include "platform/bitmap/BitmapFilters.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

uint32_t storable(const BitmapData& bmp, uint32_t argb) {
    return bmp.transparent() ? argb : (argb | 0xFF000000u);
}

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
        // Written as a negation so that NaN gives 0 too. Comparing with `hi` before converting
        // keeps huge values from overflowing int.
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
    // Only the comparison is masked; a match replaces the whole pixel, alpha included. With Less,
    // mask 0xFF000000 and value 0x80000000, every pixel whose alpha is below 128 matches.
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
            // `color` is not masked: if it has bits outside `mask`, no pixel can equal it. Mask
            // 0xFF000000, colour 0 and findColor false give the bounds of everything not fully
            // transparent.
            if (((row[x] & mask) == color) != findColor) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = y;
        }
    }
    // maxX still holds its starting value, so nothing matched.
    if (maxX < 0) return {};
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

Rectangle floodFill(BitmapData& bmp, int x, int y, uint32_t color) {
    const int w = bmp.width(), h = bmp.height();
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    std::vector<uint32_t>& px = bmp.pixels();
    const uint32_t seed = px[size_t(y) * w + x], fill = storable(bmp, color);
    // Needed for the loop to end: filled pixels must stop matching the seed. The comparison uses
    // the stored form, so on an opaque bitmap 0x00FF0000 counts as equal to red 0xFFFF0000.
    if (seed == fill) return {};
    int minX = x, maxX = x, minY = y, maxY = y;
    // Row spans: fill a run left and right, then queue the rows above and below.
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        uint32_t* row = px.data() + size_t(sy) * w;
        // Another run may have filled this pixel since it was queued.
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
            // Queues one start per run of seed pixels, not every pixel. Below a run over columns 2
            // to 6, a row with seed pixels at 2, 3, 5 and 6 queues 2 and 5. A run reaching further
            // left is completed when its start is popped.
            for (int i = left; i <= right; ++i)
                if (next[i] == seed && (i == left || next[i - 1] != seed)) stack.push_back({i, ny});
        }
    }
    bmp.touch();
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

}  // namespace platform
