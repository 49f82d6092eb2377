/*
 * Produces a frame by walking the stage into a draw list, comparing the listed parts with those of
 * the frame before, and painting the list through a clip of the changed boxes. The pixels, the
 * cairo surface over them, the raster cache and the damage tracker persist between calls, so
 * whatever makes the kept pixels unusable must also reset the tracker. The two free functions at
 * the end use the same walk with a list of their own and no raster cache.
 */
#include "platform/render/Renderer.h"

#include "platform/render/BitmapSurfaces.h"
#include "platform/render/DamageRegion.h"
#include "platform/render/DrawList.h"
#include "platform/render/ListPainter.h"
#include "platform/render/RasterCache.h"
#include "platform/render/ShownContent.h"

#include <cairo.h>

#include <cmath>
#include <stdexcept>

namespace platform {

struct Renderer::Impl {
    double scale = 1;
    bool useCache = true;
    bool onlyChanges = true;
    Frame frame;
    size_t partsDrawn = 0;
    cairo_surface_t* surface = nullptr;  // draws into frame.pixels
    RasterCache cache;
    BitmapUploads uploads;
    DrawList list;
    std::vector<PaintedPart> parts;  // of this frame, then of the one before
    DamageTracker damage;
    const Stage* lastStage = nullptr;

    // Runs before the members are destroyed, so the surface goes while the pixels it points into
    // still exist.
    ~Impl() { dropSurface(); }
    void dropSurface() {
        if (surface) cairo_surface_destroy(surface);
        surface = nullptr;
    }
    void ensureSurface(int w, int h) {
        if (surface && frame.width == w && frame.height == h) return;
        // The surface must go before the assignment below, which may reallocate the pixels under
        // it. The new pixels are blank, so the tracker is reset to have the whole frame painted.
        dropSurface();
        frame.width = w;
        frame.height = h;
        frame.pixels.assign(size_t(w) * h, 0);
        damage.reset();
        surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(frame.pixels.data()), CAIRO_FORMAT_ARGB32, w, h,
            w * 4);
    }
};

namespace {
double saneScale(double s) { return std::isfinite(s) && s > 0 ? std::min(s, 8.0) : 1.0; }
}  // namespace

Renderer::Renderer(double scale) : impl_(std::make_unique<Impl>()) {
    impl_->scale = saneScale(scale);
}

Renderer::~Renderer() = default;

void Renderer::setScale(double scale) {
    // Limited before the comparison, so asking for 20 when the scale is already 8 keeps the cache
    // and the frame.
    scale = saneScale(scale);
    if (scale == impl_->scale) return;
    impl_->scale = scale;
    impl_->cache.clear();
    impl_->damage.reset();
}

double Renderer::scale() const { return impl_->scale; }

void Renderer::setRasterCache(bool on) {
    impl_->useCache = on;
    if (!on) impl_->cache.clear();
    impl_->damage.reset();
}

void Renderer::setOnlyChanges(bool on) {
    impl_->onlyChanges = on;
    impl_->damage.reset();
}

const std::vector<PixelBox>& Renderer::changed() const { return impl_->damage.damage(); }

size_t Renderer::cachedRasters() const { return impl_->cache.entries(); }

size_t Renderer::partsDrawn() const { return impl_->partsDrawn; }

const Frame& Renderer::render(Stage& stage) {
    Impl& r = *impl_;
    int w = std::max(1, int(std::lround(stage.stageWidth * r.scale)));
    int h = std::max(1, int(std::lround(stage.stageHeight * r.scale)));
    r.ensureSurface(w, h);
    // The kept pixels show the previous stage, so another one needs a full repaint. The stored
    // pointer is only compared, not followed.
    if (&stage != r.lastStage || !r.onlyChanges) r.damage.reset();
    r.lastStage = &stage;
    const Rectangle whole{0, 0, double(w), double(h)};

    // One walk lists what the frame shows, with the cache's work for it done; what lies under a
    // raster covering the whole frame is left out, and only the boxes that changed are painted.
    r.list.steps.clear();
    TreeWalk(r.list, r.useCache ? &r.cache : nullptr, r.scale, true)
        .object(stage, Matrix::scaling(r.scale, r.scale));
    Rectangle coverBox;
    size_t first = r.list.cover(whole, coverBox);
    // Steps may be skipped only if the cover spans the whole frame; otherwise counting and
    // comparing start at step 0. Parts below a full cover are not handed to the tracker, so
    // changes there cause no repaint.
    if (first == r.list.steps.size() || !within(whole, coverBox)) first = 0;
    r.partsDrawn = r.list.partsFrom(first);
    r.list.parts(first, r.parts);
    const std::vector<PixelBox>& changed = r.damage.update(r.parts, w, h);
    if (!changed.empty()) {
        cairo_t* cr = cairo_create(r.surface);
        for (const PixelBox& b : changed) cairo_rectangle(cr, b.x, b.y, b.width, b.height);
        cairo_clip(cr);
        ListPainter(cr, r.list, r.uploads, r.scale, true).paintOnWhite();
        cairo_destroy(cr);
        // Callers read frame.pixels directly, so cairo has to finish writing to them first.
        cairo_surface_flush(r.surface);
    }
    // Comes after painting, because rasters handed out during the walk are valid only until this
    // call. It also runs when nothing was painted, so that unused rasters keep ageing.
    r.cache.endFrame();
    r.uploads.endFrame();
    return r.frame;
}

const Frame& Renderer::frame() const { return impl_->frame; }

bool Renderer::writePng(const std::string& path) const {
    if (!impl_->surface) return false;
    return cairo_surface_write_to_png(impl_->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::vector<PaintedObject> paintedObjects(const Stage& stage) {
    DrawList list;
    TreeWalk(list, nullptr, 1, true).object(stage, Matrix{});
    std::vector<PaintedObject> painted;
    for (const DrawStep& s : list.steps)
        if (!s.isGroup()) painted.push_back({s.object, toRectangle(s.part.box)});
    return painted;
}

void drawDisplayObject(BitmapData& target, DisplayObject& source, const Matrix& m,
                       bool smoothing) {
    if (target.disposed()) throw std::runtime_error("Invalid BitmapData: it was disposed");
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target.width(), target.height());
    cairo_t* cr = cairo_create(surface);
    BitmapUploads uploads;
    // One NaN or infinite entry makes the sum non-finite, so a single test covers all six. A zero
    // determinant is excluded because cairo puts a context into an error state when given a matrix
    // it cannot invert.
    if (std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty) && m.determinant() != 0) {
        DrawList list;
        TreeWalk(list, nullptr, 1, smoothing).content(source, m, 1);
        ListPainter(cr, list, uploads, 1, smoothing).paint();
    }
    cairo_destroy(cr);
    // The target is written only here, after all painting, so a source that shows this same bitmap
    // is drawn from its old pixels.
    blendSurfaceOver(target, surface);
    cairo_surface_destroy(surface);
}

}  // namespace platform
