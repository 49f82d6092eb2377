// Thirteen confetti pieces in the cube colours; each flutters by flipping on its own beat.
#include "art/Art.h"
#include "board/art/SymbolGroups.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace board::art {

using namespace ::art;

using platform::SymbolDef;
using platform::Symbols;

namespace {

void square(Graphics& g, uint32_t c, double s) {
    g.beginFill(c);
    g.drawRoundRect(-s / 2, -s / 2, s, s, 2);
    g.endFill();
}

void dot(Graphics& g, uint32_t c, double r) {
    g.beginFill(c);
    g.drawCircle(0, 0, r);
    g.endFill();
}

void ribbon(Graphics& g, uint32_t c) {
    g.beginFill(c);
    g.drawRoundRect(-2.2, -7, 4.4, 14, 2);
    g.endFill();
}

void triangle(Graphics& g, uint32_t c) {
    g.beginFill(c);
    g.drawPolygon({{0, -6}, {6, 5}, {-6, 5}});
    g.endFill();
}

void star(Graphics& g, uint32_t c) {
    std::vector<Point> pts;
    // Ten points 36 degrees apart, starting at -90, which is straight up on screen. Even points
    // lie at radius 7 and odd ones at 3, so five tips alternate with five notches; i = 0 gives the
    // top tip (0, -7).
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 3 : 7, a = (i * 36 - 90) * std::numbers::pi / 180;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    g.beginFill(c);
    g.drawPolygon(pts);
    g.endFill();
}

void curl(Graphics& g, uint32_t c) {
    // The end points and the control points mirror each other through the origin, so a half turn
    // maps the curve onto itself. The piece is listed as one that turns and relies on this.
    g.lineStyle(3, c);
    g.moveTo(-6, -6);
    g.cubicCurveTo(4, -6, -4, 6, 6, 6);
    g.noLine();
}

// Pieces are drawn small and shown at this scale.
constexpr double kSize = 1.8;

struct Piece {
    std::function<void(Graphics&)> draw;
    int beat;      // frames of one flutter
    bool turns;    // looks the same upside down, so it may spin as it flips
};

std::vector<Piece> pieces() {
    const auto colour = [](int n) { return masterSwatch(n); };
    return {
        {[=](Graphics& g) { square(g, colour(1), 9); }, 34, true},
        {[=](Graphics& g) { dot(g, colour(3), 4.5); }, 40, true},
        {[=](Graphics& g) { ribbon(g, colour(2)); }, 30, true},
        {[=](Graphics& g) { triangle(g, colour(4)); }, 38, false},
        {[=](Graphics& g) { drawSparkle(g, 0, 0, 7, kGold); }, 44, true},
        {[=](Graphics& g) { drawSmallCube(g, 0, -7, 6, masterCubeColor(1)); }, 42, false},
        {[=](Graphics& g) {
             g.beginFill(colour(5));
             g.drawPolygon({{0, -7}, {4.5, 0}, {0, 7}, {-4.5, 0}});
             g.endFill();
         },
         32, true},
        {[=](Graphics& g) { ribbon(g, kAccentBlue); }, 36, true},
        {[=](Graphics& g) { square(g, colour(2), 8); }, 46, true},
        {[=](Graphics& g) { dot(g, colour(4), 4); }, 31, true},
        {[=](Graphics& g) { drawSmallCube(g, 0, -7, 6, masterCubeColor(2)); }, 40, false},
        {[=](Graphics& g) { star(g, colour(3)); }, 35, false},
        {[=](Graphics& g) { curl(g, colour(5)); }, 39, true},
    };
}

}  // namespace

// Defines two symbols for each piece: the still drawing, named with "Bit", and the clip that
// flutters it. The number in the name is the place in pieces(), so inserting or reordering entries
// gives later names other shapes.
void defineConfetti() {
    const std::vector<Piece> all = pieces();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string name = "con" + std::to_string(i + 1);
        const Piece& p = all[i];
        Symbols::define(SymbolDef(name + "Bit").drawing(1, p.draw));
        // The start angles stay within 0 to 89 degrees and keep neighbouring pieces from lying
        // alike: pieces 0 to 4 start at 0, 27, 54, 81 and 18.
        const double spin = p.turns ? 180 : 0, start = double(i * 27 % 90);
        SymbolDef d(name);
        d.frames(p.beat);
        // Quick through the edge-on pose, slow on the faces.
        const int q = p.beat / 4;
        // One flutter takes the horizontal scale from full through 0 to mirrored and back, while
        // the rotation gains a quarter of the spin at each key. A beat of 34 gives q = 8 and keys
        // at 1, 8, 16, 24 and 34; the remainder of the division lengthens the last stretch. A
        // turning piece ends half a turn on, which looks the same as its start, so the cycle can
        // repeat without a jump.
        d.place("bit", name + "Bit", 1, p.beat)
            .key(1, {.scaleX = kSize, .scaleY = kSize, .rotation = start}, true, -1)
            .key(q, {.scaleX = 0, .rotation = start + spin / 4}, true, 1)
            .key(2 * q, {.scaleX = -kSize, .rotation = start + spin / 2}, true, -1)
            .key(3 * q, {.scaleX = 0, .rotation = start + 3 * spin / 4}, true, 1)
            .key(p.beat, {.scaleX = kSize, .rotation = start + spin});
        Symbols::define(std::move(d));
    }
}

}  // namespace board::art
