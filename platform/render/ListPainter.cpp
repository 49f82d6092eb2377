/*
 * Paints the steps of a draw list onto a cairo target, leaving out those whose boxes miss the clip
 * found at construction. paintOnWhite looks for a covering raster so that what lies under it is
 * painted only where it can show. paintRange goes through steps in order, and paintStep leads
 * groups and blurs back to paintRange for their contents. The shift dx, dy is in device pixels and
 * lets a blur paint into a smaller surface with its own origin.
 */
#include "platform/render/ListPainter.h"

#include "platform/render/BitmapSurfaces.h"
#include "platform/render/BoxBlur.h"
#include "platform/render/ShownContent.h"
#include "platform/render/TextLayout.h"
#include "platform/render/VectorPainter.h"

namespace platform {

namespace {
// The device box still drawn on the target (its clip).
Rectangle clipBox(cairo_t* cr) {
    double x1, y1, x2, y2;
    // Cairo reports the clip in user space, so the identity matrix makes it device pixels. The
    // matrix stays that way after the call.
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

void paintWhite(cairo_t* cr) {
    cairo_save(cr);
    // This operator replaces the old pixels and their alpha instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_restore(cr);
}
}  // namespace

ListPainter::ListPainter(cairo_t* cr, const DrawList& list, BitmapUploads& uploads,
                         double deviceScale, bool bitmapSmoothing)
    : cr_(cr),
      list_(list),
      uploads_(uploads),
      scale_(deviceScale),
      smoothing_(bitmapSmoothing),
      target_(clipBox(cr)) {}

void ListPainter::setMatrix(const Matrix& m) {
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr_, &cm);
}

void ListPainter::paintOnWhite() {
    const size_t n = list_.steps.size();
    Rectangle box;
    const size_t cover = list_.cover(target_, box);
    // A raster that covers everything needs neither the white nor the steps below it.
    if (cover < n && within(target_, box)) return paintRange(cover, n, 0, 0);
    cairo_identity_matrix(cr_);
    if (cover == n) {
        paintWhite(cr_);
        return paintRange(0, n, 0, 0);
    }
    // What lies under the cover shows only on the edge it leaves.
    cairo_save(cr_);
    // Under the even-odd rule the inner rectangle cancels out, leaving a ring. A target from 0 to
    // 100 with a cover from 1 to 99 leaves a frame one pixel wide.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr_, target_.x, target_.y, target_.width, target_.height);
    cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
    cairo_clip(cr_);
    paintWhite(cr_);
    paintRange(0, cover, 0, 0);
    // Lifts the ring clip, without which the cover itself would be painted only on the edge.
    cairo_restore(cr_);
    paintRange(cover, n, 0, 0);
}

void ListPainter::paintRange(size_t begin, size_t end, int dx, int dy) {
    const auto& steps = list_.steps;
    for (size_t i = begin; i < end; i = steps[i].isGroup() ? steps[i].end : i + 1) {
        const PixelBox& b = steps[i].part.box;
        // A box that only touches the target's edge shares no pixel with it and is skipped.
        if (b.x + dx >= target_.right() || b.y + dy >= target_.bottom() ||
            b.x + dx + b.width <= target_.x || b.y + dy + b.height <= target_.y)
            continue;
        paintStep(i, dx, dy);
    }
}

void ListPainter::paintStep(size_t i, int dx, int dy) {
    const DrawStep& s = list_.steps[i];
    if (s.type == DrawStep::Type::Raster) return s.raster.blit(cr_, s.alpha, dx, dy);
    // The shift is multiplied on the left, so it acts after the step's own scaling and rotation,
    // in device pixels.
    const Matrix m = dx || dy ? Matrix::translation(dx, dy) * s.m : s.m;
    switch (s.type) {
    case DrawStep::Type::Vector:
        setMatrix(m);
        return paintGraphics(cr_, *s.drawing, s.alpha);
    case DrawStep::Type::Text:
        return drawTextField(static_cast<const TextField&>(*s.object), m, s.alpha);
    case DrawStep::Type::Bitmap:
        return drawBitmap(static_cast<const Bitmap&>(*s.object), m, s.alpha);
    case DrawStep::Type::Group: return paintGrouped(s, i, m, dx, dy);
    case DrawStep::Type::Blur: return paintBlurred(s, i, m, dx, dy);
    case DrawStep::Type::Raster: return;
    }
}

void ListPainter::paintGrouped(const DrawStep& s, size_t i, const Matrix& m, int dx, int dy) {
    // Limiting the box to the clip keeps the intermediate surface no larger than what can show.
    Rectangle box = intersect(grow(shownBox(*s.object, m, scale_), 2, 2), clipBox(cr_));
    if (box.isEmpty()) return;
    PixelBox px = pixels(box);
    cairo_save(cr_);
    // clipBox has left the identity matrix set, so this rectangle is in device pixels.
    cairo_rectangle(cr_, px.x, px.y, px.width, px.height);
    cairo_clip(cr_);
    // The contents blend among themselves on a transparent surface first; the group's alpha then
    // fades the result as one picture.
    cairo_push_group(cr_);
    paintRange(i + 1, s.end, dx, dy);
    cairo_pop_group_to_source(cr_);
    cairo_identity_matrix(cr_);
    cairo_paint_with_alpha(cr_, s.alpha);
    cairo_restore(cr_);
}

void ListPainter::paintBlurred(const DrawStep& s, size_t i, const Matrix& m, int dx, int dy) {
    Point reach = blurReach(*s.object, scale_);
    Rectangle drawn = grow(shownBox(*s.object, m, scale_), reach.x + 2, reach.y + 2);
    // What lies just outside the target still blurs into it.
    Rectangle box = intersect(drawn, grow(clipBox(cr_), reach.x, reach.y));
    if (box.isEmpty()) return;
    PixelBox px = pixels(box);
    cairo_surface_t* off = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px.width, px.height);
    cairo_t* offCr = cairo_create(off);
    // The inner painter takes its target from the new surface. The shift brings the box's corner
    // to its origin: with the corner at 40 and no outer shift, content at 50 lands at 10.
    ListPainter(offCr, list_, uploads_, scale_, smoothing_)
        .paintRange(i + 1, s.end, dx - px.x, dy - px.y);
    cairo_destroy(offCr);
    // Filters run one after another on the same pixels, so each blurs the result of the one
    // before.
    for (const auto& f : s.object->filters()) {
        BlurRadius r = radius(f, scale_);
        boxBlur(off, r.x, r.y, r.passes);
    }
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, off, px.x, px.y);
    cairo_save(cr_);
    cairo_rectangle(cr_, px.x, px.y, px.width, px.height);
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, s.alpha);
    cairo_restore(cr_);
    // The context keeps its own reference while the surface is its source, so only this function's
    // reference is given up.
    cairo_surface_destroy(off);
}

