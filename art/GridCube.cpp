// The cell cube of the boards: the play boards and the level select's preview show it.
#include "art/Art.h"

namespace art {

using platform::SymbolDef;
using platform::Symbols;

namespace {

void drawSpecialMarks(Graphics& g, uint32_t star) {
    drawTopStar(g, star, 0.95, 12);
    const CubeCorners k = cubeCorners();
    // A small dot on each side face: the cube needs two visits.
    g.beginFill(kPaper, 0.75);
    // The upper left and bottom corners are opposite each other on the left face, so the point
    // halfway between them is its centre; the dot sits 2 below that. The right face mirrors this.
    g.drawCircle((k.lowerLeft.x + k.front.x) / 2, (k.upperLeft.y + k.bottom.y) / 2 + 2, 2.4);
    g.drawCircle((k.lowerRight.x + k.front.x) / 2, (k.upperRight.y + k.bottom.y) / 2 + 2, 2.4);
    g.endFill();
}

// Two separate strokes: a zigzag across the middle of the top face, and one that starts just below
// the front corner and runs down the edge between the side faces.
void drawCrack(Graphics& g) {
    const CubeCorners k = cubeCorners();
    const double cy = (k.top.y + k.front.y) / 2;
    g.lineStyle(1.6, kCrack, 0.8);
    g.moveTo(-11, cy - 2);
    g.lineTo(-4, cy + 1.5);
    g.lineTo(0, cy - 2.5);
    g.lineTo(5, cy + 2);
    g.lineTo(11, cy - 1);
    g.moveTo(0, k.front.y + 1);
    g.lineTo(3.5, k.front.y + 8);
    g.lineTo(1, k.front.y + 13);
    g.lineTo(5, k.front.y + 20);
    g.noLine();
}

void drawRefusal(Graphics& g) {
    const CubeCorners k = cubeCorners();
    const double cy = (k.top.y + k.front.y) / 2;
    const double squash = (k.front.y - k.top.y) / (2 * k.upperRight.x);
    g.lineStyle(2.6, kRefusalRed, 0.95);
    // The ring is squashed to follow the top face, but 1.6 times less flat than a true circle
    // lying on it. At a squash of 0.5 it is 18 wide and 14.4 tall.
    g.drawEllipse(-9, cy - 9 * squash * 1.6, 18, 18 * squash * 1.6);
    g.moveTo(-6, cy + 4);
    g.lineTo(6, cy - 4);
    g.noLine();
}

}  // namespace

void defineGridCube() {
    Symbols::define(SymbolDef(kEmptySymbol));
    SymbolDef d("griKup");
    // A stop on all five frames makes each one a resting state, so the cube does not play on from
    // one look to the next by itself.
    d.frames(5).stopAt({1, 2, 3, 4, 5});
    d.drawing(1, [](Graphics& g) { drawCube(g, kNormalCube); });
    d.drawing(2, [](Graphics& g) {
        drawCube(g, kSpecialCube);
        drawSpecialMarks(g, kPaper);
    });
    d.drawing(3, [](Graphics& g) {
        drawCube(g, kAimedCube);
        drawCrack(g);
    });
    d.drawing(4, [](Graphics& g) {
        drawCube(g, kAimedCube);
        drawSpecialMarks(g, kPaper);
        drawCrack(g);
    });
    d.drawing(5, [](Graphics& g) {
        drawCube(g, kRefusedCube, 0.55);
        drawRefusal(g);
    });
    // Placed over frames 1 to 5, so the named child is there in every state.
    d.place("yesilkup", kEmptySymbol, 1, 5);
    Symbols::define(std::move(d));
}

}  // namespace art
