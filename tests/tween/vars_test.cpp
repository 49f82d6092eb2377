/*
 * Checks how a tween value given as a number, a bool or text becomes a change from a start value,
 * and how text alone is read as a number. Both tests loop over a table and put the row's name or
 * text in the failure message.
 */
#include "tween/Vars.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tween;

TEST(Value, ChangeFromStart) {
    struct Case {
        const char* name;
        Value value;
        double change;  // from a start value of 10
    };
    // With a start of 10, the number 30 is an end value and gives 30 - 10 = 20, while the text
    // "30" is already the change and gives 30. Text that can't be read gives 0.
    const Case cases[] = {
        {"number is an end value", 30, 20},
        {"fractional end value", 0.25, -9.75},
        {"plus relative", "+=30", 30},
        {"minus relative", "-=5", -5},
        {"relative with space after =", "+= 4", 4},
        {"other sign gives 0", "*=5", 0},
        {"digit before = gives 0", "5=3", 0},
        {"plain text is a change", "30", 30},
        {"padded text", " 30 ", 30},
        {"negative text", "-7.5", -7.5},
        {"exponent text", "1e2", 100},
        {"hex text", "0x10", 16},
        {"text that is no number", "abc", 0},
        {"empty text", "", 0},
        {"relative with no number", "+=", 0},
        {"relative with bad number", "+=abc", 0},
        {"true", true, 1},
        {"false", false, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.value.changeFrom(10), c.change) << c.name;
}

TEST(Value, TextToNumber) {
    struct Case {
        const char* text;
        double number;  // NaN: no number
    };
    const Case cases[] = {
        {"12", 12},      {" \t12\n", 12},     {"+3", 3},          {"-.5", -0.5},
        {"5.", 5},       {"2E3", 2000},        {"0XfF", 255},      {"Infinity", INFINITY},
        {"-Infinity", -INFINITY}, {"", 0},    {"   ", 0},          {"1 2", NAN},
        {"inf", NAN},    {"nan", NAN},         {"0x", NAN},        {"-0x10", NAN},
        {"1e", NAN},     {".", NAN},           {"12px", NAN},
    };
    for (const auto& c : cases) {
        double n = textToNumber(c.text);
        // NaN is not equal to itself, so these rows need isnan.
        if (std::isnan(c.number)) EXPECT_TRUE(std::isnan(n)) << '"' << c.text << '"';
        else EXPECT_EQ(n, c.number) << '"' << c.text << '"';
    }
}
