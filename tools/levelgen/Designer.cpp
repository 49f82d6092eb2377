/*
 * Makes levels for a slot: draws a random shape from a family, picks a start, lays out special
 * cubes, and keeps the result only if the solver solves it and the path replays. The random draws
 * for a slot come from one generator seeded by seed, pack and level number, so adding, dropping or
 * reordering a draw changes what follows it. Reference levels skip the drawing but are solved and
 * graded in the same way, so their difficulty can be compared with that of designs.
 */
#include "tools/levelgen/Designer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace levelgen {
namespace {

// Limits handed to the solver: the first for the level itself, the second for its variant with all
// cubes normal.
constexpr long kSolveNodes = 250000;
constexpr long kPlainNodes = 100000;

// The order of the tests matters: the early level numbers win over the start rules, and only slots
// that match no rule reach the weighted draw.
Family pickFamily(const Slot& slot, Rng& rng) {
    // The first levels teach one idea at a time: walking, then heights.
    if (slot.pack == 1 && slot.number <= 6) return Family::Sheet;
    if (slot.pack == 1 && slot.number <= 10) return Family::TwoSheets;
    if (slot.pack == 2 && slot.number <= 5) return rng.chance(0.5) ? Family::Sheet : Family::TwoSheets;
    if (slot.startHeight8 || slot.specialOnTop) return Family::Spire;
    if (slot.gapStart) return Family::Arch;
    static const std::vector<std::pair<Family, double>> weights = {
        {Family::Sheet, 1.0},    {Family::TwoSheets, 1.4}, {Family::Terraces, 1.3},
        {Family::Shell, 1.4},    {Family::Pyramid, 0.8},
    };
    double total = 0;
    // Sheet weighs nothing above size 64, so the total falls from 5.9 to 4.9; the loop below must
    // apply the same rule.
    for (auto& [f, w] : weights) total += (slot.size > 64 && f == Family::Sheet) ? 0 : w;
    double r = rng.unit() * total;
    // Each weight is taken off r until r falls inside one: 3.0 less 1.0 and 1.4 leaves 0.6, which
    // is under 1.3 and gives Terraces.
    for (auto& [f, w] : weights) {
        const double ww = (slot.size > 64 && f == Family::Sheet) ? 0 : w;
        if (r < ww) return f;
        r -= ww;
    }
    // Reached only if rounding leaves r past the last weight.
    return Family::Terraces;
}

bool topOfColumn(const Volume& v, Cell c) {
    for (int z = c.z + 1; z <= 8; ++z)
        if (v.has(c.x, c.y, z)) return false;
    return true;
}

// A cube at height 1 with heights 2 to 6 empty above it, a cube at 7 and none at 8.
bool gapStartCell(const Volume& v, Cell c) {
    if (c.z != 1 || !v.has(c.x, c.y, 7) || v.has(c.x, c.y, 8)) return false;
    for (int z = 2; z <= 6; ++z)
        if (v.has(c.x, c.y, z)) return false;
    return true;
}

bool fitsStart(const Slot& slot, const Volume& v, Cell c) {
    if (!v.has(c)) return false;
    // Must come before the top-of-column test, which would refuse a gap start because of the cube
    // at height 7.
    if (slot.gapStart) return gapStartCell(v, c);
    if (!topOfColumn(v, c)) return false;
    // Works both ways: a slot that doesn't ask for a start at height 8 refuses one.
    if ((c.z == 8) != slot.startHeight8) return false;
    if (slot.specialUnder && c.z == 1) return false;
    return true;
}

// Special cubes laid out by one of a few patterns.
Volume chooseSpecials(const Volume& v, int count, Rng& rng) {
    // The lowest scores become special, so each pattern adds cost to the cells it doesn't want.
    // The volume must hold a cube, since its size is a divisor here.
    const auto cells = v.cells();
    const Cell centre = cells[rng.next() % cells.size()];
    const int pattern = rng.range(0, 5);
    const int layer = cells[rng.next() % cells.size()].z;
    std::vector<std::pair<double, Cell>> scored;
    for (const Cell& c : cells) {
        // The random part stays within 0.8, less than one whole step, so in case 0 a cell one step
        // nearer the centre still comes first and only ties are mixed.
        double s = rng.unit() * 0.8;
        switch (pattern) {
        case 0: s += std::abs(c.x - centre.x) + std::abs(c.y - centre.y) + std::abs(c.z - centre.z); break;
        case 1: s += (c.z == layer ? 0 : 4) + ((c.x == centre.x || c.y == centre.y) ? 0 : 2); break;
        case 2: s += topOfColumn(v, c) ? 0 : 3; break;
        // Favours cells far from the middle on both axes: x 1, y 1 gets -1.75, but x 1, y 4 only
        // -0.25.
        case 3: s += (c.z == layer ? 0 : 3) + std::min(std::abs(c.x - 4.5), std::abs(c.y - 4.5)) * -0.5; break;
        case 4: s += std::abs((c.x + c.y) % 2 - (centre.x + centre.y) % 2) * 3 + (c.z == centre.z ? 0 : 1); break;
        // No pattern at all: scaling the random part leaves its order as it was.
        default: s *= 5; break;
        }
        scored.push_back({s, c});
    }
    std::sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first < b.first; });
    Volume special;
    for (int i = 0; i < count && i < static_cast<int>(scored.size()); ++i) special.set(scored[i].second);
    return special;
}

