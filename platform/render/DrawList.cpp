/*
 * Walks the display tree depth first and appends a step for each thing shown, back to front.
 * object decides whether something is skipped, grouped or listed directly; content lists its own
 * drawings, then hands its children back to object. A group's step is added before its contents
 * and completed after them, once its end, look and box are known.
 */
#include "platform/render/DrawList.h"

#include "platform/render/ObjectLook.h"
#include "platform/render/ShownContent.h"
#include "platform/render/VectorPainter.h"

namespace platform {

namespace {
// Reach of antialiasing and of a raster's quarter-pixel placement beyond a part's box.
constexpr double kEdge = 3;

// Which part of an object a step is; drawings are told apart by their address.
enum Part : uint64_t { kText = 1, kBitmap = 2, kGroup = 3 };

// The part number keeps steps of the same object apart, such as its bitmap and its group.
uint64_t partKey(const void* object, uint64_t part) {
    LookHash h;
    h.add(object);
    h.add(part);
    return h.value();
}

// Whether o draws more than one thing, so that its parts could overlap.
bool hasSeveralParts(const DisplayObject& o) {
    // Fading overlapping parts one at a time would let the lower ones show through the upper ones,
    // so alpha is passed straight down only when there is at most one part. With a single shown
    // child, the same test is made again on that child.
    int parts = (ownDrawing(o) ? 1 : 0) + (frameDrawingOf(o) ? 1 : 0);
    if (const TextField* t = textOf(o)) parts += 1 + (t->background() || t->border());
    if (const DisplayObjectContainer* c = containerOf(o))
        for (const auto& child : c->children())
            if (shows(*child) && ++parts > 1) return true;
    return parts > 1;
}
}  // namespace

// Each child's box is grown by that child's blur reach, so nested blurs add up; the reach of o
// itself is left to the caller.
Rectangle shownBox(const DisplayObject& o, const Matrix& m, double scale) {
    Rectangle box;
    if (const Graphics* g = ownDrawing(o)) box = box.united(m.transformBounds(paintedBounds(*g)));
    if (const Graphics* g = frameDrawingOf(o))
        box = box.united(m.transformBounds(paintedBounds(*g)));
    if (textOf(o) || bitmapOf(o)) box = box.united(m.transformBounds(o.localBounds()));
    if (const DisplayObjectContainer* c = containerOf(o))
        for (const auto& child : c->children()) {
            if (!shows(*child)) continue;
            Matrix cm = m * child->transform();
            Point reach = blurReach(*child, scale);
            box = box.united(grow(shownBox(*child, cm, scale), reach.x, reach.y));
        }
    return box;
}

void DrawList::parts(size_t first, std::vector<PaintedPart>& out) const {
    out.clear();
    // A group's contents are stepped over because their looks and boxes are already folded into
    // the group's own part.
    for (size_t i = first; i < steps.size(); i = steps[i].isGroup() ? steps[i].end : i + 1)
        out.push_back(steps[i].part);
}

size_t DrawList::cover(const Rectangle& target, Rectangle& box) const {
    // Searches from the top down, so the first match hides the most. For a target from 0 to 100,
    // an opaque box from 1 to 99 grows to 0 to 100 and qualifies; one from 2 to 98 does not.
    for (size_t i = steps.size(); i-- > 0;) {
        const DrawStep& s = steps[i];
        if (s.inner || s.type != DrawStep::Type::Raster || s.alpha < 1) continue;
        const Rectangle b = intersect(s.raster.opaque(), target);
        if (!within(target, grow(b, 1, 1))) continue;
        box = b;
        return i;
    }
    return steps.size();
}

size_t DrawList::partsFrom(size_t first) const {
    size_t n = 0;
    for (size_t i = first; i < steps.size(); ++i) n += !steps[i].isGroup();
    return n;
}

void TreeWalk::object(const DisplayObject& o, const Matrix& parent, double alpha,
                      double shownAlpha) {
    shownAlpha = seenAlpha(o, shownAlpha);
    // Returning here drops the whole subtree, not just this object.
    if (shownAlpha <= 0) return;
    Matrix m = parent * o.transform();
    if (!usable(m)) return;
    alpha *= std::min(1.0, o.alpha());
    // Filters are tested before alpha because a blur needs its contents as one picture even when
    // they are opaque or a single part.
    if (!o.filters().empty()) return group(DrawStep::Type::Blur, o, m, alpha, shownAlpha);
    if (alpha < 1 && hasSeveralParts(o))
        return group(DrawStep::Type::Group, o, m, alpha, shownAlpha);
    content(o, m, alpha, shownAlpha);
}

void TreeWalk::content(const DisplayObject& o, const Matrix& m, double alpha,
                       double shownAlpha) {
    if (const Graphics* g = ownDrawing(o)) drawing(o, *g, m, alpha);
    if (const Graphics* g = frameDrawingOf(o)) drawing(o, *g, m, alpha);
    if (const TextField* t = textOf(o)) text(*t, m, alpha);
    if (const Bitmap* b = bitmapOf(o)) bitmap(*b, m, alpha);
    if (const DisplayObjectContainer* c = containerOf(o))
        for (const auto& child : c->children()) object(*child, m, alpha, shownAlpha);
}

DrawStep& TreeWalk::add(DrawStep::Type type, const DisplayObject& o, const Matrix& m,
                        double alpha) {
    // The reference points into the vector and holds only until the next step is added.
    DrawStep& s = list_.steps.emplace_back();
    s.type = type;
    s.inner = inner_;
    s.object = &o;
    s.m = m;
    s.alpha = alpha;
    return s;
}

void TreeWalk::setPart(DrawStep& s, uint64_t part, LookHash look, const Rectangle& box) {
    const Matrix& m = s.m;
    // Matrix and alpha go into every look, so a slight move or fade counts as a change even when
    // the pixel box stays the same.
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, s.alpha}) look.add(v);
    s.part = {partKey(s.object, part), look.value(), pixels(box)};
}

