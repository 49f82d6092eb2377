/*
 * Turns a few numbers and colours into calls on a Graphics: cubes, marks, button faces, text, arcs
 * and backdrops. The full-size cube and the mark on its top face take their geometry from
 * cubeCorners(), so a change to the box moves both. The polygon helpers only compute new point
 * lists, which the drawing functions then fill. Fills are opened and closed within one function,
 * but a line style stays set on the Graphics; many functions therefore clear it first, while
 * drawTopStar, arcTo and drawBackdrop draw with whatever style the caller has left.
 */
#include "board/art/Drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace board::art {

namespace {
constexpr double kDeg = std::numbers::pi / 180;

// Where the endless line through a and b meets the one through c and d. Nearly parallel lines have
// no usable crossing and give b; for inset() that is the shared corner already moved, which is
// right when two edges lie in one line.
Point lineCross(Point a, Point b, Point c, Point d) {
    const double x1 = b.x - a.x, y1 = b.y - a.y, x2 = d.x - c.x, y2 = d.y - c.y;
    const double den = x1 * y2 - y1 * x2;
    if (std::abs(den) < 1e-9) return b;
    const double t = ((c.x - a.x) * y2 - (c.y - a.y) * x2) / den;
    return {a.x + t * x1, a.y + t * y1};
}
}  // namespace

CubeCorners cubeCorners() {
    const double a = kCubeW / 2, h = kCubeH / 2;
    // With the box 48.2 by 55.7, a is 24.1, h is 27.85 and t about 13.63. The front corner then
    // lies at y of about -0.59, slightly above the centre.
    const double t = a * 14 / 24.75;  // half height of the top face, as on the board's grid
    return {{0, -h}, {a, -h + t}, {a, h - t}, {0, h}, {-a, h - t}, {-a, -h + t}, {0, -h + 2 * t}};
}

