/*
 * Stores a picture as one row-major array and implements reading, writing, copying and blended
 * drawing on it. Operations on a rectangle first cut it to the bitmap with clip(), and colours
 * pass through fix() on their way in, which keeps an opaque bitmap's alpha at 0xFF. Each completed
 * write raises version_, and check() makes the operations here throw once dispose() has dropped
 * the pixels. draw() combines the rest: it maps destination pixels back into the source, samples
 * there and mixes with blendOver().
 */
#include "platform/bitmap/BitmapData.h"

#include <algorithm>
#include <cmath>

namespace platform {

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    // The area limit is separate from the side limit: 4096 x 4096 is 16777216 pixels, one too
    // many, although each side is allowed. The product is taken in 64 bits so that it cannot
    // overflow before the test.
    if (width <= 0 || height <= 0 || width > 8191 || height > 8191 ||
        int64_t(width) * height > 16777215)
        throw std::invalid_argument("Invalid BitmapData size");
    pixels_.assign(size_t(width) * height, fix(fillColor));
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    check();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[size_t(y) * width_ + x];
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    check();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t& p = pixels_[size_t(y) * width_ + x];
    // The old alpha stays: 0x80112233 written with 0x445566 becomes 0x80445566. An opaque bitmap
    // therefore needs no fix() here.
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
    ++version_;
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    check();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * width_ + x] = fix(argb);
    ++version_;
}

namespace {
struct Span {
    int x0, y0, x1, y1;
};
// Half-open pixel ranges. Both edges are floored, so x 1.6 with width 2 covers columns 1 and 2.
// The final max turns a rectangle that misses the bitmap into an empty range instead of a negative
// one.
Span clip(const Rectangle& r, int w, int h) {
    int x0 = std::max(0, int(std::floor(r.x))), y0 = std::max(0, int(std::floor(r.y)));
    int x1 = std::min(w, int(std::floor(r.x + r.width))),
        y1 = std::min(h, int(std::floor(r.y + r.height)));
    return {x0, y0, std::max(x0, x1), std::max(y0, y1)};
}
}  // namespace

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
    check();
    Span s = clip(r, width_, height_);
    uint32_t v = fix(argb);
    for (int y = s.y0; y < s.y1; ++y)
        std::fill(pixels_.begin() + size_t(y) * width_ + s.x0,
                  pixels_.begin() + size_t(y) * width_ + s.x1, v);
    ++version_;
}

std::vector<uint32_t> BitmapData::getPixels(const Rectangle& r) const {
    check();
    Span s = clip(r, width_, height_);
    std::vector<uint32_t> out;
    // Holds only the pixels inside the bitmap: a rectangle 10 wide that hangs 3 over the edge
    // yields 7 values per row.
    out.reserve(size_t(s.x1 - s.x0) * (s.y1 - s.y0));
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) out.push_back(pixels_[size_t(y) * width_ + x]);
    return out;
}

void BitmapData::setPixels(const Rectangle& r, const std::vector<uint32_t>& argb) {
    check();
    Span s = clip(r, width_, height_);
    size_t i = 0;
    // Values are consumed only for pixels inside the bitmap, the same layout getPixels returns for
    // this rectangle. When the values run out, the remaining pixels keep their colour.
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1 && i < argb.size(); ++x)
            pixels_[size_t(y) * width_ + x] = fix(argb[i++]);
    ++version_;
}

void BitmapData::copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest) {
    check();
    src.check();
    Span s = clip(srcRect, src.width_, src.height_);
    // The offset comes from the unclipped rectangle, so cutting its left or top part does not move
    // the rest: with srcRect.x -2 and dest.x 5, source column 0 still lands in column 7.
    int dx = int(std::floor(dest.x)) - int(std::floor(srcRect.x));
    int dy = int(std::floor(dest.y)) - int(std::floor(srcRect.y));
    for (int y = s.y0; y < s.y1; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= height_) continue;
        for (int x = s.x0; x < s.x1; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= width_) continue;
            pixels_[size_t(ty) * width_ + tx] = fix(src.pixels_[size_t(y) * src.width_ + x]);
        }
    }
    ++version_;
}

