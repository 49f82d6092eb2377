/*
 * Paints a display tree with cairo or, when given a PaintRecord, lists the parts it would paint
 * without drawing. paint multiplies matrices and opacity down the tree and picks a route for each
 * object: straight to the target, through a group when translucent parts could overlap, or through
 * an offscreen surface for blur. The draw methods at the end of these routes either record a part
 * or draw it. paintOnWhite first looks for an opaque drawing that hides what lies beneath; under_
 * and cover_ carry that finding through the walk until drawPart meets it.
 */
#include "platform/render/TreePainter.h"

#include "platform/render/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/render/TextField.h"
#include "platform/render/BitmapSurfaces.h"
#include "platform/render/BoxBlur.h"
#include "platform/render/ObjectLook.h"
#include "platform/render/RasterCache.h"
#include "platform/render/TextLayout.h"
#include "platform/render/VectorPainter.h"

#include <cmath>

namespace platform {

namespace {
// Below this an object adds nothing a pixel can show.
constexpr double kInvisibleAlpha = 0.5 / 255;

// A singular or non-finite matrix would put the cairo context in an error state, after which it
// draws nothing more. Objects with such a matrix are skipped, and their children with them.
bool usable(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) &&
           std::isfinite(m.d) && std::isfinite(m.tx) && std::isfinite(m.ty) &&
           std::abs(m.determinant()) > 1e-12;
}

bool shows(const DisplayObject& o) { return o.visible() && o.alpha() > 0; }

const Graphics* ownDrawing(const DisplayObject& o) {
    if (auto* sprite = dynamic_cast<const Sprite*>(&o))
        return sprite->graphics().empty() ? nullptr : &sprite->graphics();
    if (auto* shape = dynamic_cast<const Shape*>(&o))
        return shape->graphics().empty() ? nullptr : &shape->graphics();
    return nullptr;
}

const Graphics* frameDrawingOf(const DisplayObject& o) {
    auto* clip = dynamic_cast<const MovieClip*>(&o);
    const Graphics* g = clip ? clip->frameDrawing() : nullptr;
    return g && !g->empty() ? g : nullptr;
}

// Whether o draws more than one thing, so that its parts could overlap.
bool hasSeveralParts(const DisplayObject& o) {
    // Two overlapping parts painted at 0.5 each would cover 0.75 where they meet, so paint sends
    // such objects through a group. Children count only when they show, and the search stops at
    // the second part.
    int parts = (ownDrawing(o) ? 1 : 0) + (frameDrawingOf(o) ? 1 : 0);
    if (auto* t = dynamic_cast<const TextField*>(&o)) parts += 1 + (t->background() || t->border());
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (const auto& child : c->children())
            if (shows(*child) && ++parts > 1) return true;
    return parts > 1;
}

struct BlurRadius {
    int x, y, passes;
};
// Half the blur size in device pixels, cut to a whole number from 0 to 256: size 5 gives 2 at
// scale 1 and 5 at scale 2. A non-finite size gives 0.
BlurRadius radius(const BlurFilter& f, double scale) {
    auto r = [&](double size) {
        return std::isfinite(size) ? int(std::clamp(size * scale / 2, 0.0, 256.0)) : 0;
    };
    return {r(f.blurX), r(f.blurY), std::clamp(f.quality, 0, 15)};
}

// Reach of the blur filters of o beyond what it draws, in device pixels.
Point blurReach(const DisplayObject& o, double scale) {
    // The filters run one after another and each pass spreads the picture by its radius, so the
    // reaches add up: radius 4 with 3 passes gives 12.
    Point reach;
    for (const auto& f : o.filters()) {
        BlurRadius r = radius(f, scale);
        reach.x += r.x * r.passes;
        reach.y += r.y * r.passes;
    }
    return reach;
}

Rectangle grow(const Rectangle& r, double dx, double dy) {
    return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

bool within(const Rectangle& inner, const Rectangle& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

Rectangle intersect(const Rectangle& a, const Rectangle& b) {
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    return {l, t, std::max(0.0, r - l), std::max(0.0, btm - t)};
}

// Device box of what o shows under m (visible parts only, text measured, blur included).
Rectangle shownBox(const DisplayObject& o, const Matrix& m, double scale) {
    // Counts the blur of descendants but not that of o itself, which paintBlurred adds.
    Rectangle box;
    if (const Graphics* g = ownDrawing(o)) box = box.united(m.transformBounds(paintedBounds(*g)));
    if (const Graphics* g = frameDrawingOf(o))
        box = box.united(m.transformBounds(paintedBounds(*g)));
    if (dynamic_cast<const TextField*>(&o) || dynamic_cast<const Bitmap*>(&o))
        box = box.united(m.transformBounds(o.localBounds()));
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) {
            if (!shows(*child)) continue;
            Matrix cm = m * child->transform();
            Point reach = blurReach(*child, scale);
            box = box.united(grow(shownBox(*child, cm, scale), reach.x, reach.y));
        }
    return box;
}

// The device box still drawn on the target (its clip), grown by a margin.
Rectangle clipBox(cairo_t* cr) {
    double x1, y1, x2, y2;
    // User space equals device space only under the identity matrix, so it is set before the clip
    // is read. It stays set on cr, so code that draws in another space must set its matrix
    // afterwards.
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

PixelBox pixels(const Rectangle& r) {
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::ceil(r.right())), y1 = int(std::ceil(r.bottom()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Reach of antialiasing and of a raster's quarter-pixel placement beyond a part's box.
constexpr double kEdge = 3;

// Which part of an object a recorded part is.
enum Part : uint64_t { kText = 1, kBitmap = 2, kGroup = 3 };

// Parts of one object differ in the second value: a Part number or, for a drawing, the address of
// its Graphics. Nothing about the look goes in, so the key stays the same when the content
// changes.
uint64_t partKey(const void* object, uint64_t part) {
    LookHash h;
    h.add(object);
    h.add(part);
    return h.value();
}
}  // namespace

// The target is the clip found at this moment, so cr has to be clipped before the painter is made.
TreePainter::TreePainter(cairo_t* cr, const PaintSettings& settings)
    : cr_(cr), s_(settings), target_(clipBox(cr)) {}

// There is no context here, so each draw method has to return after recording, before it uses cr_.
TreePainter::TreePainter(PaintRecord& record, const PaintSettings& settings,
                         const Rectangle& size)
    : cr_(nullptr), record_(&record), s_(settings), target_(size) {}

// Replaces the matrix rather than adding to it, so m must lead all the way from the object's space
// to the surface drawn on.
void TreePainter::setMatrix(const Matrix& m) {
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr_, &cm);
}

// Finds the topmost drawing whose opaque area fills the target. The search runs in the reverse of
// paintContent's order: last child first, then the frame drawing, then the object's own. If one
// order changes, the other must follow.
bool TreePainter::findCover(const DisplayObject& o, const Matrix& parent,
                            const Rectangle& target) {
    // Only what is drawn straight onto the target at full opacity can hide what lies under it.
    if (!shows(o) || o.alpha() < 1 || !o.filters().empty()) return false;
    Matrix m = parent * o.transform();
    if (!usable(m)) return false;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (findCover(**it, m, target)) return true;
    }
    for (const Graphics* g : {frameDrawingOf(o), ownDrawing(o)}) {
        if (!g || drawnAsVectors(o, *g)) continue;
        // All of the target but, at most, a pixel wide edge where a fractional scale ends.
        Rectangle box = intersect(s_.cache->opaqueBox(*g, m), target);
        // For a target from 0 to 800, a box from 0.4 to 799.6 grows to -0.6 to 800.6 and passes;
        // one that ends at 798 does not.
        if (!within(target, grow(box, 1, 1))) continue;
        cover_ = {&o, g, box};
        return true;
    }
    return false;
}

bool TreePainter::leadsToCover(const DisplayObject& o) const {
    auto* c = dynamic_cast<const DisplayObjectContainer*>(&o);
    return &o == cover_.object || (c && c->contains(cover_.object));
}

void TreePainter::paintOnWhite(DisplayObject& o, const Matrix& m, const Rectangle& size) {
    if (s_.cache && findCover(o, m, size)) {
        const Rectangle& box = cover_.box;
        // With full cover, neither the white nor anything beneath is painted. When a fringe is
        // left over, the lower layers are still painted, but only in that fringe.
        if (within(size, box)) {
            under_ = Under::Skipped;
            return paint(o, m);
        }
        under_ = Under::Clipped;
    }
    if (!record_) paintWhite(size);
    paint(o, m);
    if (under_ == Under::Clipped && !record_) cairo_restore(cr_);  // the cover was never met
    under_ = Under::No;
}

void TreePainter::paintWhite(const Rectangle& size) {
    cairo_identity_matrix(cr_);
    if (under_ == Under::Clipped) {
        const Rectangle& box = cover_.box;
        // The even-odd rule leaves out points inside both rectangles, so the clip is the fringe
        // around box. This needs box to lie within size, which findCover ensures by intersecting.
        // The save stays open until drawPart meets the cover.
        cairo_save(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr_, size.x, size.y, size.width, size.height);
        cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
        cairo_clip(cr_);
    }
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// alpha is what is still to be applied to the drawing, shownAlpha the product of all opacities on
// the way down. They part inside groups and blurs, where drawing restarts at alpha 1 while
// shownAlpha still tells when nothing can be seen: 0.04 within 0.04 gives 0.0016, below the limit
// of about 0.00196.
void TreePainter::paint(DisplayObject& o, const Matrix& parent, double alpha, double shownAlpha) {
    if (under_ == Under::Skipped && !leadsToCover(o)) return;
    if (!shows(o)) return;
    shownAlpha *= o.alpha();
    if (shownAlpha < kInvisibleAlpha) return;
    Matrix m = parent * o.transform();
    if (!usable(m)) return;
    alpha *= std::min(1.0, o.alpha());
    if (!o.filters().empty()) {
        if (record_) return recordGroup(o, m, alpha, shownAlpha, blurReach(o, s_.deviceScale));
        return paintBlurred(o, m, alpha, shownAlpha);
    }
    // A lone part takes the alpha itself, and a single child with several parts is grouped in its
    // own turn.
    if (alpha < 1 && hasSeveralParts(o)) {
        if (record_) return recordGroup(o, m, alpha, shownAlpha, {});
        return paintGrouped(o, m, alpha, shownAlpha);
    }
    paintContent(o, m, alpha, shownAlpha);
}

void TreePainter::paintContent(DisplayObject& o, const Matrix& m, double alpha,
                               double shownAlpha) {
    if (const Graphics* g = ownDrawing(o)) drawPart(o, *g, m, alpha);
    if (const Graphics* g = frameDrawingOf(o)) drawPart(o, *g, m, alpha);
    if (auto* t = dynamic_cast<TextField*>(&o)) drawTextField(*t, m, alpha);
    if (auto* b = dynamic_cast<Bitmap*>(&o)) drawBitmap(*b, m, alpha);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) paint(*child, m, alpha, shownAlpha);
}

void TreePainter::recordGroup(DisplayObject& o, const Matrix& m, double alpha, double shownAlpha,
                              Point reach) {
    auto& parts = record_->parts;
    const size_t first = parts.size();
    // The content is first recorded at alpha 1 as separate parts, which are then folded into one
    // look and one box and taken off the list, so a change in one of them shows as a change of the
    // whole group. What the content added to vectorDrawings stays.
    paintContent(o, m, 1, shownAlpha);
    LookHash look;
    Rectangle box;
    for (size_t i = first; i < parts.size(); ++i) {
        const PaintedPart& p = parts[i];
        for (uint64_t v : {p.key, p.look}) look.add(v);
        for (int v : {p.box.x, p.box.y, p.box.width, p.box.height}) look.add(uint64_t(v));
        box = box.united({double(p.box.x), double(p.box.y), double(p.box.width),
                          double(p.box.height)});
    }
    parts.resize(first);
    for (const auto& f : o.filters()) {
        look.add(f.blurX);
        look.add(f.blurY);
        look.add(uint64_t(f.quality));
    }
    recordPart(o, kGroup, look, m, alpha,
               box.isEmpty() ? box : grow(box, reach.x + 2, reach.y + 2));
}

void TreePainter::recordPart(const DisplayObject& o, uint64_t part, LookHash look,
                             const Matrix& m, double alpha, const Rectangle& box) {
    // Matrix and alpha go into the look and not the key, so a moved object keeps its key but gets
    // a new look.
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, alpha}) look.add(v);
    record_->parts.push_back({partKey(&o, part), look.value(), pixels(box)});
}