void TreeWalk::group(DrawStep::Type type, const DisplayObject& o, const Matrix& m, double alpha,
                     double shownAlpha) {
    const size_t at = list_.steps.size();
    add(type, o, m, alpha);
    // The earlier value is put back afterwards, so that leaving a nested group does not end the
    // outer one.
    const bool outer = inner_;
    inner_ = true;
    // Contents start again at opacity 1 because the group's alpha is applied once, when the group
    // is painted. Passing 0.5 down as well would show them at 0.25.
    content(o, m, 1, shownAlpha);
    inner_ = outer;
    // The group looks the same while its parts do.
    const auto& steps = list_.steps;
    LookHash look;
    Rectangle box;
    // A nested group counts as one part, since its look already sums up its contents.
    for (size_t i = at + 1; i < steps.size(); i = steps[i].isGroup() ? steps[i].end : i + 1) {
        const PaintedPart& p = steps[i].part;
        for (uint64_t v : {p.key, p.look}) look.add(v);
        for (int v : {p.box.x, p.box.y, p.box.width, p.box.height}) look.add(uint64_t(v));
        box = box.united(toRectangle(p.box));
    }
    for (const auto& f : o.filters()) {
        look.add(f.blurX);
        look.add(f.blurY);
        look.add(uint64_t(f.quality));
    }
    const Point reach = type == DrawStep::Type::Blur ? blurReach(o, scale_) : Point{};
    // Fetched again by index, as adding the contents may have moved the vector's storage.
    DrawStep& s = list_.steps[at];
    s.end = uint32_t(steps.size());
    // An empty box is not grown, so a group that shows nothing claims no pixels. A blur reach of 6
    // would add 8 pixels on each side.
    setPart(s, kGroup, look, box.isEmpty() ? box : grow(box, reach.x + 2, reach.y + 2));
}

void TreeWalk::drawing(const DisplayObject& o, const Graphics& g, const Matrix& m,
                       double alpha) {
    DrawStep& s = add(DrawStep::Type::Vector, o, m, alpha);
    s.drawing = &g;
    Rectangle box;
    // Without a cache, or when the cache gives no raster, the step stays a vector.
    const bool raster = cache_ && cache_->meet(g, m, s.raster);
    if (raster) {
        s.type = DrawStep::Type::Raster;
        box = toRectangle(s.raster.shown());
    } else {
        box = grow(m.transformBounds(paintedBounds(g)), kEdge, kEdge);
    }
    LookHash look;
    look.add(g.version());
    // Switching between raster and vector can change pixels although the drawing's version is the
    // same.
    look.add(uint64_t(raster));
    // The drawing's address serves as the part number because one object can have both its own
    // drawing and a frame drawing.
    setPart(s, uint64_t(reinterpret_cast<uintptr_t>(&g)), look, box);
}

void TreeWalk::text(const TextField& t, const Matrix& m, double alpha) {
    DrawStep& s = add(DrawStep::Type::Text, t, m, alpha);
    LookHash look;
    addTextLook(t, [&look](auto v) { look.add(v); });
    // The field's box is enough, since the painter clips the text and caret to it.
    const Rectangle box = m.transformBounds({0, 0, t.boxWidth(), t.boxHeight()});
    setPart(s, kText, look, grow(box, kEdge, kEdge));
}

void TreeWalk::bitmap(const Bitmap& b, const Matrix& m, double alpha) {
    DrawStep& s = add(DrawStep::Type::Bitmap, b, m, alpha);
    const BitmapDataPtr& shown = b.bitmapData();
    const Rectangle box = shown ? m.transformBounds({0, 0, double(shown->width()),
                                                     double(shown->height())})
                                : Rectangle{};
    LookHash look;
    addBitmapLook(b, [&look](auto v) { look.add(v); });
    // The painter's smoothing setting is not part of the bitmap, yet it changes the filter used.
    look.add(uint64_t(smoothing_));
    setPart(s, kBitmap, look, grow(box, kEdge, kEdge));
}

}  // namespace platform
