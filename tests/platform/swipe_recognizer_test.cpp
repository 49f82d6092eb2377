#include "platform/input/SwipeRecognizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr double kThreshold = 13;

std::string name(std::optional<SwipeDiagonal> d) {
    if (!d) return "none";
    switch (*d) {
        case SwipeDiagonal::UpRight: return "up-right";
        case SwipeDiagonal::UpLeft: return "up-left";
        case SwipeDiagonal::DownRight: return "down-right";
        case SwipeDiagonal::DownLeft: return "down-left";
    }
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
    SwipeRecognizer r;
    std::vector<std::string> answers;
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Begin: r.begin(s.at); break;
            case Step::End: r.end(); break;
            case Step::Move: {
                const std::optional<Swipe> swipe = r.move(s.at, kThreshold);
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

TEST(SwipeRecognizer, AnglesGiveDiagonalsAndSectorsWithOpenBounds) {
    struct Angle {
        double degrees;
        const char* diagonal;
        const char* sector;  // sectors 30 degrees either side of straight up and down
    };
    const Angle angles[] = {
        {-30, "up-right", "up-right"}, {-89, "up-right", "up"},      {-90, "none", "up"},
        {-100, "up-left", "up"},       {-150, "up-left", "up-left"}, {-180, "up-left", "up-left"},
        {30, "down-right", "down-right"}, {90, "none", "down"},      {100, "down-left", "down"},
        {150, "down-left", "down-left"}, {180, "down-left", "down-left"},
        {0, "none", "none"},           {-60, "up-right", "none"},    {-120, "up-left", "none"},
        {60, "down-right", "none"},    {120, "down-left", "none"},
    };
    for (const Angle& a : angles) {
        const Swipe swipe{a.degrees};
        EXPECT_EQ(name(swipe.diagonal()), a.diagonal) << a.degrees;
        EXPECT_EQ(name(swipe.sector(30)), a.sector) << a.degrees;
    }
}

}  // namespace
