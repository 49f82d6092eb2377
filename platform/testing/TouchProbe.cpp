/*
 * Checks touch handling by comparing what the stage's hit test returns with what is drawn.
 * touchFaults first collects the listening objects and tests the middle of each one that is shown
 * and not switched off, then tries a grid of points for hidden objects that take taps. Both passes
 * use takesShown to judge a target, which needs the target's ancestors to be visible and something
 * in its subtree to be drawn at the point. The tree is only read, and no touch is sent.
 */
#include "platform/testing/TouchProbe.h"

#include <cstdio>
#include <optional>

namespace platform {

namespace {

const char* const kTouchTypes[] = {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE,
                                   TouchEvent::TOUCH_END};

bool listensForTouches(const DisplayObject& o) {
    for (const char* type : kTouchTypes)
        if (o.hasEventListener(type)) return true;
    return false;
}

// Seen on the stage: visible, not transparent and not collapsed, with every ancestor.
bool shown(const DisplayObject& o) {
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->alpha() <= 0) return false;
    // A scale of 0 leaves a matrix without an inverse. The concatenated matrix includes the
    // ancestors, so one test covers a collapse at any level.
    return o.concatenatedMatrix().inverted().has_value();
}

// Switched off on purpose: the object itself takes no touch and none of its children may, or
// an ancestor closes its children off.
bool switchedOff(const DisplayObject& o) {
    const auto* c = dynamic_cast<const DisplayObjectContainer*>(&o);
    // A container with mouseEnabled off but mouseChildren on still counts as active, because its
    // children can take the touch. An object without children is judged by its own flag.
    if (!o.mouseEnabled() && (!c || !c->mouseChildren())) return true;
    // Only mouseChildren matters here: an ancestor with just mouseEnabled off does not close off
    // what is below it.
    for (const DisplayObjectContainer* p = o.parent(); p; p = p->parent())
        if (!p->mouseChildren()) return true;
    return false;
}

// Whether something shown of `o`'s subtree (itself included) is drawn at the point. A target
// that takes a tap where nothing of it is seen took it for a hidden part.
bool drawsShownAt(const DisplayObject& o, Point stagePoint) {
    // Looks at this object's own flags only; the recursion checks the levels below, and takesShown
    // adds the ancestors through shown.
    if (!o.visible() || o.alpha() <= 0) return false;
    const std::optional<Matrix> fromStage = o.concatenatedMatrix().inverted();
    if (!fromStage) return false;
    if (const auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
            if (drawsShownAt(**it, stagePoint)) return true;
    // Own content is tested in the object's local coordinates, hence the inverse matrix.
    return o.hitsOwnContent(fromStage->apply(stagePoint));
}

bool takesShown(const DisplayObject& target, Point stagePoint) {
    return shown(target) && drawsShownAt(target, stagePoint);
}

// An object counts as within itself; a null object is within nothing.
bool within(const DisplayObject* o, const DisplayObject& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

std::string at(Point p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
    return text;
}

// Hidden listeners are collected too and filtered later. The raw pointers hold only while the tree
// stays unchanged.
void collectListeners(DisplayObject& o, std::vector<DisplayObject*>& out) {
    if (listensForTouches(o)) out.push_back(&o);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) collectListeners(*child, out);
}

}  // namespace

std::string instancePath(const DisplayObject& o) {
    std::string path;
    // Climbs from the object and puts each name in front. It stops at the object without a parent,
    // so the stage's own name is left out and the stage itself gives "stage".
    for (const DisplayObject* p = &o; p && p->parent(); p = p->parent()) {
        std::string part = p->name();
        if (part.empty()) part = "[" + std::to_string(p->parent()->getChildIndex(p)) + "]";
        path = path.empty() ? part : part + "." + path;
    }
    return path.empty() ? "stage" : path;
}

std::vector<std::string> touchFaults(Stage& stage, double gridStep) {
    std::vector<std::string> faults;
    const Rectangle whole{0, 0, double(stage.stageWidth), double(stage.stageHeight)};

    std::vector<DisplayObject*> listeners;
    for (const auto& child : stage.children()) collectListeners(*child, listeners);
    for (DisplayObject* o : listeners) {
        if (!shown(*o) || switchedOff(*o)) continue;
        const Rectangle b = o->getBounds(&stage);
        const Point middle{b.x + b.width / 2, b.y + b.height / 2};
        // A middle off the stage cannot be tapped, so it proves nothing about the listener.
        if (b.isEmpty() || !whole.contains(middle.x, middle.y)) continue;
        DisplayObject* target = stage.hitTarget(middle);
        // A hit on a descendant is fine, as it belongs to the listener's subtree.
        if (within(target, *o)) continue;
        // If neither branch applies, something shown covers the middle, which is no fault.
        if (target == &stage)
            faults.push_back(instancePath(*o) + " is shown but a tap at its middle " + at(middle) +
                             " reaches nothing");
        else if (!takesShown(*target, middle))
            faults.push_back("hidden " + instancePath(*target) + " takes the tap at " + at(middle) +
                             " meant for " + instancePath(*o));
    }

    // Points sit at cell centres: a step of 20 tries 10, 30, 50 and so on. The step must be above
    // 0 or the loops would not advance. A hidden object larger than a cell can give several lines.
    for (double y = gridStep / 2; y < whole.height; y += gridStep)
        for (double x = gridStep / 2; x < whole.width; x += gridStep) {
            DisplayObject* target = stage.hitTarget({x, y});
            if (target != &stage && !takesShown(*target, {x, y}))
                faults.push_back("hidden " + instancePath(*target) + " takes a tap at " +
                                 at({x, y}));
        }
    return faults;
}

}  // namespace platform
