// What each level slot of the two packs must be: its size, its special
// cubes, the features it carries, or the reference level it keeps.
#pragma once

#include "tools/levelgen/ReferenceLevels.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace levelgen {

struct Slot {
    int pack = 1;   // 1 or 2
    int number = 0; // 1-based
    int size = 0;
    int specials = 0;
    bool startHeight8 = false; // start cube at height 8
    bool gapStart = false;     // start at height 1 under a gap, a cube at height 7 above
    bool specialStart = false; // the start cube is special
    bool specialUnder = false; // a special cube right under the start cube
    bool specialOnTop = false; // a special cube at height 8
    double rampPosition = 0;   // 0 at the start of its block, 1 at its end
    std::optional<LevelData> reference;
};

struct BlockFigure {
    int first, last;   // levels
    int least, most, sum;
    int specialSum;    // second pack only
    int over80;        // levels of more than 80 cubes
};

const std::vector<BlockFigure>& blockFigures(int pack);

// The slots of a pack, sizes and features decided from the seed.
std::vector<Slot> planPack(int pack, std::uint64_t seed);

} // namespace levelgen
