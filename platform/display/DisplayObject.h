#pragma once
// A node of the display tree. Parents own their children (shared_ptr); a child knows its parent
// by a plain pointer that the parent clears when the child leaves. Code that keeps a display
// object in a field or a tween shares its ownership, so objects live while anything refers to them.
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Geom.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DisplayObjectContainer;
class MovieClip;
class Stage;

struct BlurFilter {
    double blurX = 4, blurY = 4;
    int quality = 1;
};

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    // What an object is, set by its class, so that a walk of the tree needs no cast to tell.
    enum class Kind : uint8_t { Object, Shape, Container, Sprite, MovieClip, Text, Bitmap };

    DisplayObject();
    ~DisplayObject() override;

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    const std::string& name() const { return name_; }
    const std::vector<BlurFilter>& filters() const { return filters_; }
    bool mouseEnabled() const { return mouseEnabled_; }
    Kind kind() const { return kind_; }
    bool isContainer() const { return kind_ >= Kind::Container && kind_ <= Kind::MovieClip; }
    // Sprites and movie clips draw a drawing of their own under their children.
    bool isSprite() const { return kind_ == Kind::Sprite || kind_ == Kind::MovieClip; }

    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    void setRotation(double degrees);
    void setAlpha(double v) { alpha_ = v; }
    void setVisible(bool v) { visible_ = v; }
    void setName(const std::string& n);
    void setFilters(std::vector<BlurFilter> f) { filters_ = std::move(f); }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

    // Bounds in the parent's space; setting a size scales the object so its bounds reach it.
    double width() const;
    double height() const;
    // Virtual so that a text field can size its box instead.
    virtual void setWidth(double w);
    virtual void setHeight(double h);
    // Bounds in the object's own space (children and drawings, hidden ones included).
    virtual Rectangle localBounds() const;
    // Empty when `space` is collapsed (see globalToLocal).
    Rectangle getBounds(const DisplayObject* space) const;

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;
    // The top-level object below the stage (the game's root timeline).
    DisplayObject* root() const;

    Matrix transform() const { return Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_); }
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    // None while this object is collapsed (a scale of 0 on an axis, here or above).
    std::optional<Point> globalToLocal(Point p) const;

    // True when a point in local space falls on what this object itself draws.
    virtual bool hitsOwnContent(Point local) const { return false; }
    // Objects that can be targets of touch events (shapes and bitmaps pass touches to parents).
    virtual bool isInteractive() const { return false; }

    EventDispatcher* eventParent() const override;

    template <class T>
    std::shared_ptr<T> as() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    std::shared_ptr<DisplayObject> self() { return shared_from_this(); }

    // `fn` as a call that runs only while this object is held by someone, holding it for the
    // length of the call (whileAlive, of every listener owner, only checks). The object must
    // already be held by a shared_ptr.
    template <class F>
    std::function<void()> whileHeld(F fn) const {
        return [self = std::weak_ptr<const DisplayObject>(shared_from_this()), fn = std::move(fn)] {
            if (auto held = self.lock()) fn();
        };
    }

    // Called once by make() after the most derived constructor has run.
    virtual void constructed() {}

    // Whether this is a clip whose playhead moves each frame (playing, more than one frame).
    bool advances() const { return advances_; }
    // Such clips in this subtree, this object included: the frame loop looks only where this is
    // not zero.
    int advancingClips() const { return advancingClips_; }

protected:
    explicit DisplayObject(Kind kind) : kind_(kind) {}
    void setAdvances(bool on);

private:
    friend class DisplayObjectContainer;
    friend struct StoredFields;  // the property table's direct fields
    // Adds n to the count of advancing clips of this object and of every ancestor.
    void countAdvancing(int n);
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, mouseEnabled_ = true;
    std::string name_;
    std::vector<BlurFilter> filters_;
    DisplayObjectContainer* parent_ = nullptr;
    bool advances_ = false;
    Kind kind_ = Kind::Object;
    int advancingClips_ = 0;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Every display object is made through make(): it runs the post-construction step (a clip enters
// its first frame and runs that frame's script).
template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    auto p = std::make_shared<T>(std::forward<A>(args)...);
    p->constructed();
    return p;
}

// Numeric properties reached through typed accessors, for tweens and tools.
struct NumericProperty {
    const char* name;
    double (*get)(const DisplayObject&);
    void (*set)(DisplayObject&, double);
    // The field that `set` only stores to, or null when setting does more: a tween writes such a
    // property with one store.
    double DisplayObject::*field = nullptr;
};
namespace prop {
extern const NumericProperty x, y, scaleX, scaleY, rotation, alpha, width, height;
// Looks a property up by its name; null when there is none.
const NumericProperty* byName(const std::string& name);
}  // namespace prop

}  // namespace platform
