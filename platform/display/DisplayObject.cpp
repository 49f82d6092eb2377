/*
 * Implements what the nodes of the display tree share: placement, size, names, and the walks up
 * the parent chain. Coordinates are converted by multiplying the transforms from the object up to
 * its topmost ancestor, and by inverting that product for the way back. The same chain leads to
 * the stage and carries changes in the number of advancing clips upwards. The property table at
 * the end exposes the numeric setters as data.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <stdexcept>

namespace platform {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setRotation(double degrees) {
    // Brings the angle into the range above -180 up to and including 180: 270 becomes -90, and
    // -180 becomes 180.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    rotation_ = r;
}

void DisplayObject::setName(const std::string& n) {
    if (n == name_) return;
    // The parent is told after the change, so it needs the old name passed along.
    std::string old = name_;
    name_ = n;
    if (parent_) parent_->childRenamed(this, old);
}

void DisplayObject::setAdvances(bool on) {
    // Without this test, setting the same state twice would count the clip twice in every
    // ancestor.
    if (on == advances_) return;
    advances_ = on;
    countAdvancing(on ? 1 : -1);
}

void DisplayObject::countAdvancing(int n) {
    for (DisplayObject* o = this; o; o = o->parent_) o->advancingClips_ += n;
}

Rectangle DisplayObject::localBounds() const { return {}; }

Rectangle DisplayObject::getBounds(const DisplayObject* space) const {
    // With no `space` given, the result stays in the coordinates outside the topmost ancestor.
    Matrix toSpace = concatenatedMatrix();
    if (space) {
        // No point of a collapsed space corresponds to this object's.
        const std::optional<Matrix> fromStage = space->concatenatedMatrix().inverted();
        if (!fromStage) return {};
        // The right-hand matrix applies first: out of this object, then into `space`.
        toSpace = *fromStage * toSpace;
    }
    Rectangle b = localBounds();
    // An object without content still has a position, so it reports a zero-sized rectangle at its
    // origin.
    if (b.isEmpty() && b.width == 0 && b.height == 0) return {toSpace.tx, toSpace.ty, 0, 0};
    return toSpace.transformBounds(b);
}

double DisplayObject::width() const { return transform().transformBounds(localBounds()).width; }
double DisplayObject::height() const { return transform().transformBounds(localBounds()).height; }

void DisplayObject::setWidth(double w) {
    double base = localBounds().width;
    // Replaces the old scale instead of multiplying it: a local width of 50 set to 100 gives
    // scaleX 2, whatever it was. Without a local width there is nothing to scale, and the value is
    // ignored.
    if (base > 0) scaleX_ = w / base;
}

void DisplayObject::setHeight(double h) {
    double base = localBounds().height;
    if (base > 0) scaleY_ = h / base;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    // Null when the topmost ancestor is not a Stage, as in a detached subtree.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

DisplayObject* DisplayObject::root() const {
    // The ancestor right below the stage; null off the display list.
    const DisplayObject* o = this;
    while (o->parent_ && !dynamic_cast<const Stage*>(o->parent_)) o = o->parent_;
    // The stage itself has no parent, so it gives null as well.
    return o->parent_ ? const_cast<DisplayObject*>(o) : nullptr;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = transform();
    // Each parent goes on the left, so a point passes through the child first. A child at x 5 in a
    // parent at x 10 with scale 2 has its origin at 5 * 2 + 10 = 20.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->transform() * m;
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
std::optional<Point> DisplayObject::globalToLocal(Point p) const {
    const std::optional<Matrix> fromStage = concatenatedMatrix().inverted();
    if (!fromStage) return std::nullopt;
    return fromStage->apply(p);
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

// The fields whose setters do nothing but store.
struct StoredFields {
    // If one of these setters comes to do more than store, its entry has to go and the table must
    // pass nullptr, because a write through the field skips the setter. Rotation is left out
    // because its setter normalises the angle, width and height because theirs compute a scale.
    static constexpr double DisplayObject::*x = &DisplayObject::x_;
    static constexpr double DisplayObject::*y = &DisplayObject::y_;
    static constexpr double DisplayObject::*scaleX = &DisplayObject::scaleX_;
    static constexpr double DisplayObject::*scaleY = &DisplayObject::scaleY_;
    static constexpr double DisplayObject::*alpha = &DisplayObject::alpha_;
};

namespace prop {
// The lambdas capture nothing, which lets them convert to the plain function pointers in
// NumericProperty.
#define GAME_PROP(n, getter, setter, field)                                          \
    const NumericProperty n{#n, [](const DisplayObject& o) { return o.getter(); }, \
                            [](DisplayObject& o, double v) { o.setter(v); }, field};
GAME_PROP(x, x, setX, StoredFields::x)
GAME_PROP(y, y, setY, StoredFields::y)
GAME_PROP(scaleX, scaleX, setScaleX, StoredFields::scaleX)
GAME_PROP(scaleY, scaleY, setScaleY, StoredFields::scaleY)
GAME_PROP(rotation, rotation, setRotation, nullptr)
GAME_PROP(alpha, alpha, setAlpha, StoredFields::alpha)
GAME_PROP(width, width, setWidth, nullptr)
GAME_PROP(height, height, setHeight, nullptr)
#undef GAME_PROP

const NumericProperty* byName(const std::string& name) {
    for (const NumericProperty* p : {&x, &y, &scaleX, &scaleY, &rotation, &alpha, &width, &height})
        if (name == p->name) return p;
    return nullptr;
}
}  // namespace prop

}  // namespace platform
