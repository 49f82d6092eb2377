// Checks a built pack against the rules and prints its figures.
#pragma once

#include "tools/levelgen/Catalogue.h"

#include <string>

namespace levelgen {

// Every level keeps the invariants, fits its origin and replays its
// solution to one cube. Returns the problems found, empty when none.
std::string verify(const PackBuild& build);

void printReport(const PackBuild& build);

} // namespace levelgen