// Makes the start and the cell under it special or normal as the slot says,
// keeping the number of special cubes.
bool settleSpecials(const Slot& slot, const Volume& v, Volume& special, Cell start, Rng& rng) {
    const Cell under{start.x, start.y, start.z - 1};
    std::vector<Cell> fixedOn, fixedOff;
    (slot.specialStart ? fixedOn : fixedOff).push_back(start);
    // With no cube under the start there is nothing to fix, unless the slot wants that cube
    // special.
    if (v.has(under)) (slot.specialUnder ? fixedOn : fixedOff).push_back(under);
    else if (slot.specialUnder) return false;
    if (slot.specialOnTop) {
        bool placed = false;
        for (const Cell& c : v.cells())
            if (c.z == 8 && !(c == start)) fixedOn.push_back(c), placed = true;
        if (!placed) return false;
    }
    auto isFixed = [&](Cell c) {
        return std::find(fixedOn.begin(), fixedOn.end(), c) != fixedOn.end() ||
               std::find(fixedOff.begin(), fixedOff.end(), c) != fixedOff.end();
    };
    // Read before the fixed cells are set, as they change the count.
    const int want = special.count();
    for (Cell c : fixedOn) special.set(c, true);
    for (Cell c : fixedOff) special.set(c, false);
    auto cells = v.cells();
    rng.shuffle(cells);
    // Evens out the count using free cells only. If 10 were wanted and fixing made it 12, two free
    // special cubes turn normal; if too few free cells are left, the function returns false.
    for (Cell c : cells) {
        if (special.count() == want) break;
        if (isFixed(c)) continue;
        if (special.count() > want && special.has(c)) special.set(c, false);
        else if (special.count() < want && !special.has(c)) special.set(c, true);
    }
    return special.count() == want;
}

LevelData toData(const Volume& v, const Volume& special, Cell start) {
    LevelData d;
    for (const Cell& c : v.cells()) (special.has(c) ? d.special : d.normal).push_back(levels::toCode(c));
    d.startCube = levels::toCode(start);
    return d;
}

} // namespace

BoardModel boardOf(const LevelData& d) {
    auto b = BoardModel::fromLevel(d.normal, d.special, d.startCube);
    if (!b) throw std::runtime_error("level data breaks the invariants");
    return *b;
}

int countAboveEmpty(const LevelData& d) {
    Volume v;
    for (int c : d.normal) v.set(levels::fromCode(c));
    for (int c : d.special) v.set(levels::fromCode(c));
    int n = 0;
    // Cubes at height 1 rest on the ground and don't count. A column with cubes at 1, 2 and 5 adds
    // one, for the cube at 5.
    for (const Cell& c : v.cells()) n += c.z > 1 && !v.has(c.x, c.y, c.z - 1);
    return n;
}

// The logarithm makes a doubling of the nodes add about 1. With 1023 plain nodes, 2 deep traps and
// 5 traps the result is 10 + 0.7 + 0.5 = 11.2.
double difficultyOf(const Grade& g) {
    return std::log2(1.0 + static_cast<double>(g.plainNodes)) + 0.35 * g.deepTraps + 0.1 * g.traps;
}

