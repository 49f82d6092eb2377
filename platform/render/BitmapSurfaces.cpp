/*
 * Converts straight-alpha pixels to cairo's premultiplied form and back, and keeps one converted
 * surface per bitmap between frames. surfaceFor converts again only when the stored version or the
 * bitmap's identity no longer matches. endFrame advances the count by which entries age and may
 * destroy surfaces handed out earlier, so a returned pointer should not be kept across it.
 */
#include "platform/render/BitmapSurfaces.h"

#include <cstring>

namespace platform {

namespace {
// Adding 127 rounds the division: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
uint32_t premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto ch = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

// Going back, 100 at alpha 128 gives (25500 + 64) / 128 = 199, so a round trip can be one off. The
// clamp keeps a channel larger than its alpha from spilling into the next one.
uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255 || a == 0) return p;
    auto ch = [&](int shift) {
        uint32_t v = (((p >> shift) & 0xFF) * 255 + a / 2) / a;
        return (v > 255 ? 255 : v) << shift;
    };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

constexpr uint64_t kMaxIdleFrames = 600;
}  // namespace

cairo_surface_t* surfaceFromBitmap(const BitmapData& bitmap) {
    int w = bitmap.width(), h = bitmap.height();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const auto& px = bitmap.pixels();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) row[x] = premultiply(px[size_t(y) * w + x]);
    }
    // Cairo must be told that the pixels were written directly, or it may draw from stale content.
    cairo_surface_mark_dirty(s);
    return s;
}

void blendSurfaceOver(BitmapData& target, cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int w = target.width(), h = target.height();
    auto& px = target.pixels();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            uint32_t& d = px[size_t(y) * w + x];
            d = blendOver(d, unpremultiply(row[x]));
            if (!target.transparent()) d |= 0xFF000000u;
        }
    }
    target.touch();
}

BitmapUploads::~BitmapUploads() {
    for (auto& [key, u] : uploads_) cairo_surface_destroy(u.surface);
}

cairo_surface_t* BitmapUploads::surfaceFor(const BitmapDataPtr& bitmap) {
    if (!bitmap || bitmap->disposed()) return nullptr;
    Upload& u = uploads_[bitmap.get()];
    // The map is keyed by address, which a new bitmap can reuse once the old one is freed. Shared
    // ownership, tested both ways, tells them apart even when the versions happen to match.
    bool sameBitmap = !u.bitmap.owner_before(bitmap) && !bitmap.owner_before(u.bitmap) &&
                      !u.bitmap.expired();
    if (!u.surface || !sameBitmap || u.version != bitmap->version()) {
        if (u.surface) cairo_surface_destroy(u.surface);
        u.surface = surfaceFromBitmap(*bitmap);
        u.bitmap = bitmap;
        u.version = bitmap->version();
    }
    u.lastUsed = frame_;
    return u.surface;
}

void BitmapUploads::endFrame() {
    ++frame_;
    std::erase_if(uploads_, [this](auto& kv) {
        const Upload& u = kv.second;
        if (!u.bitmap.expired() && frame_ - u.lastUsed <= kMaxIdleFrames) return false;
        // Erasing the entry does not free the surface, so it is destroyed here, just before the
        // entry goes.
        cairo_surface_destroy(u.surface);
        return true;
    });
}

}  // namespace platform