bool TreePainter::drawnAsVectors(const DisplayObject& o, const Graphics& g) const {
    // While recording, the record being made answers; while painting, the plan from the settings
    // does, so that a drawing recorded as vectors is painted as vectors.
    const PaintRecord* plan = record_ ? record_ : s_.plan;
    return plan && !plan->vectorDrawings.empty() && plan->vectorDrawings.count({&o, &g});
}

bool TreePainter::missesTarget(const Rectangle& box) const {
    // Without a plan nothing is held back here. The margin keeps parts of which only the
    // antialiased edge reaches the target.
    return s_.plan && intersect(grow(box, kEdge, kEdge), target_).isEmpty();
}

void TreePainter::paintGrouped(DisplayObject& o, const Matrix& m, double alpha,
                               double shownAlpha) {
    Rectangle box = intersect(grow(shownBox(o, m, s_.deviceScale), 2, 2), clipBox(cr_));
    if (box.isEmpty()) return;
    PixelBox px = pixels(box);
    cairo_save(cr_);
    // The clip limits the group's surface to the box needed. Parts go into it at full strength and
    // alpha is applied once to the result, so overlaps do not show through.
    cairo_rectangle(cr_, px.x, px.y, px.width, px.height);
    cairo_clip(cr_);
    cairo_push_group(cr_);
    paintContent(o, m, 1, shownAlpha);
    cairo_pop_group_to_source(cr_);
    cairo_identity_matrix(cr_);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

void TreePainter::paintBlurred(DisplayObject& o, const Matrix& m, double alpha,
                               double shownAlpha) {
    Point reach = blurReach(o, s_.deviceScale);
    Rectangle drawn = grow(shownBox(o, m, s_.deviceScale), reach.x + 2, reach.y + 2);
    // What lies just outside the target still blurs into it.
    Rectangle box = intersect(drawn, grow(clipBox(cr_), reach.x, reach.y));
    if (box.isEmpty()) return;
    PixelBox px = pixels(box);
    // Only the box is held offscreen, so a huge object costs no more than about the target plus
    // the blur's reach.
    cairo_surface_t* off = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px.width, px.height);
    cairo_t* offCr = cairo_create(off);
    TreePainter inner(offCr, s_);
    // The translation applies after m, so device pixel (px.x, px.y) lands on pixel (0, 0) of the
    // surface.
    inner.paintContent(o, Matrix::translation(-px.x, -px.y) * m, 1, shownAlpha);
    parts_ += inner.partsDrawn();
    cairo_destroy(offCr);
    for (const auto& f : o.filters()) {
        BlurRadius r = radius(f, s_.deviceScale);
        boxBlur(off, r.x, r.y, r.passes);
    }
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, off, px.x, px.y);
    cairo_save(cr_);
    cairo_rectangle(cr_, px.x, px.y, px.width, px.height);
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    cairo_surface_destroy(off);
}

