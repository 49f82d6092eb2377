#pragma once
// Property tweens on display objects. All live tweens sit in one list in creation order (a
// contiguous list of their records, see TweenRecord.h) and are advanced together by one frame
// ticker (an off-list shape on the frame event) that reads the runtime's millisecond clock. Usage:
//
//   Tween::to(levelPlay, 0.5, {{prop::x, 726}},
//             {.ease = Strong::easeIn, .onComplete = [this] { gotoAndStop(3); }});
//   Tween::to({playBtn, undoBtn, hammerBtn}, 0.3, {{prop::alpha, 0}}, {.delay = 0.2});
//   Tween::killTweensOf(levelPlay);
//
// Ownership: the list owns every live tween, and a tween owns its targets and callbacks, until it
// completes or is killed; callers may drop the returned pointer. The list, the ticker and the
// clock belong to the current run: a new runtime starts with none of the old run's tweens.
#include "platform/Platform.h"
#include "tween/Ease.h"
#include "tween/TweenRecord.h"
#include "tween/Vars.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tween {

using platform::DisplayObject;
using platform::DisplayObjectPtr;

// What a tween moves: one display object, a list of them animated together, or nothing.
class Target {
public:
    Target() = default;
    Target(std::nullptr_t) {}
    template <std::derived_from<DisplayObject> T>
    Target(std::shared_ptr<T> object) : object_(std::move(object)) {}
    Target(std::initializer_list<DisplayObjectPtr> list) : list_(list), isList_(true) {}
    Target(std::vector<DisplayObjectPtr> list) : list_(std::move(list)), isList_(true) {}

    bool isList() const { return isList_; }
    const DisplayObjectPtr& object() const { return object_; }
    const std::vector<DisplayObjectPtr>& list() const { return list_; }

private:
    DisplayObjectPtr object_;
    std::vector<DisplayObjectPtr> list_;
    bool isList_ = false;
};

class Tween {
public:
    // Moves the target's properties from their values when the tween starts (after its delay)
    // to the given ones over `duration` seconds. Never stops another tween unless asked to
    // (Options::overwrite).
    static std::shared_ptr<Tween> to(Target target, double duration, Properties properties,
                                     Options options = {});
    // Moves from the given values back to the current ones; renders at once unless
    // immediateRender is given.
    static std::shared_ptr<Tween> from(Target target, double duration, Properties properties,
                                       Options options = {});
    // Calls `callback` after `delay` seconds (frames with useFrames); a delay of 0 calls it
    // before returning. Ends early through the returned tween's kill().
    static std::shared_ptr<Tween> delayedCall(double delay, std::function<void()> callback,
                                              bool useFrames = false);
    // Stops every tween of the object at once, leaving its properties where they are, without
    // onComplete. From a multi-target tween only this object leaves; the others go on.
    static void killTweensOf(const DisplayObject* object);
    static void killTweensOf(const DisplayObjectPtr& object) { killTweensOf(object.get()); }

    // Ends this tween without onComplete. Given one element of a multi-target tween, only that
    // element leaves (the tween ends when its last element has left).
    void kill(const DisplayObject* object = nullptr);
    void kill(const DisplayObjectPtr& object) { kill(object.get()); }
    bool killed() const { return _gc; }

    // The ease of tweens given none: quadratic ease-out.
    static double defaultEase(double t, double b, double c, double d);

    // The ticker's frame handler: advances every live tween, oldest first.
    static void _updateRoot();
    // The object whose frame event drives the engine; it sends a "tick" event after each walk.
    static platform::Shape& ticker();
    // The clock in seconds and the ticks since the engine started, as of the last tick.
    static double time();
    static std::uint32_t frame();
    // Ends every tween of the run without callbacks and re-samples the clock as at engine start.
    static void reset();

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

private:
    Tween(Target target, double duration, Properties properties, Options options);
    struct Engine;  // the run's list, ticker and clock
    static Engine& engine();

    void start(std::shared_ptr<Tween> self);  // joins the list
    TweenRecord& record() const;              // while in the list
    std::span<PropertyNode> nodes() const;    // in render order
    void setNodes(std::vector<PropertyNode> nodes);
    void _init();
    void _initProps(DisplayObject* object, std::vector<PropertyNode>& nodes) const;
    void _render(double time);
    double curveRatio(double time) const;
    void removeTarget(const DisplayObject* object);
    void unlink();
    static void startEngine();
    static void overwriteTweensOf(const Target& target);

    std::size_t _index = 0;  // of the record in the engine's list, while in the list
    double _duration;
    bool _gc = false;
    bool _initted = false;
    bool _updates = false;  // has onUpdate
    std::vector<PropertyNode> _spilledNodes;  // when there are too many for the record

    Properties _properties;
    Options vars;
    Target target;
    EaseRef _rawEase;
    std::shared_ptr<Tween> _self;  // the list's ownership while linked
    std::optional<std::vector<DisplayObjectPtr>> _targets;  // multi-target tweens only
};

}  // namespace tween
