// Board origins: every level sits near the middle of the 480 by 800 stage,
// clear of the controls, and each pack uses its fixed set of origins.
#pragma once

#include "tools/levelgen/Catalogue.h"

#include <array>
#include <vector>

namespace levelgen {

struct OriginCount {
    std::array<int, 2> origin;
    int levels;
};

const std::vector<OriginCount>& originCounts(int pack);

struct StageBox {
    double left, right, top, bottom; // extremes of the cells' stage positions
    double midX() const { return (left + right) / 2; }
    double midY() const { return (top + bottom) / 2; }
};

// Where the play board places the level's cells with the given origin.
StageBox stageBox(const LevelData& d, std::array<int, 2> origin);
// Whether that placement keeps the board on the stage and clear of controls.
bool placementFits(const StageBox& b);

// Moves generated levels on the ground grid (the puzzle stays the same) and
// gives every level its origin. Reference levels keep theirs.
void placeLevels(PackBuild& build);

} // namespace levelgen
