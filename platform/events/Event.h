/*
 * Carries a message and its dispatch state through the listeners of EventDispatcher. A dispatch
 * resets the stop flags, then visits parents from the outermost in for capture, the target, and,
 * if the event bubbles, the parents outward. A broadcast visits only listening dispatchers, each
 * as the target. Handlers steer this by setting flags, which the dispatcher checks between calls.
 */
#pragma once
// Events of the runtime: a type string, the target it was sent to and the object now handling it.
#include <string>

namespace platform {

class EventDispatcher;

class Event {
public:
    // Listening for this type or the next two puts a dispatcher on the current run's broadcast
    // list; other types do not.
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";

    enum class Phase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
    // Makes the class polymorphic, which castEvent() needs for its dynamic_cast to a subclass.
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    Phase eventPhase() const { return phase_; }

    // Valid only while the event is being dispatched.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Other listeners on the current object still run; the walk ends before the next object.
    void stopPropagation() { stopped_ = true; }
    // Ends the walk right after the current handler. In a broadcast, only the current dispatcher's
    // remaining listeners are skipped.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    // A new dispatch does not clear this, so a reused event stays prevented.
    void preventDefault() { if (cancelable_) prevented_ = true; }
    bool isDefaultPrevented() const { return prevented_; }

private:
    friend class EventDispatcher;
    friend class BroadcastList;
    std::string type_;
    bool bubbles_, cancelable_;
    bool stopped_ = false, stoppedNow_ = false, prevented_ = false;
    Phase phase_ = Phase::None;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

// A touch point; coordinates are stage pixels and the target's local space.
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_TAP = "touchTap";

    // Bubbles but is not cancelable, so preventDefault() has no effect on touches.
    TouchEvent(std::string type, double x, double y, int pointId = 0, bool primary = true)
        : Event(std::move(type), true, false), stageX(x), stageY(y), touchPointID(pointId),
          isPrimaryTouchPoint(primary) {}

    double stageX, stageY;
    // Zero until set from outside; the constructor fills only the stage coordinates.
    double localX = 0, localY = 0;
    int touchPointID;
    bool isPrimaryTouchPoint;
};

// Keyboard input for text fields.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    KeyboardEvent(std::string type, int code, std::string typed)
        : Event(std::move(type), true, false), keyCode(code), text(std::move(typed)) {}
    int keyCode;
    std::string text;  // UTF-8 typed text, empty for control keys
};

// Reports that a named property of an object changed.
class PropertyChangeEvent : public Event {
public:
    static constexpr const char* PROPERTY_CHANGE = "propertyChange";
    PropertyChangeEvent(std::string name, const void* before, const void* after,
                        const void* from)
        : Event(PROPERTY_CHANGE), property(std::move(name)), oldValue(before), newValue(after),
          source(from) {}
    std::string kind = "update";
    std::string property;
    // Bare addresses, not owned: they must stay valid while handlers use them.
    const void* oldValue;
    const void* newValue;
    const void* source;
};

}  // namespace platform
