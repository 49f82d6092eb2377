#pragma once
// Shape: a drawing that is not a touch target itself (touches go to its parent).
// Sprite: a container with a drawing of its own under its children.
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform {

class Shape : public DisplayObject {
public:
    Shape() : DisplayObject(Kind::Shape) {}
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rectangle localBounds() const override { return graphics_.bounds(); }
    bool hitsOwnContent(Point p) const override { return graphics_.hits(p); }

private:
    Graphics graphics_;
};

class Sprite : public DisplayObjectContainer {
public:
    Sprite() : DisplayObjectContainer(Kind::Sprite) {}
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rectangle localBounds() const override;
    bool hitsOwnContent(Point p) const override { return graphics_.hits(p); }
    bool buttonMode = false;

protected:
    explicit Sprite(Kind kind) : DisplayObjectContainer(kind) {}

private:
    Graphics graphics_;
};

using ShapePtr = std::shared_ptr<Shape>;
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
