// The compiled form of a pack's level data, written by the level tool.
#pragma once

#include <cstdint>
#include <span>

namespace levels {

struct LevelEntry {
    std::int16_t normalCount;  // codes of normal cubes, first in the level's run of codes
    std::int16_t specialCount; // codes of special cubes, right after them
    std::int16_t originX;
    std::int16_t originY;
    std::int16_t startCube;
};

struct PackSource {
    std::span<const std::int16_t> codes; // all levels' codes, level after level
    std::span<const LevelEntry> entries;
};

PackSource levSource();
PackSource lev2Source();

} // namespace levels
