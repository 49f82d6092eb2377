#include "platform/display/Stage.h"

namespace platform {

namespace {
struct Pick {
    DisplayObject* target = nullptr;  // the interactive object hit
    bool contentHit = false;          // something was drawn there, even if not a target
};

Pick pick(DisplayObject* o, const Matrix& parentToStage, Point stagePoint) {
    if (!o->visible()) return {};
    Matrix m = parentToStage * o->transform();
    auto* container = dynamic_cast<DisplayObjectContainer*>(o);
    if (container) {
        const auto& kids = container->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Pick p = pick(it->get(), m, stagePoint);
            if (!p.target && !p.contentHit) continue;
            if (p.target && container->mouseChildren()) return p;
            // A non-interactive drawing or a closed-off subtree: the container takes the touch.
            if (container->mouseEnabled()) return {o, true};
            if (p.target) continue;  // disabled containers let touches through
        }
    }
    Point local = m.inverted().apply(stagePoint);
    if (!o->hitsOwnContent(local)) return {};
    if (!o->isInteractive()) return {nullptr, true};
    return o->mouseEnabled() ? Pick{o, true} : Pick{};
}
}  // namespace

DisplayObject* Stage::hitTarget(Point stagePoint) {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Pick p = pick(it->get(), Matrix{}, stagePoint);
        if (p.target) return p.target;
    }
    return this;
}

}  // namespace platform
