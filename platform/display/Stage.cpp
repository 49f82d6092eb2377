#include "platform/display/Stage.h"

#include "platform/display/Seen.h"

namespace platform {

namespace {
struct Pick {
    DisplayObject* target = nullptr;  // the interactive object hit
    bool contentHit = false;          // something was drawn there, even if not a target
};

Pick pick(DisplayObject* o, const Matrix& parentToStage, double outerAlpha, Point stagePoint) {
    // What is not seen takes no touch: hidden, too faint to draw or collapsed, with all inside.
    const double alpha = seenAlpha(*o, outerAlpha);
    if (alpha <= 0) return {};
    const Matrix m = parentToStage * o->transform();
    const std::optional<Matrix> fromStage = m.inverted();
    if (!fromStage) return {};
    auto* container = dynamic_cast<DisplayObjectContainer*>(o);
    if (container) {
        const auto& kids = container->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Pick p = pick(it->get(), m, alpha, stagePoint);
            if (!p.target && !p.contentHit) continue;
            if (p.target && container->mouseChildren()) return p;
            // A non-interactive drawing or a closed-off subtree: the container takes the touch.
            if (container->mouseEnabled()) return {o, true};
            if (p.target) continue;  // disabled containers let touches through
        }
    }
    const Point local = fromStage->apply(stagePoint);
    if (!o->hitsOwnContent(local)) return {};
    if (!o->isInteractive()) return {nullptr, true};
    return o->mouseEnabled() ? Pick{o, true} : Pick{};
}
}  // namespace

bool Stage::holds(Point p) const {
    return p.x >= 0 && p.x < stageWidth && p.y >= 0 && p.y < stageHeight;
}

DisplayObject* Stage::hitTarget(Point stagePoint) {
    // What sticks out past the stage's edge is not shown: the window's borders hold nothing.
    if (!holds(stagePoint)) return this;
    const double alpha = seenAlpha(*this, 1);
    if (alpha <= 0) return this;
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Pick p = pick(it->get(), Matrix{}, alpha, stagePoint);
        if (p.target) return p.target;
    }
    return this;
}

}  // namespace platform
