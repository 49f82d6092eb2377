#pragma once
// Listeners by type. A listener is identified by (owner, handler), so removing finds what adding
// put in and adding the same pair twice keeps one. Every handler runs inside a catch that traces
// the error and ends only that handler.
#include "platform/events/Event.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace platform {

struct ListenerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 16> handler{};
    bool operator==(const ListenerKey&) const = default;

    // A key for a member function of `owner`.
    template <class C, class M>
    static ListenerKey of(const C* owner, M method) {
        static_assert(sizeof(M) <= 16);
        ListenerKey k;
        k.owner = owner;
        std::memcpy(k.handler.data(), &method, sizeof(M));
        return k;
    }
    // A key for a lambda: the owner plus a tag that names the handler.
    static ListenerKey tagged(const void* owner, const char* tag) {
        ListenerKey k;
        k.owner = owner;
        std::memcpy(k.handler.data(), &tag, sizeof(tag));
        return k;
    }
};

class EventDispatcher {
public:
    using Handler = std::function<void(Event&)>;

    EventDispatcher() = default;
    // `target` stands in as the events' target (dispatch by delegation).
    explicit EventDispatcher(EventDispatcher* target) : delegateTarget_(target) {}
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    void addEventListener(const std::string& type, ListenerKey key, Handler fn,
                          bool useCapture = false, int priority = 0);
    void removeEventListener(const std::string& type, ListenerKey key, bool useCapture = false);

    // owner->method(E&) as a listener; E is Event or a subclass.
    template <class C, class E>
    void addEventListener(const std::string& type, C* owner, void (C::*method)(E&),
                          bool useCapture = false, int priority = 0) {
        addEventListener(type, ListenerKey::of(owner, method),
                         [owner, method](Event& e) { (owner->*method)(castEvent<E>(e)); },
                         useCapture, priority);
    }
    template <class C, class E>
    void removeEventListener(const std::string& type, C* owner, void (C::*method)(E&),
                             bool useCapture = false) {
        removeEventListener(type, ListenerKey::of(owner, method), useCapture);
    }

    bool hasEventListener(const std::string& type) const;
    // True when this object or a parent (for bubbling events) listens for the type.
    bool willTrigger(const std::string& type) const;
    // Synchronous; returns false when the default was prevented.
    bool dispatchEvent(Event& event);

    // The dispatcher that bubbling events travel to next (display objects: the parent).
    virtual EventDispatcher* eventParent() const { return nullptr; }

    // Sends an event to every dispatcher with a listener for the type (frame and activation).
    static void broadcast(Event& event);

    template <class E>
    static E& castEvent(Event& e) {
        if constexpr (std::is_same_v<E, Event>) {
            return e;
        } else {
            auto* p = dynamic_cast<E*>(&e);
            if (!p) throw std::bad_cast();
            return *p;
        }
    }

private:
    struct Entry {
        std::string type;
        ListenerKey key;
        Handler fn;
        bool capture;
        int priority;
        bool removed = false;
    };
    void invoke(Event& event, bool capturePhase);
    static bool isBroadcastType(const std::string& type);

    std::vector<std::shared_ptr<Entry>> listeners_;
    EventDispatcher* delegateTarget_ = nullptr;
    bool inBroadcastList_ = false;
};

// Runs `fn`, tracing instead of propagating any error (an error ends only the handler).
void runGuarded(const char* what, const std::function<void()>& fn);

}  // namespace platform
