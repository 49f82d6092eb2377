/*
 * Drives a swipe recognizer through touches and checks when it answers and which way the swipe
 * points. A begin arms it, and the first move that lies at least the threshold away from the begin
 * point yields a swipe and uses up the touch; an end disarms it. The first test feeds plain points
 * through a small step player. The later ones dispatch touch events through a tree of nodes, where
 * a listener on one node does the arming and the recognizer has to notice the end by itself. The
 * last test skips touches and reads the direction straight from an angle.
 */
#include "platform/input/SwipeRecognizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The least distance from the begin point that counts as a swipe. It is handed to each move call,
// and 5 and 12 make exactly 13 (25 + 144 = 169), which lets a case land right on the limit.
constexpr double kThreshold = 13;

std::string name(std::optional<SwipeDiagonal> d) {
    // An empty direction gets a word of its own, so the tables can expect "none" like any other
    // answer.
    if (!d) return "none";
    switch (*d) {
        case SwipeDiagonal::UpRight: return "up-right";
        case SwipeDiagonal::UpLeft: return "up-left";
        case SwipeDiagonal::DownRight: return "down-right";
        case SwipeDiagonal::DownLeft: return "down-left";
    }
    // Reached only by a value that matches no case above; it then shows up in a failure as an odd
    // word.
    return "?";
}

std::string name(std::optional<SwipeSector> s) {
    if (!s) return "none";
    switch (*s) {
        case SwipeSector::UpRight: return "up-right";
        case SwipeSector::Up: return "up";
        case SwipeSector::UpLeft: return "up-left";
        case SwipeSector::DownLeft: return "down-left";
        case SwipeSector::Down: return "down";
        case SwipeSector::DownRight: return "down-right";
    }
    return "?";
}

// One touch event; a move records what the recognizer answered.
struct Step {
    enum Kind { Begin, Move, End } kind;
    // Has a default so that an end can leave it out; the player does not read it for an end.
    Point at{};
};
Step begin(double x, double y) { return {Step::Begin, {x, y}}; }
Step move(double x, double y) { return {Step::Move, {x, y}}; }
Step end() { return {Step::End}; }

struct Case {
    const char* what;
    std::vector<Step> steps;
    // Per move: "-" no swipe, "axis" a swipe exactly along an axis, else its diagonal.
    std::vector<std::string> answers;
};

std::vector<std::string> play(const std::vector<Step>& steps) {
    // One recognizer serves the whole list, so what a begin, a move or an end leaves behind
    // reaches the next step, while each case starts from a fresh one.
    SwipeRecognizer r;
    std::vector<std::string> answers;
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Begin: r.begin(s.at); break;
            // An end adds no answer, so the list has exactly one entry per move.
            case Step::End: r.end(); break;
            case Step::Move: {
                const std::optional<Swipe> swipe = r.move(s.at, kThreshold);
                // The missing swipe must be ruled out first, because asking for a diagonal needs a
                // swipe to ask.
                if (!swipe)
                    answers.push_back("-");
                else if (!swipe->diagonal())
                    answers.push_back("axis");
                else
                    answers.push_back(name(swipe->diagonal()));
                break;
            }
        }
    }
    return answers;
}

