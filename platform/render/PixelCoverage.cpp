/*
 * Reads the alpha of an image surface to find two boxes, one around what shows and one holding
 * opaque pixels only. Both functions flush the surface first, so that cairo's pending drawing is
 * in the memory they read through a shared read-only view. Left and top are inclusive, right and
 * bottom exclusive, and a zero box means nothing was found.
 */
#include "platform/render/PixelCoverage.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {
struct Pixels {
    explicit Pixels(cairo_surface_t* s)
        : data(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s))),
          stride(cairo_image_surface_get_stride(s) / 4),
          width(cairo_image_surface_get_width(s)),
          height(cairo_image_surface_get_height(s)) {}
    uint32_t alpha(int x, int y) const { return data[size_t(y) * stride + x] >> 24; }

    const uint32_t* data;
    int stride, width, height;
};
}  // namespace

PixelBox shownPixels(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const Pixels p(surface);
    int l = p.width, t = p.height, r = 0, b = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (p.alpha(x, y) == 0) continue;
            l = std::min(l, x);
            r = std::max(r, x + 1);
            t = std::min(t, y);
            b = y + 1;
        }
    // With no visible pixel, l is still the width and r still 0, so the empty box is returned.
    return l < r ? PixelBox{l, t, r - l, b - t} : PixelBox{};
}

PixelBox opaquePixels(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const Pixels p(surface);
    // Share of the pixels from (x, y), `n` steps of (dx, dy), that are not opaque.
    auto share = [&](int x, int y, int dx, int dy, int n) {
        int count = 0;
        for (int i = 0; i < n; ++i) count += p.alpha(x + i * dx, y + i * dy) != 0xFF;
        return double(count) / n;
    };
    int l = 0, t = 0, r = p.width, b = p.height;
    while (l < r && t < b) {
        // Shares make long and short edges comparable: 3 failing pixels of 30 on top (0.1) lose to
        // 2 of 10 at the left (0.2), so the left edge moves in.
        const double edges[] = {share(l, t, 1, 0, r - l), share(l, b - 1, 1, 0, r - l),
                                share(l, t, 0, 1, b - t), share(r - 1, t, 0, 1, b - t)};
        const int worst = int(std::max_element(edges, edges + 4) - edges);
        if (edges[worst] == 0) {
            // The four edges are already known to be opaque, so only the rows between them are
            // tested.
            for (int y = t + 1; y < b - 1; ++y)
                if (share(l, y, 1, 0, r - l) > 0) return {};
            return {l, t, r - l, b - t};
        }
        if (worst == 0) ++t;
        else if (worst == 1) --b;
        else if (worst == 2) ++l;
        else --r;
    }
    return {};
}

}  // namespace platform
