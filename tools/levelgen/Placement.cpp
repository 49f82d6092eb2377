/*
 * Gives the levels of a pack their screen origins so that each origin is used as often as a fixed
 * table says. placeLevels expands the table into slots and takes out those of the reference
 * levels, which stay where they are. For each remaining level and slot it searches for the
 * cheapest grid shift that keeps the cubes within the stage limits. assign then matches levels to
 * slots at the lowest total cost, and the chosen shifts and origins are written back.
 */
#include "tools/levelgen/Placement.h"

#include "levels/Isometric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace levelgen {
namespace {

constexpr int kMargin = 50; // subtracted from the origin's y by the board
constexpr double kMidTargetY = 400;

// The counts add up to 150, references included. placeLevels throws if the pack holds a different
// number of levels.
const std::vector<OriginCount> kFirst = {
    {{240, 400}, 73}, {{240, 420}, 23}, {{220, 400}, 13}, {{260, 400}, 13}, {{230, 400}, 5}, {{240, 440}, 4},
    {{200, 400}, 3},  {{260, 420}, 3},  {{250, 400}, 2},  {{270, 400}, 2},  {{280, 400}, 2}, {{275, 400}, 1},
    {{240, 350}, 1},  {{290, 400}, 1},  {{300, 400}, 1},  {{230, 500}, 1},  {{240, 450}, 1}, {{240, 500}, 1},
};
// These counts add up to 100.
const std::vector<OriginCount> kSecond = {
    {{240, 400}, 84}, {{220, 400}, 7}, {{250, 400}, 3}, {{270, 400}, 2},
    {{200, 400}, 1},  {{260, 400}, 1}, {{280, 400}, 1}, {{320, 400}, 1},
};

// Codes hold x in the hundreds and y in the tens, so dx = 1 and dy = -1 turn 345 into 435. Nothing
// stops a digit from carrying over, so shiftFits must approve the move first.
LevelData shifted(const LevelData& d, int dx, int dy) {
    auto move = [&](int code) { return code + 100 * dx + 10 * dy; };
    LevelData out = d;
    for (int& c : out.normal) c = move(c);
    for (int& c : out.special) c = move(c);
    out.startCube = move(out.startCube);
    return out;
}

// startCube is not tested here, so it has to be one of the listed cubes.
bool shiftFits(const LevelData& d, int dx, int dy) {
    auto ok = [&](int code) {
        const levels::Cell c = levels::fromCode(code);
        return levels::isInGrid({c.x + dx, c.y + dy, c.z});
    };
    for (int c : d.normal)
        if (!ok(c)) return false;
    for (int c : d.special)
        if (!ok(c)) return false;
    return true;
}

// Eight units sideways weigh as much as 25 up or down: a centre at (256, 425) costs 2 + 1 = 3.
double placementCost(const StageBox& b) {
    return std::abs(b.midX() - 240) / 8 + std::abs(b.midY() - kMidTargetY) / 25;
}

// Minimum-cost assignment of rows to columns of a square matrix.
std::vector<int> assign(const std::vector<std::vector<double>>& cost) {
    // The Hungarian method, adding one row at a time. Rows and columns count from 1, column 0 is a
    // helper, p[j] is the row matched to column j, and u and v are the potentials. For costs {1,
    // 2} and {1, 5}, row 2 takes column 1 and pushes row 1 to column 2, for a total of 3.
    const int n = static_cast<int>(cost.size());
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> u(n + 1), v(n + 1);
    std::vector<int> p(n + 1), way(n + 1);
    for (int i = 1; i <= n; ++i) {
        p[0] = i;
        int j0 = 0;
        std::vector<double> minv(n + 1, inf);
        std::vector<char> used(n + 1, false);
        do {
            used[j0] = true;
            const int i0 = p[j0];
            double delta = inf;
            int j1 = 0;
            for (int j = 1; j <= n; ++j) {
                if (used[j]) continue;
                const double cur = cost[i0 - 1][j - 1] - u[i0] - v[j];
                if (cur < minv[j]) minv[j] = cur, way[j] = j0;
                if (minv[j] < delta) delta = minv[j], j1 = j;
            }
            // Moving the potentials by delta keeps matched pairs at reduced cost zero and makes
            // one more column reachable.
            for (int j = 0; j <= n; ++j) {
                if (used[j]) u[p[j]] += delta, v[j] -= delta;
                else minv[j] -= delta;
            }
            j0 = j1;
        } while (p[j0] != 0);
        // Walks back along way and moves each row on the path over by one column, which frees a
        // place for row i.
        do {
            const int j1 = way[j0];
            p[j0] = p[j1];
            j0 = j1;
        } while (j0);
    }
    std::vector<int> rowToCol(n);
    for (int j = 1; j <= n; ++j) rowToCol[p[j] - 1] = j - 1;
    return rowToCol;
}

} // namespace

