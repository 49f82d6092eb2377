/*
 * Detects whether a stage would look different by flattening its visible tree into a list of
 * 64-bit numbers and comparing that with the list of the previous call. The walk goes parent
 * first, then children in order, so reordering shows up as a change. The first update reports a
 * change, and the swap lets the two buffers be reused.
 */
#include "platform/render/SceneSignature.h"

#include "platform/display/MovieClip.h"
#include "platform/render/ObjectLook.h"

#include <bit>

namespace platform {

namespace {
uint64_t id(const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); }
}  // namespace

bool SceneSignature::update(const Stage& stage) {
    now_.clear();
    record(stage);
    const bool changed = !valid_ || now_ != last_;
    now_.swap(last_);
    valid_ = true;
    return changed;
}

// Bits are compared, not values: an unchanged NaN counts as equal, while 0.0 and -0.0 differ.
void SceneSignature::add(double v) { now_.push_back(std::bit_cast<uint64_t>(v)); }

void SceneSignature::record(const DisplayObject& o) {
    // What the painter leaves out leaves no mark either.
    if (!o.visible() || o.alpha() <= 0) return;
    add(id(&o));
    for (double v : {o.x(), o.y(), o.scaleX(), o.scaleY(), o.rotation(), o.alpha()}) add(v);
    for (const BlurFilter& f : o.filters()) {
        add(f.blurX);
        add(f.blurY);
        add(uint64_t(f.quality));
    }
    if (auto* sprite = dynamic_cast<const Sprite*>(&o)) add(sprite->graphics().version());
    if (auto* shape = dynamic_cast<const Shape*>(&o)) add(shape->graphics().version());
    if (auto* clip = dynamic_cast<const MovieClip*>(&o)) {
        const Graphics* g = clip->frameDrawing();
        add(id(g));
        add(g ? g->version() : 0);
    }
    auto sink = [this](auto v) { add(v); };
    if (auto* t = dynamic_cast<const TextField*>(&o)) addTextLook(*t, sink);
    if (auto* b = dynamic_cast<const Bitmap*>(&o)) addBitmapLook(*b, sink);
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        // The count, which includes hidden children, marks where a container's children end, so
        // moving a child into its sibling alters the list.
        add(uint64_t(c->numChildren()));
        for (const auto& child : c->children()) record(*child);
    }
}

}  // namespace platform
