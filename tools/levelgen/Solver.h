// Search over board states: finds solutions, proves boards dead, and grades
// how a level plays (traps, forced runs, number of solutions).
#pragma once

#include "levels/BoardModel.h"

#include <cstdint>
#include <vector>

namespace levelgen {

using levels::BoardModel;
using levels::Direction;
using Path = std::vector<Direction>;

enum class Outcome { Solved, Unsolvable, Unknown };

struct SolveResult {
    Outcome outcome = Outcome::Unknown;
    Path path;
    long nodes = 0;
};

// True when the board can no longer be brought down to one cube.
bool hopeless(const BoardModel& board);

std::uint64_t stateHash(const BoardModel& board);

// Depth-first search with pruning and a memo of dead states. A guided search
// tries the move that leaves the fewest onward moves first.
SolveResult solve(const BoardModel& start, long nodeLimit, bool guided);

// Whether playing the path from start leaves a single cube, every move legal.
bool replays(const BoardModel& start, const Path& path);

struct Grade {
    int moves = 0;
    int choicePoints = 0;  // states on the solution with two or more moves
    int traps = 0;         // moves off the solution into dead boards
    int deepTraps = 0;     // traps that take many moves to refute
    int longestForced = 0; // longest run of states with a single move
    int forcedSteps = 0;
    double trapBits = 0;   // sum of log2(1 + nodes needed to refute each trap)
    long plainNodes = 0;   // fixed-order search until the first solution
    long solutions = -1;   // counted up to a cap; -1 when the count ran out of nodes
};

struct GradeLimits {
    long trapNodes = 3000;
    long plainNodes = 200000;
    long countNodes = 200000;
    long countCap = 100000;
};

Grade grade(const BoardModel& start, const Path& solution, const GradeLimits& limits);

} // namespace levelgen
