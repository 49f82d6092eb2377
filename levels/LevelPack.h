// The built-in level packs. Level n of a pack is at index n - 1 of each of
// the four parallel lists.
#pragma once

#include "levels/RateTexts.h"

#include <array>
#include <cstddef>
#include <vector>

namespace levels {

// 100*x + 10*y + z, see BoardModel.h.
using CellCode = int;

struct LevelPack {
    std::vector<std::vector<CellCode>> levels;   // normal cubes
    std::vector<std::vector<CellCode>> levels_2; // special cubes
    std::vector<std::array<int, 2>> startPoints; // stage [x, y] of cell (1, 1, 1)
    std::vector<CellCode> cubePos;               // the cube the master cube starts on
    RateTexts rateTexts;

    std::size_t size() const { return cubePos.size(); }
};

// The first pack: 150 levels without special cubes.
class lev : public LevelPack {
public:
    lev();
};

// The second pack: 100 levels, each with special cubes.
class lev_2 : public LevelPack {
public:
    lev_2();
};

inline constexpr std::size_t kLevCount = 150;
inline constexpr std::size_t kLev2Count = 100;

} // namespace levels
