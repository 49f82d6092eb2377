/*
 * Checks a finished pack and prints its statistics. verify rebuilds each board from the level's
 * cell lists and replays the stored solution on it, gathering every problem into one string
 * instead of stopping at the first. printReport makes one pass over the levels for the rows and
 * pack totals, then a second by block for figures that can be held against the plan's table. Both
 * read cell numbers whose last decimal digit is the height, and both expect origins to have been
 * assigned already.
 */
#include "tools/levelgen/Report.h"

#include "tools/levelgen/Placement.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace levelgen {

std::string verify(const PackBuild& build) {
    std::string problems;
    for (const ChosenLevel& l : build.levels) {
        const LevelData& d = l.level.data;
        const std::string name = "pack " + std::to_string(build.pack) + " level " + std::to_string(l.slot.number);
        const auto board = BoardModel::fromLevel(d.normal, d.special, d.startCube);
        // The replay needs a valid board, so a level that breaks the invariants is reported for
        // that alone and not for its solution as well.
        if (!board) problems += name + ": breaks the level invariants\n";
        else if (!replays(*board, l.level.solution)) problems += name + ": solution does not replay\n";
        if (d.normal.size() + d.special.size() < 6) problems += name + ": fewer than six cubes\n";
        // True when pack 1 has special cubes or pack 2 has a level without them.
        if ((build.pack == 1) != d.special.empty()) problems += name + ": special cubes in the wrong pack\n";
        // Reference levels keep their own origins, so they are exempt from the placement rule.
        if (!l.slot.reference && !placementFits(stageBox(d, d.origin))) problems += name + ": off the stage\n";
    }
    return problems;
}

void printReport(const PackBuild& build) {
    long cubes = 0, above = 0, specials = 0;
    int specialStart = 0, specialUnder = 0, both = 0, height8 = 0, over80 = 0, matter = 0, notTop = 0;
    int heights = 0;
    std::map<std::array<int, 2>, int> origins;
    std::printf("pack %d\n", build.pack);
    std::printf("  level size spec  above moves choice traps deep forced  solutions   difficulty design\n");
    for (const ChosenLevel& l : build.levels) {
        const Candidate& c = l.level;
        const LevelData& d = c.data;
        const int size = static_cast<int>(d.normal.size() + d.special.size());
        cubes += size;
        above += c.aboveEmpty;
        specials += static_cast<long>(d.special.size());
        over80 += size > 80;
        origins[d.origin]++;
        const bool startSpecial = std::count(d.special.begin(), d.special.end(), d.startCube) > 0;
        // One less in the number is the cell one height lower in the same column: below 345 lies
        // 344.
        const bool underSpecial = std::count(d.special.begin(), d.special.end(), d.startCube - 1) > 0;
        specialStart += startSpecial;
        specialUnder += underSpecial;
        both += startSpecial && underSpecial;
        height8 += d.startCube % 10 == 8;
        // Bit z stands for height z, so special cubes at all of the heights 1 to 8 print as mask
        // 1fe.
        for (int s : d.special) heights |= 1 << (s % 10);
        // Looks for a cube higher in the start column, gaps allowed, and counts the level once.
        // For start 345 it tries 346, 347 and 348; a start at height 8 has nothing to try.
        for (int z = d.startCube % 10 + 1; z <= 8; ++z) {
            const int cellAbove = d.startCube - d.startCube % 10 + z;
            if (std::count(d.normal.begin(), d.normal.end(), cellAbove) || std::count(d.special.begin(), d.special.end(), cellAbove)) {
                ++notTop;
                break;
            }
        }
        // Unknown counts here as well as Unsolvable, so the figure includes levels whose
        // all-normal board was merely not solved.
        matter += build.pack == 2 && c.plainOutcome != Outcome::Solved;
        std::printf("  %5d %4d %4zu %6d %5d %6d %5d %4d %6d %10ld %12.1f %s\n", l.slot.number, size, d.special.size(),
                    c.aboveEmpty, c.grade.moves, c.grade.choicePoints, c.grade.traps, c.grade.deepTraps,
                    c.grade.longestForced, c.grade.solutions, c.difficulty, c.design.c_str());
    }
    std::printf("  cubes %ld, mean %.2f, above an empty cell %.1f %%, over 80 cubes: %d\n", cubes,
                static_cast<double>(cubes) / build.levels.size(), 100.0 * above / cubes, over80);
    for (const BlockFigure& b : blockFigures(build.pack)) {
        // A board of 8 by 8 by 8 holds 512 cubes at most, so 1000 is above any size and the first
        // level replaces it.
        int least = 1000, most = 0, sum = 0, spec = 0;
        for (int n = b.first; n <= b.last; ++n) {
            // Indexing by number relies on build.levels holding the whole pack in level order.
            const LevelData& d = build.levels[n - 1].level.data;
            const int size = static_cast<int>(d.normal.size() + d.special.size());
            least = std::min(least, size), most = std::max(most, size), sum += size;
            spec += static_cast<int>(d.special.size());
        }
        const int count = b.last - b.first + 1;
        std::printf("  block %3d-%3d: %d / %.1f / %d", b.first, b.last, least, static_cast<double>(sum) / count, most);
        if (build.pack == 2) std::printf(", specials %.1f", static_cast<double>(spec) / count);
        std::printf("\n");
    }
    std::printf("  start at height 8: %d, start not on top of its column: %d\n", height8, notTop);
    if (build.pack == 2)
        std::printf("  specials %ld, special start %d, special under start %d (both %d), special heights mask %x,"
                    " specials needed (all-normal board unsolved) in %d levels\n",
                    specials, specialStart, specialUnder, both, heights, matter);
    std::printf("  origins:");
    for (auto& [o, n] : origins) std::printf(" [%d,%d]x%d", o[0], o[1], n);
    std::printf("\n");
}

} // namespace levelgen