// Moves every edge inwards along its normal, then crosses each with the one before it to find the
// new corners. Point i of the result belongs to point i of the input. Neighbouring points must
// differ, since the normal is divided by the edge's length.
std::vector<Point> inset(const std::vector<Point>& poly, double d) {
    const size_t n = poly.size();
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point &p = poly[i], &q = poly[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    // The sign of the summed area tells which way round the points run, so callers may list them
    // in either order. The square (0,0), (10,0), (10,10), (0,10) sums to 200, its top edge gets
    // the normal (0, 1), and with d = 1 the first corner becomes (1, 1).
    const double side = area > 0 ? 1 : -1;
    std::vector<std::pair<Point, Point>> edges;
    for (size_t i = 0; i < n; ++i) {
        const Point &p = poly[i], &q = poly[(i + 1) % n];
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        // The inward normal: left of the edge when the points turn positively.
        const double nx = -(q.y - p.y) / len * side, ny = (q.x - p.x) / len * side;
        edges.push_back({{p.x + nx * d, p.y + ny * d}, {q.x + nx * d, q.y + ny * d}});
    }
    std::vector<Point> out;
    for (size_t i = 0; i < n; ++i) {
        const auto& prev = edges[(i + n - 1) % n];
        const auto& cur = edges[i];
        out.push_back(lineCross(prev.first, prev.second, cur.first, cur.second));
    }
    return out;
}

std::vector<Point> turned(const std::vector<Point>& poly, double degrees, double dx, double dy) {
    const double c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    std::vector<Point> out;
    for (const Point& p : poly) out.push_back({p.x * c - p.y * s + dx, p.x * s + p.y * c + dy});
    return out;
}

void drawCube(Graphics& g, const CubeShades& c, double faceAlpha) {
    const CubeCorners k = cubeCorners();
    g.noLine();
    g.beginFill(c.edge, faceAlpha);
    g.drawPolygon({k.top, k.upperRight, k.lowerRight, k.bottom, k.lowerLeft, k.upperLeft});
    g.endFill();
    // The faces are inset on top of the filled hexagon, and what stays uncovered forms the
    // outline: 0.8 at the rim and 1.6 where two faces meet. With faceAlpha below 1 the edge colour
    // also shows through the faces.
    const double d = 0.8;
    g.beginFill(c.left, faceAlpha);
    g.drawPolygon(inset({k.upperLeft, k.front, k.bottom, k.lowerLeft}, d));
    g.endFill();
    g.beginFill(c.right, faceAlpha);
    g.drawPolygon(inset({k.front, k.upperRight, k.lowerRight, k.bottom}, d));
    g.endFill();
    g.beginFill(c.top, faceAlpha);
    g.drawPolygon(inset({k.top, k.upperRight, k.front, k.upperLeft}, d));
    g.endFill();
    // A soft highlight along the top face's back edges.
    g.lineStyle(1.4, kPaper, 0.6 * faceAlpha);
    g.moveTo(k.upperLeft.x + 3.5, k.upperLeft.y);
    g.lineTo(k.top.x, k.top.y + 2);
    g.lineTo(k.upperRight.x - 3.5, k.upperRight.y);
    g.noLine();
}

void drawSmallCube(Graphics& g, double cx, double top, double halfWidth, const CubeShades& c) {
    // The top face keeps the slope of the full-size cube. The whole height is 2t + h, about 2.28
    // times halfWidth: a halfWidth of 6 gives about 13.7, so a top of -7 puts the cube roughly
    // centred on y = 0.
    const double a = halfWidth, t = a * 14 / 24.75, h = a * 1.15;
    g.noLine();
    g.beginFill(c.left);
    g.drawPolygon(
        {{cx - a, top + t}, {cx, top + 2 * t}, {cx, top + 2 * t + h}, {cx - a, top + t + h}});
    g.endFill();
    g.beginFill(c.right);
    g.drawPolygon(
        {{cx, top + 2 * t}, {cx + a, top + t}, {cx + a, top + t + h}, {cx, top + 2 * t + h}});
    g.endFill();
    g.beginFill(c.top);
    g.drawPolygon({{cx, top}, {cx + a, top + t}, {cx, top + 2 * t}, {cx - a, top + t}});
    g.endFill();
}

void drawTopStar(Graphics& g, uint32_t color, double alpha, double size) {
    const CubeCorners k = cubeCorners();
    const double cx = 0, cy = (k.top.y + k.front.y) / 2;
    // Height over width of the top face, about 0.57. Scaling only the vertical distances by it
    // makes the mark look as if it lay on the face.
    const double squash = (k.front.y - k.top.y) / (2 * k.upperRight.x);
    const double r = size, w = size * 0.28;
    g.beginFill(color, alpha);
    g.moveTo(cx, cy - r * squash);
    g.curveTo(cx + w, cy - w * squash, cx + r, cy);
    g.curveTo(cx + w, cy + w * squash, cx, cy + r * squash);
    g.curveTo(cx - w, cy + w * squash, cx - r, cy);
    g.curveTo(cx - w, cy - w * squash, cx, cy - r * squash);
    g.endFill();
}

void drawButtonDisc(Graphics& g, double r, uint32_t fill, uint32_t rim, double cy) {
    g.noLine();
    g.beginFill(kInk, 0.12);
    g.drawCircle(0, cy + 3, r);
    g.endFill();
    g.lineStyle(2, rim);
    g.beginFill(fill);
    g.drawCircle(0, cy, r);
    g.endFill();
    g.noLine();
}

void drawCaption(Graphics& g, const std::string& text, double y, uint32_t color) {
    drawCentredText(g, text, 0, y, 12, color, true, 90);
}

void drawCentredText(Graphics& g, const std::string& text, double cx, double top, double size,
                     uint32_t color, bool bold, double width) {
    g.drawText({.text = text,
                .x = cx - width / 2,
                .y = top,
                .width = width,
                .size = size,
                .color = color,
                .bold = bold,
                .align = platform::TextRun::Align::Center,
                .height = size * 1.3});
}

void arcTo(Graphics& g, double cx, double cy, double r, double fromDeg, double toDeg,
           bool startNewPath) {
    // One straight piece for about every 8 degrees, and at least 4. A sweep from 20 to -180 covers
    // 200 degrees in 25 pieces and runs anticlockwise, because toDeg is the smaller.
    const int steps = std::max(4, int(std::abs(toDeg - fromDeg) / 8));
    for (int i = 0; i <= steps; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / steps) * kDeg;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        // Without a new path, the first point is joined by a line from the current pen position,
        // so an arc can continue an outline.
        if (i == 0 && startNewPath) g.moveTo(x, y);
        else g.lineTo(x, y);
    }
}

