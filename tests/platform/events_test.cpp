/*
 * Pins down how EventDispatcher delivers events when listeners and dispatchers come and go. A
 * registration is known by its event type and a key, which is either an object with a member
 * function or an owner with a text tag. An event visits its target and, if it bubbles, the chain
 * given by eventParent, while a broadcast goes to every dispatcher listening for that type. Many
 * cases change the listeners or destroy a node from inside a handler, so the order of registration
 * matters in them.
 */
#include "platform/RunContext.h"
#include "platform/events/EventDispatcher.h"
#include "listener_keys_elsewhere.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
// The parent is a plain pointer that owns nothing, so it must be cleared before the parent node is
// destroyed.
struct Node : EventDispatcher {
    Node* parent = nullptr;
    EventDispatcher* eventParent() const override { return parent; }
};
// Unlike a ListenerOwner, this has no hold on its registrations: nothing may be dispatched to it
// once it is gone.
struct Counter {
    int calls = 0;
    void onEvent(Event&) { ++calls; }
    void onTouch(TouchEvent& e) { lastX = e.stageX; ++calls; }
    double lastX = 0;
};
}  // namespace

TEST(Events, SameListenerAddedTwiceIsKeptOnceAndRemovedByIdentity) {
    Node n;
    Counter c;
    n.addEventListener("ping", &c, &Counter::onEvent);
    n.addEventListener("ping", &c, &Counter::onEvent);
    Event e("ping");
    n.dispatchEvent(e);
    EXPECT_EQ(c.calls, 1);
    // Two adds left one registration, so a single removal is enough and the second finds nothing.
    n.removeEventListener("ping", &c, &Counter::onEvent);
    n.removeEventListener("ping", &c, &Counter::onEvent);  // absent: nothing happens
    n.dispatchEvent(e);
    EXPECT_EQ(c.calls, 1);
    EXPECT_FALSE(n.hasEventListener("ping"));
}

TEST(Events, BubblesFromTargetThroughParentsAndStops) {
    Node root, mid, leaf;
    mid.parent = &root;
    leaf.parent = &mid;
    std::vector<std::string> order;
    leaf.addEventListener("t", ListenerKey::tagged(&leaf, "a"), [&](Event& e) {
        order.push_back("leaf");
        EXPECT_EQ(e.target(), &leaf);
    });
    mid.addEventListener("t", ListenerKey::tagged(&mid, "a"), [&](Event& e) {
        order.push_back("mid");
        EXPECT_EQ(e.currentTarget(), &mid);
        // This ends both the remaining listeners on the same node and the way up, so neither mid2
        // nor root is heard.
        e.stopImmediatePropagation();
    });
    mid.addEventListener("t", ListenerKey::tagged(&mid, "b"), [&](Event&) { order.push_back("mid2"); });
    root.addEventListener("t", ListenerKey::tagged(&root, "a"), [&](Event&) { order.push_back("root"); });
    Event bubbling("t", true);
    leaf.dispatchEvent(bubbling);
    EXPECT_EQ(order, (std::vector<std::string>{"leaf", "mid"}));
    order.clear();
    Event flat("t", false);
    leaf.dispatchEvent(flat);
    EXPECT_EQ(order, (std::vector<std::string>{"leaf"}));
}

TEST(Events, ChangesDuringDispatchAreSafe) {
    Node n;
    int first = 0, second = 0, added = 0;
    n.addEventListener("x", ListenerKey::tagged(&n, "first"), [&](Event&) {
        ++first;
        n.removeEventListener("x", ListenerKey::tagged(&n, "second"));
        n.addEventListener("x", ListenerKey::tagged(&n, "added"), [&](Event&) { ++added; });
    });
    n.addEventListener("x", ListenerKey::tagged(&n, "second"), [&](Event&) { ++second; });
    Event e("x");
    n.dispatchEvent(e);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // removed before its turn
    EXPECT_EQ(added, 0);   // added after the dispatch started
    // The first handler runs again and adds the same key once more. That duplicate is dropped, and
    // the one already registered runs once.
    n.dispatchEvent(e);
    EXPECT_EQ(added, 1);
}

TEST(Events, AnErrorEndsOnlyItsHandler) {
    Node n;
    Counter c;
    n.addEventListener("x", ListenerKey::tagged(&n, "bad"), [](Event&) { throw std::runtime_error("boom"); });
    n.addEventListener("x", &c, &Counter::onEvent);
    Event e("x");
    EXPECT_NO_THROW(n.dispatchEvent(e));
    EXPECT_EQ(c.calls, 1);
    // A handler expecting a touch event but given a plain one fails alone.
    n.addEventListener("y", &c, &Counter::onTouch);
    Event plain("y");
    EXPECT_NO_THROW(n.dispatchEvent(plain));
    // The type text is the same as before; what lets the handler run now is that the event really
    // is a TouchEvent.
    TouchEvent touch("y", 12, 5);
    n.dispatchEvent(touch);
    EXPECT_EQ(c.lastX, 12);
}

TEST(Events, BroadcastReachesListenersOnAndOffTheTreeAndSkipsDestroyed) {
    // Declared first, so it is destroyed last and outlives the dispatchers below.
    RunContext run;
    Counter c;
    auto a = std::make_unique<Node>();
    Node b;
    auto* doomed = a.get();
    // Registering b before a gives it the earlier turn. In the second broadcast the pointer is
    // already empty and resetting it does nothing.
    b.addEventListener(Event::ENTER_FRAME, ListenerKey::tagged(&b, "kill"), [&](Event&) { a.reset(); });
    doomed->addEventListener(Event::ENTER_FRAME, &c, &Counter::onEvent);
    Event e(Event::ENTER_FRAME);
    EventDispatcher::broadcast(e);  // b runs first and destroys a
    EXPECT_EQ(c.calls, 0);
    EventDispatcher::broadcast(e);
    EXPECT_EQ(c.calls, 0);
}

