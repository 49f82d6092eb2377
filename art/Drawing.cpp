// The backdrop, cards, text and the small marks of the game's art.
#include "art/Art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {
constexpr double kDeg = std::numbers::pi / 180;

// Crosses the endless lines through a-b and c-d, not the segments. For (0,1)-(10,1) and
// (9,0)-(9,10), den is 100 and t is 0.9, which gives (9,1). Parallel lines have no single crossing
// and would divide by zero, so b is returned; for two edges in one straight line that is the
// shared corner, already moved inwards.
Point lineCross(Point a, Point b, Point c, Point d) {
    const double x1 = b.x - a.x, y1 = b.y - a.y, x2 = d.x - c.x, y2 = d.y - c.y;
    const double den = x1 * y2 - y1 * x2;
    if (std::abs(den) < 1e-9) return b;
    const double t = ((c.x - a.x) * y2 - (c.y - a.y) * x2) / den;
    return {a.x + t * x1, a.y + t * y1};
}
}  // namespace

void drawBackdrop(Graphics& g, std::initializer_list<Glow> glows, double width, double height) {
    g.beginLinearFill({{0, kBackdropTop}, {1, kBackdropBottom}}, 0, 0, 0, height);
    g.drawRect(0, 0, width, height);
    g.endFill();
    // Only the centres follow the size. On a 240 x 400 backdrop a glow at (400, 100) with radius
    // 150 moves to (200, 50) but keeps its radius.
    const double sx = width / 480, sy = height / 800;
    for (const Glow& c : glows) {
        g.beginRadialFill({{0, c.color, c.alpha}, {1, c.color, 0}}, c.x * sx, c.y * sy, c.r);
        g.drawCircle(c.x * sx, c.y * sy, c.r);
        g.endFill();
    }
}

void drawCard(Graphics& g, double x, double y, double w, double h, uint32_t fill,
              uint32_t line) {
    // Three faint layers, widest first, build the soft edge: they end 11, 8 and 5 below the card.
    // Just under it all three overlap to about 10 percent ink, and outwards they thin out one by
    // one.
    for (int i = 3; i >= 1; --i) {
        g.beginFill(kInk, 0.035);
        g.drawRoundRect(x - i, y + 2 + 2 * i, w + 2 * i, h + i, 24 + i);
        g.endFill();
    }
    g.lineStyle(2, line);
    g.beginFill(fill);
    g.drawRoundRect(x, y, w, h, 24);
    g.endFill();
    g.noLine();
}

void drawLabel(Graphics& g, const std::string& text, double cx, double y, double width,
               double size, uint32_t color, bool bold, double height) {
    g.drawText({.text = text,
                .x = cx - width / 2,
                .y = y,
                .width = width,
                .size = size,
                .color = color,
                .bold = bold,
                .align = platform::TextRun::Align::Center,
                .height = height});
}

void drawCentredText(Graphics& g, const std::string& text, double cx, double top, double size,
                     uint32_t color, bool bold, double width) {
    drawLabel(g, text, cx, top, width, size, color, bold, size * 1.3);
}

void drawCaption(Graphics& g, const std::string& text, double y, uint32_t color) {
    drawCentredText(g, text, 0, y, 12, color, true, 90);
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
    // The text box is 15 * 1.3 = 19.5 tall, so a top of -10 centres it in the pill, which spans
    // -17 to 17.
    drawCentredText(g, text, 0, -10, 15, textColor, true, width);
}

void arcTo(Graphics& g, double cx, double cy, double r, double fromDeg, double toDeg,
           bool startNewPath) {
    // About one segment for each 8 degrees, and at least 4: a quarter circle gets 11. Only the
    // count uses the absolute value, so a toDeg below fromDeg draws the arc the other way round.
    const int steps = std::max(4, int(std::abs(toDeg - fromDeg) / 8));
    for (int i = 0; i <= steps; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / steps) * kDeg;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        // Without a new path the first point is joined by a line to wherever the pen stands, so an
        // arc can continue an outline.
        if (i == 0 && startNewPath) g.moveTo(x, y);
        else g.lineTo(x, y);
    }
}

void drawArrowHead(Graphics& g, Point tip, double degrees, double size, uint32_t color) {
    g.noLine();
    g.beginFill(color);
    // The tip is the shape's origin, so turning leaves it in place and the move then puts it
    // exactly on `tip`. The point at -0.7 notches the back of the head.
    g.drawPolygon(turned({{0, 0}, {-size, -size * 0.75}, {-size * 0.7, 0}, {-size, size * 0.75}},
                         degrees, tip.x, tip.y));
    g.endFill();
}

void drawSparkle(Graphics& g, double cx, double cy, double r, uint32_t color, double alpha) {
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

// Moves each edge inwards along its normal and crosses neighbouring edges to find the new corners.
// Consecutive points must differ, as each normal is divided by its edge's length, and d must be
// small enough that the edges do not pass each other. A 10 x 10 square at the origin with d = 1
// gives corners from (1,1) to (9,9).
std::vector<Point> inset(const std::vector<Point>& poly, double d) {
    const size_t n = poly.size();
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point &p = poly[i], &q = poly[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    // The sum is twice the signed area, and its sign tells which way the points run. It flips the
    // normals, so callers may list corners in either direction.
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
        // Adding n before taking 1 off keeps the unsigned index from wrapping at i = 0. Corner i
        // lies between the previous edge and its own, so the result keeps the input's order.
        const auto& prev = edges[(i + n - 1) % n];
        const auto& cur = edges[i];
        out.push_back(lineCross(prev.first, prev.second, cur.first, cur.second));
    }
    return out;
}

std::vector<Point> turned(const std::vector<Point>& poly, double degrees, double dx, double dy) {
    const double c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    std::vector<Point> out;
    // Turns first and moves second, so dx and dy are not rotated. With y pointing down, (1, 0)
    // turned by 90 degrees becomes (0, 1), a clockwise turn on screen.
    for (const Point& p : poly) out.push_back({p.x * c - p.y * s + dx, p.x * s + p.y * c + dy});
    return out;
}

}  // namespace art
