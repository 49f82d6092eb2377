#pragma once
// What a tween is told: the properties to move with their end values, and its options.
#include "platform/Platform.h"
#include "tween/Ease.h"

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tween {

// The value given for one property. A number is an end value. Text is a change: "+=30" and
// "-=30" move the property by 30 either way, other text (and a bool) is read as a number and
// taken as the change, 0 when it does not read as one.
class Value {
public:
    template <class N>
        requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>)
    Value(N endValue) : number_(double(endValue)), isEnd_(true) {}
    Value(bool flag) : number_(flag ? 1 : 0) {}
    Value(const std::string& text);
    Value(const char* text) : Value(std::string(text ? text : "")) {}

    // The change from `start` that this value asks for.
    double changeFrom(double start) const { return isEnd_ ? number_ - start : number_; }

private:
    double number_;
    bool isEnd_ = false;
};

// One animated property, e.g. {prop::x, 726} or {prop::alpha, "-=0.5"}.
struct Property {
    Property(const platform::NumericProperty& which, Value to) : property(&which), value(to) {}
    const platform::NumericProperty* property;
    Value value;
};
using Properties = std::vector<Property>;

// The reserved keys of a tween. Callbacks take no arguments: bind parameters in the closure.
struct Options {
    EaseRef ease;                  // empty: Tween::defaultEase
    std::optional<double> delay;   // seconds (frames with useFrames) before the tween starts
    bool useFrames = false;        // count duration and delay in frames
    bool overwrite = false;        // kill the target's other tweens when this one is created
    std::function<void()> onComplete;  // after the end values are written and the tween is gone
    std::function<void()> onUpdate;    // after every render
    bool runBackwards = false;     // move from the given values back to the current ones
    std::optional<bool> immediateRender;  // true: render once at creation
    Properties startAt;            // values written to the target the moment the tween starts
};

// Reads text as a number: surrounding white space ignored, empty text is 0, decimal (with an
// optional sign and exponent), 0x hex or "Infinity"; anything else is NaN.
double textToNumber(const std::string& text);

}  // namespace tween
