// A set of board cells as eight 8x8 layers, the working form of a design.
#pragma once

#include "levels/BoardModel.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace levelgen {

using levels::Cell;

// Bit of ground cell (x, y), both 1..8.
constexpr int groundBit(int x, int y) { return (x - 1) * 8 + (y - 1); }
// Cell (3, 5) is bit 2 * 8 + 4 = 20. Both coordinates must be on the ground: (9, 1) would shift by
// 64, which is undefined, so has and set test onGround first.
constexpr std::uint64_t groundMask(int x, int y) { return std::uint64_t{1} << groundBit(x, y); }
constexpr bool onGround(int x, int y) { return x >= 1 && x <= 8 && y >= 1 && y <= 8; }

// Indexed by height itself. Entries 0 and 9 stay empty, so z - 1 and z + 1 are valid indexes for
// every height in use.
struct Volume {
    std::array<std::uint64_t, 10> layer{}; // heights 1..8 used

    bool has(int x, int y, int z) const {
        return onGround(x, y) && z >= 1 && z <= 8 && (layer[z] & groundMask(x, y));
    }
    bool has(Cell c) const { return has(c.x, c.y, c.z); }
    // Cells off the board are ignored without a report, so shapes may overhang the edges and are
    // clipped.
    void set(int x, int y, int z, bool on = true) {
        if (!onGround(x, y) || z < 1 || z > 8) return;
        if (on) layer[z] |= groundMask(x, y);
        else layer[z] &= ~groundMask(x, y);
    }
    void set(Cell c, bool on = true) { set(c.x, c.y, c.z, on); }
    int count() const {
        int n = 0;
        for (int z = 1; z <= 8; ++z) n += std::popcount(layer[z]);
        return n;
    }
    std::uint64_t footprint() const {
        std::uint64_t m = 0;
        for (int z = 1; z <= 8; ++z) m |= layer[z];
        return m;
    }
    // Height of the highest cube, whatever gaps lie below it; 0 for an empty column or one off the
    // ground.
    int top(int x, int y) const {
        for (int z = 8; z >= 1; --z)
            if (has(x, y, z)) return z;
        return 0;
    }
    // Ordered by x, then y, then z, so equal volumes give equal lists.
    std::vector<Cell> cells() const {
        std::vector<Cell> out;
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 8; ++y)
                for (int z = 1; z <= 8; ++z)
                    if (has(x, y, z)) out.push_back({x, y, z});
        return out;
    }
    Volume operator|(const Volume& o) const {
        Volume v;
        for (int z = 1; z <= 8; ++z) v.layer[z] = layer[z] | o.layer[z];
        return v;
    }
    // Compares all ten layers, including the two that set never writes.
    friend bool operator==(const Volume&, const Volume&) = default;
};

// Ground columns 4-connected to each other.
bool connected(std::uint64_t columns);

} // namespace levelgen
