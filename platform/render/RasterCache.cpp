/*
 * Turns drawings that keep the same transform into pixel surfaces and puts them on a target at
 * whole pixels. A call to meet builds a key, looks it up, and on a repeat draws the raster and
 * measures its visible and opaque boxes; blit then uses those boxes to touch as few pixels as it
 * can. The frame counter stamps each use, and endFrame, called once after a frame's blits are
 * done, drops rasters by age and memory and advances the counter.
 */
#include "platform/render/RasterCache.h"

#include "platform/render/PixelCoverage.h"
#include "platform/render/VectorPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {
constexpr double kLinearSteps = 4096;       // quantisation of the linear part
constexpr int kPhases = 4;                  // sub-pixel positions per axis
constexpr int kPad = 2;                     // antialiasing margin around a raster
constexpr int64_t kMaxPixels = 2048 * 2048; // bigger drawings stay vector
constexpr size_t kBudget = 96u << 20;       // bytes of rasters kept
constexpr uint64_t kMaxIdleFrames = 600;    // unused rasters go after this many frames
constexpr size_t kMaxSeen = 8192;
constexpr int64_t kMinCopyPixels = 32 * 32; // smaller opaque insides are composited

// Matrices that round to the same key differ by less than 1/4096 per entry, which over 1000 local
// units is under a quarter of a pixel.
int64_t quantise(double v) { return std::llround(v * kLinearSteps); }

// Splits a device coordinate into a whole pixel and a phase in quarters.
void splitPosition(double v, int64_t& whole, uint8_t& phase) {
    double f = std::floor(v);
    // Rounding can reach 4, which carries into the next pixel: 10.9 gives 3.6, rounded to 4, so
    // whole is 11 and phase 0. Flooring keeps phases positive: -0.3 becomes whole -1 and phase 3.
    int q = int(std::lround((v - f) * kPhases));
    whole = int64_t(f) + q / kPhases;
    phase = uint8_t(q % kPhases);
}
}  // namespace

size_t RasterCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.graphics);
    auto mix = [&h](uint64_t v) {
        h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    mix(k.version);
    mix(uint64_t(k.a));
    mix(uint64_t(k.b));
    mix(uint64_t(k.c));
    mix(uint64_t(k.d));
    mix(uint64_t(k.phaseX) << 8 | k.phaseY);
    return h;
}

RasterCache::~RasterCache() { clear(); }

void RasterCache::clear() {
    for (auto& [key, r] : rasters_)
        if (r.pattern) cairo_pattern_destroy(r.pattern);
    rasters_.clear();
    seen_.clear();
    bytes_ = 0;
}

RasterCache::Key RasterCache::keyFor(const Graphics& g, const Matrix& m, int64_t& wholeX,
                                     int64_t& wholeY) {
    Key k{&g, g.version(), quantise(m.a), quantise(m.b), quantise(m.c), quantise(m.d), 0, 0};
    splitPosition(m.tx, wholeX, k.phaseX);
    splitPosition(m.ty, wholeY, k.phaseY);
    return k;
}

bool RasterCache::meet(const Graphics& g, const Matrix& m, Placed& placed) {
    int64_t wholeX, wholeY;
    const Key k = keyFor(g, m, wholeX, wholeY);
    auto it = rasters_.find(k);
    // The second meeting may come in the same frame, when two objects share a drawing, scale and
    // phase. Empty and oversized results are stored as well, so later meetings are answered
    // without measuring the drawing again.
    if (it == rasters_.end()) {
        // First meeting: drawn as vectors and remembered; the second one makes the raster.
        if (seen_.emplace(k, frame_).second) return false;
        Raster r = rasterise(g, m, k);
        bytes_ += r.bytes;
        it = rasters_.emplace(k, r).first;
        seen_.erase(k);
    }
    Raster& r = it->second;
    r.lastUsed = frame_;
    if (r.tooBig) return false;
    // The pointer survives later insertions, because an unordered_map does not move its elements
    // when it rehashes; only an eviction or clear ends it.
    placed = {r.pattern ? &r : nullptr, wholeX, wholeY};
    return true;
}

PixelBox RasterCache::Placed::shown() const {
    if (!raster) return {};
    const Raster& r = *raster;
    return {int(x + r.offsetX + r.shown.x), int(y + r.offsetY + r.shown.y), r.shown.width,
            r.shown.height};
}

Rectangle RasterCache::Placed::opaque() const {
    if (!raster) return {};
    const Raster& r = *raster;
    return {double(x + r.offsetX + r.opaque.x), double(y + r.offsetY + r.opaque.y),
            double(r.opaque.width), double(r.opaque.height)};
}

