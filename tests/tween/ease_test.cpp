/*
 * Checks easing curves by calling them directly at chosen shares of the duration, with no clock or
 * display object involved. Two tables pair an ease with expected numbers, one for curve values and
 * one for the amplitude, period and phase that an elastic ease settles on. The remaining tests
 * cover reconfiguring a shared ease and wrapping a plain function as one. A power ease raises to
 * its power plus one, so power 4 at 0.5 going out gives 1 - 0.5^5 = 0.96875.
 */
#include "tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tween;

namespace {
// Takes elapsed time, start, change and duration, in that order. With start 0, change 1 and
// duration 1 the result is the ratio itself: at 0.5 it is -0.5 * (0.5 - 2) = 0.75.
double quadOut(double t, double b, double c, double d) { return -c * (t / d) * (t / d - 2) + b; }
}  // namespace

TEST(Ease, CurveValues) {
    const Ease linear;
    // Powers outside the usable range must fall back to the straight line whatever the type, so
    // 0.3 comes back as 0.3.
    const Ease inPowerSeven(2, 7), inPowerZero(2, 0), inNegativePower(2, -1);
    // Fractions are cut, not rounded: (1.9, 4.7) acts as type 1, power 4. Rounding would give type
    // 2, power 5 and another curve.
    const Ease outSquare(1, 1), inCube(2, 2), inOutQuart(3, 3), truncated(1.9, 4.7), otherType(-1, 4);
    const ElasticInOut inOutPeriodFallback(1, 0);
    struct Case {
        const char* name;
        // A reference keeps the derived elastic eases whole, where a copy into an Ease would slice
        // them. The eases named in the table must therefore outlive it.
        const Ease& ease;
        double p;
        double ratio;
    };
    const Case cases[] = {
        {"Strong.easeOut 0.5", Strong::easeOut, 0.5, 0.96875},
        {"Strong.easeIn 0.5", Strong::easeIn, 0.5, 0.03125},
        {"Strong.easeInOut 0.5 takes the second branch", Strong::easeInOut, 0.5, 0.5},
        {"Strong.easeInOut 0.25", Strong::easeInOut, 0.25, 16 * std::pow(0.25, 5)},
        {"Strong.easeInOut 0.75", Strong::easeInOut, 0.75, 1 - std::pow(0.5, 5) / 2},
        {"Strong.easeOut 0", Strong::easeOut, 0, 0},
        {"Strong.easeOut 1", Strong::easeOut, 1, 1},
        {"defaults are linear", linear, 0.3, 0.3},
        {"power 7 leaves the base", inPowerSeven, 0.3, 0.3},
        {"power 0 leaves the base", inPowerZero, 0.3, 0.3},
        {"negative power leaves the base", inNegativePower, 0.3, 0.3},
        {"out, power 1 squares", outSquare, 0.3, 1 - 0.7 * 0.7},
        {"in, power 2 cubes", inCube, 0.5, 0.125},
        {"in-out power 3", inOutQuart, 0.75, 1 - 0.0625 / 2},
        {"type and power truncate", truncated, 0.5, 0.96875},
        {"any other type is in-out", otherType, 0.25, 16 * std::pow(0.25, 5)},
        {"Elastic.easeOut 0", Elastic::easeOut, 0, 0},
        {"Elastic.easeOut 0.1 overshoots", Elastic::easeOut, 0.1, 1.25},
        {"Elastic.easeOut 0.25", Elastic::easeOut, 0.25, 0.9116116523516815},
        {"Elastic.easeOut 1 is not exactly 1", Elastic::easeOut, 1, 1.00048828125},
        {"Elastic.easeIn 0.5", Elastic::easeIn, 0.5, -0.015625},
        {"Elastic.easeIn 0.75", Elastic::easeIn, 0.75, 0.08838834764831845},
        {"Elastic.easeIn 1", Elastic::easeIn, 1, 1},
        {"Elastic.easeInOut 0.25", Elastic::easeInOut, 0.25, -0.0078125},
        {"Elastic.easeInOut 0.5", Elastic::easeInOut, 0.5, 0.5},
        {"Elastic.easeInOut 0.75", Elastic::easeInOut, 0.75, 1.0078125},
        {"ElasticOut.ease equals Elastic.easeOut", ElasticOut::ease, 0.25, 0.9116116523516815},
        {"ElasticInOut period fallback 0.45", inOutPeriodFallback, 0.75,
         0.5 * std::exp2(-5) * std::sin((0.5 - 0.1125) * 2 * M_PI / 0.45) + 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.ease.getRatio(c.p), c.ratio, 1e-12) << c.name;
}

// A comparison with NaN is false, so the input falls through to the last branch and has to come
// out as NaN, not as a plausible ratio.
TEST(Ease, NotANumberTakesTheElseSides) {
    EXPECT_TRUE(std::isnan(Strong::easeInOut.getRatio(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Ease, ElasticParameters) {
    struct Case {
        const char* name;
        const Ease& ease;
        // Amplitude, period and phase. The phase is period / 2π * asin(1 / amplitude), which for
        // amplitude 1 is a quarter of the period: 0.3 gives 0.075 and 0.45 gives 0.1125.
        double p1, p2, p3;
    };
    const ElasticOut weak(0.5), zeroAmplitude(0), zeroPeriod(1, 0);
    const ElasticIn inNaN(std::nan(""), std::nan(""));
    const ElasticInOut inOutZeroPeriod(1, 0);
    const Case cases[] = {
        {"Elastic.easeOut", Elastic::easeOut, 1, 0.3, 0.075},
        {"Elastic.easeInOut keeps period 0.3", Elastic::easeInOut, 1, 0.3, 0.075},
        {"ElasticInOut period 0 -> 0.45", inOutZeroPeriod, 1, 0.45, 0.1125},
        {"ElasticOut period 0 -> 0.3", zeroPeriod, 1, 0.3, 0.075},
        {"amplitude 0.5: asin(2) is NaN -> phase 0", weak, 0.5, 0.3, 0},
        {"amplitude 0 -> 1", zeroAmplitude, 1, 0.3, 0.075},
        {"NaN amplitude and period", inNaN, 1, 0.3, 0.075},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.ease.p1(), c.p1) << c.name;
        EXPECT_DOUBLE_EQ(c.ease.p2(), c.p2) << c.name;
        EXPECT_NEAR(c.ease.p3(), c.p3, 1e-15) << c.name;
        EXPECT_FALSE(c.ease.calcEnd()) << c.name;
    }
    // A power ease has no elastic parameters and answers NaN for the first one.
    EXPECT_TRUE(std::isnan(Strong::easeOut.p1()));
    EXPECT_EQ(Strong::easeOut.type(), 1);
    EXPECT_EQ(Strong::easeOut.power(), 4);
}

TEST(Ease, ConfigMakesAFreshObject) {
    // Amplitude 2 and period 0.5 give a phase of 0.5 / 12, since asin(0.5) is π / 6. The shared
    // ease must keep its own 1 and 0.3, because other tweens use the same object.
    auto custom = Elastic::easeOut.config(2, 0.5);
    EXPECT_NE(custom.get(), &Elastic::easeOut);
    EXPECT_DOUBLE_EQ(custom->p1(), 2);
    EXPECT_DOUBLE_EQ(custom->p2(), 0.5);
    EXPECT_NEAR(custom->getRatio(0.3), 0.9738678841830868, 1e-12);
    EXPECT_DOUBLE_EQ(Elastic::easeOut.p1(), 1);
    EXPECT_DOUBLE_EQ(Elastic::easeOut.p2(), 0.3);
    EXPECT_NE(static_cast<const Ease*>(&Elastic::easeOut), &ElasticOut::ease);
    // A period of 0 selects the in-out fallback of 0.45, while leaving the arguments out selects
    // 0.3.
    EXPECT_DOUBLE_EQ(Elastic::easeInOut.config(1, 0)->p2(), 0.45);
    EXPECT_DOUBLE_EQ(Elastic::easeIn.config()->p2(), 0.3);
}

TEST(Ease, FunctionForms) {
    const Ease fourArgs(&quadOut);
    EXPECT_DOUBLE_EQ(fourArgs.getRatio(0.5), 0.75);
    EXPECT_DOUBLE_EQ(fourArgs.getRatio(0.25), quadOut(0.25, 0, 1, 1));

    std::vector<double> seen;
    // Extra parameters follow the four standard arguments, so a[4] is the 3 and the result at 0.5
    // is 1.5.
    const Ease withExtras([&](std::span<const double> a) {
        seen.assign(a.begin(), a.end());
        return a[0] * a[4];
    }, std::vector<double>{3, 5});
    EXPECT_DOUBLE_EQ(withExtras.getRatio(0.5), 1.5);
    EXPECT_EQ(seen, (std::vector<double>{0.5, 0, 1, 1, 3, 5}));
    // A second call shows that the extras are not appended again: the list still has six entries
    // and only the first has changed.
    withExtras.getRatio(0.25);
    EXPECT_EQ(seen, (std::vector<double>{0.25, 0, 1, 1, 3, 5}));
}
