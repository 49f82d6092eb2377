/*
 * Turns the block figures of a pack into one slot per level. planPack copies the reference levels
 * into their slots first, then fills the other slots of each block so that the block's smallest,
 * largest, total and over-80 figures come out as tabled, and last hands out the feature flags,
 * some of which depend on size. Special cubes are shared out after the sizes because the sizes
 * limit them. One generator is passed through all the steps, so adding, dropping or moving a draw
 * changes everything drawn after it for the same seed.
 */
#include "tools/levelgen/Plan.h"

#include "tools/levelgen/Rng.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace levelgen {
namespace {

// Sums are 15 or 10 times the block means, rounded so that the pack means
// come out at 57.32 and 62.61 cubes.
// The levels of more than 80 cubes (19 and 18) are shared out by block.
const std::vector<BlockFigure> kFirst = {
    {1, 15, 6, 34, 297, 0, 0},      {16, 30, 25, 55, 558, 0, 0},    {31, 45, 33, 61, 680, 0, 0},
    {46, 60, 43, 69, 869, 0, 0},    {61, 75, 40, 88, 1013, 0, 3},   {76, 90, 51, 111, 974, 0, 2},
    {91, 105, 49, 110, 1031, 0, 3}, {106, 120, 55, 120, 1062, 0, 3}, {121, 135, 45, 87, 982, 0, 2},
    {136, 150, 48, 106, 1132, 0, 6},
};
const std::vector<BlockFigure> kSecond = {
    {1, 10, 7, 56, 315, 31, 0},     {11, 20, 17, 70, 486, 36, 0},   {21, 30, 33, 83, 592, 57, 1},
    {31, 40, 40, 87, 638, 65, 2},   {41, 50, 52, 116, 709, 97, 2},  {51, 60, 40, 113, 757, 290, 3},
    {61, 70, 60, 105, 809, 241, 5}, {71, 80, 37, 89, 626, 244, 1},  {81, 90, 32, 85, 605, 140, 1},
    {91, 100, 56, 89, 724, 284, 3},
};

// Unless level 56 is a reference level, it takes 57 of the 290 special cubes of block 51-60, which
// leaves 233 for the other nine levels.
constexpr int kMostSpecials = 57;
constexpr int kMostSpecialsLevel = 56;
constexpr int kFewestNormal = 3;
constexpr int kMostNormal = 95;
constexpr int kLarge = 80; // levels above this many cubes are counted

// One value within each pair of bounds, adding up to sum, spread about the mean.
std::vector<int> spreadValues(const std::vector<std::pair<int, int>>& bounds, int sum, Rng& rng) {
    std::vector<int> v(bounds.size());
    if (v.empty()) {
        if (sum != 0) throw std::runtime_error("block sizes do not add up");
        return v;
    }
    // With sum 885 over 13 entries the mean is about 68.1. An entry bounded by 40 and 80 gets a
    // width of about 10.7 and starts between 57 and 78. One bounded by 81 and 88 has the mean
    // below its range, so the width falls back to 1 and the clamp lifts it to 81.
    const double mean = static_cast<double>(sum) / static_cast<double>(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto [lo, hi] = bounds[i];
        const double width = std::max(1.0, std::min(mean - lo, hi - mean) * 0.9);
        v[i] = std::clamp(static_cast<int>(mean + (rng.unit() * 2 - 1) * width), lo, hi);
    }
    int total = std::accumulate(v.begin(), v.end(), 0);
    // Random single steps close the gap that clamping and truncation leave. A step is taken just
    // towards the sum and inside the bounds, so the gap never grows; the guard ends the loop when
    // the bounds cannot reach the sum.
    for (int guard = 0; total != sum; ++guard) {
        if (guard > 1000000) throw std::runtime_error("block sizes cannot be met");
        const std::size_t i = rng.next() % v.size();
        if (total < sum && v[i] < bounds[i].second) ++v[i], ++total;
        else if (total > sum && v[i] > bounds[i].first) --v[i], --total;
    }
    // After the sort v[i] no longer belongs to bounds[i].
    std::sort(v.begin(), v.end());
    return v;
}

// Reference levels are fixed, so their cubes and large levels come off the block's figures and the
// open slots share the rest. Block 61-75 of pack 1 without reference levels: 40 and 88 are set
// aside, leaving 1013 - 128 = 885 cubes for 13 levels, 2 of them above 80.
void planSizes(std::vector<Slot>& slots, const BlockFigure& b, Rng& rng) {
    std::vector<Slot*> open;
    int sum = b.sum;
    int high = b.over80;
    bool haveLeast = false, haveMost = false;
    for (int n = b.first; n <= b.last; ++n) {
        Slot& s = slots[n - 1];
        if (s.reference) {
            sum -= s.size;
            high -= s.size > kLarge;
            haveLeast |= s.size == b.least;
            haveMost |= s.size == b.most;
        } else {
            open.push_back(&s);
        }
    }
    std::vector<int> sizes;
    // The tabled extremes must occur in the block, so each gets a level of its own unless a
    // reference level already has that size.
    if (!haveLeast) sizes.push_back(b.least);
    if (!haveMost) sizes.push_back(b.most);
    for (int f : sizes) sum -= f, high -= f > kLarge;
    std::vector<std::pair<int, int>> bounds;
    const int count = static_cast<int>(open.size() - sizes.size());
    if (high < 0 || high > count) throw std::runtime_error("large levels cannot be placed");
    // Separate ranges on either side of 80 keep the number of large levels exact whatever the
    // later steps do.
    for (int i = 0; i < count; ++i)
        bounds.push_back(i < high ? std::pair{kLarge + 1, b.most} : std::pair{b.least, std::min(kLarge, b.most)});
    const auto spread = spreadValues(bounds, sum, rng);
    sizes.insert(sizes.end(), spread.begin(), spread.end());
    std::sort(sizes.begin(), sizes.end());
    // Sorted sizes go to the open slots in level order, so the generated levels of a block never
    // shrink from one to the next.
    for (std::size_t i = 0; i < open.size(); ++i) open[i]->size = sizes[i];
}

// Needs the sizes from planSizes. Each open level gets a share by size, then single cubes are
// moved until the block total is exact.
void planSpecials(std::vector<Slot>& slots, const BlockFigure& b, Rng& rng) {
    std::vector<Slot*> open;
    int sum = b.specialSum;
    for (int n = b.first; n <= b.last; ++n) {
        Slot& s = slots[n - 1];
        if (s.reference) sum -= s.specials;
        else if (n == kMostSpecialsLevel) s.specials = kMostSpecials, sum -= kMostSpecials;
        else open.push_back(&s);
    }
    // Proportional to size, within what each level can hold.
    double totalSize = 0;
    for (Slot* s : open) totalSize += s->size;
    int given = 0;
    for (Slot* s : open) {
        // Keeps 3 to 95 normal cubes and at most 56 special ones, so that no generated level
        // equals the 57 of level 56. Size 113 allows 18 to 56 special cubes, size 7 allows 1 to 4.
        const int lo = std::max(1, s->size - kMostNormal);
        const int hi = std::min(kMostSpecials - 1, s->size - kFewestNormal);
        // The random factor runs from 0.7 to 1.3. With 31 special cubes over 315 cubes, a level of
        // 56 has a plain share of 5.5 and starts with 3 to 7.
        const double share = sum * s->size / totalSize * (0.7 + 0.6 * rng.unit());
        s->specials = std::clamp(static_cast<int>(share), lo, hi);
        given += s->specials;
    }
    for (int guard = 0; given != sum; ++guard) {
        if (guard > 100000) throw std::runtime_error("special counts cannot be met");
        Slot* s = open[rng.next() % open.size()];
        const int lo = std::max(1, s->size - kMostNormal);
        const int hi = std::min(kMostSpecials - 1, s->size - kFewestNormal);
        if (given < sum && s->specials < hi) ++s->specials, ++given;
        else if (given > sum && s->specials > lo) --s->specials, --given;
    }
}

// Picks up to count generated levels numbered from or higher, leaving out those in avoid. Fewer
// come back when not enough qualify, and the result is in ascending order.
std::vector<int> pickLevels(const std::vector<Slot>& slots, int count, int from, Rng& rng,
                            const std::vector<int>& avoid = {}) {
    std::vector<int> open;
    for (const Slot& s : slots)
        if (!s.reference && s.number >= from && std::find(avoid.begin(), avoid.end(), s.number) == avoid.end())
            open.push_back(s.number);
    rng.shuffle(open);
    open.resize(std::min(open.size(), static_cast<std::size_t>(count)));
    std::sort(open.begin(), open.end());
    return open;
}

} // namespace

