// The grid cell of the board and the effect of a lost cube.
#include "board/art/Drawing.h"
#include "board/art/Parts.h"

#include <cmath>
#include <numbers>

namespace board::art {

using platform::SymbolDef;
using platform::Symbols;

namespace {

// The hammer's aim: warm faces that say "this one".
constexpr CubeShades kAimed{0xFFE6B0, 0xFFC46B, 0xF0A33F, 0xC9781E};
// A cell the hammer cannot take: a faint ghost with a red outline.
constexpr CubeShades kRefused{0xFFFFFF, 0xF3F5FA, 0xE6EAF2, 0xE0554A};

void drawSpecialMarks(Graphics& g, uint32_t star) {
    drawTopStar(g, star, 0.95, 12);
    const CubeCorners k = cubeCorners();
    // A small dot on each side face: the cube needs two visits.
    g.beginFill(kPaper, 0.75);
    g.drawCircle((k.lowerLeft.x + k.front.x) / 2, (k.upperLeft.y + k.bottom.y) / 2 + 2, 2.4);
    g.drawCircle((k.lowerRight.x + k.front.x) / 2, (k.upperRight.y + k.bottom.y) / 2 + 2, 2.4);
    g.endFill();
}

void drawCrack(Graphics& g) {
    const CubeCorners k = cubeCorners();
    const double cy = (k.top.y + k.front.y) / 2;
    g.lineStyle(1.6, 0x7A4A12, 0.8);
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
    g.lineStyle(2.6, 0xE0554A, 0.95);
    g.drawEllipse(-9, cy - 9 * squash * 1.6, 18, 18 * squash * 1.6);
    g.moveTo(-6, cy + 4);
    g.lineTo(6, cy - 4);
    g.noLine();
}

SymbolDef gridCube() {
    SymbolDef d("griKup");
    d.frames(5).stopAt({1, 2, 3, 4, 5});
    d.drawing(1, [](Graphics& g) { drawCube(g, kNormalCube); });
    d.drawing(2, [](Graphics& g) {
        drawCube(g, kSpecialCube);
        drawSpecialMarks(g, kPaper);
    });
    d.drawing(3, [](Graphics& g) {
        drawCube(g, kAimed);
        drawCrack(g);
    });
    d.drawing(4, [](Graphics& g) {
        drawCube(g, kAimed);
        drawSpecialMarks(g, kPaper);
        drawCrack(g);
    });
    d.drawing(5, [](Graphics& g) {
        drawCube(g, kRefused, 0.55);
        drawRefusal(g);
    });
    d.place("yesilkup", kEmptySymbol, 1, 5);
    return d;
}

// Frame 1 rests empty; from frame 2 the cube fades out growing while sparks fly, then rests.
SymbolDef lostCubeEffect() {
    constexpr int kEnd = 28;
    SymbolDef d("boardLostCubeEffect");
    d.frames(kEnd).stopAt({1}).gotoAndStopAt(kEnd, 1);
    d.place("ghost", "boardGhostCube", 2, kEnd - 1)
        .key(2, {.x = 0, .y = 0, .scaleX = 1, .scaleY = 1, .alpha = 0.9}, true, 1)
        .key(kEnd - 1, {.y = -8, .scaleX = 1.35, .scaleY = 1.35, .alpha = 0});
    for (int i = 0; i < 6; ++i) {
        const double a = (i * 60 + 30) * std::numbers::pi / 180;
        d.place("spark" + std::to_string(i + 1), "boardSpark", 2, kEnd - 1)
            .key(2, {.x = 0, .y = 0, .scaleX = 0.4, .scaleY = 0.4, .alpha = 1}, true, 1.5)
            .key(kEnd - 1, {.x = 38 * std::cos(a), .y = 30 * std::sin(a) - 6, .scaleX = 1,
                            .scaleY = 1, .alpha = 0});
    }
    return d;
}

}  // namespace

void defineCubeSymbols() {
    Symbols::define(gridCube());
    Symbols::define(SymbolDef("boardGhostCube").drawing(1, [](Graphics& g) {
        drawCube(g, {0xFFFFFF, 0xEAF1FF, 0xD6E3FA, 0xB5C8EE});
    }));
    Symbols::define(SymbolDef("boardSpark").drawing(1, [](Graphics& g) {
        drawSparkle(g, 0, 0, 6, kGold);
    }));
    Symbols::define(lostCubeEffect());
}

}  // namespace board::art