void drawArrowHead(Graphics& g, Point tip, double degrees, double size, uint32_t color) {
    g.noLine();
    g.beginFill(color);
    // The tip is the origin of these points, so turning leaves it in place and the move puts it
    // exactly on `tip`. The third point is the notch at the back.
    g.drawPolygon(turned({{0, 0}, {-size, -size * 0.75}, {-size * 0.7, 0}, {-size, size * 0.75}},
                         degrees, tip.x, tip.y));
    g.endFill();
}

void drawSparkle(Graphics& g, double cx, double cy, double r, uint32_t color, double alpha) {
    // The control points sit close to the centre and pull the sides inwards; a larger factor makes
    // the sparkle fatter.
    const double w = r * 0.16;
    g.noLine();
    g.beginFill(color, alpha);
    g.moveTo(cx, cy - r);
    g.curveTo(cx + w, cy - w, cx + r, cy);
    g.curveTo(cx + w, cy + w, cx, cy + r);
    g.curveTo(cx - w, cy + w, cx - r, cy);
    g.curveTo(cx - w, cy - w, cx, cy - r);
    g.endFill();
}

void drawBadge(Graphics& g, const std::string& text, double width, uint32_t fill,
               uint32_t textColor) {
    g.noLine();
    g.beginFill(kInk, 0.12);
    g.drawRoundRect(-width / 2, -15, width, 34, 34);
    g.endFill();
    g.beginFill(fill);
    g.drawRoundRect(-width / 2, -17, width, 34, 34);
    g.endFill();
    // The text box is as wide as the pill and nothing measures the text, so a longer text needs a
    // larger width from the caller.
    drawCentredText(g, text, 0, -10, 15, textColor, true, width);
}

void drawBackdrop(Graphics& g, std::initializer_list<Glow> glows, double width, double height) {
    g.beginLinearFill({{0, 0xFFF6EA}, {1, 0xE4EDFF}}, 0, 0, 0, height);
    g.drawRect(0, 0, width, height);
    g.endFill();
    // Only the centres follow the size, not the radii: at 960 x 1600 a glow at (70, 250) with
    // radius 110 moves to (140, 500) and keeps its 110.
    const double sx = width / 480, sy = height / 800;
    for (const Glow& c : glows) {
        // The gradient fades to alpha 0 in the same colour exactly at the circle's edge, so no rim
        // shows.
        g.beginRadialFill({{0, c.color, c.alpha}, {1, c.color, 0}}, c.x * sx, c.y * sy, c.r);
        g.drawCircle(c.x * sx, c.y * sy, c.r);
        g.endFill();
    }
}

void drawPlayBackground(Graphics& g) {
    // drawBackdrop() does not clear the line style, and a leftover one would outline the stage and
    // the glows.
    g.noLine();
    drawBackdrop(g, {{70, 250, 110, 0xFFD9C4, 0.35}, {420, 330, 120, 0xD3E2FF, 0.5},
                     {90, 560, 120, 0xD9E8FF, 0.45}, {400, 620, 100, 0xFFE2CF, 0.4}});
}

}  // namespace board::art