const std::vector<BlockFigure>& blockFigures(int pack) { return pack == 1 ? kFirst : kSecond; }

std::vector<Slot> planPack(int pack, std::uint64_t seed) {
    Rng rng(deriveSeed(seed, 0x91a4, static_cast<std::uint64_t>(pack)));
    const auto& blocks = blockFigures(pack);
    std::vector<Slot> slots(static_cast<std::size_t>(blocks.back().last));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].pack = pack;
        slots[i].number = static_cast<int>(i) + 1;
    }
    // Must come before the block loop: planSizes and planSpecials subtract what the reference
    // levels already use.
    for (const ReferenceLevel& r : referenceLevels()) {
        if (r.pack != pack) continue;
        Slot& s = slots[r.number - 1];
        s.reference = r.data;
        s.size = static_cast<int>(r.data.normal.size() + r.data.special.size());
        s.specials = static_cast<int>(r.data.special.size());
    }
    for (const BlockFigure& b : blocks) {
        planSizes(slots, b, rng);
        if (pack == 2) planSpecials(slots, b, rng);
        // In block 16-30 level 16 gets 0, level 23 gets 7 / 14 = 0.5 and level 30 gets 1.
        for (int n = b.first; n <= b.last; ++n)
            slots[n - 1].rampPosition = static_cast<double>(n - b.first) / (b.last - b.first);
    }
    if (pack == 1) {
        // Two starts at height 8 and one under a gap, among the larger levels.
        std::vector<int> tall;
        for (const Slot& s : slots)
            if (!s.reference && s.number > 60 && s.size >= 55 && s.size <= 90) tall.push_back(s.number);
        rng.shuffle(tall);
        slots[tall[0] - 1].startHeight8 = true;
        slots[tall[1] - 1].startHeight8 = true;
        slots[tall[2] - 1].gapStart = true;
    } else {
        // 22 special starts and 10 special cubes under the start, the
        // reference levels included; 5 levels have both.
        const auto starts = pickLevels(slots, 21, 8, rng);
        std::vector<int> both(starts.begin(), starts.end());
        rng.shuffle(both);
        both.resize(5);
        for (int n : starts) slots[n - 1].specialStart = true;
        for (int n : both) slots[n - 1].specialUnder = true;
        // Avoiding the starts keeps these 4 apart from the 5 in both, so 9 generated levels get a
        // special cube under the start.
        const auto under = pickLevels(slots, 4, 8, rng, starts);
        for (int n : under) slots[n - 1].specialUnder = true;
        // Special cubes reach every height: one level climbs to 8.
        std::vector<int> taken(starts.begin(), starts.end());
        taken.insert(taken.end(), under.begin(), under.end());
        // The count is large enough to return every candidate. They come back ascending, so the
        // lowest-numbered one of fitting size gets the flag.
        for (int n : pickLevels(slots, static_cast<int>(slots.size()), 51, rng, taken))
            if (slots[n - 1].size >= 60 && slots[n - 1].size <= 80 && n != kMostSpecialsLevel) {
                slots[n - 1].specialOnTop = true;
                break;
            }
    }
    return slots;
}

} // namespace levelgen