void TreePainter::drawPart(const DisplayObject& o, const Graphics& g, const Matrix& m,
                           double alpha) {
    // Meeting the cover ends the skipping or clipping. The restore matches the save left open in
    // paintWhite, because findCover accepts no translucent or filtered object on the way to a
    // cover, so no group's save lies between.
    if (under_ != Under::No && &o == cover_.object && &g == cover_.drawing) {
        if (under_ == Under::Clipped && !record_) cairo_restore(cr_);
        under_ = Under::No;
    } else if (under_ == Under::Skipped) {
        return;
    }
    drawGraphics(o, g, m, alpha);
}

void TreePainter::drawGraphics(const DisplayObject& o, const Graphics& g, const Matrix& m,
                               double alpha) {
    ++parts_;
    if (record_) {
        PixelBox shown;
        const bool raster = s_.cache && s_.cache->meet(g, m, shown);
        Rectangle box{double(shown.x), double(shown.y), double(shown.width),
                      double(shown.height)};
        if (!raster) {
            // Noted so that a later painting with this record as its plan also uses vectors. Such
            // a drawing has no raster box, so its painted bounds are used instead.
            record_->vectorDrawings.insert({&o, &g});
            box = grow(m.transformBounds(paintedBounds(g)), kEdge, kEdge);
        }
        LookHash look;
        look.add(g.version());
        look.add(uint64_t(raster));
        return recordPart(o, uint64_t(reinterpret_cast<uintptr_t>(&g)), look, m, alpha, box);
    }
    // When blit returns false, the drawing is painted as vectors below.
    if (s_.cache && !drawnAsVectors(o, g) && s_.cache->blit(cr_, g, m, alpha, target_)) return;
    if (missesTarget(m.transformBounds(paintedBounds(g)))) return;
    setMatrix(m);
    paintGraphics(cr_, g, alpha);
}

