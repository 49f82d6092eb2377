#pragma once
// Ease curves: map the linear progress p (0..1) of a tween to the eased ratio it applies.
// Ease objects are shared by any number of tweens and live for the whole run.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace tween {

// The classic four-argument easing function: (time, start, change, duration) -> value.
using EaseFunction = double (*)(double t, double b, double c, double d);

// The power curves of Ease (inline: tweens call it once per frame each).
inline double powerRatio(std::int32_t type, std::int32_t power, double p) {
    double r = type == 1 ? 1 - p : type == 2 ? p : p < 0.5 ? p * 2 : (1 - p) * 2;
    switch (power) {
        case 1: r *= r; break;
        case 2: r *= r * r; break;
        case 3: r *= r * r * r; break;
        case 4: r *= r * r * r * r; break;
        default: break;
    }
    if (type == 1) return 1 - r;
    if (type == 2) return r;
    return p < 0.5 ? r / 2 : 1 - r / 2;
}

class Ease {
public:
    // Called with the parameter list [p, 0, 1, 1, extra...].
    using Function = std::function<double(std::span<const double>)>;

    // A power curve: type 1 out, 2 in, anything else in-out; power 1..4 raises the base to
    // 2..5, anything else leaves it linear. Type and power are truncated to 32-bit integers.
    explicit Ease(double type = 0, double power = 0);
    // A curve computed by `func`; `extraParams` follow [p, 0, 1, 1] in its argument list.
    Ease(Function func, std::optional<std::vector<double>> extraParams = std::nullopt,
         double type = 0, double power = 0);
    // The four-argument form, called as func(p, 0, 1, 1).
    Ease(EaseFunction func, std::optional<std::vector<double>> extraParams = std::nullopt,
         double type = 0, double power = 0);
    virtual ~Ease() = default;

    virtual double getRatio(double p) const;
    // True when getRatio is the plain power curve (no function, no subclass curve).
    bool isPowerCurve() const;

    double p1() const { return _p1; }
    double p2() const { return _p2; }
    double p3() const { return _p3; }
    std::int32_t type() const { return _type; }
    std::int32_t power() const { return _power; }
    // When true, tweens ask the curve for the ratio at the very ends instead of using 0 and 1.
    bool calcEnd() const { return _calcEnd; }

protected:
    Function _func;
    mutable std::vector<double> _params;  // element 0 is rewritten with p on every call
    double _p1, _p2, _p3;                 // curve parameters, NaN until set
    std::int32_t _type;
    std::int32_t _power;
    bool _calcEnd = false;
};

// Quintic curves.
class Strong {
public:
    static const Ease easeOut;
    static const Ease easeIn;
    static const Ease easeInOut;
};

class ElasticOut : public Ease {
public:
    static constexpr double _2PI = 6.283185307179586;
    static const ElasticOut ease;

    explicit ElasticOut(double amplitude = 1, double period = 0.3);
    double getRatio(double p) const override;
    std::shared_ptr<ElasticOut> config(double amplitude = 1, double period = 0.3) const;
};

class ElasticIn : public Ease {
public:
    static constexpr double _2PI = ElasticOut::_2PI;
    static const ElasticIn ease;

    explicit ElasticIn(double amplitude = 1, double period = 0.3);
    double getRatio(double p) const override;
    std::shared_ptr<ElasticIn> config(double amplitude = 1, double period = 0.3) const;
};

class ElasticInOut : public Ease {
public:
    static constexpr double _2PI = ElasticOut::_2PI;
    static const ElasticInOut ease;

    // A period of 0 or NaN falls back to 0.45 here (0.3 for the other two).
    explicit ElasticInOut(double amplitude = 1, double period = 0.3);
    double getRatio(double p) const override;
    std::shared_ptr<ElasticInOut> config(double amplitude = 1, double period = 0.3) const;
};

// Elastic curves with amplitude 1 and period 0.3 (distinct objects from the classes' `ease`).
class Elastic {
public:
    static const ElasticOut easeOut;
    static const ElasticIn easeIn;
    static const ElasticInOut easeInOut;
};

// The `ease` a tween is given: a shared Ease object or a four-argument function; empty means the
// tween's default. Ease objects are referred to, not copied: pass a static curve or a shared_ptr
// (config() results), never a temporary.
class EaseRef {
public:
    EaseRef() = default;
    EaseRef(const Ease& ease) : ease_(&ease) {}
    EaseRef(const Ease&&) = delete;
    template <std::derived_from<Ease> E>
    EaseRef(std::shared_ptr<E> ease) : owned_(std::move(ease)), ease_(owned_.get()) {}
    template <class F>
        requires std::is_convertible_v<F, EaseFunction>
    EaseRef(F fn) : function_(fn) {}

    bool empty() const { return !ease_ && !function_; }
    const Ease* ease() const { return ease_; }
    EaseFunction function() const { return function_; }

private:
    std::shared_ptr<const Ease> owned_;
    const Ease* ease_ = nullptr;
    EaseFunction function_ = nullptr;
};

}  // namespace tween
