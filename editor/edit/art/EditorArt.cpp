/*
 * Builds the editor clip, a symbol of four frames with one page on each. The page function gives a
 * frame its backdrop and header strip, then runs that page's own drawing; registerEditorArt first
 * registers the symbol groups and then places their symbols on the frames where they belong.
 * Instance names such as "OK" or "mv" are how other code finds the parts, so renaming one here
 * breaks its lookup.
 */
#include "editor/edit/art/EditorArt.h"

#include "editor/edit/art/EditorPalette.h"

#include <functional>

namespace editor::art {

using platform::Graphics;
using platform::SymbolDef;
using platform::Symbols;

namespace {

void page(SymbolDef& d, int frame, std::function<void(Graphics&)> extra) {
    d.drawing(frame, [extra](Graphics& g) {
        drawSoftBackground(g, 480, 800);
        // The header strip under the tabs and buttons.
        g.beginFill(kPaper, 0.55);
        g.drawRoundRect(12, 12, 456, 62, 31);
        g.endFill();
        // Page 4 passes an empty function, and calling an empty std::function throws, hence the
        // test.
        if (extra) extra(g);
    });
}

void namePage(Graphics& g) {
    drawLabel(g, "Name your level", 240, 232, 440, 30, kInk, true);
    drawLabel(g, "tap the box and type a name", 240, 276, 440, 16, kInkSoft);
    drawLabel(g, "players see it on your level card", 240, 392, 440, 14, kInkSoft);
    // A small stack, as in the intro.
    const double x = 240, y = 500, dx = levels::kBoardSteps.dx, dy = levels::kBoardSteps.dy;
    // Painted from back to front, so nearer cubes cover those behind them. The coral cube comes
    // last and is covered by nothing.
    drawIsoCube(g, x, y, kNormalCube);
    drawIsoCube(g, x - dx, y + dy, kNormalCube);
    drawIsoCube(g, x + dx, y + dy, kSpecialCube);
    drawIsoCube(g, x, y + 2 * dy, kNormalCube);
    drawIsoCube(g, x, y - 2 * dy, kCoralCube);
}

void boardPage(Graphics& g) {
    // This page takes the editor's grid steps, while the test page and the card take the board's.
    drawBoardFloor(g, {43, 55, 0.8, 240, 370, levels::kEditorSteps});
    drawLabel(g, "cubes left", 350, 606, 140, 13, kInkSoft, true);
    // The pad's centre: a small cube the buttons move around.
    drawIsoFaces(g, 120, 678, {10, 5.6}, kNormalCube, 1, 0.6);
}

void testPage(Graphics& g) { drawBoardFloor(g, {60, 71, 0.8, 220, 350, levels::kBoardSteps}); }

}  // namespace

void registerEditorArt() {
    registerTextFieldClasses();
    registerButtonArt();
    registerGridCubeArt();
    registerCardArt();
    // Makes an ordinary hint field and changes its text, so both hints keep one look. It is placed
    // under the same instance name, "createtxt", as the hint on page 2, so code can address either
    // page's hint in the same way.
    Symbols::defineClass("editorTestHint", [] {
        auto t = Symbols::create("editorHintField");
        if (auto field = std::dynamic_pointer_cast<platform::TextField>(t))
            field->setText("swipe the master cube to try your level");
        return t;
    });

    SymbolDef d(kEditorClip);
    d.frames(4);
    page(d, 1, namePage);
    page(d, 2, boardPage);
    page(d, 3, testPage);
    page(d, 4, {});
    // Every page: the header, the coordinates line and the card (hidden on the working pages).
    d.place("close_mc", "editorCloseButton", 1, 4, {.x = 44, .y = 42.6});
    d.place("sayfaItem", "editorTabs", 1, 4, {.x = 165, .y = 42.6});
    // Starts out of sight above the page: with a radius of 25 at y -40, the face ends at -15.
    d.place("OK", "editorOkButton", 1, 4, {.x = 436, .y = -40});
    d.place("konumTxt", "editorCellField", 1, 4, {.x = 120, .y = 112});
    // At scale 0.52 the card is 332.8 wide and 457.6 high, so it ends at y 553.6, above the save
    // hint at 572.
    d.place("mv", kCard, 1, 4, {.x = 62, .y = 96, .scaleX = 0.52, .scaleY = 0.52})
        .key(2, {.visible = false})
        .key(3, {.visible = false})
        .key(4, {.visible = true});
    // Page 1: the name.
    d.place("leveltxt", "editorNameField", 1, 1, {.x = 70, .y = 318});
    // Page 2: the board and its controls.
    d.place("createtxt", "editorHintField", 2, 2, {.x = 20, .y = 84});
    d.place("pressArea2", "editorSwipeSurface", 2, 3, {.x = 0, .y = 150});
    d.place("kalantxt", "editorCountField", 2, 2, {.x = 295, .y = 622});
    d.place("normalKup", "editorMakeCube", 2, 2, {.x = 300, .y = 712});
    d.place("anormalKup", "editorMakeSpecial", 2, 2, {.x = 400, .y = 712});
    // Centred on x 350, the card reaches from 255 to 445 and from y 592 to 766, over the counter
    // and the tiles of both make buttons. It comes after them so that it lies on top, and it is
    // hidden until needed.
    d.place("asilKup", "editorStartCard", 2, 2, {.x = 350, .y = 690, .visible = false});
    // The four slanted buttons sit on a circle of radius 60 in the direction their arrows point;
    // editorUpRight lands at about (172.4, 660.8). The arrows take their angle from kEditorSteps
    // but these two numbers are fixed, so a change to the steps has to be carried over here.
    const double padX = 120, padY = 690, r = 60, ax = 0.8736, ay = 0.4866;  // cos, sin of the axis
    d.place("sagust", "editorUpRight", 2, 2, {.x = padX + r * ax, .y = padY - r * ay});
    d.place("solalt", "editorDownLeft", 2, 2, {.x = padX - r * ax, .y = padY + r * ay});
    d.place("solust", "editorUpLeft", 2, 2, {.x = padX - r * ax, .y = padY - r * ay});
    d.place("sagalt", "editorDownRight", 2, 2, {.x = padX + r * ax, .y = padY + r * ay});
    d.place("yukari", "editorRaise", 2, 2, {.x = padX, .y = padY - r});
    d.place("asagi", "editorLower", 2, 2, {.x = padX, .y = padY + r});
    // Page 3: the test board's surface and buttons.
    d.place("createtxt", "editorTestHint", 3, 3, {.x = 20, .y = 84});
    d.place("pressArea", "editorSwipeSurface", 3, 3, {.x = 0, .y = 150});
    d.place("refresh_mc", "editorRestartButton", 3, 3, {.x = 240, .y = 680});
    d.place("efektkup", "boardLostCubeEffect", 3, 3);
    // Page 4: what the tick does, while it can, and the save result.
    d.place("savehint", "editorSaveHint", 4, 4, {.x = 20, .y = 572});
    d.place("savetxt", "editorSaveField", 4, 4, {.x = 20, .y = 604});
    Symbols::define(std::move(d));
}

}  // namespace editor::art
