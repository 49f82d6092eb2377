#pragma once
// Drawing helpers shared by the board's symbols: the one cube shape, buttons, icons and text,
// in the soft style of the game's logo.
#include "board/art/CubeColors.h"
#include "platform/Platform.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace board::art {

using platform::Graphics;
using platform::Point;

// Ink and paper of the whole game.
inline constexpr uint32_t kInk = 0x2B3A55;
inline constexpr uint32_t kInkSoft = 0x6B7A99;
inline constexpr uint32_t kLine = 0xC5D0E3;
inline constexpr uint32_t kPaper = 0xFFFFFF;
inline constexpr uint32_t kAccent = 0x5B8DEF;
inline constexpr uint32_t kGood = 0x4DB57A;
inline constexpr uint32_t kWarn = 0xE96B56;
inline constexpr uint32_t kGold = 0xFFC84A;

// A board cube spans exactly this box, centred on its origin.
inline constexpr double kCubeW = 48.2;
inline constexpr double kCubeH = 55.7;

// The six corners of the cube's outline and the front corner where its three faces meet.
struct CubeCorners {
    Point top, upperRight, lowerRight, bottom, lowerLeft, upperLeft, front;
};
CubeCorners cubeCorners();

// A cube filling the whole box: outline, three shaded faces and a highlight.
void drawCube(Graphics& g, const CubeShades& c, double faceAlpha = 1);
// A small cube whose top vertex is at (cx, top), `halfWidth` wide on each side of cx.
void drawSmallCube(Graphics& g, double cx, double top, double halfWidth, const CubeShades& c);
// A mark centred on the cube's top face, squashed to lie flat on it.
void drawTopStar(Graphics& g, uint32_t color, double alpha, double size);

// A convex polygon moved inwards by d on every edge.
std::vector<Point> inset(const std::vector<Point>& poly, double d);
// Points turned by `degrees` about the origin, then moved by (dx, dy).
std::vector<Point> turned(const std::vector<Point>& poly, double degrees, double dx = 0,
                          double dy = 0);

// A round button face of radius r with a soft shadow.
void drawButtonDisc(Graphics& g, double r, uint32_t fill = kPaper, uint32_t rim = kLine,
                    double cy = 0);
// A small caption under a button.
void drawCaption(Graphics& g, const std::string& text, double y, uint32_t color = kInkSoft);
// Centred text on one line.
void drawCentredText(Graphics& g, const std::string& text, double cx, double top, double size,
                     uint32_t color, bool bold = false, double width = 300);
// An open arc of a circle; angles in degrees, growing clockwise on screen.
void arcTo(Graphics& g, double cx, double cy, double r, double fromDeg, double toDeg,
           bool startNewPath = true);
// A filled arrow head at `tip` pointing along the angle (degrees, clockwise on screen).
void drawArrowHead(Graphics& g, Point tip, double degrees, double size, uint32_t color);
// A four-pointed sparkle.
void drawSparkle(Graphics& g, double cx, double cy, double r, uint32_t color, double alpha = 1);
// A pill-shaped badge with a line of text, centred on the origin.
void drawBadge(Graphics& g, const std::string& text, double width, uint32_t fill,
               uint32_t textColor = kPaper);
// The soft background of the play screens.
// A soft round glow on the backdrop, placed in the 480 x 800 stage.
struct Glow {
    double x, y, r;
    uint32_t color;
    double alpha;
};
// The game's backdrop: the logo's warm-to-cool gradient with soft glows, `width` x `height`
// (glow centres scale with the size).
void drawBackdrop(Graphics& g, std::initializer_list<Glow> glows, double width = 480,
                  double height = 800);
void drawPlayBackground(Graphics& g);

}  // namespace board::art
