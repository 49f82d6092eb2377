#pragma once
// The game's one art library: its palette, the backdrop, buttons and their press effects, text,
// small marks, and the cube and isometric drawing. Screens compose their symbols with these.
#include "art/Palette.h"
#include "levels/Isometric.h"
#include "platform/Platform.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace art {

using platform::Graphics;
using platform::Point;

// --- Backdrop and surfaces ---

// A soft round glow on the backdrop, placed in the 480 x 800 stage.
struct Glow {
    double x, y, r;
    uint32_t color;
    double alpha;
};
// The game's backdrop: a warm-to-cool gradient with soft glows, `width` x `height` (glow
// centres scale with the size).
void drawBackdrop(Graphics& g, std::initializer_list<Glow> glows, double width = 480,
                  double height = 800);
// A card with rounded corners and a soft layered shadow; (x, y) is its top-left corner.
void drawCard(Graphics& g, double x, double y, double w, double h, uint32_t fill, uint32_t line);

// --- Buttons ---

// A round button face centred on (0, cy) with its shadow dropped below it.
struct Disc {
    double r;
    uint32_t fill = kPaper;
    uint32_t rim = kLine;
    double rimWidth = 2;
    double shadowAlpha = 0.12;
    double shadowDrop = 3;
    double cy = 0;
};
void drawDisc(Graphics& g, const Disc& d);
// The menus' rounder face: a soft radial shadow and a glint.
void drawRoundFace(Graphics& g, double r, uint32_t fill, uint32_t ring);
// A cross of two strokes through the origin, `size` out from it on each axis.
void drawCross(Graphics& g, double size, double width, uint32_t color);
void drawPlayTriangle(Graphics& g, double cx, double cy, double size, uint32_t color);
void drawChevron(Graphics& g, double cx, double cy, double size, bool right, uint32_t color);

// --- Press effects: a clip that plays frames 1..15 once and rests empty on frame 16 ---

inline constexpr int kPressRest = 16;
// The clip `className` with one child `child` of class `shape`, tweened from `from` to `to`.
platform::SymbolDef pressEffect(const std::string& className, const std::string& child,
                                const std::string& shape, platform::Props from,
                                platform::Props to);
// A stroked ring of radius r, and a filled round rectangle (centred), for press effects.
platform::SymbolDef ringShape(const std::string& className, double r, double width,
                              uint32_t color, double alpha);
platform::SymbolDef roundRectShape(const std::string& className, double w, double h,
                                   double corner, uint32_t color, double alpha);
// A hint that bobs gently on a 60-frame loop; its drawing is the child "bubble".
void defineBobbing(const std::string& className, const std::string& childSymbol);
// Defines a symbol unless art of that name exists (a later, fuller drawing may replace it).
void defineOnce(platform::SymbolDef def);

// --- Text and marks ---

// Centred text in a box `width` wide whose top is at y; `height` 0 lets the text size it.
void drawLabel(Graphics& g, const std::string& text, double cx, double y, double width,
               double size, uint32_t color = kInk, bool bold = false, double height = 0);
// Centred text on one line, its box 1.3 times the size tall.
void drawCentredText(Graphics& g, const std::string& text, double cx, double top, double size,
                     uint32_t color, bool bold = false, double width = 300);
// A small caption under a button.
void drawCaption(Graphics& g, const std::string& text, double y, uint32_t color = kInkSoft);
// A pill-shaped badge with a line of text, centred on the origin.
void drawBadge(Graphics& g, const std::string& text, double width, uint32_t fill,
               uint32_t textColor = kPaper);
// An open arc of a circle; angles in degrees, growing clockwise on screen.
void arcTo(Graphics& g, double cx, double cy, double r, double fromDeg, double toDeg,
           bool startNewPath = true);
// A filled arrow head at `tip` pointing along the angle (degrees, clockwise on screen).
void drawArrowHead(Graphics& g, Point tip, double degrees, double size, uint32_t color);
// A four-pointed sparkle.
void drawSparkle(Graphics& g, double cx, double cy, double r, uint32_t color, double alpha = 1);
// A convex polygon moved inwards by d on every edge.
std::vector<Point> inset(const std::vector<Point>& poly, double d);
// Points turned by `degrees` about the origin, then moved by (dx, dy).
std::vector<Point> turned(const std::vector<Point>& poly, double degrees, double dx = 0,
                          double dy = 0);

// --- Cubes ---

// The six corners of a board cube's outline (the cube spans levels::kCubeWidth x kCubeHeight,
// centred on its origin) and the front corner where its three faces meet.
struct CubeCorners {
    Point top, upperRight, lowerRight, bottom, lowerLeft, upperLeft, front;
};
CubeCorners cubeCorners();
// A board cube: outline, three shaded faces and a highlight.
void drawCube(Graphics& g, const CubeShades& c, double faceAlpha = 1);
// A mark centred on the board cube's top face, squashed to lie flat on it.
void drawTopStar(Graphics& g, uint32_t color, double alpha, double size);
// A small cube of faces only, its top vertex at (cx, top), `halfWidth` wide on each side.
void drawSmallCube(Graphics& g, double cx, double top, double halfWidth, const CubeShades& c);

// An isometric cube on the board's grid steps, its top vertex at (x, y): 2 dx wide, 4 dy tall.
void drawIsoCube(Graphics& g, double x, double y, const CubeShades& c);
// Its three faces only with a thin outline, `scale` times that size (icons, swatches).
void drawIsoCubeFaces(Graphics& g, double x, double y, double scale, const CubeShades& c);
// Faces of any steps, outlined `lineWidth` wide in the edge colour at `lineAlpha`.
void drawIsoFaces(Graphics& g, double x, double y, levels::IsoSteps steps, const CubeShades& c,
                  double lineWidth, double lineAlpha);
// The same faces centred on (cx, cy).
void drawMiniCube(Graphics& g, double cx, double cy, double scale, const CubeShades& c);

// Where a board's cells lie on a page: its container's place and scale, the grid origin inside
// the container and the grid's steps.
struct BoardPlace {
    double x, y, scale;
    double originX, originY;
    levels::IsoSteps steps;
};
// The ground under a board's 8 x 8 cells, with its grid lines.
void drawBoardFloor(Graphics& g, const BoardPlace& at);

// --- Symbols every board shows ---

// A symbol with one empty frame, for named children that only code fills or moves.
inline constexpr const char* kEmptySymbol = "boardEmpty";
// The cell cube "griKup" (and kEmptySymbol): frame 1 normal, 2 special, 3 and 4 those two
// aimed at by the hammer, 5 a cell the hammer cannot take; its child "yesilkup" is empty.
void defineGridCube();

}  // namespace art
