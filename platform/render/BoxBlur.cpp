/*
 * Blurs with a window that slides along each row and then each column, so the cost per pixel does
 * not grow with the radius. Each line goes through a scratch buffer, because the window still
 * reads source pixels that results written in place would have replaced.
 */
#include "platform/render/BoxBlur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {
// One box pass over `count` pixels spaced `step` apart in `in`, written packed into `out`.
void blurLine(const uint32_t* in, uint32_t* out, int count, int step, int radius) {
    uint32_t sum[4] = {0, 0, 0, 0};
    // A sign of -1 wraps to 2^32 - 1, and multiplying by that subtracts; the sums stay right
    // because only pixels added earlier are taken out.
    auto add = [&](uint32_t p, int sign) {
        for (int c = 0; c < 4; ++c) sum[c] += uint32_t(sign) * ((p >> (8 * c)) & 0xFF);  // mod 2^32
    };
    // Pixels beyond the edges count as transparent.
    auto px = [&](int i) { return (i < 0 || i >= count) ? 0u : in[size_t(i) * step]; };
    // Fills the window around pixel 0: radius 2 covers -2 to 2, of which the first two add
    // nothing.
    for (int i = -radius; i <= radius; ++i) add(px(i), 1);
    const uint32_t window = uint32_t(2 * radius + 1);
    for (int i = 0; i < count; ++i) {
        uint32_t v = 0;
        // Half the window is added to round. With radius 1 a lone 255 becomes (255 + 1) / 3 = 85.
        for (int c = 0; c < 4; ++c) v |= ((sum[c] + window / 2) / window) << (8 * c);
        out[i] = v;
        add(px(i + radius + 1), 1);
        add(px(i - radius), -1);
    }
}
}  // namespace

void boxBlur(cairo_surface_t* surface, int radiusX, int radiusY, int passes) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Counted in pixels, so it also serves as the step down a column.
    int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    if (!data || w <= 0 || h <= 0) return;
    std::vector<uint32_t> line(size_t(std::max(w, h)));
    for (int pass = 0; pass < passes; ++pass) {
        if (radiusX > 0)
            for (int y = 0; y < h; ++y) {
                uint32_t* row = data + size_t(y) * stride;
                blurLine(row, line.data(), w, 1, radiusX);
                std::copy(line.begin(), line.begin() + w, row);
            }
        if (radiusY > 0)
            for (int x = 0; x < w; ++x) {
                blurLine(data + x, line.data(), h, stride, radiusY);
                for (int y = 0; y < h; ++y) data[size_t(y) * stride + x] = line[size_t(y)];
            }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace platform
