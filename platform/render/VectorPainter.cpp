/*
 * Replays a drawing item by item in list order, so later items cover earlier ones. paintGraphics
 * hands text to drawTextRun; a shape's path is traced once, filled, then stroked on top. The
 * opacity is multiplied into each colour or gradient stop, not applied to the drawing as a whole,
 * so overlapping items show through each other when it is below 1.
 */
#include "platform/render/VectorPainter.h"

#include "platform/render/TextLayout.h"

namespace platform {

namespace {
// The byte at `shift` as 0 to 1: shift 8 of 0xFF8000 gives 0x80, so 128 / 255, about 0.502.
double channel(uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; }
}  // namespace

// Below full alpha the path becomes a clip and the source is painted through it, since cairo_fill
// takes no alpha; the restore lifts that clip again. Both ways use up the current path.
void fillWithAlpha(cairo_t* cr, double alpha) {
    if (alpha >= 1) return cairo_fill(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void setSolidSource(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), alpha);
}

namespace {
// Expects a fill that is not None: whatever is neither solid nor linear is built as a radial
// gradient, from radius 0 at its centre out to r.
void setPaint(cairo_t* cr, const Paint& p, double alpha) {
    if (p.kind == Paint::Kind::Solid) return setSolidSource(cr, p.color, p.alpha * alpha);
    cairo_pattern_t* pattern = p.kind == Paint::Kind::Linear
                                   ? cairo_pattern_create_linear(p.x0, p.y0, p.x1, p.y1)
                                   : cairo_pattern_create_radial(p.x0, p.y0, 0, p.x0, p.y0, p.r);
    for (const auto& s : p.stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.offset, channel(s.color, 16),
                                          channel(s.color, 8), channel(s.color, 0),
                                          s.alpha * alpha);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    // cairo_set_source holds its own reference, so this drops only ours.
    cairo_pattern_destroy(pattern);
}

void tracePath(cairo_t* cr, const std::vector<PathOp>& path) {
    cairo_new_path(cr);
    for (const auto& op : path) {
        switch (op.kind) {
            case PathOp::Kind::Move: cairo_move_to(cr, op.x1, op.y1); break;
            case PathOp::Kind::Line: cairo_line_to(cr, op.x1, op.y1); break;
            case PathOp::Kind::Quad: {
                // A curve with no current point starts at the origin. From (0,0) with control
                // (3,0) to (3,3), the cubic's control points are (2,0) and (3,1).
                double x0 = 0, y0 = 0;
                if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
                else cairo_move_to(cr, 0, 0);
                // The quadratic as a cubic with control points two thirds along each leg.
                cairo_curve_to(cr, x0 + 2.0 / 3 * (op.x1 - x0), y0 + 2.0 / 3 * (op.y1 - y0),
                               op.x2 + 2.0 / 3 * (op.x1 - op.x2), op.y2 + 2.0 / 3 * (op.y1 - op.y2),
                               op.x2, op.y2);
                break;
            }
            case PathOp::Kind::Cubic:
                if (!cairo_has_current_point(cr)) cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, op.x1, op.y1, op.x2, op.y2, op.x3, op.y3);
                break;
            case PathOp::Kind::Close: cairo_close_path(cr); break;
        }
    }
}
}  // namespace

void paintGraphics(cairo_t* cr, const Graphics& g, double alpha) {
    // With even-odd, a subpath inside another cuts a hole whichever way it winds.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const auto& item : g.items()) {
        if (item.isText) {
            drawTextRun(cr, item.text, alpha);
            continue;
        }
        bool fill = item.fill.kind != Paint::Kind::None;
        bool stroke = item.stroke.width > 0;
        if ((!fill && !stroke) || item.path.empty()) continue;
        tracePath(cr, item.path);
        if (fill) {
            setPaint(cr, item.fill, alpha);
            cairo_fill_preserve(cr);
        }
        if (stroke) {
            cairo_line_cap_t cap = item.stroke.round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT;
            cairo_line_join_t join =
                item.stroke.round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER;
            cairo_set_line_cap(cr, cap);
            cairo_set_line_join(cr, join);
            cairo_set_line_width(cr, item.stroke.width);
            setSolidSource(cr, item.stroke.color, item.stroke.alpha * alpha);
            cairo_stroke_preserve(cr);
        }
        // The preserving calls keep the path, which would otherwise still be current for a
        // following text run or the caller.
        cairo_new_path(cr);
    }
}

Rectangle paintedBounds(const Graphics& g) {
    // The drawing's own bounds estimate text; measured text may reach further.
    Rectangle r = g.bounds();
    for (const auto& item : g.items())
        if (item.isText) r = r.united(textRunBounds(item.text));
    return r;
}

}  // namespace platform