const std::vector<OriginCount>& originCounts(int pack) { return pack == 1 ? kFirst : kSecond; }

StageBox stageBox(const LevelData& d, std::array<int, 2> origin) {
    // The box starts inside out, so the first cube sets all four edges.
    StageBox b{1e9, -1e9, 1e9, -1e9};
    auto add = [&](int code) {
        const levels::Cell c = levels::fromCode(code);
        const levels::IsoPoint at = levels::isoOffset(c);
        const double x = origin[0] + at.x;
        const double y = origin[1] - kMargin + at.y;
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    };
    for (int c : d.normal) add(c);
    for (int c : d.special) add(c);
    return b;
}

bool placementFits(const StageBox& b) {
    return b.left >= 46.75 && b.right <= 433.25 && b.midX() >= 215.25 && b.midX() <= 267.625 && b.top >= 150 &&
           b.bottom <= 560;
}

void placeLevels(PackBuild& build) {
    std::vector<std::array<int, 2>> slots;
    for (const OriginCount& oc : originCounts(build.pack))
        for (int i = 0; i < oc.levels; ++i) slots.push_back(oc.origin);
    std::vector<ChosenLevel*> open;
    for (ChosenLevel& l : build.levels) {
        if (l.slot.reference) {
            auto it = std::find(slots.begin(), slots.end(), l.level.data.origin);
            if (it == slots.end()) throw std::runtime_error("reference origin not in the origin table");
            // Erases a single entry, so other slots with the same origin stay available.
            slots.erase(it);
        } else {
            open.push_back(&l);
        }
    }
    // assign needs a square matrix, so every open level must have exactly one slot.
    if (slots.size() != open.size()) throw std::runtime_error("origin table does not match the pack");
    // Must be finite, since assign subtracts costs. A placement that fits costs less than 14, so
    // even 150 of them stay far below one infeasible pair, which is chosen only if no complete fit
    // exists.
    const double infeasible = 1e7;
    const std::size_t n = open.size();
    std::vector<std::vector<double>> cost(n, std::vector<double>(n, infeasible));
    std::vector<std::vector<std::pair<int, int>>> shift(n, std::vector<std::pair<int, int>>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const LevelData& d = open[i]->level.data;
        for (std::size_t j = 0; j < n; ++j) {
            // Equal origins sit next to each other because the table is expanded in runs and
            // erasing keeps the order. The search over 225 shifts therefore runs once per distinct
            // origin.
            if (j > 0 && slots[j] == slots[j - 1]) {
                cost[i][j] = cost[i][j - 1];
                shift[i][j] = shift[i][j - 1];
                continue;
            }
            for (int dx = -7; dx <= 7; ++dx)
                for (int dy = -7; dy <= 7; ++dy) {
                    if (!shiftFits(d, dx, dy)) continue;
                    const StageBox b = stageBox(shifted(d, dx, dy), slots[j]);
                    if (!placementFits(b)) continue;
                    // The small charge per grid step favours the shorter move when placements are
                    // almost equal: a shift by 3 and -2 adds 0.05.
                    const double c = placementCost(b) + 0.01 * (std::abs(dx) + std::abs(dy));
                    if (c < cost[i][j]) cost[i][j] = c, shift[i][j] = {dx, dy};
                }
        }
    }
    const std::vector<int> pick = assign(cost);
    for (std::size_t i = 0; i < n; ++i) {
        const int j = pick[i];
        if (cost[i][j] >= infeasible)
            throw std::runtime_error("no placement for level " + std::to_string(open[i]->slot.number));
        auto [dx, dy] = shift[i][j];
        open[i]->level.data = shifted(open[i]->level.data, dx, dy);
        // The origin is set last because shifted copies the old one along.
        open[i]->level.data.origin = slots[j];
    }
}

} // namespace levelgen
