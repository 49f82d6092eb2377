// Writes the packs as C++ sources for the game and as JSON for the tests.
#pragma once

#include "tools/levelgen/Catalogue.h"

#include <string>

namespace levelgen {

// The command line that regenerates the files, named in their headers.
inline constexpr const char* kRegenerateCommand = "build/tools/levelgen/levelgen --root .";

std::string packSource(const PackBuild& build);
std::string packsJson(const PackBuild& first, const PackBuild& second);

} // namespace levelgen
