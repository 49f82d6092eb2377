/*
 * Enlarges a bitmap by repeating each source pixel in a square block, blended over the destination
 * and cut at its right and bottom edges. It writes through the raw arrays, so it checks for
 * disposal, forces opaque alpha and bumps the version itself.
 */
#include "platform/bitmap/BitmapOps.h"

#include <algorithm>

namespace platform {

void drawScaledWhole(BitmapData& dst, const BitmapData& src, int factor) {
    if (dst.disposed() || src.disposed())
        throw std::runtime_error("Invalid BitmapData: it was disposed");
    if (factor < 1) return;
    const uint32_t opaque = dst.transparent() ? 0 : 0xFF000000u;
    const int w = std::min(dst.width(), src.width() * factor);
    const int h = std::min(dst.height(), src.height() * factor);
    auto& out = dst.pixels();
    const auto& in = src.pixels();
    for (int sy = 0; sy * factor < h; ++sy) {
        const uint32_t* srcRow = in.data() + size_t(sy) * size_t(src.width());
        // Rounded up to include a column that is cut off: source width 5, factor 3 and destination
        // width 13 give w 13 and srcW 5, the last column filling one pixel.
        const int srcW = (w + factor - 1) / factor;
        // Only opaque rows may be duplicated; a translucent one depends on what each destination
        // row already holds.
        const bool rowOpaque =
            std::all_of(srcRow, srcRow + srcW, [](uint32_t s) { return (s >> 24) == 0xFF; });
        const int y0 = sy * factor, y1 = std::min(h, y0 + factor);
        for (int y = y0; y < y1; ++y) {
            uint32_t* dstRow = out.data() + size_t(y) * size_t(dst.width());
            if (rowOpaque && y > y0) {  // the same pixels as the row above
                std::copy(dstRow - dst.width(), dstRow - dst.width() + w, dstRow);
                continue;
            }
            for (int sx = 0, x = 0; sx < srcW; ++sx) {
                const uint32_t s = srcRow[sx];
                for (int end = std::min(w, x + factor); x < end; ++x)
                    dstRow[x] = ((s >> 24) == 0xFF ? s : blendOver(dstRow[x], s)) | opaque;
            }
        }
    }
    dst.touch();
}

}  // namespace platform
