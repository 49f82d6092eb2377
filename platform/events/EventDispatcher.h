#pragma once
// Listeners by type. A listener is identified by its key: (owner, member function) or (owner, tag
// text), so removing finds what adding put in, wherever the key was built, and adding the same key
// twice keeps one. An owner that derives from ListenerOwner (every dispatcher and display object
// does) ends its registrations by being destroyed: they are skipped from then on and dropped.
// Every handler runs inside a catch that traces the error and ends only that handler.
#include "platform/events/Event.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

// A base for objects that register listeners: its registrations end when it is destroyed.
// A copy is a new owner with its own lifetime.
class ListenerOwner {
public:
    ListenerOwner() = default;
    ListenerOwner(const ListenerOwner&) {}
    ListenerOwner& operator=(const ListenerOwner&) { return *this; }
    ~ListenerOwner() = default;

    // Expires when this object is destroyed.
    std::weak_ptr<const void> lifetime() const { return alive_; }

    // `fn` as a call that runs only while this object lives (a completion, a later step).
    template <class F>
    std::function<void()> whileAlive(F fn) const {
        return [life = lifetime(), fn = std::move(fn)] {
            if (!life.expired()) fn();
        };
    }

private:
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

class ListenerKey {
public:
    // A key for a member function of `owner`.
    template <class C, class M>
    static ListenerKey of(const C* owner, M method) {
        static_assert(sizeof(M) <= sizeof(Method));
        ListenerKey k(owner);
        std::memcpy(k.method_.data(), &method, sizeof(M));
        return k;
    }
    // A key for a lambda: the owner plus a tag naming the handler (compared by its text).
    template <class C>
    static ListenerKey tagged(const C* owner, std::string_view tag) {
        ListenerKey k(owner);
        k.tag_ = tag;
        return k;
    }

    static ListenerKey tagged(std::nullptr_t, std::string_view tag) {
        return tagged(static_cast<const void*>(nullptr), tag);
    }

    bool operator==(const ListenerKey& o) const {
        return owner_ == o.owner_ && method_ == o.method_ && tag_ == o.tag_;
    }
    // True once a tracked owner has been destroyed.
    bool ownerGone() const { return tracked_ && life_.expired(); }
    const void* owner() const { return owner_; }

private:
    using Method = std::array<unsigned char, 16>;
    template <class C>
    explicit ListenerKey(const C* owner) : owner_(owner) {
        if constexpr (std::is_base_of_v<ListenerOwner, C>) {
            if (owner) {
                life_ = owner->lifetime();
                tracked_ = true;
            }
        }
    }

    const void* owner_ = nullptr;
    Method method_{};
    std::string tag_;
    std::weak_ptr<const void> life_;
    bool tracked_ = false;
};

class BroadcastList;

class EventDispatcher : public ListenerOwner {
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
    void removeEventListener(const std::string& type, const ListenerKey& key,
                             bool useCapture = false);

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

    // Sends an event to every dispatcher of the current run that listens for its type (frame and
    // activation events), at the target only; the cost is linear in the listening dispatchers.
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
    friend class BroadcastList;
    struct Entry {
        std::string type;
        ListenerKey key;
        Handler fn;
        bool capture;
        int priority;
        bool removed = false;
    };
    void invoke(Event& event, bool capturePhase);
    void dropEndedListeners();
    static bool isBroadcastType(const std::string& type);

    std::vector<std::shared_ptr<Entry>> listeners_;
    EventDispatcher* delegateTarget_ = nullptr;
    std::weak_ptr<BroadcastList> broadcastList_;  // set while on a run's broadcast list
    std::size_t broadcastSlot_ = 0;
};

// Runs `fn`, tracing instead of propagating any error (an error ends only the handler).
void runGuarded(const char* what, const std::function<void()>& fn);

}  // namespace platform