void TreePainter::drawTextField(const TextField& t, const Matrix& m, double alpha) {
    ++parts_;
    const Rectangle box = m.transformBounds({0, 0, t.boxWidth(), t.boxHeight()});
    if (record_) {
        LookHash look;
        addTextLook(t, [&look](auto v) { look.add(v); });
        return recordPart(t, kText, look, m, alpha, grow(box, kEdge, kEdge));
    }
    if (missesTarget(box)) return;
    setMatrix(m);
    cairo_save(cr_);
    cairo_rectangle(cr_, 0, 0, t.boxWidth(), t.boxHeight());
    if (t.background()) {
        setSolidSource(cr_, t.backgroundColor(), alpha);
        cairo_fill_preserve(cr_);
    }
    cairo_clip(cr_);
    const TextLayout& layout = t.layout();
    Point origin = t.textOrigin();
    if (!t.text().empty()) layout.draw(cr_, origin.x, origin.y, t.textColor(), alpha);
    if (t.type() == TextField::Type::Input && t.hasFocus()) {
        Caret caret = layout.endCaret();
        setSolidSource(cr_, t.textColor(), alpha);
        cairo_rectangle(cr_, origin.x + caret.x, origin.y + caret.y, 1, caret.height);
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
    if (t.border()) {
        // Square corners whatever the drawing before left set.
        setSolidSource(cr_, t.borderColor(), alpha);
        cairo_set_line_width(cr_, 1);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        // The middle of the line runs half a unit inside the box: at width 100 it goes from 0.5 to
        // 99.5, so the stroke fills 0 to 100.
        cairo_rectangle(cr_, 0.5, 0.5, t.boxWidth() - 1, t.boxHeight() - 1);
        cairo_stroke(cr_);
    }
}

void TreePainter::drawBitmap(const Bitmap& b, const Matrix& m, double alpha) {
    ++parts_;
    const BitmapDataPtr& shown = b.bitmapData();
    const Rectangle box = shown ? m.transformBounds({0, 0, double(shown->width()),
                                                     double(shown->height())})
                                : Rectangle{};
    if (record_) {
        LookHash look;
        addBitmapLook(b, [&look](auto v) { look.add(v); });
        // This setting lies outside the bitmap but changes how it is drawn, so it belongs to the
        // look.
        look.add(uint64_t(s_.bitmapSmoothing));
        return recordPart(b, kBitmap, look, m, alpha, grow(box, kEdge, kEdge));
    }
    if (missesTarget(box)) return;
    cairo_surface_t* surface = s_.uploads->surfaceFor(b.bitmapData());
    if (!surface) return;
    Matrix placed = m;
    double s = s_.deviceScale;
    // Unscaled means the device scale alone, with no turn or skew. Snapping then moves the bitmap
    // by at most half a pixel each way, which the kEdge margin around its box allows for.
    bool unscaled = std::abs(m.a - s) < 1e-6 && std::abs(m.d - s) < 1e-6 && m.b == 0 && m.c == 0;
    auto snapping = b.pixelSnapping();
    if (snapping == Bitmap::PixelSnapping::Always ||
        (snapping == Bitmap::PixelSnapping::Auto && unscaled)) {
        placed.tx = std::round(placed.tx);
        placed.ty = std::round(placed.ty);
    }
    setMatrix(placed);
    cairo_set_source_surface(cr_, surface, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr_);
    bool smooth = b.smoothing() && s_.bitmapSmoothing;
    cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Without padding, smoothing would blend the outermost pixels with the transparency beyond the
    // bitmap, and its edges would fade.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    const BitmapData& data = *b.bitmapData();
    cairo_rectangle(cr_, 0, 0, data.width(), data.height());
    // cairo_fill takes no alpha, so a translucent bitmap is painted through a clip of the same
    // rectangle.
    if (alpha >= 1) {
        cairo_fill(cr_);
    } else {
        cairo_save(cr_);
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, alpha);
        cairo_restore(cr_);
    }
}

}  // namespace platform
