// Turns a level slot into solved, graded candidate levels.
#pragma once

#include "tools/levelgen/Designs.h"
#include "tools/levelgen/Plan.h"
#include "tools/levelgen/Solver.h"

#include <string>
#include <vector>

namespace levelgen {

struct Candidate {
    LevelData data;          // origin left at [0, 0] until placement
    Path solution;
    Grade grade;
    std::string design;      // family and shape, for the log
    Family family = Family::Sheet;
    Outcome plainOutcome = Outcome::Unknown; // the same cubes, all normal
    int aboveEmpty = 0;      // cubes above an empty cell
    double difficulty = 0;
};

BoardModel boardOf(const LevelData& d);
int countAboveEmpty(const LevelData& d);
double difficultyOf(const Grade& g);

// The reference level of the slot, solved and graded. Throws if unsolvable.
Candidate referenceCandidate(const Slot& slot);

// Up to `want` different solvable candidates for the slot.
std::vector<Candidate> designCandidates(const Slot& slot, std::uint64_t seed, int want);

} // namespace levelgen
