#include "shell/art/CubeStandIns.h"

#include "shell/art/MasterColors.h"
#include "shell/art/Style.h"

namespace shell::art {

using platform::Graphics;
using platform::SymbolDef;

namespace {

// The cube is centred on its origin, kIsoDx*2 wide and kIsoDy*4 tall.
void normalCube(Graphics& g) { drawIsoCube(g, 0, -2 * kIsoDy, kCalmBlue); }

void specialCube(Graphics& g) {
    drawIsoCube(g, 0, -2 * kIsoDy, kSpecialCube);
    g.beginFill(0xFFFFFF, 0.9);
    g.drawPolygon({{0, -kIsoDy - 6}, {9, -kIsoDy}, {0, -kIsoDy + 6}, {-9, -kIsoDy}});
    g.endFill();
}

}  // namespace

void registerCubeStandIns() {
    SymbolDef cube("griKup");
    cube.frames(5).stopAt({1, 2, 3, 4, 5});
    cube.drawing(1, normalCube).drawing(2, specialCube).drawing(3, 5, normalCube);
    defineOnce(std::move(cube));
}

}  // namespace shell::art
