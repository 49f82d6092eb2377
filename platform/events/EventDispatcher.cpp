#include "platform/events/EventDispatcher.h"

#include "platform/Trace.h"

#include <algorithm>
#include <exception>

namespace platform {
namespace {
// Dispatchers that listen for frame or activation events, in the order they started listening.
std::vector<EventDispatcher*>& broadcastList() {
    static std::vector<EventDispatcher*> list;
    return list;
}
}  // namespace

void runGuarded(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        trace("Error:", what, "-", e.what());
    } catch (...) {
        trace("Error:", what, "- unknown error");
    }
}

EventDispatcher::~EventDispatcher() {
    if (inBroadcastList_) {
        auto& list = broadcastList();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

bool EventDispatcher::isBroadcastType(const std::string& type) {
    return type == Event::ENTER_FRAME || type == Event::ACTIVATE || type == Event::DEACTIVATE;
}

void EventDispatcher::addEventListener(const std::string& type, ListenerKey key, Handler fn,
                                       bool useCapture, int priority) {
    for (auto& e : listeners_)
        if (!e->removed && e->type == type && e->key == key && e->capture == useCapture) return;
    auto entry = std::make_shared<Entry>(Entry{type, key, std::move(fn), useCapture, priority});
    // Higher priority first; equal priorities keep the order of adding.
    auto pos = std::find_if(listeners_.begin(), listeners_.end(),
                            [&](const auto& e) { return e->priority < priority; });
    listeners_.insert(pos, std::move(entry));
    if (isBroadcastType(type) && !inBroadcastList_) {
        broadcastList().push_back(this);
        inBroadcastList_ = true;
    }
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerKey key,
                                          bool useCapture) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        auto& e = **it;
        if (!e.removed && e.type == type && e.key == key && e.capture == useCapture) {
            e.removed = true;  // a dispatch in progress skips it
            listeners_.erase(it);
            return;
        }
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const auto& e) { return e->type == type; });
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::invoke(Event& event, bool capturePhase) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& e : listeners_)
        if (e->type == event.type() && e->capture == capturePhase) snapshot.push_back(e);
    event.currentTarget_ = delegateTarget_ ? delegateTarget_ : this;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        runGuarded(event.type().c_str(), [&] { e->fn(event); });
        if (event.stoppedNow_) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = delegateTarget_ ? delegateTarget_ : this;
    event.stopped_ = event.stoppedNow_ = false;
    std::vector<EventDispatcher*> path;  // parents, nearest first
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) path.push_back(p);

    event.phase_ = Event::Phase::Capturing;
    for (auto it = path.rbegin(); it != path.rend() && !event.stopped_; ++it)
        (*it)->invoke(event, true);
    if (!event.stopped_) {
        event.phase_ = Event::Phase::AtTarget;
        invoke(event, false);
    }
    if (event.bubbles()) {
        event.phase_ = Event::Phase::Bubbling;
        for (auto* p : path) {
            if (event.stopped_) break;
            p->invoke(event, false);
        }
    }
    event.phase_ = Event::Phase::None;
    event.currentTarget_ = nullptr;
    return !event.isDefaultPrevented();
}

void EventDispatcher::broadcast(Event& event) {
    std::vector<EventDispatcher*> snapshot = broadcastList();
    for (auto* d : snapshot) {
        // A dispatcher destroyed by an earlier handler has left the list.
        auto& list = broadcastList();
        if (std::find(list.begin(), list.end(), d) == list.end()) continue;
        if (d->hasEventListener(event.type())) d->dispatchEvent(event);
    }
}

}  // namespace platform
