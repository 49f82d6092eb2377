#include "platform/Runtime.h"
#include "platform/display/MovieClip.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
std::shared_ptr<Sprite> box(double x, double y, double w, double h) {
    auto s = make<Sprite>();
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}
}  // namespace

TEST(Container, ChildListRules) {
    auto a = make<Sprite>(), b = make<Sprite>();
    auto c1 = box(0, 0, 1, 1), c2 = box(0, 0, 1, 1), c3 = box(0, 0, 1, 1);
    c1->setName("same");
    c2->setName("same");
    a->addChild(c1);
    a->addChild(c2);
    a->addChild(c3);
    EXPECT_EQ(a->getChildByName("same"), c1);  // first in index order
    a->addChild(c1);  // re-adding moves to the top
    EXPECT_EQ(a->getChildIndex(c1.get()), 2);
    EXPECT_EQ(a->getChildByName("same"), c2);
    a->setChildIndex(c1, 0);
    EXPECT_EQ(a->getChildAt(1), c2);
    EXPECT_EQ(a->getChildByName("same"), c1);
    b->addChild(c1);  // another parent: moved
    EXPECT_EQ(a->numChildren(), 2);
    EXPECT_EQ(c1->parent(), b.get());
    c2->setName("other");
    EXPECT_EQ(a->getChildByName("same"), nullptr);
    EXPECT_EQ(a->getChildByName("other"), c2);
    EXPECT_THROW(a->requireChild("missing"), std::runtime_error);
    EXPECT_THROW(a->removeChild(c1), std::invalid_argument);
}

TEST(Container, MoveToBottomIsSetChildIndexOneByOne) {
    struct Case { int children; std::vector<int> moved; };
    const Case cases[] = {{6, {}}, {6, {0, 1, 2}}, {6, {5, 4, 3, 2, 1, 0}}, {6, {3, 0}},
                          {6, {2, 5, 1}}, {1, {0}}, {7, {6}}};
    for (const Case& c : cases) {
        auto one = make<Sprite>(), all = make<Sprite>();
        std::vector<DisplayObjectPtr> kids, moved;
        for (int i = 0; i < c.children; ++i) kids.push_back(one->addChild(make<Sprite>()));
        for (int m : c.moved) moved.push_back(kids[size_t(m)]);
        for (size_t i = 0; i < moved.size(); ++i) one->setChildIndex(moved[i], int(i));
        const auto expected = one->children();
        for (auto& k : kids) all->addChild(k);  // the same children, in their first order
        all->moveToBottom(moved);
        EXPECT_EQ(all->children(), expected) << c.children << " children, " << c.moved.size();
    }
}

TEST(Container, MoveToBottomRefusesStrangersAndTwinsAndChangesNothing) {
    auto a = make<Sprite>();
    auto b = make<Sprite>(), c = make<Sprite>(), stranger = make<Sprite>();
    a->addChild(b);
    a->addChild(c);
    const auto before = a->children();
    EXPECT_THROW(a->moveToBottom({c, stranger}), std::invalid_argument);
    EXPECT_THROW(a->moveToBottom({c, b, c}), std::invalid_argument);
    EXPECT_THROW(a->moveToBottom({nullptr}), std::invalid_argument);
    EXPECT_EQ(a->children(), before);
}

TEST(DisplayObject, WidthAndHeightScaleToBounds) {
    auto s = make<Sprite>();
    auto inner = box(10, 0, 20, 40);
    inner->setVisible(false);  // hidden children still count
    s->addChild(inner);
    EXPECT_DOUBLE_EQ(s->width(), 20);
    s->setWidth(48.2);
    s->setHeight(55.7);
    EXPECT_NEAR(s->width(), 48.2, 1e-9);
    EXPECT_NEAR(s->scaleY(), 55.7 / 40, 1e-9);
}

TEST(HitTest, TopmostVisibleDrawnObjectTakesTheTouch) {
    Runtime rt;
    auto root = make<Sprite>();
    rt.setRoot(root);
    auto below = box(0, 0, 100, 100);
    auto ring = make<Sprite>();  // a square with a hole in the middle
    ring->graphics().beginFill(0xFF0000);
    ring->graphics().drawRect(0, 0, 100, 100);
    ring->graphics().drawRect(25, 25, 50, 50);
    root->addChild(below);
    root->addChild(ring);
    Stage& st = rt.stage();
    EXPECT_EQ(st.hitTarget({10, 10}), ring.get());
    EXPECT_EQ(st.hitTarget({50, 50}), below.get());  // through the hole
    ring->setAlpha(0);
    EXPECT_EQ(st.hitTarget({10, 10}), ring.get());  // alpha 0 still hits
    ring->setVisible(false);
    EXPECT_EQ(st.hitTarget({10, 10}), below.get());
    ring->setVisible(true);
    ring->setMouseEnabled(false);
    EXPECT_EQ(st.hitTarget({10, 10}), below.get());
    auto deco = make<Sprite>();  // a decorative layer that never swallows a tap
    deco->addChild(box(0, 0, 100, 100));
    deco->setMouseEnabled(false);
    deco->setMouseChildren(false);
    root->addChild(deco);
    EXPECT_EQ(st.hitTarget({10, 10}), below.get());
    EXPECT_EQ(st.hitTarget({300, 300}), &st);
}

TEST(HitTest, TouchesBubbleWithLocalCoordinates) {
    Runtime rt;
    auto root = make<Sprite>();
    rt.setRoot(root);
    auto button = box(100, 200, 50, 50);
    auto shape = make<Shape>();  // shapes are not targets: the touch goes to the parent
    shape->graphics().beginFill(0);
    shape->graphics().drawRect(0, 0, 50, 50);
    button->addChild(shape);
    root->addChild(button);
    double lx = -1;
    DisplayObject* tgt = nullptr;
    int bubbled = 0;
    button->addEventListener(TouchEvent::TOUCH_BEGIN, ListenerKey::tagged(button.get(), "t"),
                             [&](Event& e) {
                                 lx = static_cast<TouchEvent&>(e).localX;
                                 tgt = dynamic_cast<DisplayObject*>(e.target());
                             });
    root->addEventListener(TouchEvent::TOUCH_BEGIN, ListenerKey::tagged(root.get(), "t"),
                           [&](Event&) { ++bubbled; });
    rt.touch(TouchPhase::Begin, 110, 210);
    rt.touch(TouchPhase::Move, 400, 400, 7);  // not the primary point: dropped
    rt.step();
    EXPECT_DOUBLE_EQ(lx, 10);
    EXPECT_EQ(tgt, button.get());
    EXPECT_EQ(bubbled, 1);
}