Candidate referenceCandidate(const Slot& slot) {
    Candidate c;
    c.data = *slot.reference;
    const BoardModel b = boardOf(c.data);
    // Gets a far higher limit than designs do, and failure throws, because a reference slot has no
    // other candidate to fall back on.
    const SolveResult r = solve(b, 20000000, true);
    if (r.outcome != Outcome::Solved || !replays(b, r.path))
        throw std::runtime_error("reference level " + std::to_string(slot.number) + " of pack " +
                                 std::to_string(slot.pack) + " has no solution");
    c.solution = r.path;
    c.grade = grade(b, r.path, {});
    c.design = "reference";
    c.aboveEmpty = countAboveEmpty(c.data);
    c.difficulty = difficultyOf(c.grade);
    return c;
}

std::vector<Candidate> designCandidates(const Slot& slot, std::uint64_t seed, int want) {
    Rng rng(deriveSeed(seed, static_cast<std::uint64_t>(slot.pack), static_cast<std::uint64_t>(slot.number), 7));
    std::vector<Candidate> out;
    // A sixth of the size but at least 2: size 60 allows 10 cubes either way, size 8 allows 2.
    const int tolerance = std::max(2, slot.size / 6);
    // The attempts are capped, so the result can be shorter than asked for, or empty, which makes
    // buildPack throw.
    for (int attempt = 0; attempt < 4000 && static_cast<int>(out.size()) < want; ++attempt) {
        DesignRequest req;
        req.size = slot.size;
        req.maxHeight = slot.startHeight8 || slot.specialOnTop ? 8 : (slot.pack == 1 && slot.number <= 15 ? 4 : 7);
        const Family family = pickFamily(slot, rng);
        Design design = makeDesign(family, req, rng);
        Volume v = design.cubes;
        if (std::abs(v.count() - slot.size) > tolerance || !fitSize(v, slot.size, rng)) continue;
        if ((slot.startHeight8 || slot.specialOnTop) && !v.layer[8]) continue;

        std::vector<Cell> starts;
        for (const Cell& c : v.cells())
            if (fitsStart(slot, v, c)) starts.push_back(c);
        if (starts.empty()) continue;
        // Shuffling before the stable sort puts starts of equal height in random order, so the
        // three highest kept aren't always the same cells. The swaps further down then mix those
        // three, so that the highest isn't always tried first.
        rng.shuffle(starts);
        std::stable_sort(starts.begin(), starts.end(), [](Cell a, Cell b) { return a.z > b.z; });
        if (starts.size() > 3) starts.resize(3);
        for (std::size_t i = 0; i < starts.size(); ++i) std::swap(starts[i], starts[rng.next() % starts.size()]);

        // The first start that works ends the loop, so one shape gives at most one candidate.
        for (const Cell& start : starts) {
            Volume special;
            if (slot.specials > 0) {
                special = chooseSpecials(v, slot.specials, rng);
                if (!settleSpecials(slot, v, special, start, rng)) continue;
            }
            Candidate c;
            c.data = toData(v, special, start);
            // The start cube isn't compared: the same cubes with another start count as seen, and
            // the whole shape is given up.
            const bool seen = std::any_of(out.begin(), out.end(), [&](const Candidate& o) {
                return o.data.normal == c.data.normal && o.data.special == c.data.special;
            });
            if (seen) break;
            const BoardModel board = boardOf(c.data);
            const SolveResult r = solve(board, kSolveNodes, true);
            if (r.outcome != Outcome::Solved || !replays(board, r.path)) continue;
            c.solution = r.path;
            c.grade = grade(board, r.path, {});
            c.family = family;
            c.design = std::string(familyName(family)) + ": " + design.note;
            c.aboveEmpty = countAboveEmpty(c.data);
            c.difficulty = difficultyOf(c.grade);
            if (slot.specials > 0) {
                // Solves the same cubes again with the special ones made normal. The start code
                // remains valid because its cube only moves to the other list.
                LevelData plain = c.data;
                plain.normal.insert(plain.normal.end(), plain.special.begin(), plain.special.end());
                plain.special.clear();
                c.plainOutcome = solve(boardOf(plain), kPlainNodes, true).outcome;
            }
            out.push_back(std::move(c));
            break;
        }
    }
    return out;
}

} // namespace levelgen
