// Builds a whole pack: candidates for every slot, then the choice of one
// level per slot that keeps the pack's figures, its ramp and its variety.
#pragma once

#include "tools/levelgen/Designer.h"

#include <cstdint>
#include <vector>

namespace levelgen {

struct ChosenLevel {
    Slot slot;
    Candidate level;
};

struct PackBuild {
    int pack = 1;
    std::vector<ChosenLevel> levels;
};

// Levels already taken, so that no two levels of the game are alike.
class LikenessGuard {
public:
    bool alike(const LevelData& d) const;
    void add(const LevelData& d);

private:
    std::vector<std::vector<int>> shapes_;
};

PackBuild buildPack(int pack, std::uint64_t seed, int threads, LikenessGuard& guard);

} // namespace levelgen
