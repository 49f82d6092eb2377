#include "editor/edit/art/EditorArt.h"
#include "editor/edit/art/EditorPalette.h"

namespace editor::art {

using platform::Graphics;
using platform::SymbolDef;
using platform::Symbols;

namespace {

// The cell's cube is the board's: 48.2 x 55.7, centred on the origin.
void specialCube(Graphics& g) {
    drawCube(g, kSpecialCube);
    drawTopStar(g, kPaper, 0.95, 12);
}

std::vector<platform::Point> outline() {
    const auto k = cubeCorners();
    return {k.top, k.upperRight, k.lowerRight, k.bottom, k.lowerLeft, k.upperLeft};
}

// The cursor on an empty cell: the cell's outline with its front edges.
void emptyCursor(Graphics& g) {
    const auto k = cubeCorners();
    g.lineStyle(1.4, kCursorCube.edge, 0.85);
    g.drawPolygon(outline());
    g.moveTo(k.upperLeft.x, k.upperLeft.y);
    g.lineTo(k.front.x, k.front.y);
    g.lineTo(k.upperRight.x, k.upperRight.y);
    g.moveTo(k.front.x, k.front.y);
    g.lineTo(k.bottom.x, k.bottom.y);
    g.noLine();
}

}  // namespace

void registerGridCubeArt() {
    // The green glass over the cursor cell.
    Symbols::define(SymbolDef("editorCursorGlass").drawing(1, [](Graphics& g) {
        const auto k = cubeCorners();
        g.lineStyle(1.6, kCursorCube.edge, 0.9);
        g.beginFill(kCursorCube.left, 0.45);
        g.drawPolygon({k.upperLeft, k.front, k.bottom, k.lowerLeft});
        g.endFill();
        g.beginFill(kCursorCube.right, 0.45);
        g.drawPolygon({k.front, k.upperRight, k.lowerRight, k.bottom});
        g.endFill();
        g.beginFill(kCursorCube.top, 0.6);
        g.drawPolygon({k.top, k.upperRight, k.front, k.upperLeft});
        g.endFill();
        g.noLine();
    }));
    // The start mark on the top face: a coral diamond with a light centre.
    Symbols::define(SymbolDef("editorStartMark").drawing(1, [](Graphics& g) {
        const auto k = cubeCorners();
        const double cy = (k.top.y + k.front.y) / 2, hw = 16, hh = (k.front.y - k.top.y) / 2 - 3;
        g.lineStyle(1.5, kCoralEdge, 0.9);
        g.beginFill(kAccentCoral);
        g.drawPolygon({{0, cy - hh}, {hw, cy}, {0, cy + hh}, {-hw, cy}});
        g.endFill();
        g.noLine();
        g.beginFill(kPaper, 0.9);
        g.drawEllipse(-4, cy - 2.2, 8, 4.4);
        g.endFill();
    }));

    // Frames: 1 normal cube, 2 cursor on an empty cell, 3 special cube, 4 cursor on a normal
    // cube, 5 cursor on a special cube. The children live on every frame; the plain cube frames
    // hide them.
    SymbolDef d(kGridCube);
    d.frames(5).stopAt({1, 2, 3, 4, 5});
    d.drawing(1, [](Graphics& g) { drawCube(g, kNormalCube); });
    d.drawing(2, emptyCursor);
    d.drawing(3, specialCube);
    d.drawing(4, [](Graphics& g) { drawCube(g, kNormalCube); });
    d.drawing(5, specialCube);
    d.place("yesilkup", "editorCursorGlass", 1, 5)
        .key(1, {.visible = false})
        .key(2, {.visible = true})
        .key(3, {.visible = false})
        .key(4, {.visible = true})
        .key(5, {.visible = true});
    d.place("ustu", "editorStartMark", 1, 5, {.visible = false}).key(3, {.visible = false});
    Symbols::define(std::move(d));
}

}  // namespace editor::art