void ListPainter::drawTextField(const TextField& t, const Matrix& m, double alpha) {
    setMatrix(m);
    cairo_save(cr_);
    // One path serves twice: the background fill preserves it, and the clip then uses it to hold
    // text and caret inside the box.
    cairo_rectangle(cr_, 0, 0, t.boxWidth(), t.boxHeight());
    if (t.background()) {
        setSolidSource(cr_, t.backgroundColor(), alpha);
        cairo_fill_preserve(cr_);
    }
    cairo_clip(cr_);
    const TextLayout& layout = t.layout();
    Point origin = t.textOrigin();
    if (!t.text().empty()) layout.draw(cr_, origin.x, origin.y, t.textColor(), alpha);
    // Not tied to the text being non-empty, so a focused empty input field still shows its caret.
    if (t.type() == TextField::Type::Input && t.hasFocus()) {
        Caret caret = layout.endCaret();
        setSolidSource(cr_, t.textColor(), alpha);
        cairo_rectangle(cr_, origin.x + caret.x, origin.y + caret.y, TextField::kCaretWidth,
                        caret.height);
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
    if (t.border()) {
        // Square corners whatever the drawing before left set.
        setSolidSource(cr_, t.borderColor(), alpha);
        cairo_set_line_width(cr_, 1);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        // Half a unit inward keeps the stroke within the box: at width 100 the path runs from 0.5
        // to 99.5, and the line covers 0 to 1 and 99 to 100.
        cairo_rectangle(cr_, 0.5, 0.5, t.boxWidth() - 1, t.boxHeight() - 1);
        cairo_stroke(cr_);
    }
}

void ListPainter::drawBitmap(const Bitmap& b, const Matrix& m, double alpha) {
    cairo_surface_t* surface = uploads_.surfaceFor(b.bitmapData());
    if (!surface) return;
    Matrix placed = m;
    // Unscaled means at the device scale, not at 1: on a device scale of 2, a matrix with a and d
    // of 2 qualifies.
    bool unscaled =
        std::abs(m.a - scale_) < 1e-6 && std::abs(m.d - scale_) < 1e-6 && m.b == 0 && m.c == 0;
    auto snapping = b.pixelSnapping();
    if (snapping == Bitmap::PixelSnapping::Always ||
        (snapping == Bitmap::PixelSnapping::Auto && unscaled)) {
        // Only the copy's offset is rounded; scale and rotation stay as they were.
        placed.tx = std::round(placed.tx);
        placed.ty = std::round(placed.ty);
    }
    setMatrix(placed);
    cairo_set_source_surface(cr_, surface, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr_);
    bool smooth = b.smoothing() && smoothing_;
    cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Repeats the edge pixels outward, so filtering at the border does not mix in transparency;
    // the rectangle below stops them from showing outside.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    const BitmapData& data = *b.bitmapData();
    cairo_rectangle(cr_, 0, 0, data.width(), data.height());
    fillWithAlpha(cr_, alpha);
}

}  // namespace platform
