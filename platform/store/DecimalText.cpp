/*
 * Accepts text as a number in two steps: plainDecimal() checks the spelling, then from_chars
 * converts it, which alone would also take inf and nan.
 */
#include "platform/store/DecimalText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool plainDecimal(std::string_view text) {
    size_t i = text.starts_with('-') ? 1 : 0;
    const size_t digitsFrom = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == digitsFrom) return false;
    if (i == text.size()) return true;
    // The increment steps over the point, so "7." fails here; ".5" has already failed for want of
    // a leading digit.
    if (text[i] != '.' || ++i == text.size()) return false;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i == text.size();
}

}  // namespace

std::optional<double> decimalTextNumber(std::string_view text) {
    if (!plainDecimal(text)) return {};
    double number = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed);
    // Refuses numbers too large for a double, such as 1 followed by 400 zeros.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return {};
    return number;
}

}  // namespace platform
