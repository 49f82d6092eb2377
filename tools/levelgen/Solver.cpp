/*
 * Searches the tree of moves from a board, to find a solution, to count solutions or to grade a
 * level. Searcher and Counter both recurse over children, which plays each legal move on a copy,
 * and both cut branches with hopeless and remember finished states under stateHash. A node limit
 * bounds each search, and a state left unfinished by that limit is never stored, because its
 * result would be wrong for later visits. grade combines them: it walks a known solution, tries to
 * refute each move that leaves it, then measures the whole board.
 */
#include "tools/levelgen/Solver.h"

#include "tools/levelgen/FlatHash.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace levelgen {
namespace {

using levels::Cell;
using levels::MoveKind;

constexpr std::uint64_t kNotFirstY = ~0x0101010101010101ull; // clears cells with y == 1
constexpr std::uint64_t kNotLastY = ~0x8080808080808080ull;  // clears cells with y == 8

// Columns next to any column of m.
std::uint64_t spread(std::uint64_t m) {
    return (m << 8) | (m >> 8) | ((m << 1) & kNotFirstY) | ((m >> 1) & kNotLastY);
}

// Units of use left in a column: a cell set in both the cube and the special layer counts 2.
int load(const BoardModel& b, int bit) {
    int n = 0;
    for (int z = 1; z <= levels::kLevelHeight; ++z)
        n += static_cast<int>((b.cubeLayers()[z] >> bit & 1) + (b.specialLayers()[z] >> bit & 1));
    return n;
}

struct Child {
    BoardModel board;
    Direction direction;
    int onward;
};

int legalMoves(const BoardModel& b) {
    int n = 0;
    for (Direction d : levels::kDirections) n += b.probe(d).kind != MoveKind::Blocked;
    return n;
}

// Fills out with the boards after each legal move and returns how many there are. When guided, a
// solved child gets -1 and sorts first, then those with the fewest onward moves; the stable sort
// keeps ties in direction order, so results repeat.
int children(const BoardModel& b, std::array<Child, 4>& out, bool guided) {
    int n = 0;
    for (Direction d : levels::kDirections) {
        BoardModel c = b;
        if (c.move(d).kind == MoveKind::Blocked) continue;
        out[n++] = {c, d, guided ? (c.solved() ? -1 : legalMoves(c)) : 0};
    }
    if (guided)
        std::stable_sort(out.begin(), out.begin() + n, [](const Child& a, const Child& c) { return a.onward < c.onward; });
    return n;
}

class Searcher {
public:
    Searcher(long limit, bool guided, FlatHashMap<char>& dead) : limit_(limit), guided_(guided), dead_(dead) {}

    // On success path_ holds the moves from the start board, since they are popped on failure
    // alone. A solved board costs no node, but a visit to a known dead state does.
    bool run(const BoardModel& b) {
        if (b.solved()) return true;
        if (++nodes_ > limit_) {
            aborted_ = true;
            return false;
        }
        const std::uint64_t h = stateHash(b);
        if (dead_.find(h)) return false;
        if (hopeless(b)) {
            dead_.put(h, 1);
            return false;
        }
        std::array<Child, 4> ch;
        const int n = children(b, ch, guided_);
        for (int i = 0; i < n; ++i) {
            path_.push_back(ch[i].direction);
            if (run(ch[i].board)) return true;
            path_.pop_back();
            // Must return before the put below: after an abort some moves are untried, so the
            // state is not proved dead.
            if (aborted_) return false;
        }
        dead_.put(h, 1);
        return false;
    }

    long nodes() const { return nodes_; }
    bool aborted() const { return aborted_; }
    Path& path() { return path_; }

private:
    long limit_;
    bool guided_;
    FlatHashMap<char>& dead_;
    long nodes_ = 0;
    bool aborted_ = false;
    Path path_;
};

SolveResult solveWith(const BoardModel& start, long limit, bool guided, FlatHashMap<char>& dead) {
    Searcher s(limit, guided, dead);
    SolveResult r;
    if (s.run(start)) {
        r.outcome = Outcome::Solved;
        r.path = std::move(s.path());
    } else {
        // A failed search is a proof just when it finished within the limit.
        r.outcome = s.aborted() ? Outcome::Unknown : Outcome::Unsolvable;
    }
    r.nodes = s.nodes();
    return r;
}

class Counter {
public:
    Counter(long limit, long cap) : limit_(limit), cap_(cap) {}

    // Adds up the solutions of all children. The number depends on the board and not on the way to
    // it, so states reached by several move orders are counted once and read from the memo after
    // that.
    long run(const BoardModel& b) {
        if (b.solved()) return 1;
        if (aborted_ || ++nodes_ > limit_) {
            aborted_ = true;
            return 0;
        }
        const std::uint64_t h = stateHash(b);
        if (const long* known = memo_.find(h)) return *known;
        long total = 0;
        if (!hopeless(b)) {
            std::array<Child, 4> ch;
            const int n = children(b, ch, false);
            // Capping at each step keeps the sums from growing without bound through the tree.
            for (int i = 0; i < n && !aborted_; ++i) total = std::min(cap_, total + run(ch[i].board));
        }
        if (!aborted_) memo_.put(h, total);
        return total;
    }
    bool aborted() const { return aborted_; }

private:
    long limit_;
    long cap_;
    long nodes_ = 0;
    bool aborted_ = false;
    FlatHashMap<long> memo_;
};

} // namespace

