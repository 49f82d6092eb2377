// Texts of the rate-this-app prompt in the twelve languages of the game.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace levels {

struct RateText {
    std::string title1; // the prompt's title
    std::string title2; // its message, which names the game
    std::string mes1;   // rate now
    std::string mes2;   // ask later
    std::string mes3;   // never ask
    friend bool operator==(const RateText&, const RateText&) = default;
};

// [language code, texts], indexed by the language index 0..11.
using RateTextEntry = std::pair<std::string, RateText>;
using RateTexts = std::vector<RateTextEntry>;

inline constexpr int kLanguageCount = 12;

// The table with the game named gameName in every title2.
RateTexts makeRateTexts(std::string_view gameName);

} // namespace levels
