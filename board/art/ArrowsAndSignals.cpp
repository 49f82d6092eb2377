// The arrows that show where the master cube can roll, the solved and stuck signals, and the
// pulse that points at the restart button.
#include "art/Art.h"
#include "board/art/SymbolGroups.h"

#include <cmath>
#include <numbers>

namespace board::art {

using namespace ::art;

using platform::SymbolDef;
using platform::Symbols;

namespace {

// The board's up-right diagonal, in degrees clockwise on screen.
const double kUpRight = std::atan2(-14.0, 24.75) * 180 / std::numbers::pi;

void drawArrowShape(Graphics& g) {
    const std::vector<Point> arrow = {{-17, -5}, {1, -5}, {1, -13}, {19, 0},
                                      {1, 13},   {1, 5},  {-17, 5}};
    g.noLine();
    g.beginFill(kInk, 0.14);
    g.drawPolygon(turned(arrow, kUpRight, 0, 2.5));
    g.endFill();
    g.lineStyle(3, kPaper);
    g.beginFill(kAccentBlue);
    g.drawPolygon(turned(arrow, kUpRight));
    g.endFill();
    g.noLine();
}

// Frame 1 rests hidden; 2-15 appear; 16-50 bob along the diagonal and repeat; 101-112 hide,
// then the playhead wraps to frame 1 and stops.
SymbolDef arrow() {
    constexpr int kLast = 112;
    SymbolDef d("sagust_138");
    d.frames(kLast).stopAt({1}).gotoAndPlayAt(50, 16);
    const double bx = 4.4 * std::cos(kUpRight * std::numbers::pi / 180);
    const double by = 4.4 * std::sin(kUpRight * std::numbers::pi / 180);
    d.place("shape", "boardArrowShape", 2, kLast)
        .key(2, {.x = 0, .y = 0, .scaleX = 0.3, .scaleY = 0.3, .alpha = 0}, true, 1.5)
        .key(15, {.scaleX = 1, .scaleY = 1, .alpha = 1})
        .key(16, {.x = 0, .y = 0, .scaleX = 1, .scaleY = 1, .alpha = 1}, true, 0.6)
        .key(33, {.x = bx, .y = by}, true, 0.6)
        .key(50, {.x = 0, .y = 0})
        .key(101, {.x = 0, .y = 0, .scaleX = 1, .scaleY = 1, .alpha = 1}, true, -1)
        .key(kLast, {.scaleX = 0.4, .scaleY = 0.4, .alpha = 0});
    return d;
}

// Frame 1 shows nothing; played from frame 1 the badge pops in and then breathes.
SymbolDef signal(const std::string& className, const std::string& badge) {
    constexpr int kLast = 74;
    SymbolDef d(className);
    d.frames(kLast).gotoAndPlayAt(kLast, 16);
    d.place("badge", badge, 2, kLast)
        .key(2, {.scaleX = 0.5, .scaleY = 0.5, .alpha = 0}, true, 1.5)
        .key(12, {.scaleX = 1.08, .scaleY = 1.08, .alpha = 1}, true)
        .key(16, {.scaleX = 1, .scaleY = 1}, true)
        .key(45, {.scaleX = 1.05, .scaleY = 1.05}, true)
        .key(kLast, {.scaleX = 1, .scaleY = 1});
    return d;
}

// Rings that leave the restart button; frame 1 is empty and the clip plays round.
SymbolDef restartPulse() {
    constexpr int kLast = 40;
    SymbolDef d("boardRestartPulse");
    d.frames(kLast);
    for (int f = 2; f <= kLast; ++f) {
        const double p = (f - 2) / double(kLast - 2);
        d.drawing(f, [p](Graphics& g) {
            g.lineStyle(4 - 2 * p, kCoralDeep, 0.9 * (1 - p));
            g.drawCircle(0, 0, 27 + 15 * p);
            g.noLine();
        });
    }
    return d;
}

}  // namespace

void defineArrowsAndSignals() {
    Symbols::define(SymbolDef("boardArrowShape").drawing(1, drawArrowShape));
    Symbols::define(arrow());
    Symbols::define(SymbolDef("boardStuckBadge").drawing(1, [](Graphics& g) {
        drawBadge(g, "No moves left", 180, kCoralDeep);
    }));
    Symbols::define(SymbolDef("boardSolvedBadge").drawing(1, [](Graphics& g) {
        drawBadge(g, "Solved!", 150, kGood);
        drawSparkle(g, -60, -4, 7, kPaper, 0.9);
        drawSparkle(g, 60, 3, 5, kPaper, 0.9);
    }));
    Symbols::define(signal("boardStuckSignal", "boardStuckBadge"));
    Symbols::define(signal("boardSolvedSignal", "boardSolvedBadge"));
    Symbols::define(restartPulse());
}

}  // namespace board::art
