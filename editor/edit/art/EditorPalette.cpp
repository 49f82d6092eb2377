/*
 * Gives the art library's shapes the editor's own colours and sizes: page backdrop, button face
 * and press ring.
 */
#include "editor/edit/art/EditorPalette.h"

namespace editor::art {

void drawSoftBackground(Graphics& g, double width, double height) {
    drawBackdrop(g,
                 {{70, 170, 80, kGlowPeach, 0.4}, {420, 300, 100, kGlowSky, 0.55},
                  {60, 640, 110, kGlowPaleSky, 0.5}, {430, 730, 90, kGlowApricot, 0.45}},
                 width, height);
}

void drawFace(Graphics& g, double radius, uint32_t color) {
    drawDisc(g, {.r = radius, .fill = color, .rimWidth = 1.5, .shadowAlpha = 0.10,
                 .shadowDrop = 2.5});
}

platform::SymbolDef pressRing(const std::string& className, double radius) {
    // The ring's shape needs its own symbol for the effect to refer to. With a radius of 26 it
    // grows from 20.8 to 35.1 while it fades out.
    platform::Symbols::define(ringShape(className + "Ring", radius, 3, kAccentBlue, 0.7));
    return pressEffect(className, "ring", className + "Ring",
                       {.scaleX = 0.8, .scaleY = 0.8, .alpha = 0.9},
                       {.scaleX = 1.35, .scaleY = 1.35, .alpha = 0});
}

}  // namespace editor::art