namespace {
// An owner whose registrations end with it.
struct Watcher : ListenerOwner {
    // The count lives outside the watcher, so it can still be read after the watcher has gone.
    int* calls;
    explicit Watcher(int* c) : calls(c) {}
    void onEvent(Event&) { ++*calls; }
};
}  // namespace

TEST(ListenerLifetime, RegistrationsEndWithTheirOwnerOnEveryDispatcher) {
    RunContext run;
    Node target, parent;
    target.parent = &parent;
    int calls = 0;
    auto watcher = std::make_unique<Watcher>(&calls);
    target.addEventListener("ping", watcher.get(), &Watcher::onEvent);
    parent.addEventListener("ping", watcher.get(), &Watcher::onEvent, true);  // capture
    target.addEventListener(Event::ENTER_FRAME, watcher.get(), &Watcher::onEvent);
    // The lambda holds a bare pointer to the watcher. Naming the watcher as owner in the key is
    // what ends this registration before the pointer dangles.
    target.addEventListener("tagged", ListenerKey::tagged(watcher.get(), "w"),
                            [w = watcher.get()](Event& e) { w->onEvent(e); });
    watcher.reset();
    Event ping("ping", true), frame(Event::ENTER_FRAME), tagged("tagged");
    target.dispatchEvent(ping);
    target.dispatchEvent(tagged);
    EventDispatcher::broadcast(frame);
    EXPECT_EQ(calls, 0);
    // The registrations must be gone, not merely passed over when an event arrives.
    EXPECT_FALSE(target.hasEventListener("ping"));
    EXPECT_FALSE(target.hasEventListener(Event::ENTER_FRAME));

    // A new owner at a reused address is a new owner: its registration is not taken for a
    // duplicate of the ended one.
    for (int i = 0; i < 8; ++i) {
        auto next = std::make_unique<Watcher>(&calls);
        target.addEventListener("ping", next.get(), &Watcher::onEvent);
        target.dispatchEvent(ping);
        // Each watcher dies at the end of its pass, so every ping finds just the newest one and
        // adds exactly one call.
        EXPECT_EQ(calls, i + 1);
    }
}

TEST(ListenerLifetime, AnOwnerDestroyedDuringItsOwnEventStopsTheRest) {
    RunContext run;
    Counter after;
    for (bool broadcast : {false, true}) {
        SCOPED_TRACE(broadcast);
        int calls = 0;
        auto doomed = std::make_unique<Node>();
        auto* node = doomed.get();
        const std::string type = broadcast ? Event::ENTER_FRAME : "ping";
        node->addEventListener(type, ListenerKey::tagged(node, "first"), [&](Event& e) {
            ++calls;
            // The handler goes on reading its captures after this, so the dispatcher must keep the
            // running handler alive until it returns, even though the node is gone.
            doomed.reset();  // the dispatcher, owner of every listener here, goes
            EXPECT_EQ(e.type(), type);
        });
        node->addEventListener(type, ListenerKey::tagged(node, "second"), [&](Event&) { ++calls; });
        Node other;
        // In the direct pass nothing is sent to this node, so the shared counter is still 0 when
        // the broadcast pass expects exactly 1.
        other.addEventListener(type, &after, &Counter::onEvent);
        Event e(type);
        if (broadcast) EventDispatcher::broadcast(e);
        else node->dispatchEvent(e);
        EXPECT_EQ(calls, 1);
        if (broadcast) {
            EXPECT_EQ(after.calls, 1) << "others still get the broadcast";
        }
    }
}

TEST(ListenerLifetime, AParentDestroyedWhileTheEventTravelsIsSkipped) {
    int calls = 0;
    auto parent = std::make_unique<Node>();
    Node leaf;
    leaf.parent = parent.get();
    leaf.addEventListener("t", ListenerKey::tagged(&leaf, "drop parent"), [&](Event&) {
        // The parent was on the event's way when the dispatch began; whatever was noted of that
        // path must not be followed to a destroyed node.
        leaf.parent = nullptr;
        parent.reset();
    });
    parent->addEventListener("t", ListenerKey::tagged(parent.get(), "bubble"),
                             [&](Event&) { ++calls; });
    Event e("t", true);
    leaf.dispatchEvent(e);
    EXPECT_EQ(calls, 0);
}

TEST(ListenerKeys, ATaggedKeyMatchesByItsTextWhereverItWasBuilt) {
    Node n;
    int calls = 0;
    n.addEventListener("x", ListenerKey::tagged(&n, "refresh"), [&](Event&) { ++calls; });
    // The tag has to be compared by its characters: equal texts built in different places need not
    // share an address.
    n.removeEventListener("x", keyBuiltElsewhere(&n, "refresh"));
    Event e("x");
    n.dispatchEvent(e);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(n.hasEventListener("x"));
    // Different text or a different owner is a different key.
    n.addEventListener("x", ListenerKey::tagged(&n, "refresh"), [&](Event&) { ++calls; });
    // Neither of these removals matches, so the listener stays and the count goes from 0 to 1.
    n.removeEventListener("x", keyBuiltElsewhere(&n, "refresh2"));
    Node other;
    n.removeEventListener("x", keyBuiltElsewhere(&other, "refresh"));
    n.dispatchEvent(e);
    EXPECT_EQ(calls, 1);
}
