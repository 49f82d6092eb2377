#pragma once
// What the frame walk reads of a live tween, kept together in one record; the engine holds the
// records of all live tweens in one contiguous list in creation order.
#include "platform/Platform.h"
#include "tween/Ease.h"

#include <cstddef>
#include <cstdint>

namespace tween {

class Tween;

// One animated property of one object, resolved when the tween starts.
struct PropertyNode {
    platform::DisplayObject* t;  // kept alive by the tween's targets
    const platform::NumericProperty* p;
    double s;  // start value
    double c;  // change
};

// How the ratio between the ends is computed: a power curve or the default quadratic ease-out
// inline, an Ease's getRatio, or a four-argument function.
enum class Curve : std::uint8_t { Power, DefaultEase, EaseObject, Function };

// Two cache lines: the walk reads records one after the other.
struct alignas(64) TweenRecord {
    static constexpr std::size_t kInlineNodes = 3;  // as many properties as the game moves at once

    Tween* tween;  // null once the tween has left the list (until the list is compacted)
    double startTime;
    double duration;
    // Of a power curve: 1 out, 2 in, 3 in-out; power 1..4, else 0 (linear). Ease::type() and
    // power() narrowed to what powerRatio tells apart.
    std::int8_t curveType = 0, curvePower = 0;
    Curve curve = Curve::Function;
    bool useFrames = false;
    // Started, an inline curve, no onUpdate, every node inline and a plain field: while running
    // the walk renders it here, with no call.
    bool direct = false;
    bool spilled = false;  // more nodes than fit here: the tween holds them
    std::uint8_t nodeCount = 0;  // nodes held here
    PropertyNode nodes[kInlineNodes];

    void setPowerCurve(std::int32_t type, std::int32_t power) {
        curve = Curve::Power;
        curveType = std::int8_t(type == 1 || type == 2 ? type : 3);
        curvePower = std::int8_t(power >= 1 && power <= 4 ? power : 0);
    }

    // The ratio of an inline curve at `time`, strictly between 0 and the duration.
    double inlineRatio(double time) const {
        if (curve == Curve::Power) return powerRatio(curveType, curvePower, time / duration);
        return -(time / duration) * (time / duration - 2);  // as Tween::defaultEase
    }

    // A direct tween's render strictly between its ends: the ratio once, then one store a node.
    void renderDirect(double time) const {
        const double r = inlineRatio(time);
        for (std::uint8_t i = 0; i < nodeCount; ++i) {
            const PropertyNode& n = nodes[i];
            n.t->*(n.p->field) = n.c * r + n.s;
        }
    }
};
static_assert(sizeof(TweenRecord) == 128);

}  // namespace tween
