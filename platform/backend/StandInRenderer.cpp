// A plain cairo renderer used until the cached renderer is in the tree: it draws every frame
// from the vector commands, with cairo's own text, and has no raster cache.
#include "platform/render/Renderer.h"
#include "platform/display/MovieClip.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace platform {

// The frame outlives each render: its pixels are what writePng saves, and the next render
// overwrites them in place.
struct Renderer::Impl {
    double scale = 1;
    Frame frame;
};

namespace {

// Unpacks 0xRRGGBB into cairo's 0 to 1 channels, so 0xFF8000 becomes 1, 0.502, 0. Bits above the
// low 24 are ignored; opacity comes from `alpha` alone.
void setColor(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

// Any kind other than Solid and Linear ends up as a radial gradient, so the caller must filter out
// None first, as drawGraphics does.
void setPaint(cairo_t* cr, const Paint& p) {
    if (p.kind == Paint::Kind::Solid) {
        setColor(cr, p.color, p.alpha);
        return;
    }
    cairo_pattern_t* pat = p.kind == Paint::Kind::Linear
                               ? cairo_pattern_create_linear(p.x0, p.y0, p.x1, p.y1)
                               : cairo_pattern_create_radial(p.x0, p.y0, 0, p.x0, p.y0, p.r);
    for (const auto& s : p.stops)
        cairo_pattern_add_color_stop_rgba(pat, s.offset, ((s.color >> 16) & 0xFF) / 255.0,
                                          ((s.color >> 8) & 0xFF) / 255.0,
                                          (s.color & 0xFF) / 255.0, s.alpha);
    cairo_set_source(cr, pat);
    // The context holds its own reference to the pattern, so ours is dropped here.
    cairo_pattern_destroy(pat);
}

void tracePath(cairo_t* cr, const std::vector<PathOp>& path) {
    cairo_new_path(cr);
    for (const auto& op : path) {
        switch (op.kind) {
        case PathOp::Kind::Move: cairo_move_to(cr, op.x1, op.y1); break;
        case PathOp::Kind::Line: cairo_line_to(cr, op.x1, op.y1); break;
        // Cairo has only cubic curves, so the quadratic is raised to one: each control point lies
        // two thirds of the way from an end to the single control point. From (0,0) by (3,3) to
        // (6,0) they are (2,2) and (4,2).
        case PathOp::Kind::Quad: {
            double x0, y0;
            cairo_get_current_point(cr, &x0, &y0);
            cairo_curve_to(cr, x0 + 2.0 / 3 * (op.x1 - x0), y0 + 2.0 / 3 * (op.y1 - y0),
                           op.x2 + 2.0 / 3 * (op.x1 - op.x2), op.y2 + 2.0 / 3 * (op.y1 - op.y2),
                           op.x2, op.y2);
            break;
        }
        case PathOp::Kind::Cubic:
            cairo_curve_to(cr, op.x1, op.y1, op.x2, op.y2, op.x3, op.y3);
            break;
        case PathOp::Kind::Close: cairo_close_path(cr); break;
        }
    }
}

void drawText(cairo_t* cr, const TextRun& t) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, t.size);
    setColor(cr, t.color, t.alpha);
    std::istringstream lines(t.text);
    std::string line;
    // Cairo places text by its baseline, so the first one sits a font size below the top. With y
    // 10 and size 20 the baselines are 30, 54, 78.
    double y = t.y + t.size;
    while (std::getline(lines, line)) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, line.c_str(), &ext);
        double x = t.x;
        // In a width of 100, a line advancing 40 shifts by 30 when centred and by 60 when
        // right-aligned. A line wider than the box gets a negative shift and starts left of it.
        if (t.align == TextRun::Align::Center) x += (t.width - ext.x_advance) / 2;
        if (t.align == TextRun::Align::Right) x += t.width - ext.x_advance;
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, line.c_str());
        y += t.size * 1.2;
    }
}

