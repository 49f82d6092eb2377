/*
 * Flattens each touchable object into faces and texts in paint order, then tests whether a text
 * lying on a face has enough room there. crampedLabels walks the tree from top; checkButton
 * gathers the pieces through collect and addDrawing and probes the face with points. Faces keep
 * their own coordinates and are probed through an inverse matrix, while ink is a stage-space box.
 * A file-level counter, reset by every crampedLabels call, records how many labels were tested.
 */
#include "ButtonLabels.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shapes.h"
#include "platform/events/Event.h"
#include "platform/render/TextField.h"
#include "platform/render/TextInk.h"

#include <memory>

namespace testing_support {

using platform::DisplayObject;
using platform::Graphics;
using platform::Matrix;
using platform::Point;
using platform::Rectangle;

namespace {

int g_checked = 0;

// A filled shape on its own, in the space of the object that draws it.
struct Face {
    std::shared_ptr<Graphics> shape;
    Matrix fromStage;
};

// A text, its ink in stage space.
struct Label {
    std::string text;
    Rectangle ink;
};

// isFace tells which of the two members is filled; the other stays default.
struct Piece {
    bool isFace;
    Face face;
    Label label;
};

// A fill counts as a face from half opacity up. A gradient needs that of every stop, so one
// running from 1 to 0.4 does not count.
bool solid(const platform::Paint& p) {
    if (p.kind == platform::Paint::Kind::None) return false;
    if (p.kind == platform::Paint::Kind::Solid) return p.alpha >= 0.5;
    for (const auto& stop : p.stops)
        if (stop.alpha < 0.5) return false;
    return true;
}

// Copies one path into a Graphics of its own, so a hit test answers for this shape alone and not
// for others drawn with it. The fill colour plays no part in that.
std::shared_ptr<Graphics> alone(const platform::GraphicsItem& item) {
    auto g = std::make_shared<Graphics>();
    g->beginFill(0);
    for (const auto& op : item.path) {
        switch (op.kind) {
            case platform::PathOp::Kind::Move: g->moveTo(op.x1, op.y1); break;
            case platform::PathOp::Kind::Line: g->lineTo(op.x1, op.y1); break;
            case platform::PathOp::Kind::Quad: g->curveTo(op.x1, op.y1, op.x2, op.y2); break;
            case platform::PathOp::Kind::Cubic:
                g->cubicCurveTo(op.x1, op.y1, op.x2, op.y2, op.x3, op.y3);
                break;
            case platform::PathOp::Kind::Close: g->closePath(); break;
        }
    }
    g->endFill();
    return g;
}

bool shows(const DisplayObject& o) { return o.visible() && o.alpha() > 0; }

void addDrawing(const Graphics* g, const Matrix& toStage, std::vector<Piece>& out) {
    if (!g) return;
    for (const auto& item : g->items()) {
        if (item.isText) {
            const Rectangle ink = platform::textRunInkBounds(item.text);
            if (!ink.isEmpty())
                out.push_back({false, {}, {item.text.text, toStage.transformBounds(ink)}});
        } else if (solid(item.fill)) {
            // A collapsed face covers nothing.
            if (const auto fromStage = toStage.inverted())
                out.push_back({true, {alone(item), *fromStage}, {}});
        }
    }
}

// What a button shows, in the order it is painted.
void collect(const DisplayObject& o, std::vector<Piece>& out) {
    if (!shows(o)) return;
    const Matrix toStage = o.concatenatedMatrix();
    if (auto* s = dynamic_cast<const platform::Sprite*>(&o))
        addDrawing(&s->graphics(), toStage, out);
    if (auto* s = dynamic_cast<const platform::Shape*>(&o))
        addDrawing(&s->graphics(), toStage, out);
    if (auto* c = dynamic_cast<const platform::MovieClip*>(&o))
        addDrawing(c->frameDrawing(), toStage, out);
    if (auto* t = dynamic_cast<const platform::TextField*>(&o)) {
        const Rectangle ink = platform::textFieldInkBounds(*t);
        if (!ink.isEmpty()) out.push_back({false, {}, {t->text(), toStage.transformBounds(ink)}});
    }
    // Children come after the object's own drawing; checkButton reads the order of the pieces as
    // the order of painting.
    if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) collect(*child, out);
}

// The point is taken into the face's own space, so a rotated or scaled face is tested by its true
// outline.
bool covers(const Face& f, Point stagePoint) {
    return f.shape->hits(f.fromStage.apply(stagePoint));
}

void checkButton(const DisplayObject& button, double margin, std::vector<CrampedLabel>& out) {
    std::vector<Piece> pieces;
    collect(button, pieces);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].isFace) continue;
        const Rectangle& ink = pieces[i].label.ink;
        const Point middle{ink.x + ink.width / 2, ink.y + ink.height / 2};
        const Face* face = nullptr;
        // Searches back from the label, so the first hit is the topmost face painted before it. A
        // label at index 0 has nothing to search.
        for (size_t k = i; k-- > 0;)
            if (pieces[k].isFace && covers(pieces[k].face, middle)) {
                face = &pieces[k].face;
                break;
            }
        if (!face) continue;  // a caption beside the button
        ++g_checked;
        // The ink's corners on the face, and room of `margin` beside each of its sides.
        const double l = ink.left(), r = ink.right(), t = ink.top(), b = ink.bottom();
        const double mx = (l + r) / 2, my = (t + b) / 2;
        // Eight probes: for ink from (10, 20) to (50, 30) and margin 4, the four corners plus (6,
        // 25), (54, 25), (30, 16) and (30, 34). The corners get no margin. The first miss reports
        // the label, once.
        for (Point p : {Point{l, t}, Point{r, t}, Point{l, b}, Point{r, b}, Point{l - margin, my},
                        Point{r + margin, my}, Point{mx, t - margin}, Point{mx, b + margin}})
            if (!covers(*face, p)) {
                out.push_back({button.name(), pieces[i].label.text});
                break;
            }
    }
}

void walk(const DisplayObject& o, double margin, std::vector<CrampedLabel>& out) {
    if (!shows(o)) return;
    // A text field that listens is not taken as a button. A listening object inside another is
    // checked on its own and again as part of the outer one.
    if (!dynamic_cast<const platform::TextField*>(&o) &&
        o.hasEventListener(platform::TouchEvent::TOUCH_BEGIN))
        checkButton(o, margin, out);
    if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) walk(*child, margin, out);
}

}  // namespace

std::vector<CrampedLabel> crampedLabels(DisplayObject& top, double margin) {
    g_checked = 0;
    std::vector<CrampedLabel> out;
    walk(top, margin, out);
    return out;
}

int labelsChecked() { return g_checked; }

}  // namespace testing_support
