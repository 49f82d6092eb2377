#pragma once
// A picture as plain pixels: 32-bit ARGB, not premultiplied, row 0 at the top.
// Pure pixel code with no drawing library, so game-independent modules can use it.
#include "platform/geom/Geom.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

class BitmapData {
public:
    // An opaque bitmap keeps alpha at 0xFF whatever is written.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

    // Outside the bitmap reads 0 and writes are ignored.
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    uint32_t getPixel32(int x, int y) const;
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const Rectangle& r, uint32_t argb);
    std::vector<uint32_t> getPixels(const Rectangle& r) const;
    void setPixels(const Rectangle& r, const std::vector<uint32_t>& argb);
    void copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest);
    // Draws `src` through `m` (source to destination), alpha-blended; nearest neighbour unless
    // smoothing (bilinear).
    void draw(const BitmapData& src, const Matrix& m = {}, bool smoothing = false);
    std::shared_ptr<BitmapData> clone() const;
    void lock() {}
    void unlock() {}
    void dispose();
    bool disposed() const { return disposed_; }

    // Raw access for renderers and filters: width*height ARGB values.
    std::vector<uint32_t>& pixels() { return pixels_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    // Bumped on every change, so cached copies (textures, rasters) know when to refresh.
    uint64_t version() const { return version_; }
    void touch() { ++version_; }

private:
    void check() const {
        if (disposed_) throw std::runtime_error("Invalid BitmapData: it was disposed");
    }
    uint32_t fix(uint32_t argb) const { return transparent_ ? argb : (argb | 0xFF000000u); }

    int width_, height_;
    bool transparent_;
    bool disposed_ = false;
    uint64_t version_ = 0;
    std::vector<uint32_t> pixels_;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

// Blends `src` over `dst` (both non-premultiplied ARGB).
uint32_t blendOver(uint32_t dst, uint32_t src);

}  // namespace platform
