#pragma once
// A number written as text by a hand edit or another tool: digits with an optional leading minus
// and an optional fraction ("50", "-1", "7.0"). Saved files read such text as the number.
#include <optional>
#include <string_view>

namespace platform {

// The number the text spells, or none for any other text (exponents, spaces, "+", "0x").
std::optional<double> decimalTextNumber(std::string_view text);

}  // namespace platform
