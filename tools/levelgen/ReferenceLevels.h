// The levels that every build of the packs keeps exactly as they are.
#pragma once

#include <array>
#include <vector>

namespace levelgen {

struct LevelData {
    std::vector<int> normal;
    std::vector<int> special;
    std::array<int, 2> origin{};
    int startCube = 0;
};

struct ReferenceLevel {
    int pack;   // 1 or 2
    int number; // 1-based
    LevelData data;
};

const std::vector<ReferenceLevel>& referenceLevels();

} // namespace levelgen