std::uint64_t stateHash(const BoardModel& b) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(levels::toCode(b.support()) + 1);
    for (int z = 1; z <= levels::kLevelHeight; ++z) {
        h = (h ^ b.cubeLayers()[z]) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        h = (h ^ b.specialLayers()[z]) * 0x94D049BB133111EBull;
        h ^= h >> 32;
    }
    return h;
}

// True is a proof that the board is dead; false just means that none of the tests below could rule
// it out.
bool hopeless(const BoardModel& b) {
    if (b.cubeCount() <= 1) return false;
    const auto& layers = b.cubeLayers();
    const Cell s = b.support();
    const std::uint64_t sbit = std::uint64_t{1} << BoardModel::bit(s);
    std::array<std::uint64_t, levels::kLevelHeight + 2> above{};
    // above[z] marks the columns with a cube at height z or higher; the extra entry at the top
    // stays zero to start the chain.
    for (int z = levels::kLevelHeight; z >= 1; --z) above[z] = above[z + 1] | layers[z];
    const std::uint64_t cols = above[1];

    // Columns never come back, so the master cube cannot cross a gap.
    std::uint64_t reach = sbit;
    for (;;) {
        const std::uint64_t next = (reach | spread(reach)) & cols;
        if (next == reach) break;
        reach = next;
    }
    if (reach != cols) return true;

    // A cube is stood on only from a neighbour at most one height below it.
    for (int z = 2; z <= levels::kLevelHeight; ++z) {
        // A cube at height 5 needs a neighbouring column with a cube at height 4 or higher. The
        // supporting cube is left out because it is already stood on.
        std::uint64_t layer = layers[z];
        if (z == s.z) layer &= ~sbit;
        if (layer & ~spread(above[z - 1])) return true;
    }

    // A column with one neighbour is entered from it every time.
    const std::uint64_t e = cols >> 8, w = cols << 8, n = (cols >> 1) & kNotLastY, so = (cols << 1) & kNotFirstY;
    const std::uint64_t two = (e & w) | (e & n) | (e & so) | (w & n) | (w & so) | (n & so);
    std::uint64_t leaves = cols & (e | w | n | so) & ~two & ~sbit;
    while (leaves) {
        const int leaf = std::countr_zero(leaves);
        leaves &= leaves - 1;
        const std::uint64_t lb = std::uint64_t{1} << leaf;
        int other = -1;
        if (e & lb) other = leaf + 8;
        else if (w & lb) other = leaf - 8;
        else if (n & lb) other = leaf + 1;
        else other = leaf - 1;
        bool hasSpecial = false;
        for (int z = 1; z <= levels::kLevelHeight; ++z) hasSpecial |= (b.specialLayers()[z] & lb) != 0;
        // A leaf load of 5 beside a load of 4 is dead without a special cube in the leaf, and
        // undecided with one.
        if (load(b, leaf) > load(b, other) + (hasSpecial ? 1 : 0)) return true;
    }
    return false;
}

SolveResult solve(const BoardModel& start, long nodeLimit, bool guided) {
    FlatHashMap<char> dead;
    return solveWith(start, nodeLimit, guided, dead);
}

bool replays(const BoardModel& start, const Path& path) {
    BoardModel b = start;
    for (Direction d : path)
        if (b.solved() || b.move(d).kind == MoveKind::Blocked) return false;
    return b.solved();
}

// The solution must be playable from start. One memo of dead states serves all the traps, so a
// trap that leads into boards refuted earlier costs fewer nodes.
Grade grade(const BoardModel& start, const Path& solution, const GradeLimits& limits) {
    Grade g;
    g.moves = static_cast<int>(solution.size());
    FlatHashMap<char> dead;
    BoardModel b = start;
    int forcedRun = 0;
    for (Direction step : solution) {
        std::array<Child, 4> ch;
        const int n = children(b, ch, false);
        if (n == 1) {
            ++g.forcedSteps;
            g.longestForced = std::max(g.longestForced, ++forcedRun);
        } else {
            forcedRun = 0;
            ++g.choicePoints;
        }
        for (int i = 0; i < n; ++i) {
            if (ch[i].direction == step) continue;
            const SolveResult r = solveWith(ch[i].board, limits.trapNodes, true, dead);
            if (r.outcome == Outcome::Solved) continue;
            ++g.traps;
            // A search that ran out of nodes counts as a trap at the full limit. A cost of 3 adds
            // log2(4) = 2 bits, a cost of 127 adds 7.
            const long cost = r.outcome == Outcome::Unknown ? limits.trapNodes : r.nodes;
            if (cost >= 40) ++g.deepTraps;
            g.trapBits += std::log2(1.0 + static_cast<double>(cost));
        }
        b.move(step);
    }
    g.plainNodes = solve(start, limits.plainNodes, false).nodes;
    Counter counter(limits.countNodes, limits.countCap);
    const long count = counter.run(start);
    g.solutions = counter.aborted() ? -1 : count;
    return g;
}

} // namespace levelgen
