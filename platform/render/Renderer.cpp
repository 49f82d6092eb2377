#include "platform/render/Renderer.h"

#include "platform/render/BitmapSurfaces.h"
#include "platform/render/RasterCache.h"
#include "platform/render/TreePainter.h"

#include <cairo.h>

#include <cmath>
#include <stdexcept>

namespace platform {

struct Renderer::Impl {
    double scale = 1;
    bool useCache = true;
    Frame frame;
    size_t partsDrawn = 0;
    cairo_surface_t* surface = nullptr;  // draws into frame.pixels
    RasterCache cache;
    BitmapUploads uploads;

    ~Impl() { dropSurface(); }
    void dropSurface() {
        if (surface) cairo_surface_destroy(surface);
        surface = nullptr;
    }
    void ensureSurface(int w, int h) {
        if (surface && frame.width == w && frame.height == h) return;
        dropSurface();
        frame.width = w;
        frame.height = h;
        frame.pixels.assign(size_t(w) * h, 0);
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
    scale = saneScale(scale);
    if (scale == impl_->scale) return;
    impl_->scale = scale;
    impl_->cache.clear();
}

double Renderer::scale() const { return impl_->scale; }

void Renderer::setRasterCache(bool on) {
    impl_->useCache = on;
    if (!on) impl_->cache.clear();
}

size_t Renderer::cachedRasters() const { return impl_->cache.entries(); }

size_t Renderer::partsDrawn() const { return impl_->partsDrawn; }

const Frame& Renderer::render(Stage& stage) {
    Impl& r = *impl_;
    int w = std::max(1, int(std::lround(stage.stageWidth * r.scale)));
    int h = std::max(1, int(std::lround(stage.stageHeight * r.scale)));
    r.ensureSurface(w, h);
    cairo_t* cr = cairo_create(r.surface);
    PaintSettings settings{r.useCache ? &r.cache : nullptr, &r.uploads, r.scale, true};
    TreePainter painter(cr, settings);
    painter.paintOnWhite(stage, Matrix::scaling(r.scale, r.scale), {0, 0, double(w), double(h)});
    r.partsDrawn = painter.partsDrawn();
    cairo_destroy(cr);
    cairo_surface_flush(r.surface);
    r.cache.endFrame();
    r.uploads.endFrame();
    return r.frame;
}

const Frame& Renderer::frame() const { return impl_->frame; }

bool Renderer::writePng(const std::string& path) const {
    if (!impl_->surface) return false;
    return cairo_surface_write_to_png(impl_->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void drawDisplayObject(BitmapData& target, DisplayObject& source, const Matrix& m,
                       bool smoothing) {
    if (target.disposed()) throw std::runtime_error("Invalid BitmapData: it was disposed");
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target.width(), target.height());
    cairo_t* cr = cairo_create(surface);
    BitmapUploads uploads;
    PaintSettings settings{nullptr, &uploads, 1, smoothing};
    if (std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty) && m.determinant() != 0)
        TreePainter(cr, settings).paintContent(source, m, 1);
    cairo_destroy(cr);
    blendSurfaceOver(target, surface);
    cairo_surface_destroy(surface);
}

}  // namespace platform
