#include "editor/edit/art/EditorArt.h"
#include "editor/edit/art/EditorPalette.h"

namespace editor::art {

using platform::Graphics;
using platform::SymbolDef;
using platform::Symbols;

namespace {

// The cell's box: a cube whose top vertex is at (kIsoDx, 0), top-left origin.
constexpr double kDx = shell::art::kIsoDx, kDy = shell::art::kIsoDy;

void cube(Graphics& g, const shell::art::CubeColors& c) { shell::art::drawIsoCube(g, kDx, 0, c); }

// The special cube carries a ring on its top face: it has to be left twice.
void specialCube(Graphics& g) {
    cube(g, kSpecialCube);
    g.lineStyle(2, 0xFFFFFF, 0.9);
    g.drawEllipse(kDx - 10, kDy - 5.6, 20, 11.2);
    g.noLine();
}

// The cursor on an empty cell: the cell's outline, dashed along its hidden edges.
void emptyCursor(Graphics& g) {
    g.lineStyle(1.4, kCursorCube.edge, 0.85);
    g.drawPolygon({{kDx, 0}, {2 * kDx, kDy}, {2 * kDx, 3 * kDy}, {kDx, 4 * kDy}, {0, 3 * kDy}, {0, kDy}});
    g.moveTo(0, kDy);
    g.lineTo(kDx, 2 * kDy);
    g.lineTo(2 * kDx, kDy);
    g.moveTo(kDx, 2 * kDy);
    g.lineTo(kDx, 4 * kDy);
    g.noLine();
}

}  // namespace

void registerGridCubeArt() {
    // The green glass over the cursor cell.
    Symbols::define(SymbolDef("editorCursorGlass").drawing(1, [](Graphics& g) {
        g.lineStyle(1.6, kCursorCube.edge, 0.9);
        g.beginFill(kCursorCube.left, 0.45);
        g.drawPolygon({{0, kDy}, {kDx, 2 * kDy}, {kDx, 4 * kDy}, {0, 3 * kDy}});
        g.endFill();
        g.beginFill(kCursorCube.right, 0.45);
        g.drawPolygon({{kDx, 2 * kDy}, {2 * kDx, kDy}, {2 * kDx, 3 * kDy}, {kDx, 4 * kDy}});
        g.endFill();
        g.beginFill(kCursorCube.top, 0.6);
        g.drawPolygon({{kDx, 0}, {2 * kDx, kDy}, {kDx, 2 * kDy}, {0, kDy}});
        g.endFill();
        g.noLine();
    }));
    // The start mark on the top face: a coral diamond with a light centre.
    Symbols::define(SymbolDef("editorStartMark").drawing(1, [](Graphics& g) {
        g.lineStyle(1.5, 0xB94C3B, 0.9);
        g.beginFill(0xFF8F75);
        g.drawPolygon({{kDx, 3}, {kDx + 16, kDy}, {kDx, 2 * kDy - 3}, {kDx - 16, kDy}});
        g.endFill();
        g.noLine();
        g.beginFill(0xFFFFFF, 0.9);
        g.drawEllipse(kDx - 4, kDy - 2.2, 8, 4.4);
        g.endFill();
    }));

    // Frames: 1 normal cube, 2 cursor on an empty cell, 3 special cube, 4 cursor on a normal
    // cube, 5 cursor on a special cube. The children live on every frame; the plain cube frames
    // hide them.
    SymbolDef d(kGridCube);
    d.frames(5).stopAt({1, 2, 3, 4, 5});
    d.drawing(1, [](Graphics& g) { cube(g, kNormalCube); });
    d.drawing(2, emptyCursor);
    d.drawing(3, specialCube);
    d.drawing(4, [](Graphics& g) { cube(g, kNormalCube); });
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
