/*
 * Builds a small root clip from symbols drawn in code and records the touches it receives. The
 * constructor has the art defined, binds the cube and prepares a hidden marker, which constructed
 * then puts on top. Three touch events share one handler, which moves the marker and updates the
 * public counters and last point.
 */
#include "tests/app/PlaceholderRoot.h"

#include "platform/Trace.h"

#include <cmath>

namespace app {

using namespace platform;

namespace {

void drawBackdrop(Graphics& g) {
    g.beginLinearFill({{0, 0xEAF2FB}, {1, 0xC9DCF2}}, 0, 0, 0, 800);
    g.drawRect(0, 0, 480, 800);
    g.endFill();
    g.drawText({.text = "Cube Puzzle", .x = 0, .y = 150, .width = 480, .size = 44,
                .color = 0x2E4A6B, .bold = true, .align = TextRun::Align::Center});
    g.drawText({.text = "The game is on its way.\nTouch anywhere.", .x = 0, .y = 560,
                .width = 480, .size = 20, .color = 0x4F6B8A, .align = TextRun::Align::Center});
}

// An isometric cube centred on (0, 0): top, left and right faces.
void drawCube(Graphics& g) {
    // Half the width, half the depth of the top face, and the full side height. The top face runs
    // through (0, -56), (48, -28), (0, 0) and (-48, -28); the lowest tip is at (0, 56).
    const double dx = 48, dy = 28, h = 56;
    g.lineStyle(2, 0x2E4A6B);
    g.beginFill(0x8EC5FF);
    g.drawPolygon({{0, -dy - h / 2}, {dx, -h / 2}, {0, dy - h / 2}, {-dx, -h / 2}});
    g.beginFill(0x4D8FD6);
    g.drawPolygon({{-dx, -h / 2}, {0, dy - h / 2}, {0, dy + h / 2}, {-dx, h / 2}});
    g.beginFill(0x2F6DB0);
    g.drawPolygon({{dx, -h / 2}, {0, dy - h / 2}, {0, dy + h / 2}, {dx, h / 2}});
    g.endFill();
}

void defineArt() {
    // Keeps the symbols from being defined again when a second root is constructed.
    static bool defined = false;
    if (defined) return;
    defined = true;
    Symbols::define(SymbolDef("placeholderCubeBody").drawing(1, drawCube));
    // The body rises to y -40 at frame 30, and frame 60 returns to the y of frame 1, so the loop
    // closes without a jump.
    Symbols::define(SymbolDef("placeholderCube")
                        .frames(60)
                        .place("body", "placeholderCubeBody", 1, 60)
                        .tweenFrom(1, {.y = 0}, 1)
                        .tweenFrom(30, {.y = -40}, -1)
                        .key(60, {.y = 0}));
    Symbols::define(SymbolDef("placeholderRoot")
                        .drawing(1, drawBackdrop)
                        .place("cube", "placeholderCube", 1, 1, {.x = 240, .y = 400}));
}

}  // namespace

// The comma expression runs defineArt before the base constructor receives the name, so the
// symbols exist by then.
PlaceholderRoot::PlaceholderRoot() : MovieClip((defineArt(), "placeholderRoot")) {
    bind("cube", cube);
    marker = make<Shape>();
    marker->setName("marker");
    marker->graphics().beginFill(0xFF8A3D, 0.8);
    marker->graphics().drawCircle(0, 0, 14);
    marker->setVisible(false);
    addEventListener(TouchEvent::TOUCH_BEGIN, this, &PlaceholderRoot::touched);
    addEventListener(TouchEvent::TOUCH_MOVE, this, &PlaceholderRoot::touched);
    addEventListener(TouchEvent::TOUCH_END, this, &PlaceholderRoot::touched);
}

void PlaceholderRoot::constructed() {
    // The base call comes first, so that what it places lies below the marker.
    MovieClip::constructed();
    addChild(marker);  // above the timeline's instances
}

void PlaceholderRoot::touched(TouchEvent& e) {
    lastTouch = {e.stageX, e.stageY};
    // Stage coordinates serve as local ones, which holds while the root lies unscaled at the stage
    // origin.
    marker->setX(e.stageX);
    marker->setY(e.stageY);
    if (e.type() == TouchEvent::TOUCH_BEGIN) {
        ++touchBegins;
        marker->setVisible(true);
    } else if (e.type() == TouchEvent::TOUCH_MOVE) {
        ++touchMoves;
    } else {
        ++touchEnds;
        marker->setVisible(false);
        trace("touch ended at", std::lround(e.stageX), std::lround(e.stageY));
    }
}

}  // namespace app
