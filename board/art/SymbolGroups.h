#pragma once
// The board's symbols, defined in groups; registerBoardArt() runs every group.
#include "art/Palette.h"
#include "platform/Platform.h"

#include <string>

namespace board::art {

void defineCubeSymbols();      // griKup and the lost-cube effect
void defineMasterCube();       // ustaKupp, its colour clip and face animation
void defineArrowsAndSignals(); // direction arrows, solved / stuck signals, restart pulse
void defineButtons();          // the play layer's buttons
void definePlayLayer();        // Symbol34_131, banner, tutorial hint, swipe area
void defineAxisView();         // axis panel, grids, cells, axis icon
void defineHammerPanel();      // Symbol132_166 and its parts, the hammer overlay
void defineConfetti();         // con1..con13

// A text field class: `className` makes a field with this look and box.
struct TextStyle {
    double size = 16;
    uint32_t color = ::art::kInk;
    bool bold = false;
    platform::TextField::Align align = platform::TextField::Align::Center;
    double width = 100, height = 24;
    bool multiline = false;  // and wrapped at the box's width
    std::string text;
};
void defineTextField(const std::string& className, const TextStyle& style);

// The axis button's icon: two states, closed and open.
inline constexpr const char* kAxisIconClass = "cogulKupyr\u0131864_156";

}  // namespace board::art
