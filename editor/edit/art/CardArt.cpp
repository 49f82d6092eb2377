/*
 * Draws the share card and defines its symbol. One function paints the fixed parts from back to
 * front: ground, glows, code tile, texts, board floor and mark. The title is a separate text field
 * placed on top under the name "isim", so its text can change without redrawing the card.
 */
#include "editor/edit/art/EditorArt.h"
#include "editor/edit/art/EditorPalette.h"

namespace editor::art {

using platform::Graphics;
using platform::SymbolDef;
using platform::Symbols;
using platform::TextRun;

namespace {

void drawCard(Graphics& g) {
    g.lineStyle(3, kFloorLine);
    g.beginLinearFill({{0, kCardTop}, {1, kCardBottom}}, 0, 0, 0, kCardHeight);
    // The inset of 1.5 is half the line's width, so the whole stroke stays inside the card: 1.5 +
    // 637 + 1.5 = 640. Without it the outer half would be cut off in the saved image.
    g.drawRoundRect(1.5, 1.5, kCardWidth - 3, kCardHeight - 3, 36);
    g.endFill();
    g.noLine();
    // Warm and cool glows, as on the title screen, inside the card's edge.
    g.beginRadialFill({{0, kGlowPeach, 0.55}, {1, kGlowPeach, 0}}, 125, 125, 115);
    // The circle has the centre and radius of its fill, so the glow has faded to nothing at the
    // rim and shows no edge.
    g.drawCircle(125, 125, 115);
    g.endFill();
    g.beginRadialFill({{0, kGlowSky, 0.6}, {1, kGlowSky, 0}}, 500, 740, 130);
    g.drawCircle(500, 740, 130);
    g.endFill();
    // The code sits on a white tile.
    g.lineStyle(kCodeTileLine, kGridLine);
    g.beginFill(kPaper);
    g.drawRoundRect(kCodeTileX, 17, 404, 404, 18);
    g.endFill();
    g.noLine();
    constexpr double column = kCardTextRight - kCardTextLeft;
    g.drawText({.text = "LEVEL BY", .x = kCardTextLeft, .y = 44, .width = column, .size = 17,
                .color = kInkSoft, .bold = true});
    g.drawText({.text = "In the game, go to Player levels, choose Open a level card and pick "
                        "this picture.",
                .x = kCardTextLeft, .y = 250, .width = column, .size = 15, .color = kInkSoft});
    drawLabel(g, "Can you leave just one cube?", kCardWidth / 2, 452, 560, 24, kInk, true);
    // The board lies here: its container at (150, 370), scale 0.8, origin (220, 350).
    drawBoardFloor(g, {150, 370, 0.8, 220, 350, levels::kBoardSteps});
    // The game's mark in the lower corner.
    drawIsoCube(g, 48, 800, kCoralCube);
    g.drawText({.text = "vantu", .x = 82, .y = 812, .width = 140, .size = 26, .color = kInk,
                .bold = true});
    g.drawText({.text = "cube puzzle", .x = 83, .y = 844, .width = 140, .size = 13,
                .color = kInkSoft});
}

}  // namespace

void registerCardArt() {
    // The title is moved left by the field's gutter so that its letters, not its box, line up with
    // the column at x 30.
    Symbols::define(SymbolDef(kCard)
                        .drawing(1, drawCard)
                        .place("isim", "editorCardTitle", 1, 1,
                               {.x = kCardTextLeft - platform::TextField::kGutter, .y = 70}));
}

}  // namespace editor::art
