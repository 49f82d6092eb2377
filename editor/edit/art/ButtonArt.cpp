/*
 * Draws the editor's buttons and tabs as vector symbols. Small helpers paint arrows, icons and
 * tiles around the origin; directionButton, makeButton and tab wrap them in symbol definitions,
 * and registerButtonArt calls these with names, colours and angles. Larger symbols are put
 * together from smaller ones by class name: the press ring lies in several buttons, and the tab
 * row holds a bar and four tabs. The drawing code is handed over as lambdas that carry their own
 * copies of what they need.
 */
#include "editor/edit/art/EditorArt.h"
#include "editor/edit/art/EditorPalette.h"

#include <cmath>
#include <numbers>

namespace editor::art {

using platform::Graphics;
using platform::Props;
using platform::SymbolDef;
using platform::Symbols;

namespace {

// Radians in one degree: multiply by it before cos and sin, divide by it to turn an atan2 result
// back into degrees, as registerButtonArt does for the grid axis.
constexpr double kDeg = std::numbers::pi / 180;

// An arrow of the given screen angle (degrees, y down) through the origin.
void arrow(Graphics& g, double degrees, double length, uint32_t color) {
    const double c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    // Turns a point given along and across the arrow into screen coordinates. With y pointing
    // down, positive angles turn clockwise: at 90 degrees, at(1, 0) comes out as (0, 1), straight
    // down.
    auto at = [&](double along, double across) {
        return platform::Point{along * c - across * s, along * s + across * c};
    };
    g.lineStyle(3.5, color);
    // For a length of 22 the shaft runs from -11 to 9, while the head below spans 4 to 14. The
    // shaft's blunt end is therefore hidden under the head; lengthening it towards 14 would let it
    // show beside the point.
    const auto tail = at(-length / 2, 0), tip = at(length / 2 - 2, 0);
    g.moveTo(tail.x, tail.y);
    g.lineTo(tip.x, tip.y);
    g.noLine();
    g.beginFill(color);
    g.drawPolygon({at(length / 2 + 3, 0), at(length / 2 - 7, -7), at(length / 2 - 7, 7)});
    g.endFill();
}

void directionButton(const char* className, double degrees) {
    // The angle is captured by value, so the drawing does not depend on this call's arguments
    // still being there.
    Symbols::define(SymbolDef(className).drawing(1, [degrees](Graphics& g) {
        drawFace(g, 23);
        arrow(g, degrees, 22, kAccentBlue);
    }));
}

// A rounded tile with a cube and a plus badge; the origin is the tile's centre.
void makeButton(const char* className, const CubeShades& colors, const char* label,
                bool ring) {
    // The copy capture also copies the shades behind the reference, but of the label only the
    // pointer. The text must therefore live as long as the symbol, which string literals do.
    Symbols::define(SymbolDef(className).drawing(1, [=](Graphics& g) {
        // The shadow is the tile's own shape set 3 lower. The opaque face painted next covers it
        // except for a thin strip along the bottom.
        g.beginFill(kInk, 0.10);
        g.drawRoundRect(-40, -37, 80, 80, 20);
        g.endFill();
        g.lineStyle(1.5, kLine);
        g.beginFill(kPaper);
        g.drawRoundRect(-40, -40, 80, 80, 20);
        g.endFill();
        g.noLine();
        drawIsoCube(g, 0, -30, colors);
        if (ring) {
            // The board's special mark: a star lying on the top face.
            g.beginFill(kPaper, 0.95);
            const double cy = -30 + levels::kBoardSteps.dy, r = 7, q = 3;
            // The eight points alternate between tips and inner corners. The tips reach 9.1
            // sideways (7 * 1.3) but about 3.9 up and down (7 * 0.56), and this flattening makes
            // the star look as if it lies on the face. Its centre is one board step below the
            // cube's y.
            g.drawPolygon({{0, cy - r * 0.56}, {q, cy - q * 0.3}, {r * 1.3, cy}, {q, cy + q * 0.3},
                           {0, cy + r * 0.56}, {-q, cy + q * 0.3}, {-r * 1.3, cy},
                           {-q, cy - q * 0.3}});
            g.endFill();
        }
        // The badge is painted after the cube so that it stays on top. Both strokes of the plus
        // are 11 long and cross at the circle's centre (28, -28), which leaves a blue margin
        // around them.
        g.beginFill(kAccentBlue);
        g.drawCircle(28, -28, 11);
        g.endFill();
        g.lineStyle(2.5, kPaper);
        g.moveTo(22.5, -28);
        g.lineTo(33.5, -28);
        g.moveTo(28, -33.5);
        g.lineTo(28, -22.5);
        g.noLine();
        drawLabel(g, label, 0, 46, 100, 14, kInkSoft, true);
    }));
}

// Stroked in the paper colour, so it needs a dark ground; editorOkButton puts it on a blue face.
// The same goes for the arrow below.
void drawTick(Graphics& g) {
    g.lineStyle(4.5, kPaper);
    g.moveTo(-9, 0);
    g.lineTo(-3, 7);
    g.lineTo(10, -7);
    g.noLine();
}

void drawNextArrow(Graphics& g) {
    g.lineStyle(4.5, kPaper);
    // The shaft stops at 8, one short of the head's point at 9, so its end does not stick out past
    // the point.
    g.moveTo(-9, 0);
    g.lineTo(8, 0);
    g.moveTo(2, -7);
    g.lineTo(9, 0);
    g.lineTo(2, 7);
    g.noLine();
}

// Tab icons, centred on the origin.
void nameIcon(Graphics& g, uint32_t c) {
    // The box is 28 wide and starts at -14, so centred text falls on the origin.
    g.drawText({.text = "Aa", .x = -14, .y = -10, .width = 28, .size = 14, .color = c,
                .bold = true, .align = platform::TextRun::Align::Center});
}
// A hexagon for the silhouette, then three edges meeting at the origin for the near corner. There
// is no fill, so the tab's disc shows through.
void cubeIcon(Graphics& g, uint32_t c) {
    g.lineStyle(1.8, c);
    g.drawPolygon({{0, -10}, {9, -5}, {9, 5}, {0, 10}, {-9, 5}, {-9, -5}});
    g.moveTo(-9, -5);
    g.lineTo(0, 0);
    g.lineTo(9, -5);
    g.moveTo(0, 0);
    g.lineTo(0, 10);
    g.noLine();
}
void playIcon(Graphics& g, uint32_t c) {
    // The triangle reaches 8 to the right but 5 to the left, which brings its centre of mass close
    // to the origin: (-5 + 8 - 5) / 3 is about -0.7.
    g.beginFill(c);
    g.drawPolygon({{-5, -8}, {8, 0}, {-5, 8}});
    g.endFill();
}
void cardIcon(Graphics& g, uint32_t c) {
    g.lineStyle(1.8, c);
    g.drawRoundRect(-8, -10, 16, 20, 3);
    g.noLine();
    // Three equal squares and a smaller one in the last corner hint at the code printed on the
    // card.
    g.beginFill(c);
    g.drawRect(-4.5, -6.5, 4, 4);
    g.drawRect(1, -6.5, 4, 4);
    g.drawRect(-4.5, -1, 4, 4);
    g.drawRect(1.5, 3.5, 3, 3);
    g.endFill();
}

// Defines two symbols for a tab: the lit disc, named with "Open" added (editorTab1 gives
// editorTab1Open), and the plain disc with the lit one laid over it at alpha 0. Raising the alpha
// of the child "acik" lights the tab, and since both draw the same icon in the same place, the
// icon changes colour without moving.
void tab(const char* className, void (*icon)(Graphics&, uint32_t)) {
    const std::string open = std::string(className) + "Open";
    Symbols::define(SymbolDef(open).drawing(1, [icon](Graphics& g) {
        g.beginFill(kAccentBlue);
        g.drawCircle(0, 0, 17);
        g.endFill();
        icon(g, kPaper);
    }));
    Symbols::define(SymbolDef(className)
                        .drawing(1, [icon](Graphics& g) {
                            g.lineStyle(2, kTrack);
                            g.beginFill(kPaper);
                            g.drawCircle(0, 0, 17);
                            g.endFill();
                            g.noLine();
                            icon(g, kInkFaint);
                        })
                        .place("acik", open, 1, 1, {.alpha = 0}));
}

}  // namespace

void registerButtonArt() {
    Symbols::define(pressRing("editorPressRing", 26));
    Symbols::define(pressRing("editorWidePressRing", 44));

    // Frame 1 shows the arrow and frame 2 the tick. Stopping on both holds the picture until code
    // moves the clip to the other frame.
    Symbols::define(
        SymbolDef("editorOkCross").drawing(1, drawNextArrow).drawing(2, drawTick).stopAt({1, 2}));
    // The ring starts on frame 16, past the frames 1 to 15 that play the pulse, so a newly made
    // button shows none.
    Symbols::define(SymbolDef("editorOkButton")
                        .drawing(1, [](Graphics& g) { drawFace(g, 25, kAccentBlue); })
                        .place("cross", "editorOkCross", 1, 1)
                        .place("arkaEfekt", "editorPressRing", 1, 1, {.frame = 16}));
    Symbols::define(SymbolDef("editorCloseButton")
                        .drawing(1,
                                 [](Graphics& g) {
                                     drawFace(g, 22);
                                     drawCross(g, 7, 3.5, kInkSoft);
                                 })
                        .place("arkaEfekt", "editorPressRing", 1, 1, {.frame = 16}));

    tab("editorTab1", nameIcon);
    tab("editorTab2", cubeIcon);
    tab("editorTab3", playIcon);
    tab("editorTab4", cardIcon);
    // Drawn from x 0 at the full length of the track in editorTabs. Scaling it in x keeps its left
    // end in place: at one third it would reach 50, where the second tab stands.
    Symbols::define(SymbolDef("editorTabBar").drawing(1, [](Graphics& g) {
        g.beginFill(kAccentBlue);
        g.drawRect(0, -3, 150, 6);
        g.endFill();
    }));
    // The track comes first, then the bar, then the tabs, so the discs cover the line. The tabs
    // stand 50 apart with a radius of 17, which leaves 16 of the line showing between two discs.
    Symbols::define(SymbolDef("editorTabs")
                        .drawing(1,
                                 [](Graphics& g) {
                                     g.beginFill(kTrack);
                                     g.drawRect(0, -3, 150, 6);
                                     g.endFill();
                                 })
                        .place("cubuk", "editorTabBar", 1, 1)
                        .place("sayfa1", "editorTab1", 1, 1, {.x = 0})
                        .place("sayfa2", "editorTab2", 1, 1, {.x = 50})
                        .place("sayfa3", "editorTab3", 1, 1, {.x = 100})
                        .place("sayfa4", "editorTab4", 1, 1, {.x = 150}));

    // The six cursor buttons point along the grid's axes on screen.
    const double axis = std::atan2(levels::kEditorSteps.dy, levels::kEditorSteps.dx) / kDeg;
    // The axis angle points down and to the right. Negating it gives up-right, and half a turn
    // gives the opposites: for an axis of 29 degrees the four angles are -29, 151, 209 and 29.
    directionButton("editorUpRight", -axis);         // y - 1
    directionButton("editorDownLeft", 180 - axis);   // y + 1
    directionButton("editorUpLeft", 180 + axis);     // x - 1
    directionButton("editorDownRight", axis);        // x + 1
    directionButton("editorRaise", -90);             // z + 1
    directionButton("editorLower", 90);              // z - 1

    makeButton("editorMakeCube", kNormalCube, "cube", false);
    makeButton("editorMakeSpecial", kSpecialCube, "special", true);

    // Shown while the start cell is chosen: the master cube over a card that says so. The card
    // covers the counter and its caption, which have no use meanwhile.
    Symbols::define(SymbolDef("editorStartCard").drawing(1, [](Graphics& g) {
        g.beginFill(kInk, 0.10);
        g.drawRoundRect(-95, -95, 190, 174, 22);
        g.endFill();
        g.lineStyle(1.5, kLine);
        g.beginFill(kPaper);
        g.drawRoundRect(-95, -98, 190, 174, 22);
        g.endFill();
        g.noLine();
        drawIsoCube(g, 0, -64, kCoralCube);
        // The second eye is 8.5 further right and 4.5 higher than the first, so the pair follows
        // the slope of the cube's right-hand face.
        g.beginFill(kFaceInk);
        g.drawEllipse(5, -36, 3.4, 4.6);
        g.drawEllipse(13.5, -40.5, 3.4, 4.6);
        g.endFill();
        drawLabel(g, "start here", 0, 6, 180, 17, kInk, true);
        drawLabel(g, "move the cursor onto a free top", 0, 32, 180, 12, kInkSoft);
    }));

    Symbols::define(SymbolDef("editorRestartButton")
                        .drawing(1,
                                 [](Graphics& g) {
                                     drawFace(g, 30);
                                     g.lineStyle(4, kAccentBlue);
                                     // The stroke runs from the upper right over the top, down the
                                     // left side and round to (13, 5). That leaves a gap on the
                                     // right, and the arrowhead sits at its upper end.
                                     g.moveTo(11, -9);
                                     g.curveTo(0, -19, -11, -9);
                                     g.curveTo(-18, 2, -6, 11);
                                     g.curveTo(6, 17, 13, 5);
                                     g.noLine();
                                     g.beginFill(kAccentBlue);
                                     g.drawPolygon({{5, -16}, {16, -14}, {13, -3}});
                                     g.endFill();
                                     drawLabel(g, "restart", 0, 36, 100, 13, kInkSoft, true);
                                 })
                        .place("arkaEfekt", "editorPressRing", 1, 1, {.frame = 16}));

    // Touch surfaces: drawn, but clear.
    Symbols::define(SymbolDef("editorSwipeSurface").drawing(1, [](Graphics& g) {
        // The fill has alpha 0 but still gives the symbol its area. Placed at y 150 on the
        // editor's pages, it spans their full width of 480 and ends at y 590.
        g.beginFill(kPaper, 0);
        g.drawRect(0, 0, 480, 440);
        g.endFill();
    }));
}

}  // namespace editor::art
