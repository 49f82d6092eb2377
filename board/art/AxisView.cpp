// The axis view: the board seen from the left, from the right and from above, as three small
// grids where each cube is a square and the master cube's cell shows its colour.
#include "art/Art.h"
#include "board/art/SymbolGroups.h"

namespace board::art {

using namespace ::art;

using platform::SymbolDef;
using platform::Symbols;

namespace {

constexpr double kCell = 12;
constexpr double kGrid = 9 * kCell;
constexpr double kGridTop = -10;
constexpr double kGridLeft[3] = {34, 186, 338};
const char* const kGridTitle[3] = {"from the left", "from the right", "from above"};

void drawCell(Graphics& g, uint32_t fill, uint32_t edge) {
    g.lineStyle(1, edge);
    g.beginFill(fill);
    g.drawRoundRect(-5, -5, 10, 10, 3);
    g.endFill();
    g.noLine();
}

SymbolDef cell() {
    SymbolDef d("boardAxisCell");
    d.frames(1 + kMasterColorCount);
    d.drawing(1, [](Graphics& g) { drawCell(g, kNormalCube.left, kNormalCube.edge); });
    d.stopAt({1});
    for (int c = 1; c <= kMasterColorCount; ++c) {
        d.drawing(1 + c, [c](Graphics& g) {
            g.lineStyle(2, kPaper);
            g.beginFill(masterCubeColor(c).left);
            g.drawRoundRect(-5.5, -5.5, 11, 11, 3);
            g.endFill();
            g.noLine();
            g.beginFill(kPaper, 0.8);
            g.drawCircle(-2, -2, 1.6);
            g.endFill();
        });
        d.stopAt({1 + c});
    }
    return d;
}

// A grid of 81 cells named "kare" + column + row; a side view has a ground line.
SymbolDef grid(const std::string& className, bool side) {
    SymbolDef d(className);
    d.drawing(1, [side](Graphics& g) {
        g.noLine();
        g.beginFill(kFloor);
        g.drawRoundRect(-4, -4, kGrid + 8, kGrid + 8, 10);
        g.endFill();
        g.lineStyle(0.8, kLine, 0.7);
        for (int i = 1; i < 9; ++i) {
            g.moveTo(i * kCell, 0);
            g.lineTo(i * kCell, kGrid);
            g.moveTo(0, i * kCell);
            g.lineTo(kGrid, i * kCell);
        }
        g.noLine();
        if (side) {
            g.lineStyle(2.5, kInkSoft, 0.8);
            g.moveTo(-2, kGrid + 1.5);
            g.lineTo(kGrid + 2, kGrid + 1.5);
            g.noLine();
        }
    });
    for (int b = 1; b <= 9; ++b)
        for (int a = 1; a <= 9; ++a)
            d.place("kare" + std::to_string(a) + std::to_string(b), "boardAxisCell", 1, 1,
                    {.x = (a - 1) * kCell + kCell / 2, .y = (b - 1) * kCell + kCell / 2,
                     .visible = false, .frame = 1});
    return d;
}

SymbolDef panel() {
    SymbolDef d("boardAxisPanel");
    d.drawing(1, [](Graphics& g) {
        g.noLine();
        g.beginFill(kInk, 0.1);
        g.drawRoundRect(6, -38, 468, 200, 24);
        g.endFill();
        // Opaque: the hint and the shared level's title lie under it.
        g.beginFill(kPaper);
        g.drawRoundRect(6, -34, 468, 200, 24);
        g.endFill();
        for (int n = 0; n < 3; ++n)
            drawCentredText(g, kGridTitle[n], kGridLeft[n] + kGrid / 2, kGridTop - 19, 12, kInkSoft,
                            true, 150);
    });
    for (int n = 0; n < 3; ++n)
        d.place("axis" + std::to_string(n + 1), n < 2 ? "boardAxisSideGrid" : "boardAxisTopGrid",
                1, 1, {.x = kGridLeft[n], .y = kGridTop});
    return d;
}

// Three small maps with a chevron: up to open the view, down to close it.
void drawAxisIcon(Graphics& g, bool open) {
    g.noLine();
    for (int i = 0; i < 3; ++i) {
        g.beginFill(kNormalCube.left);
        g.drawRoundRect(-14.5 + i * 10, 0, 9, 9, 2.5);
        g.endFill();
    }
    g.beginFill(masterCubeColor(1).left);
    g.drawRoundRect(-4.5, 0, 9, 4.5, 2);
    g.endFill();
    g.lineStyle(3, kInk);
    const double tip = open ? -4 : -11, wing = open ? -11 : -4;
    g.moveTo(-7, wing);
    g.lineTo(0, tip);
    g.lineTo(7, wing);
    g.noLine();
}

}  // namespace

void defineAxisView() {
    Symbols::define(cell());
    Symbols::define(grid("boardAxisSideGrid", true));
    Symbols::define(grid("boardAxisTopGrid", false));
    Symbols::define(panel());
    Symbols::define(SymbolDef(kAxisIconClass)
                        .drawing(1, [](Graphics& g) { drawAxisIcon(g, false); })
                        .drawing(2, [](Graphics& g) { drawAxisIcon(g, true); })
                        .stopAt({1, 2}));
}

}  // namespace board::art
