// Leaving a cube: a normal cube's column sinks by one (its bottom cube vanishes, the cubes above
// drop a level and take the names of their new cells); a special cube turns normal instead.
#include "board/PlayBoard.h"

namespace board {

void PlayBoard::findCubeNum(int x, int y, int z) { cubes_.findCubeNum(x, y, z); }

void PlayBoard::animateLostCubes(const std::string& code, const Codes& column, const Konum& top) {
    cubes_.animateLostCubes(code, column, top);
}

void PlayBoard::killAllTweens() { cubes_.killAllTweens(); }

}  // namespace board
