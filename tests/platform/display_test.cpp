/*
 * Covers the display tree from its child lists to the touches that reach it. Containers keep an
 * ordered list in which the last child lies on top, and the stage searches that order for the
 * object under a point, turning the point into each object's own coordinates. That step needs an
 * invertible matrix, so the matrix cases and the collapsed-object cases check two ends of the same
 * rule. Touch tests feed points to a Runtime, call step, and only then look at what the listeners
 * heard.
 */
#include "platform/Runtime.h"
#include "platform/display/MovieClip.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {
// The rectangle starts at the sprite's own origin and the position is set separately, so a local
// touch coordinate is simply the stage point less x and y when nothing is scaled.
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
    // The child is taken out before it goes on top, leaving c2, c3, c1: its index is 2, not 3.
    EXPECT_EQ(a->getChildIndex(c1.get()), 2);
    EXPECT_EQ(a->getChildByName("same"), c2);
    a->setChildIndex(c1, 0);
    EXPECT_EQ(a->getChildAt(1), c2);
    EXPECT_EQ(a->getChildByName("same"), c1);
    b->addChild(c1);  // another parent: moved
    EXPECT_EQ(a->numChildren(), 2);
    EXPECT_EQ(c1->parent(), b.get());
    // Lookup by name has to follow moves as well as renames: c1 took the name away to b and c2 now
    // gives it up, so nobody in a answers to it.
    c2->setName("other");
    EXPECT_EQ(a->getChildByName("same"), nullptr);
    EXPECT_EQ(a->getChildByName("other"), c2);
    // A missing name is an error here, whereas getChildByName answers with null.
    EXPECT_THROW(a->requireChild("missing"), std::runtime_error);
    EXPECT_THROW(a->removeChild(c1), std::invalid_argument);
}

// Putting moved[i] at index i, one after another, defines the expected order. For {2, 5, 1} the
// steps give 2 0 1 3 4 5, then 2 5 0 1 3 4, then 2 5 1 0 3 4, and the single call must end in the
// same place.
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
        // This has to be a copy taken now: adding the children to the other container below
        // empties this one.
        const auto expected = one->children();
        for (auto& k : kids) all->addChild(k);  // the same children, in their first order
        all->moveToBottom(moved);
        EXPECT_EQ(all->children(), expected) << c.children << " children, " << c.moved.size();
    }
}

// Each list is refused as a whole. In the first two c is a proper child and comes first, so moving
// while checking would already have turned b, c into c, b before the throw.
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
    // The offset of 10 does not count, only the extent of the content. Setting the width to 48.2
    // then means a horizontal scale of 48.2 / 20 = 2.41.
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
    // The second rectangle belongs to the same fill as the first, and where the two overlap
    // nothing is filled. The hole spans 25 to 75 both ways.
    ring->graphics().drawRect(25, 25, 50, 50);
    root->addChild(below);
    root->addChild(ring);
    Stage& st = rt.stage();
    EXPECT_EQ(st.hitTarget({10, 10}), ring.get());
    EXPECT_EQ(st.hitTarget({50, 50}), below.get());  // through the hole
    ring->setAlpha(0.05);
    EXPECT_EQ(st.hitTarget({10, 10}), ring.get());  // faint, but seen
    ring->setAlpha(0);
    EXPECT_EQ(st.hitTarget({10, 10}), below.get());  // not seen: no touch
    ring->setAlpha(1);
    ring->setVisible(false);
    EXPECT_EQ(st.hitTarget({10, 10}), below.get());
    ring->setVisible(true);
    ring->setMouseEnabled(false);
    EXPECT_EQ(st.hitTarget({10, 10}), below.get());
    auto deco = make<Sprite>();  // a decorative layer that never swallows a tap
    deco->addChild(box(0, 0, 100, 100));
    deco->setMouseEnabled(false);
    // The box inside is a sprite that can take touches itself, so the layer has to switch off its
    // children as well as itself.
    deco->setMouseChildren(false);
    root->addChild(deco);
    EXPECT_EQ(st.hitTarget({10, 10}), below.get());
    // Where nothing is drawn the answer is the stage itself, not null.
    EXPECT_EQ(st.hitTarget({300, 300}), &st);
}

TEST(Matrix, OnlyAMatrixThatKeepsThePlaneWholeIsInverted) {
    struct Case {
        const char* what;
        Matrix m;
        bool invertible;
    };
    // A matrix without an inverse has a determinant of zero: 1 * 4 - 2 * 2 for the flattened one.
    // For the tiny scale the product 1e-400 is below what a double can hold and becomes zero.
    // Mirroring makes the determinant negative, which must still count as invertible.
    const Case cases[] = {
        {"scale 0 across", Matrix::compose(240, 400, 0, 1, 0), false},
        {"scale 0 down", Matrix::compose(240, 400, 1, 0, 0), false},
        {"scale 0 both ways", Matrix::compose(240, 400, 0, 0, 0), false},
        {"scale 0, turned", Matrix::compose(240, 400, 0, 2, 30), false},
        {"flattened onto a line", Matrix{1, 2, 2, 4, 0, 0}, false},
        {"too small to undo", Matrix::compose(0, 0, 1e-200, 1e-200, 0), false},
        {"moved", Matrix::translation(-30, 12), true},
        {"scaled, mirrored and turned", Matrix::compose(10, 20, -0.5, 3, 75), true},
    };
    for (const Case& c : cases) {
        const std::optional<Matrix> inverse = c.m.inverted();
        EXPECT_EQ(inverse.has_value(), c.invertible) << c.what;
        if (!inverse) continue;
        // These three points do not lie on one line, so bringing all of them back fixes the whole
        // affine map, not just one direction of it.
        for (Point p : {Point{0, 0}, Point{240, 400}, Point{-7, 13}}) {
            const Point back = inverse->apply(c.m.apply(p));
            EXPECT_NEAR(back.x, p.x, 1e-9) << c.what;
            EXPECT_NEAR(back.y, p.y, 1e-9) << c.what;
        }
    }
}

