/*
 * Walks the display tree from the stage down to collect what a player could tap, and tells whether
 * a tap there arrives. Opacity and transform are multiplied along the way, so a hidden or
 * flattened parent rules out its whole subtree. The pointers collected are borrowed and hold only
 * while the objects live.
 */
#include "tools/randomplay/Controls.h"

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
    if (a <= 0 || m.determinant() == 0) return;
    if (o.mouseEnabled() && o.isInteractive() &&
        o.hasEventListener(platform::TouchEvent::TOUCH_BEGIN)) {
        const platform::Rectangle b = o.getBounds(&stage);
        const Point middle{b.x + b.width / 2, b.y + b.height / 2};
        if (b.width > 0 && b.height > 0 && stage.holds(middle)) out.push_back({&o, middle});
    }
    // Reached also when the object itself takes no touches, as its children may. Each object is
    // added before its children, which are drawn over it.
    auto* container = dynamic_cast<DisplayObjectContainer*>(&o);
    if (!container || !container->mouseChildren()) return;
    for (const auto& child : container->children()) collectControls(*child, m, a, stage, out);
}

}  // namespace

std::vector<ShownControl> shownControls(platform::Stage& stage) {
    std::vector<ShownControl> shown;
    for (const auto& child : stage.children()) collectControls(*child, Matrix{}, 1, stage, shown);
    return shown;
}

bool reaches(platform::Stage& stage, const ShownControl& c) {
    for (const DisplayObject* o = stage.hitTarget(c.middle); o; o = o->parent())
        if (o == c.control) return true;
    return false;
}

}  // namespace randomplay
