#include "platform/events/EventDispatcher.h"

#include "platform/RunContext.h"
#include "platform/Trace.h"

#include <algorithm>
#include <exception>

namespace platform {

// The dispatchers of a run that listen for frame or activation events, in the order they started
// listening. A destroyed dispatcher leaves a hole that is closed after the current broadcast.
class BroadcastList {
public:
    void add(EventDispatcher* d) {
        d->broadcastSlot_ = slots_.size();
        slots_.push_back(d);
    }
    void remove(EventDispatcher* d) {
        slots_[d->broadcastSlot_] = nullptr;
        ++holes_;
    }
    void broadcast(Event& event) {
        ++depth_;
        // Dispatchers that start listening during the walk wait for the next broadcast.
        const std::size_t n = slots_.size();
        for (std::size_t i = 0; i < n; ++i) {
            EventDispatcher* d = slots_[i];
            if (!d || !d->hasEventListener(event.type())) continue;
            event.target_ = event.currentTarget_ = d->delegateTarget_ ? d->delegateTarget_ : d;
            event.stopped_ = event.stoppedNow_ = false;
            event.phase_ = Event::Phase::AtTarget;
            d->invoke(event, false);
        }
        event.phase_ = Event::Phase::None;
        event.target_ = event.currentTarget_ = nullptr;
        --depth_;
        compact();
    }

private:
    void compact() {
        if (depth_ > 0 || holes_ == 0) return;
        std::erase(slots_, nullptr);
        for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i]->broadcastSlot_ = i;
        holes_ = 0;
    }

    std::vector<EventDispatcher*> slots_;
    std::size_t holes_ = 0;
    int depth_ = 0;
};

namespace {
// The run's broadcast list, shared so that dispatchers outliving the run can tell it has gone.
struct RunBroadcasts {
    std::shared_ptr<BroadcastList> list = std::make_shared<BroadcastList>();
};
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
    if (auto list = broadcastList_.lock()) list->remove(this);
}

bool EventDispatcher::isBroadcastType(const std::string& type) {
    return type == Event::ENTER_FRAME || type == Event::ACTIVATE || type == Event::DEACTIVATE;
}

void EventDispatcher::dropEndedListeners() {
    std::erase_if(listeners_, [](const auto& e) {
        if (!e->key.ownerGone()) return false;
        e->removed = true;
        return true;
    });
}

void EventDispatcher::addEventListener(const std::string& type, ListenerKey key, Handler fn,
                                       bool useCapture, int priority) {
    // An ended owner's address may be reused by a new owner: its entries must not match.
    dropEndedListeners();
    for (auto& e : listeners_)
        if (e->type == type && e->key == key && e->capture == useCapture) return;
    auto entry = std::make_shared<Entry>(Entry{type, std::move(key), std::move(fn), useCapture,
                                               priority});
    // Higher priority first; equal priorities keep the order of adding.
    auto pos = std::find_if(listeners_.begin(), listeners_.end(),
                            [&](const auto& e) { return e->priority < priority; });
    listeners_.insert(pos, std::move(entry));
    if (isBroadcastType(type) && broadcastList_.expired()) {
        if (RunContext* run = RunContext::current()) {
            auto& list = run->get<RunBroadcasts>().list;
            list->add(this);
            broadcastList_ = list;
        }
    }
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key,
                                          bool useCapture) {
    dropEndedListeners();
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        auto& e = **it;
        if (e.type == type && e.key == key && e.capture == useCapture) {
            e.removed = true;  // a dispatch in progress skips it
            listeners_.erase(it);
            return;
        }
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& e) {
        return e->type == type && !e->key.ownerGone();
    });
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::invoke(Event& event, bool capturePhase) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    bool ended = false;
    for (auto& e : listeners_) {
        if (e->key.ownerGone()) ended = true;
        else if (e->type == event.type() && e->capture == capturePhase) snapshot.push_back(e);
    }
    if (ended) dropEndedListeners();
    if (snapshot.empty()) return;
    event.currentTarget_ = delegateTarget_ ? delegateTarget_ : this;
    // A handler may destroy this dispatcher, or the owner of a later listener.
    std::weak_ptr<const void> self = lifetime();
    for (auto& e : snapshot) {
        if (e->removed || e->key.ownerGone()) continue;
        runGuarded(event.type().c_str(), [&] { e->fn(event); });
        if (event.stoppedNow_ || self.expired()) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = delegateTarget_ ? delegateTarget_ : this;
    event.stopped_ = event.stoppedNow_ = false;
    // Parents, nearest first, with their lifetimes: a handler may destroy any of them.
    std::vector<std::pair<EventDispatcher*, std::weak_ptr<const void>>> path;
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent())
        path.emplace_back(p, p->lifetime());
    std::weak_ptr<const void> self = lifetime();

    event.phase_ = Event::Phase::Capturing;
    for (auto it = path.rbegin(); it != path.rend() && !event.stopped_; ++it)
        if (!it->second.expired()) it->first->invoke(event, true);
    if (!event.stopped_ && !self.expired()) {
        event.phase_ = Event::Phase::AtTarget;
        invoke(event, false);
    }
    if (event.bubbles()) {
        event.phase_ = Event::Phase::Bubbling;
        for (auto& [p, life] : path) {
            if (event.stopped_) break;
            if (!life.expired()) p->invoke(event, false);
        }
    }
    event.phase_ = Event::Phase::None;
    event.currentTarget_ = nullptr;
    return !event.isDefaultPrevented();
}

void EventDispatcher::broadcast(Event& event) {
    if (RunContext* run = RunContext::current()) {
        auto list = run->get<RunBroadcasts>().list;  // kept while handlers run
        list->broadcast(event);
    }
}

}  // namespace platform