// A cube drawn round its own origin, collapsed by a closing animation, sits over a button: it
// covers no point, so every tap reaches the button or whatever lies there.
TEST(HitTest, ACollapsedObjectCoversNoPoint) {
    struct Case {
        const char* what;
        double scaleX, scaleY;
        bool parentCollapsed;
    };
    const Case cases[] = {
        {"scale 0 across", 0, 1, false},
        {"scale 0 down", 1, 0, false},
        {"scale 0", 0, 0, false},
        {"inside a collapsed container", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        auto root = make<Sprite>();
        rt.setRoot(root);
        auto button = box(100, 100, 80, 40);
        root->addChild(button);
        auto holder = make<Sprite>();
        holder->setX(240);
        holder->setY(400);
        auto cube = box(-20, -20, 40, 40);
        cube->setScaleX(c.scaleX);
        cube->setScaleY(c.scaleY);
        holder->addChild(cube);
        // Here the cube keeps its own scale of 1; it is the combined transform down to it that
        // cannot be undone.
        if (c.parentCollapsed) holder->setScaleX(0);
        root->addChild(holder);
        Stage& st = rt.stage();
        EXPECT_EQ(st.hitTarget({140, 120}), button.get());
        EXPECT_EQ(st.hitTarget({240, 400}), &st);
        EXPECT_EQ(st.hitTarget({5, 795}), &st);
        EXPECT_FALSE(cube->globalToLocal({140, 120}).has_value());
        EXPECT_TRUE(button->getBounds(cube.get()).isEmpty()) << "no bounds in a collapsed space";
        // Undoing all three scales brings every case to the same state, with the cube covering 220
        // to 260 across and 380 to 420 down, centred on the tapped point.
        holder->setScaleX(1);
        cube->setScaleX(1);
        cube->setScaleY(1);
        EXPECT_EQ(st.hitTarget({240, 400}), cube.get()) << "grown back, it takes touches again";
        EXPECT_EQ(st.hitTarget({140, 120}), button.get());
    }
}

// Points in the window's side borders lie outside the stage: what sticks out there is not shown
// and takes no touch, and a touch that begins there reaches nothing on the stage, wherever it
// goes after.
TEST(HitTest, ATouchThatBeginsOutsideTheStageReachesNothingOnIt) {
    Runtime rt;
    auto root = make<Sprite>();
    rt.setRoot(root);
    auto button = box(-40, 60, 120, 50);  // sticks out past the left edge
    root->addChild(button);
    Stage& st = rt.stage();
    // The button spans x -40 to 80 and y 60 to 110, so the first two points lie on its drawing and
    // still give the stage. At x 0 the stage has begun and the button answers.
    const Point outside[] = {{-0.5, 85}, {-40, 85}, {480, 85}, {200, -1}, {200, 800}};
    for (Point p : outside) EXPECT_EQ(st.hitTarget(p), &st) << p.x << ", " << p.y;
    EXPECT_EQ(st.hitTarget({0, 85}), button.get());

    std::vector<std::string> heard;
    for (const char* type :
         {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END}) {
        button->addEventListener(type, ListenerKey::tagged(button.get(), type),
                                 [&](Event& e) { heard.push_back("button " + e.type()); });
        st.addEventListener(type, ListenerKey::tagged(&st, type), [&](Event& e) {
            // Touches on the button may bubble up to the stage, so only those aimed at the stage
            // itself are noted.
            if (e.target() == &st) heard.push_back("stage " + e.type());
        });
    }
    rt.touch(TouchPhase::Begin, -0.5, 85);
    // This point is over the button, yet the move and the end stay with the stage because the
    // touch began outside.
    rt.touch(TouchPhase::Move, 20, 85);
    rt.touch(TouchPhase::End, 20, 85);
    rt.step();
    EXPECT_EQ(heard, (std::vector<std::string>{"stage touchBegin", "stage touchMove",
                                               "stage touchEnd"}));
    heard.clear();
    rt.touch(TouchPhase::Begin, 20, 85);
    // The end falls outside the stage, so the button that got the begin hears no end; code that
    // waits for one must listen on the stage too.
    rt.touch(TouchPhase::End, -0.5, 85);
    rt.step();
    EXPECT_EQ(heard, (std::vector<std::string>{"button touchBegin", "stage touchEnd"}))
        << "a touch from inside is the button's until it leaves the stage";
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
    // Neither -1 nor null can come from the expected touch, so a listener that never ran fails the
    // checks.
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
    // The touch at 110 on the stage is 10 inside the button, which sits at x 100.
    EXPECT_DOUBLE_EQ(lx, 10);
    EXPECT_EQ(tgt, button.get());
    EXPECT_EQ(bubbled, 1);
}