void RasterCache::Placed::blit(cairo_t* cr, double alpha, int dx, int dy) const {
    if (!raster) return;
    const Raster& r = *raster;
    const double x0 = double(x + dx + r.offsetX), y0 = double(y + dy + r.offsetY);
    const PixelBox& s = r.shown;
    // The identity matrix must be in place before the source is set, since cairo fixes a pattern
    // to the user space of that moment. The pattern's own matrix maps target to raster, hence the
    // negated offsets, and it is set anew for each blit because placements share the pattern.
    cairo_identity_matrix(cr);
    cairo_matrix_t at;
    cairo_matrix_init_translate(&at, -x0, -y0);
    cairo_pattern_set_matrix(r.pattern, &at);
    cairo_set_source(cr, r.pattern);
    if (alpha >= 1 && r.opaque.width > 0) {
        // The opaque inside is copied; the ring around it is composited.
        const PixelBox& o = r.opaque;
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, x0 + o.x, y0 + o.y, o.width, o.height);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_save(cr);
        // The opaque box lies within the shown box, so under the even-odd rule the doubly covered
        // inside stays out and only the ring is filled.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, x0 + s.x, y0 + s.y, s.width, s.height);
        cairo_rectangle(cr, x0 + o.x, y0 + o.y, o.width, o.height);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    cairo_rectangle(cr, x0 + s.x, y0 + s.y, s.width, s.height);
    fillWithAlpha(cr, alpha);
}

RasterCache::Raster RasterCache::rasterise(const Graphics& g, const Matrix& m,
                                           const Key& k) const {
    Raster r;
    r.lastUsed = frame_;
    Matrix linear{m.a, m.b, m.c, m.d, 0, 0};
    Rectangle local = paintedBounds(g);
    if (local.isEmpty()) return r;
    Rectangle box = linear.transformBounds(local);
    int x0 = int(std::floor(box.x)) - kPad, y0 = int(std::floor(box.y)) - kPad;
    // The extra pixel at the right and bottom makes room for the phase, which shifts the drawing
    // by up to 3/4 of a pixel.
    int x1 = int(std::ceil(box.right())) + kPad + 1, y1 = int(std::ceil(box.bottom())) + kPad + 1;
    r.offsetX = x0;
    r.offsetY = y0;
    r.width = x1 - x0;
    r.height = y1 - y0;
    if (int64_t(r.width) * r.height > kMaxPixels) {
        r.tooBig = true;
        return r;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
    cairo_t* c = cairo_create(surface);
    Matrix placed = linear;
    // Moves the drawing so that its corner falls inside the raster: a box starting at -10.3 gives
    // x0 = -13, so with phase 1 the shift is 13.25. The blit adds the -13 back through offsetX.
    placed.tx = -x0 + double(k.phaseX) / kPhases;
    placed.ty = -y0 + double(k.phaseY) / kPhases;
    cairo_matrix_t cm = toCairo(placed);
    cairo_set_matrix(c, &cm);
    paintGraphics(c, g, 1);
    cairo_destroy(c);
    cairo_surface_flush(surface);
    r.shown = shownPixels(surface);
    if (r.shown.width > 0) {  // else nothing to draw
        r.bytes = size_t(cairo_image_surface_get_stride(surface)) * r.height;
        const PixelBox inside = opaquePixels(surface);
        // Below 1024 pixels the opaque box stays empty, so blit composites the whole raster and
        // opaque() reports nothing hidden.
        if (int64_t(inside.width) * inside.height >= kMinCopyPixels) r.opaque = inside;
        r.pattern = cairo_pattern_create_for_surface(surface);
    }
    // The pattern holds its own reference, so the pixels live on until the pattern is destroyed.
    cairo_surface_destroy(surface);
    return r;
}

void RasterCache::evict(std::unordered_map<Key, Raster, KeyHash>::iterator it) {
    if (it->second.pattern) cairo_pattern_destroy(it->second.pattern);
    bytes_ -= it->second.bytes;
    rasters_.erase(it);
}

void RasterCache::endFrame() {
    // The scan runs every 60th frame, so an unused raster goes 601 to 660 frames after its last
    // use.
    if (frame_ % 60 == 0) {
        for (auto it = rasters_.begin(); it != rasters_.end();) {
            // Taken before the eviction, which invalidates the current iterator.
            auto next = std::next(it);
            if (frame_ - it->second.lastUsed > kMaxIdleFrames) evict(it);
            it = next;
        }
    }
    if (bytes_ > kBudget) {
        // Least recently used first; what this frame used stays.
        std::vector<std::pair<uint64_t, Key>> order;
        for (const auto& [key, r] : rasters_)
            if (r.lastUsed < frame_) order.push_back({r.lastUsed, key});
        std::sort(order.begin(), order.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [used, key] : order) {
            // Going down to three quarters of the budget, 72 MiB of 96, leaves room for new
            // rasters before the next sort is needed.
            if (bytes_ <= kBudget * 3 / 4) break;
            evict(rasters_.find(key));
        }
    }
    // First meetings are kept regardless of age until there are more than 8192; then those over
    // two frames old go. The limit is not a hard one, as recent entries stay even beyond it.
    if (seen_.size() > kMaxSeen)
        std::erase_if(seen_, [this](const auto& kv) { return kv.second + 2 < frame_; });
    ++frame_;
}

}  // namespace platform
