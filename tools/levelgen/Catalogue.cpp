/*
 * Builds one pack: plans its slots, designs a pool of candidates per slot on several threads, then
 * picks one candidate per slot in slot order. The pools don't depend on each other, but the
 * picking does depend on order: a candidate's cost counts the cubes, families and special heights
 * of the levels already chosen. The caller's guard gains this pack's shapes, so a guard used again
 * for another pack keeps the two packs unlike each other.
 */
#include "tools/levelgen/Catalogue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <thread>

namespace levelgen {
namespace {

// Candidates per level; small levels are cheap, so they get more.
int poolSize(const Slot& s) { return s.size <= 40 ? 12 : 6; }

// All cubes moved to the corner, sorted; special or not.
std::vector<int> normalisedShape(const LevelData& d, bool swapAxes) {
    std::vector<levels::Cell> cells;
    for (int c : d.normal) cells.push_back(levels::fromCode(c));
    for (int c : d.special) cells.push_back(levels::fromCode(c));
    int minX = 9, minY = 9;
    for (auto& c : cells) {
        // The swap comes before the minimums, which must belong to the swapped axes.
        if (swapAxes) std::swap(c.x, c.y);
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
    }
    std::vector<int> out;
    // The smallest x and y become 1 and z stays, so a shape moved sideways counts as the same but
    // a raised one doesn't.
    for (auto& c : cells) out.push_back(levels::toCode({c.x - minX + 1, c.y - minY + 1, c.z}));
    std::sort(out.begin(), out.end());
    return out;
}

// Shared cells divided by distinct cells; both lists must be sorted for set_intersection. Two
// shapes of 40 cubes sharing 37 give 37 / 43 = 0.86, which is alike at the 0.85 limit; sharing 36
// gives 36 / 44 = 0.82, which isn't.
double jaccard(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    return static_cast<double>(common.size()) / static_cast<double>(a.size() + b.size() - common.size());
}

// One bit per height, taken from the code's last digit: codes ending in 3 and 5 give 8 + 32 = 40.
int specialHeights(const LevelData& d) {
    int mask = 0;
    for (int c : d.special) mask |= 1 << (c % 10);
    return mask;
}

// The pools are sized before the threads start and each slot index is handed out once, so no two
// threads write the same pool and no lock is needed. Designs are seeded per slot, so the thread
// count doesn't change them.
std::vector<std::vector<Candidate>> candidatePools(const std::vector<Slot>& slots, std::uint64_t seed, int threads) {
    std::vector<std::vector<Candidate>> pools(slots.size());
    // Largest levels first, so that no thread is left with a big one at the end.
    std::vector<std::size_t> order(slots.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return slots[a].size > slots[b].size; });
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    auto work = [&] {
        for (std::size_t k = next++; k < slots.size(); k = next++) {
            const std::size_t i = order[k];
            if (slots[i].reference) pools[i].push_back(referenceCandidate(slots[i]));
            else pools[i] = designCandidates(slots[i], seed, poolSize(slots[i]));
            const int d = ++done;
            if (d % 10 == 0) std::fprintf(stderr, "  %d/%zu slots\n", d, slots.size());
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    return pools;
}

} // namespace

bool LikenessGuard::alike(const LevelData& d) const {
    // Stored shapes are never swapped, so trying the new level both ways is enough.
    const auto a = normalisedShape(d, false), b = normalisedShape(d, true);
    for (const auto& s : shapes_)
        if (jaccard(a, s) >= 0.85 || jaccard(b, s) >= 0.85) return true;
    return false;
}

void LikenessGuard::add(const LevelData& d) { shapes_.push_back(normalisedShape(d, false)); }

PackBuild buildPack(int pack, std::uint64_t seed, int threads, LikenessGuard& guard) {
    const std::vector<Slot> slots = planPack(pack, seed);
    std::fprintf(stderr, "pack %d: designing %zu levels\n", pack, slots.size());
    auto pools = candidatePools(slots, seed, threads);

    const double shareGoal = pack == 1 ? 0.28 : 0.22;
    long cubes = 0, above = 0;
    int heightsCovered = 0;
    // All reference shapes go in before the first choice, or an early design could be like a
    // reference level further on.
    for (const Slot& s : slots)
        if (s.reference) guard.add(*s.reference);

    PackBuild build;
    build.pack = pack;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        auto& pool = pools[i];
        if (pool.empty()) throw std::runtime_error("no solvable design for level " + std::to_string(slot.number));
        std::size_t best = 0;
        if (!slot.reference) {
            // After this sort, index k is the candidate's difficulty rank in its pool.
            std::sort(pool.begin(), pool.end(), [](const Candidate& a, const Candidate& b) {
                return a.difficulty < b.difficulty;
            });
            // A ramp position of 0.5 in a pool of 12 wants rank 0.5 * 11 = 5.5, so ranks 5 and 6
            // cost 0.5 each.
            const double wantRank = (0.15 + 0.7 * slot.rampPosition) * static_cast<double>(pool.size() - 1);
            double bestCost = 1e18;
            for (std::size_t k = 0; k < pool.size(); ++k) {
                const Candidate& c = pool[k];
                if (guard.alike(c.data)) continue;
                const int size = static_cast<int>(c.data.normal.size() + c.data.special.size());
                double cost = std::abs(static_cast<double>(k) - wantRank);
                // The pack's share of cubes above an empty cell if this candidate were taken;
                // being 0.01 off the goal costs 3, as much as three ranks.
                const double share = static_cast<double>(above + c.aboveEmpty) / static_cast<double>(cubes + size);
                cost += 300 * std::abs(share - shareGoal);
                if (c.grade.longestForced > 5 && slot.number > 2) cost += 0.8 * (c.grade.longestForced - 5);
                for (std::size_t back = 1; back <= 6 && back <= i; ++back)
                    if (build.levels[i - back].level.family == c.family) cost += back == 1 ? 0.8 : 0.35;
                // Solved here means that the level also works with its special cubes made normal,
                // so they aren't needed.
                if (pack == 2 && c.plainOutcome == Outcome::Solved) cost += 2.5;
                if (pack == 2 && (specialHeights(c.data) & ~heightsCovered)) cost -= 0.6;
                if (cost < bestCost) bestCost = cost, best = k;
            }
            // The cost stays at 1e18 only if the guard turned down the whole pool.
            if (bestCost >= 1e18) throw std::runtime_error("every design of level " + std::to_string(slot.number) + " is like another level");
            guard.add(pool[best].data);
        }
        Candidate chosen = pool[best];
        // Reference levels count in these totals too, so later designs make up for them.
        cubes += static_cast<long>(chosen.data.normal.size() + chosen.data.special.size());
        above += chosen.aboveEmpty;
        heightsCovered |= specialHeights(chosen.data);
        build.levels.push_back({slot, std::move(chosen)});
    }
    return build;
}

} // namespace levelgen
