/*
 * Finds controls that a player can see but whose middle a tap does not reach. shownControls walks
 * the display tree, carrying opacity and transform down from the stage, and collects the controls
 * that listen for touches. deadControls asks the stage's own hit test about each middle, and only
 * when the tap misses the control does it search by drawing order to learn whether the control is
 * really the one drawn on top there.
 */
#include "tools/randomplay/Reachability.h"

namespace randomplay {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::Matrix;
using platform::Point;

namespace {

void collectControls(DisplayObject& o, const Matrix& parent, double alpha, platform::Stage& stage,
                     std::vector<ShownControl>& out) {
    if (!o.visible()) return;
    const double a = alpha * o.alpha();
    const Matrix m = parent * o.transform();
    // Opacity multiplies down the tree, so one fully transparent parent rules out everything below
    // it. A zero determinant means the object is collapsed to a line or a point.
    if (a <= 0 || m.determinant() == 0) return;
    if (!o.mouseEnabled()) {
        // Not a target itself; its children may still be.
    } else if (o.isInteractive() && o.hasEventListener(platform::TouchEvent::TOUCH_BEGIN)) {
        const platform::Rectangle b = o.getBounds(&stage);
        const Point middle{b.x + b.width / 2, b.y + b.height / 2};
        if (b.width > 0 && b.height > 0 && middle.x >= 0 && middle.y >= 0 &&
            middle.x < stage.stageWidth && middle.y < stage.stageHeight)
            out.push_back({&o, middle});
    }
    auto* container = dynamic_cast<DisplayObjectContainer*>(&o);
    // A container that closes itself to its children's touches ends the walk here, whereas a
    // disabled object above only rules out itself.
    if (!container || !container->mouseChildren()) return;
    for (const auto& child : container->children()) collectControls(*child, m, a, stage, out);
}

// The topmost object that visibly draws at the stage point, by drawing order alone.
const DisplayObject* visibleTop(const DisplayObject& o, const Matrix& parent, double alpha, Point p) {
    if (!o.visible()) return nullptr;
    const double a = alpha * o.alpha();
    const Matrix m = parent * o.transform();
    if (a <= 0 || m.determinant() == 0) return nullptr;
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        const auto& kids = container->children();
        // Later children are drawn over earlier ones and all of them over their parent, so the
        // search runs from the last child back and tries the object's own content last.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto* top = visibleTop(**it, m, a, p)) return top;
    }
    return o.hitsOwnContent(m.inverted().apply(p)) ? &o : nullptr;
}

// An object counts as inside itself; a null object is inside nothing.
bool inside(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

std::string pathOf(const DisplayObject* o) {
    std::string path;
    for (; o && o->parent(); o = o->parent()) {
        // The walk ends at the object without a parent, so the stage itself is left out of the
        // path. An object whose grandparent is null sits directly on the stage.
        const bool top = !o->parent()->parent();
        const std::string name = !o->name().empty() ? o->name() : top ? "root" : "?";
        path = name + (path.empty() ? "" : ".") + path;
    }
    return path.empty() ? "stage" : path;
}

std::vector<ShownControl> shownControls(platform::Stage& stage) {
    std::vector<ShownControl> shown;
    for (const auto& child : stage.children()) collectControls(*child, Matrix{}, 1, stage, shown);
    return shown;
}

bool reaches(platform::Stage& stage, const ShownControl& c) {
    return inside(stage.hitTarget(c.middle), c.control);
}

std::vector<DeadControl> deadControls(platform::Stage& stage) {
    std::vector<DeadControl> dead;
    for (const ShownControl& s : shownControls(stage)) {
        const DisplayObject* target = stage.hitTarget(s.middle);
        if (inside(target, s.control)) continue;
        const DisplayObject* top = nullptr;
        const auto& kids = stage.children();
        for (auto it = kids.rbegin(); it != kids.rend() && !top; ++it)
            top = visibleTop(**it, Matrix{}, 1, s.middle);
        // Drawn on top at its middle, yet the tap goes elsewhere.
        if (inside(top, s.control)) dead.push_back({pathOf(s.control), pathOf(target), s.middle});
    }
    return dead;
}

}  // namespace randomplay
