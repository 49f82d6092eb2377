/*
 * Draws the screens' shared backdrop and builds press effects from a shape symbol and an effect
 * symbol that scales and fades it.
 */
#include "shell/art/Style.h"

namespace shell::art {

void drawScreenBackdrop(Graphics& g) {
    drawBackdrop(g, {{90, 150, 70, kGlowPeach, 0.45}, {405, 255, 95, kGlowSky, 0.6},
                     {70, 650, 115, kGlowPaleSky, 0.55}, {420, 705, 85, kGlowApricot, 0.5}});
}

// The effect finds its shape by name, the class name plus "Shape". A ring of radius 40 swells from
// 36 to 58.
void definePressRing(const std::string& className, double r, uint32_t color) {
    defineOnce(ringShape(className + "Shape", r, 4, color, 0.9));
    defineOnce(pressEffect(className, "ring", className + "Shape",
                           {.scaleX = 0.9, .scaleY = 0.9, .alpha = 0.9},
                           {.scaleX = 1.45, .scaleY = 1.45, .alpha = 0}));
}

void definePressCard(const std::string& className, double w, double h, uint32_t color) {
    defineOnce(roundRectShape(className + "Shape", w, h, 24, color, 0.35));
    defineOnce(pressEffect(className, "glow", className + "Shape",
                           {.scaleX = 0.97, .scaleY = 0.97, .alpha = 1},
                           {.scaleX = 1.04, .scaleY = 1.08, .alpha = 0}));
}

}  // namespace shell::art
