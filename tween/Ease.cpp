/*
 * Computes eased ratios from linear progress, through a supplied function, a power curve or an
 * elastic sine. The constructors settle the parameters once, and getRatio() then only evaluates
 * the curve. The elastic classes leave the base function empty and override getRatio(), using the
 * three values worked out by elasticParams(). The shared static curves are built from kBaseParams,
 * so their definitions must stay below it in this file.
 */
#include "tween/Ease.h"

#include <cmath>
#include <limits>
#include <typeinfo>

namespace tween {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::vector<double> kBaseParams{0, 0, 1, 1};

// Truncates toward zero and wraps into the signed 32-bit range; NaN and infinities give 0.
std::int32_t toInt32(double v) {
    if (!std::isfinite(v)) return 0;
    double wrapped = std::fmod(std::trunc(v), 4294967296.0);
    // fmod keeps the sign, so negatives are moved up before the unsigned cast: -1.7 becomes -1,
    // then 4294967295, and ends as -1.
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

std::vector<double> paramsWith(const std::optional<std::vector<double>>& extra) {
    std::vector<double> params = kBaseParams;
    if (extra) params.insert(params.end(), extra->begin(), extra->end());
    return params;
}

// 0 and NaN count as "not given".
double orDefault(double v, double fallback) { return (v == 0 || std::isnan(v)) ? fallback : v; }

struct ElasticParams {
    double p1, p2, p3;
};

ElasticParams elasticParams(double amplitude, double period, double periodFallback) {
    ElasticParams e;
    e.p1 = orDefault(amplitude, 1);
    e.p2 = orDefault(period, periodFallback);
    // p3 shifts the sine so the curve meets its end value: amplitude 1 and period 0.3 give 0.3 / 4
    // = 0.075. An amplitude of 0.5 makes asin(2) NaN, which orDefault turns into no shift.
    e.p3 = e.p2 / ElasticOut::_2PI * orDefault(std::asin(1 / e.p1), 0);
    return e;
}
}  // namespace

Ease::Ease(double type, double power) : Ease(Function{}, std::nullopt, type, power) {}

Ease::Ease(Function func, std::optional<std::vector<double>> extraParams, double type,
           double power)
    : _func(std::move(func)), _params(paramsWith(extraParams)), _p1(kNaN), _p2(kNaN), _p3(kNaN),
      _type(toInt32(type)), _power(toInt32(power)) {}

// A null pointer becomes an empty Function, so getRatio() falls back to the power curve instead of
// calling it.
Ease::Ease(EaseFunction func, std::optional<std::vector<double>> extraParams, double type,
           double power)
    : Ease(func ? Function([func](std::span<const double> a) { return func(a[0], a[1], a[2], a[3]); })
                : Function{},
           std::move(extraParams), type, power) {}

double Ease::getRatio(double p) const {
    if (_func) {
        // The list is reused to avoid building one per call, so calls on one shared object must
        // not overlap.
        _params[0] = p;
        return _func(_params);
    }
    return powerRatio(_type, _power, p);
}

// The exact type matters: an elastic ease also has no function, and its type and power of 0 would
// otherwise pass for a linear curve.
bool Ease::isPowerCurve() const { return !_func && typeid(*this) == typeid(Ease); }

const Ease Strong::easeOut(1, 4);
const Ease Strong::easeIn(2, 4);
const Ease Strong::easeInOut(3, 4);

// ---- elastic ----

ElasticOut::ElasticOut(double amplitude, double period) {
    auto e = elasticParams(amplitude, period, 0.3);
    _p1 = e.p1, _p2 = e.p2, _p3 = e.p3;
}

double ElasticOut::getRatio(double p) const {
    // With the default parameters p = 0 gives exactly sin(-90°) + 1 = 0, but p = 1 gives about
    // 1.0005, since the swing has only shrunk to 1/1024.
    return _p1 * std::exp2(-10 * p) * std::sin((p - _p3) * _2PI / _p2) + 1;
}

std::shared_ptr<ElasticOut> ElasticOut::config(double amplitude, double period) const {
    // Makes a separate object, so the shared static curve keeps its parameters.
    return std::make_shared<ElasticOut>(amplitude, period);
}

ElasticIn::ElasticIn(double amplitude, double period) {
    auto e = elasticParams(amplitude, period, 0.3);
    _p1 = e.p1, _p2 = e.p2, _p3 = e.p3;
}

double ElasticIn::getRatio(double p) const {
    return -(_p1 * std::exp2(10 * (p - 1)) * std::sin((p - 1 - _p3) * _2PI / _p2));
}

std::shared_ptr<ElasticIn> ElasticIn::config(double amplitude, double period) const {
    return std::make_shared<ElasticIn>(amplitude, period);
}

ElasticInOut::ElasticInOut(double amplitude, double period) {
    auto e = elasticParams(amplitude, period, 0.45);
    _p1 = e.p1, _p2 = e.p2, _p3 = e.p3;
}

double ElasticInOut::getRatio(double p) const {
    // q runs from -1 to 1. At the default settings both halves give 0.5 at q = 0, so they join
    // without a jump.
    double q = p * 2 - 1;
    if (p * 2 < 1) return -0.5 * _p1 * std::exp2(10 * q) * std::sin((q - _p3) * _2PI / _p2);
    return 0.5 * _p1 * std::exp2(-10 * q) * std::sin((q - _p3) * _2PI / _p2) + 1;
}

std::shared_ptr<ElasticInOut> ElasticInOut::config(double amplitude, double period) const {
    return std::make_shared<ElasticInOut>(amplitude, period);
}

const ElasticOut ElasticOut::ease(1, 0.3);
const ElasticIn ElasticIn::ease(1, 0.3);
const ElasticInOut ElasticInOut::ease(1, 0.3);

const ElasticOut Elastic::easeOut(1, 0.3);
const ElasticIn Elastic::easeIn(1, 0.3);
const ElasticInOut Elastic::easeInOut(1, 0.3);

}  // namespace tween
