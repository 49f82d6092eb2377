#pragma once
// What a display object draws, told apart by its kind, and the device boxes the renderer works
// with.
#include "platform/display/MovieClip.h"
#include "platform/display/Seen.h"
#include "platform/render/Bitmap.h"
#include "platform/render/PixelBox.h"
#include "platform/render/TextField.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The drawing of a shape or sprite under its children, when it draws anything.
inline const Graphics* ownDrawing(const DisplayObject& o) {
    const Graphics* g = nullptr;
    if (o.kind() == DisplayObject::Kind::Shape) g = &static_cast<const Shape&>(o).graphics();
    if (o.isSprite()) g = &static_cast<const Sprite&>(o).graphics();
    return g && !g->empty() ? g : nullptr;
}

// The art of a clip's current frame, when it draws anything.
inline const Graphics* frameDrawingOf(const DisplayObject& o) {
    if (o.kind() != DisplayObject::Kind::MovieClip) return nullptr;
    const Graphics* g = static_cast<const MovieClip&>(o).frameDrawing();
    return g && !g->empty() ? g : nullptr;
}

inline const TextField* textOf(const DisplayObject& o) {
    return o.kind() == DisplayObject::Kind::Text ? static_cast<const TextField*>(&o) : nullptr;
}

inline const Bitmap* bitmapOf(const DisplayObject& o) {
    return o.kind() == DisplayObject::Kind::Bitmap ? static_cast<const Bitmap*>(&o) : nullptr;
}

inline const DisplayObjectContainer* containerOf(const DisplayObject& o) {
    return o.isContainer() ? static_cast<const DisplayObjectContainer*>(&o) : nullptr;
}

inline bool usable(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) &&
           std::isfinite(m.d) && std::isfinite(m.tx) && std::isfinite(m.ty) &&
           std::abs(m.determinant()) > 1e-12;
}

inline Rectangle grow(const Rectangle& r, double dx, double dy) {
    return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

inline bool within(const Rectangle& inner, const Rectangle& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

inline Rectangle intersect(const Rectangle& a, const Rectangle& b) {
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    return {l, t, std::max(0.0, r - l), std::max(0.0, btm - t)};
}

inline Rectangle toRectangle(const PixelBox& b) {
    return {double(b.x), double(b.y), double(b.width), double(b.height)};
}

// The whole pixels that a box touches.
inline PixelBox pixels(const Rectangle& r) {
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::ceil(r.right())), y1 = int(std::ceil(r.bottom()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

struct BlurRadius {
    int x, y, passes;
};
inline BlurRadius radius(const BlurFilter& f, double scale) {
    auto r = [&](double size) {
        return std::isfinite(size) ? int(std::clamp(size * scale / 2, 0.0, 256.0)) : 0;
    };
    return {r(f.blurX), r(f.blurY), std::clamp(f.quality, 0, 15)};
}

// Reach of the blur filters of o beyond what it draws, in device pixels.
inline Point blurReach(const DisplayObject& o, double scale) {
    Point reach;
    for (const auto& f : o.filters()) {
        BlurRadius r = radius(f, scale);
        reach.x += r.x * r.passes;
        reach.y += r.y * r.passes;
    }
    return reach;
}

// Device box of what o shows under m (visible parts only, text measured, blur included).
Rectangle shownBox(const DisplayObject& o, const Matrix& m, double scale);

}  // namespace platform