TEST(SwipeRecognizer, AnswersOnceATouchHasGoneTheThresholdFromItsBegin) {
    // Y grows downwards, so (110, 90) from (100, 100) is up-right. Moving to (105, 111.9) covers
    // about 12.91 and gives nothing, while (105, 112) covers exactly 13 and answers. Distance is
    // taken from the begin point, not from the previous move. Straight left is an angle of 180,
    // which counts as down-left; the other three straight directions have no diagonal.
    const Case cases[] = {
        {"down-right", {begin(100, 100), move(110, 110)}, {"down-right"}},
        {"up-left", {begin(100, 100), move(90, 90)}, {"up-left"}},
        {"up-right", {begin(100, 100), move(110, 90)}, {"up-right"}},
        {"down-left", {begin(100, 100), move(90, 110)}, {"down-left"}},
        {"straight left is down-left", {begin(100, 100), move(87, 100)}, {"down-left"}},
        {"straight right spends the touch", {begin(100, 100), move(113, 100), move(100, 130)},
         {"axis", "-"}},
        {"straight up and straight down", {begin(100, 100), move(100, 87), end(),
                                           begin(100, 100), move(100, 113)},
         {"axis", "axis"}},
        {"below the threshold, then at it", {begin(100, 100), move(105, 111.9), move(105, 112)},
         {"-", "down-right"}},
        {"above the threshold", {begin(100, 100), move(106, 112)}, {"down-right"}},
        {"one swipe per touch", {begin(100, 100), move(120, 120), move(140, 140), move(60, 60)},
         {"down-right", "-", "-"}},
        {"the next touch swipes again", {begin(100, 100), move(120, 120), end(), begin(60, 60),
                                         move(40, 40)},
         {"down-right", "up-left"}},
        {"a drag that comes in without a begin", {move(200, 200), move(300, 300)}, {"-", "-"}},
        {"a tap, then a drag that comes in", {begin(100, 100), end(), move(200, 200),
                                              move(300, 300)},
         {"-", "-"}},
        {"touch end disarms a short drag", {begin(100, 100), move(105, 105), end(),
                                            move(300, 300)},
         {"-", "-"}},
    };
    for (const Case& c : cases) EXPECT_EQ(play(c.steps), c.answers) << c.what;
}

// A node of a small event tree: the top stands for the stage.
class Node : public EventDispatcher {
public:
    explicit Node(Node* parent = nullptr) : parent_(parent) {}
    // The link an event follows upwards; the top returns null, which ends the path.
    EventDispatcher* eventParent() const override { return parent_; }

private:
    // Not owned. The tests declare a parent before its children, so the children are destroyed
    // first.
    Node* parent_;
};

// A touch that armed a swipe on the area and ended anywhere leaves nothing armed, so a drag that
// comes into the area afterwards moves nothing.
TEST(SwipeRecognizer, ATouchEndAnywhereUnderTheTopDisarms) {
    struct End {
        const char* endsOn;
        bool stopped;  // a handler there stops the end from travelling on
    };
    // An end stopped on "other" or "inner" does not bubble up to the top, so these rows fail if
    // disarming waits for it there.
    const End ends[] = {
        {"area", false}, {"other", false}, {"other", true}, {"top", false}, {"inner", true},
    };
    for (const End& c : ends) {
        SCOPED_TRACE(std::string(c.endsOn) + (c.stopped ? ", stopped" : ""));
        // The area and "other" are siblings, and "inner" sits one level below "other", so an end
        // on either of those never passes through the area.
        Node top, area(&top), other(&top), inner(&other);
        SwipeRecognizer swipe;
        area.addEventListener(TouchEvent::TOUCH_BEGIN, ListenerKey::tagged(&area, "arm"),
                              [&](Event& e) { swipe.begin(static_cast<TouchEvent&>(e)); });
        Node* nodes[] = {&area, &other, &top, &inner};
        const char* names[] = {"area", "other", "top", "inner"};
        Node* endsOn = nullptr;
        // Each case must name one of these four nodes; otherwise the pointer stays null and is
        // used below.
        for (int i = 0; i < 4; ++i)
            if (std::string(names[i]) == c.endsOn) endsOn = nodes[i];
        if (c.stopped)
            endsOn->addEventListener(TouchEvent::TOUCH_END, ListenerKey::tagged(endsOn, "stop"),
                                     [](Event& e) { e.stopPropagation(); });

        TouchEvent down(TouchEvent::TOUCH_BEGIN, 240, 585);
        area.dispatchEvent(down);
        // Without this check the test could pass on a recognizer that had never been armed.
        ASSERT_TRUE(swipe.armed());
        TouchEvent up(TouchEvent::TOUCH_END, 240, 640);
        endsOn->dispatchEvent(up);
        EXPECT_FALSE(swipe.armed());
        // The point is 220 to the left of the begin, far past the threshold, so only a disarmed
        // recognizer stays silent.
        EXPECT_FALSE(swipe.move({20, 600}, kThreshold)) << "a drag that comes in";
    }
}

