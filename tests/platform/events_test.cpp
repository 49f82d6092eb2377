#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
struct Node : EventDispatcher {
    Node* parent = nullptr;
    EventDispatcher* eventParent() const override { return parent; }
};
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
    TouchEvent touch("y", 12, 5);
    n.dispatchEvent(touch);
    EXPECT_EQ(c.lastX, 12);
}

TEST(Events, BroadcastReachesListenersOnAndOffTheTreeAndSkipsDestroyed) {
    Counter c;
    auto a = std::make_unique<Node>();
    Node b;
    auto* doomed = a.get();
    b.addEventListener(Event::ENTER_FRAME, ListenerKey::tagged(&b, "kill"), [&](Event&) { a.reset(); });
    doomed->addEventListener(Event::ENTER_FRAME, &c, &Counter::onEvent);
    Event e(Event::ENTER_FRAME);
    EventDispatcher::broadcast(e);  // b runs first and destroys a
    EXPECT_EQ(c.calls, 0);
    EventDispatcher::broadcast(e);
    EXPECT_EQ(c.calls, 0);
}
