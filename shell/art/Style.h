#pragma once
// The shell's screens, drawn with the art library: their backdrop and the press effects of
// their buttons.
#include "art/Art.h"

#include <string>

namespace shell::art {

using namespace ::art;

// The backdrop behind every screen after the intro.
void drawScreenBackdrop(Graphics& g);

// A press effect for a button of radius r: a ring that swells and fades over frames 1..15 and
// rests empty on frame kPressRest. Played with gotoAndPlay(1) or (2).
void definePressRing(const std::string& className, double r, uint32_t color);
// The same for a card w by h (centred).
void definePressCard(const std::string& className, double w, double h, uint32_t color);

}  // namespace shell::art
