/*
 * Parses text values for tweens: the constructor takes off a leading "+=" or "-=", textToNumber
 * reads the rest, and unreadable text ends up as a change of 0.
 */
#include "tween/Vars.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

namespace tween {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// NaN and 0 both mean "no change".
double changeOrZero(double v) { return std::isnan(v) ? 0 : v; }
}  // namespace

double textToNumber(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    const std::string s = text.substr(begin, end - begin);
    if (s.empty()) return 0;
    // The full match keeps out what strtod alone would accept, such as "nan" or the "12" of
    // "12px".
    static const std::regex decimal(R"([+-]?(Infinity|(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))");
    static const std::regex hex(R"(0[xX][0-9a-fA-F]+)");
    // A signed "-0x10" matches neither pattern and gives NaN.
    if (std::regex_match(s, hex)) return double(std::strtoull(s.c_str() + 2, nullptr, 16));
    if (std::regex_match(s, decimal)) return std::strtod(s.c_str(), nullptr);
    return std::numeric_limits<double>::quiet_NaN();
}

Value::Value(const std::string& text) {
    if (text.size() >= 2 && text[1] == '=') {
        // "-=30" stores -30 and "-=-5" stores 5; another operator, as in "*=2", stores 0.
        double sign = text[0] == '+' ? 1 : text[0] == '-' ? -1 : 0;
        number_ = sign == 0 ? 0 : sign * changeOrZero(textToNumber(text.substr(2)));
    } else {
        number_ = changeOrZero(textToNumber(text));
    }
}

}  // namespace tween
