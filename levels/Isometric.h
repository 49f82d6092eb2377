// Where a board cell is drawn: the isometric placement shared by the play boards, the level
// select preview, the editor and the level tools.
#pragma once

#include "levels/BoardModel.h"

namespace levels {

struct IsoSteps {
    double dx = 24.75; // right per step of x - y
    double dy = 14;    // down per step of x + y; a cube is 2*dy tall
};
inline constexpr IsoSteps kBoardSteps{24.75, 14};  // play boards, preview, test page
inline constexpr IsoSteps kEditorSteps{25, 14};    // the editor's grid

inline constexpr double kCubeWidth = 48.2;
inline constexpr double kCubeHeight = 55.7;

struct IsoPoint {
    double x = 0;
    double y = 0;
};

// Offset of cell c from the board origin.
constexpr IsoPoint isoOffset(Cell c, IsoSteps s = kBoardSteps) {
    return {(c.x - c.y) * s.dx, (c.x + c.y - 2) * s.dy - 2 * (c.z - 1) * s.dy};
}
// The master cube stands one cube (2*dy) above the cube it is on.
constexpr IsoPoint masterOffset(Cell support, IsoSteps s = kBoardSteps) {
    const IsoPoint p = isoOffset(support, s);
    return {p.x, p.y - 2 * s.dy};
}

} // namespace levels