TEST(SwipeRecognizer, ATouchBegunOnTheAreaStillSwipesAfterAnEarlierEnd) {
    Node top, area(&top);
    SwipeRecognizer swipe;
    area.addEventListener(TouchEvent::TOUCH_BEGIN, ListenerKey::tagged(&area, "arm"),
                          [&](Event& e) { swipe.begin(static_cast<TouchEvent&>(e)); });
    // The second round shows that the end which closed the first one does not spoil a new begin.
    for (int touch = 0; touch < 2; ++touch) {
        TouchEvent down(TouchEvent::TOUCH_BEGIN, 100, 100);
        area.dispatchEvent(down);
        const auto swiped = swipe.move({120, 120}, kThreshold);
        // Stops the test here, since the next line reads the swipe.
        ASSERT_TRUE(swiped) << "touch " << touch;
        EXPECT_EQ(name(swiped->diagonal()), "down-right");
        TouchEvent up(TouchEvent::TOUCH_END, 120, 120);
        top.dispatchEvent(up);
    }
}

// Two fingers down at once: only the one that armed can swipe or disarm; the other one's moves
// and end, wherever they go, change nothing.
TEST(SwipeRecognizer, FollowsOnlyTheTouchThatArmed) {
    Node top, area(&top), button(&top);
    SwipeRecognizer swipe;
    area.addEventListener(TouchEvent::TOUCH_BEGIN, ListenerKey::tagged(&area, "arm"),
                          [&](Event& e) { swipe.begin(static_cast<TouchEvent&>(e)); });
    constexpr int kBoardFinger = 3, kOtherFinger = 4;
    TouchEvent down(TouchEvent::TOUCH_BEGIN, 100, 100, kBoardFinger);
    area.dispatchEvent(down);
    TouchEvent press(TouchEvent::TOUCH_BEGIN, 400, 700, kOtherFinger);
    // The button has no arming listener, so this press does not reach the recognizer.
    button.dispatchEvent(press);
    // This point is about 56.6 from the begin, so it would answer up-left if the finger's id were
    // ignored.
    EXPECT_FALSE(swipe.move(TouchEvent(TouchEvent::TOUCH_MOVE, 60, 60, kOtherFinger), kThreshold))
        << "the other finger's drag";
    TouchEvent otherUp(TouchEvent::TOUCH_END, 60, 60, kOtherFinger);
    // Sent to the area itself, to show that the finger decides and not the node the end lands on.
    area.dispatchEvent(otherUp);
    EXPECT_TRUE(swipe.armed()) << "the other finger lifted";
    const auto swiped =
        swipe.move(TouchEvent(TouchEvent::TOUCH_MOVE, 120, 120, kBoardFinger), kThreshold);
    ASSERT_TRUE(swiped);
    EXPECT_EQ(name(swiped->diagonal()), "down-right");
    // The swipe above used up the touch, so the same event is sent again to arm for a second one.
    area.dispatchEvent(down);
    TouchEvent up(TouchEvent::TOUCH_END, 100, 100, kBoardFinger);
    button.dispatchEvent(up);
    EXPECT_FALSE(swipe.armed()) << "the finger that armed lifted";
}

TEST(SwipeRecognizer, AnglesGiveDiagonalsAndSectorsWithOpenBounds) {
    struct Angle {
        double degrees;
        const char* diagonal;
        const char* sector;  // sectors 30 degrees either side of straight up and down
    };
    // Negative angles point up. With 30 degrees either side, "up" lies strictly between -120 and
    // -60, so -100 is up while -60 and -120 belong to no sector. 0 has neither a diagonal nor a
    // sector, but 180 and -180 count as left, down and up respectively.
    const Angle angles[] = {
        {-30, "up-right", "up-right"}, {-89, "up-right", "up"},      {-90, "none", "up"},
        {-100, "up-left", "up"},       {-150, "up-left", "up-left"}, {-180, "up-left", "up-left"},
        {30, "down-right", "down-right"}, {90, "none", "down"},      {100, "down-left", "down"},
        {150, "down-left", "down-left"}, {180, "down-left", "down-left"},
        {0, "none", "none"},           {-60, "up-right", "none"},    {-120, "up-left", "none"},
        {60, "down-right", "none"},    {120, "down-left", "none"},
    };
    for (const Angle& a : angles) {
        // Built straight from the angle, so neither a threshold nor rounding from points plays a
        // part.
        const Swipe swipe{a.degrees};
        EXPECT_EQ(name(swipe.diagonal()), a.diagonal) << a.degrees;
        EXPECT_EQ(name(swipe.sector(30)), a.sector) << a.degrees;
    }
}

}  // namespace