uint32_t blendOver(uint32_t dst, uint32_t src) {
    uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    uint32_t da = dst >> 24;
    // The weights are the source's alpha and what it lets through of the destination's. Dividing
    // by their sum returns to non-premultiplied colour; the sum is above 0 because sa is at least
    // 1 here. Half-transparent red 0x80FF0000 over opaque blue 0xFF0000FF gives 0xFF80007F.
    double a = sa / 255.0, b = da / 255.0 * (1 - a);
    double out = a + b;
    auto ch = [&](int shift) {
        double v = (((src >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * b) / out;
        return uint32_t(std::lround(v)) << shift;
    };
    return (uint32_t(std::lround(out * 255)) << 24) | ch(16) | ch(8) | ch(0);
}

namespace {
uint32_t sampleBilinear(const BitmapData& src, double x, double y) {
    // Pixel centres lie at .5, so x 2.5 reads column 2 alone, while x 3.0 mixes columns 2 and 3
    // equally. At the borders px() repeats the edge pixel.
    x -= 0.5;
    y -= 0.5;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    auto px = [&](int xx, int yy) {
        xx = std::clamp(xx, 0, src.width() - 1);
        yy = std::clamp(yy, 0, src.height() - 1);
        return src.pixels()[size_t(yy) * src.width() + xx];
    };
    uint32_t p[4] = {px(x0, y0), px(x0 + 1, y0), px(x0, y0 + 1), px(x0 + 1, y0 + 1)};
    double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double v = 0;
        for (int i = 0; i < 4; ++i) v += ((p[i] >> shift) & 0xFF) * w[i];
        out |= uint32_t(std::clamp(std::lround(v), 0L, 255L)) << shift;
    }
    return out;
}
}  // namespace

void BitmapData::draw(const BitmapData& src, const Matrix& m, bool smoothing) {
    check();
    src.check();
    Rectangle box = m.transformBounds(src.rect());
    Span s = clip(box, width_, height_);
    const std::optional<Matrix> inverse = m.inverted();
    if (!inverse) return;  // collapsed: covers no pixel
    const Matrix& inv = *inverse;
    // Smoothing can be ignored on this path, since every sample would hit a source pixel's centre.
    // The 1e9 limit keeps the conversion to int in range.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::trunc(m.tx) &&
        m.ty == std::trunc(m.ty) && std::abs(m.tx) < 1e9 && std::abs(m.ty) < 1e9) {
        // A whole-pixel shift: each destination pixel takes one source pixel, row by row.
        const int dx = int(m.tx), dy = int(m.ty);
        for (int y = s.y0; y < s.y1; ++y) {
            const uint32_t* from = &src.pixels_[size_t(y - dy) * src.width_ + size_t(s.x0 - dx)];
            uint32_t* to = &pixels_[size_t(y) * width_ + size_t(s.x0)];
            for (int x = s.x0; x < s.x1; ++x, ++from, ++to) *to = fix(blendOver(*to, *from));
        }
        ++version_;
        return;
    }
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            // Takes the destination pixel's centre back to the source. Under a rotation the
            // bounding box also holds pixels that the source does not cover; the next test skips
            // them.
            Point p = inv.apply({x + 0.5, y + 0.5});
            if (p.x < 0 || p.y < 0 || p.x >= src.width_ || p.y >= src.height_) continue;
            uint32_t c = smoothing ? sampleBilinear(src, p.x, p.y)
                                   : src.pixels_[size_t(p.y) * src.width_ + size_t(p.x)];
            uint32_t& d = pixels_[size_t(y) * width_ + x];
            d = fix(blendOver(d, c));
        }
    }
    ++version_;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    check();
    auto b = std::make_shared<BitmapData>(width_, height_, transparent_);
    // Only the pixels are carried over; the copy's version counter starts again at 0.
    b->pixels_ = pixels_;
    return b;
}

void BitmapData::dispose() {
    disposed_ = true;
    pixels_.clear();
    // clear() alone would keep the capacity; this asks for the memory back. Width and height stay
    // readable.
    pixels_.shrink_to_fit();
}

}  // namespace platform
