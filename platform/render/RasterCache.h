#pragma once
// Rasters of drawings that do not change from frame to frame. A drawing is rasterised for one
// linear transform (scale, rotation) and one quarter-pixel phase of its position, then blitted at
// whole device pixels, so a cached drawing looks the same as one drawn as vectors. A drawing is
// cached the second time it is met with the same transform; one met once (an animation that
// keeps changing its scale) stays vector. Only the part of a raster that shows is blitted; its
// opaque inside is copied rather than composited, and tells the painter what it hides.
#include "platform/display/Graphics.h"
#include "platform/render/PixelCoverage.h"

#include <cairo.h>

#include <cstdint>
#include <unordered_map>

namespace platform {

class RasterCache {
    struct Raster;

public:
    // A raster met in this frame and the whole device pixel its origin is placed at; it stays
    // valid until endFrame. No raster: the drawing shows nothing.
    struct Placed {
        const Raster* raster = nullptr;
        int64_t x = 0, y = 0;
        // The device box of its visible pixels, and of its opaque ones (empty when none is worth
        // copying).
        PixelBox shown() const;
        Rectangle opaque() const;
        // Blits it with `alpha` onto `cr`'s target, moved by whole device pixels.
        void blit(cairo_t* cr, double alpha, int dx = 0, int dy = 0) const;
    };

    RasterCache() = default;
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // Meets `g` under the device matrix `m` in this frame: makes its raster the second time, and
    // keeps it while it is met. True when it has a raster (then `placed` tells where it goes);
    // false when it is drawn as vectors this time.
    bool meet(const Graphics& g, const Matrix& m, Placed& placed);
    // Ends a frame: evicts rasters beyond the memory budget and long unused ones.
    void endFrame();
    void clear();
    size_t entries() const { return rasters_.size(); }
    size_t bytes() const { return bytes_; }

private:
    struct Key {
        const Graphics* graphics;
        uint64_t version;
        int64_t a, b, c, d;  // linear part, quantised
        uint8_t phaseX, phaseY;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Raster {
        cairo_pattern_t* pattern = nullptr;  // of its pixels; null: nothing to draw
        bool tooBig = false;                 // drawn as vectors every time
        int offsetX = 0, offsetY = 0, width = 0, height = 0;
        PixelBox shown, opaque;              // in the raster's pixels
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    // The key of `g` under `m`, and the whole device pixel its raster's origin is placed at.
    static Key keyFor(const Graphics& g, const Matrix& m, int64_t& wholeX, int64_t& wholeY);
    Raster rasterise(const Graphics& g, const Matrix& m, const Key& k) const;
    void evict(std::unordered_map<Key, Raster, KeyHash>::iterator it);

    std::unordered_map<Key, Raster, KeyHash> rasters_;
    std::unordered_map<Key, uint64_t, KeyHash> seen_;  // key -> frame it was first met
    uint64_t frame_ = 1;
    size_t bytes_ = 0;
};

}  // namespace platform
