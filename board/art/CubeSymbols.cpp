// The effect of a lost cube.
#include "art/Art.h"
#include "board/art/SymbolGroups.h"

#include <cmath>
#include <numbers>

namespace board::art {

using namespace ::art;

using platform::SymbolDef;
using platform::Symbols;

namespace {


// Frame 1 rests empty; from frame 2 the cube fades out growing while sparks fly, then rests.
SymbolDef lostCubeEffect() {
    constexpr int kEnd = 28;
    SymbolDef d("boardLostCubeEffect");
    // The ghost and the sparks end on frame 27, so frame 28 holds nothing and only leads back to
    // the resting frame 1. To play the effect, a caller has to move it past frame 1.
    d.frames(kEnd).stopAt({1}).gotoAndStopAt(kEnd, 1);
    d.place("ghost", "boardGhostCube", 2, kEnd - 1)
        .key(2, {.x = 0, .y = 0, .scaleX = 1, .scaleY = 1, .alpha = 0.9}, true, 1)
        .key(kEnd - 1, {.y = -8, .scaleX = 1.35, .scaleY = 1.35, .alpha = 0});
    // The six sparks leave at 30, 90 and so on to 330 degrees and end on an ellipse 38 by 30,
    // raised by 6. The spark at 90 degrees ends at (0, 24), the one at 270 at (0, -36).
    for (int i = 0; i < 6; ++i) {
        const double a = (i * 60 + 30) * std::numbers::pi / 180;
        d.place("spark" + std::to_string(i + 1), "boardSpark", 2, kEnd - 1)
            .key(2, {.x = 0, .y = 0, .scaleX = 0.4, .scaleY = 0.4, .alpha = 1}, true, 1.5)
            .key(kEnd - 1, {.x = 38 * std::cos(a), .y = 30 * std::sin(a) - 6, .scaleX = 1,
                            .scaleY = 1, .alpha = 0});
    }
    return d;
}

}  // namespace

void defineCubeSymbols() {
    ::art::defineGridCube();
    Symbols::define(SymbolDef("boardGhostCube").drawing(1, [](Graphics& g) {
        drawCube(g, kGhostCube);
    }));
    Symbols::define(SymbolDef("boardSpark").drawing(1, [](Graphics& g) {
        drawSparkle(g, 0, 0, 6, kGold);
    }));
    Symbols::define(lostCubeEffect());
}

}  // namespace board::art
