/*
 * Expands each pack's compact source into the parallel lists and adds its rate texts.
 */
#include "levels/LevelPack.h"

#include "levels/PackSource.h"

namespace levels {
namespace {

void fill(LevelPack& pack, const PackSource& source, std::string_view gameName) {
    const std::size_t n = source.entries.size();
    pack.levels.reserve(n);
    pack.levels_2.reserve(n);
    pack.startPoints.reserve(n);
    pack.cubePos.reserve(n);
    // One cursor runs through all the codes, so the counts must match the data: counts 5 and 2
    // take codes 0 to 4 as normal and 5 to 6 as special, and the next level begins at 7.
    auto code = source.codes.begin();
    for (const LevelEntry& e : source.entries) {
        pack.levels.emplace_back(code, code + e.normalCount);
        code += e.normalCount;
        pack.levels_2.emplace_back(code, code + e.specialCount);
        code += e.specialCount;
        pack.startPoints.push_back({e.originX, e.originY});
        pack.cubePos.push_back(e.startCube);
    }
    pack.rateTexts = makeRateTexts(gameName);
}

} // namespace

lev::lev() { fill(*this, levSource(), "vantu"); }

lev_2::lev_2() { fill(*this, lev2Source(), "qorvane"); }

} // namespace levels