void drawGraphics(cairo_t* cr, const Graphics& g) {
    for (const auto& item : g.items()) {
        if (item.isText) {
            drawText(cr, item.text);
            continue;
        }
        tracePath(cr, item.path);
        if (item.fill.kind != Paint::Kind::None) {
            setPaint(cr, item.fill);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            // The path is kept so that the stroke can follow the same outline, on top of the fill.
            cairo_fill_preserve(cr);
        }
        if (item.stroke.width > 0) {
            setColor(cr, item.stroke.color, item.stroke.alpha);
            cairo_set_line_width(cr, item.stroke.width);
            cairo_set_line_cap(cr, item.stroke.round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
            cairo_set_line_join(cr, item.stroke.round ? CAIRO_LINE_JOIN_ROUND
                                                      : CAIRO_LINE_JOIN_MITER);
            cairo_stroke_preserve(cr);
        }
        cairo_new_path(cr);
    }
}

// Draws the object's own art first, then its children in list order, so later ones cover earlier
// ones. The save and restore pair keeps its transform from reaching its siblings.
void drawObject(cairo_t* cr, DisplayObject& o) {
    if (!o.visible() || o.alpha() <= 0) return;
    cairo_save(cr);
    Matrix m = o.transform();
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(cr, &cm);
    // A translucent object is drawn whole into a group and faded once. Fading each part separately
    // would let overlapping parts show through one another.
    bool group = o.alpha() < 1;
    if (group) cairo_push_group(cr);
    // These casts are separate tests, not alternatives: an object matching several draws each
    // part, with the clip's frame art at the bottom.
    if (auto* clip = dynamic_cast<MovieClip*>(&o))
        if (const Graphics* art = clip->frameDrawing()) drawGraphics(cr, *art);
    if (auto* shape = dynamic_cast<Shape*>(&o)) drawGraphics(cr, shape->graphics());
    if (auto* sprite = dynamic_cast<Sprite*>(&o)) drawGraphics(cr, sprite->graphics());
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o)) {
        auto children = c->children();  // drawing must not see the list change under it
        for (auto& child : children) drawObject(cr, *child);
    }
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, o.alpha());
    }
    cairo_restore(cr);
}

}  // namespace

Renderer::Renderer(double scale) : impl_(std::make_unique<Impl>()) { impl_->scale = scale; }
Renderer::~Renderer() = default;

// Takes effect at the next render; until then the stored frame keeps its old size and pixels.
void Renderer::setScale(double scale) { impl_->scale = scale; }
double Renderer::scale() const { return impl_->scale; }

// The returned reference points at the stored frame, so its contents change with the next call.
const Frame& Renderer::render(Stage& stage) {
    Frame& f = impl_->frame;
    int w = std::max(1, int(std::lround(stage.stageWidth * impl_->scale)));
    int h = std::max(1, int(std::lround(stage.stageHeight * impl_->scale)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, impl_->scale, impl_->scale);
    drawObject(cr, stage);
    cairo_destroy(cr);
    // Pending drawing must reach the surface's memory before the pixels are read directly.
    cairo_surface_flush(s);
    f.width = w;
    f.height = h;
    f.pixels.resize(size_t(w) * h);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Cairo's rows may be padded, so they are copied one by one into tightly packed rows, the
    // layout writePng's stride of width * 4 relies on.
    for (int y = 0; y < h; ++y)
        std::memcpy(&f.pixels[size_t(y) * w], data + size_t(y) * stride, size_t(w) * 4);
    cairo_surface_destroy(s);
    return f;
}

// Returns false before the first render. The surface borrows the frame's pixels without copying
// them, so destroying it leaves them intact.
bool Renderer::writePng(const std::string& path) const {
    Frame& f = impl_->frame;
    if (f.pixels.empty()) return false;
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(f.pixels.data()), CAIRO_FORMAT_ARGB32, f.width, f.height,
        f.width * 4);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace platform
