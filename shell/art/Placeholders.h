#pragma once
// Stand-in art for symbols whose real drawings come with their screens: a labelled card with
// the named children, so code can address every instance by name before the art exists.
// A placeholder is defined only while the symbol has no art; real art defined later replaces it.
#include "art/Palette.h"
#include "platform/Platform.h"

#include <string>
#include <vector>

namespace shell::art {

struct PlaceholderChild {
    std::string name;
    std::string symbol;
    platform::Props props = {};
};

struct PlaceholderCard {
    std::string className;
    std::string label;  // drawn in the card; empty for none
    double width = 100, height = 100;
    bool round = false;     // a circle instead of a card
    bool centred = true;    // origin at the centre (else at the top-left corner)
    int frames = 1;
    uint32_t color = ::art::kStandInCard;
    double alpha = 1;  // 0: an invisible touch surface
    std::vector<PlaceholderChild> children;
};

void ensurePlaceholder(const PlaceholderCard& card);
// The small parts placeholders are made of (buttons, dots, press effects...).
void registerPlaceholderParts();

}  // namespace shell::art
