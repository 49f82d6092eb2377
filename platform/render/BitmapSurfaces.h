#pragma once
// Pixels between bitmap data (plain ARGB) and cairo surfaces (premultiplied ARGB).
#include "platform/bitmap/BitmapData.h"

#include <cairo.h>

#include <unordered_map>

namespace platform {

// A new premultiplied surface with the bitmap's pixels (the caller destroys it).
cairo_surface_t* surfaceFromBitmap(const BitmapData& bitmap);
// Blends a premultiplied surface of the bitmap's size over the bitmap's pixels.
void blendSurfaceOver(BitmapData& target, cairo_surface_t* surface);

// Surfaces of the bitmaps on screen, refreshed when a bitmap's version changes.
class BitmapUploads {
public:
    BitmapUploads() = default;
    ~BitmapUploads();
    BitmapUploads(const BitmapUploads&) = delete;
    BitmapUploads& operator=(const BitmapUploads&) = delete;

    // The surface for the bitmap (owned here), or null when it was disposed.
    cairo_surface_t* surfaceFor(const BitmapDataPtr& bitmap);
    // Drops surfaces of bitmaps that no longer exist or were not drawn for a while.
    void endFrame();

private:
    struct Upload {
        std::weak_ptr<BitmapData> bitmap;
        uint64_t version = 0;
        cairo_surface_t* surface = nullptr;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const BitmapData*, Upload> uploads_;
    uint64_t frame_ = 0;
};

}  // namespace platform
