// Shape-first level designs: footprints, height profiles and the families
// of levels built from them.
#pragma once

#include "tools/levelgen/Rng.h"
#include "tools/levelgen/Volume.h"

#include <string>

namespace levelgen {

enum class Family {
    Sheet,        // one flat floating or ground layer
    TwoSheets,    // two flat layers over each other, with or without a gap
    Terraces,     // solid columns shaped by a height profile
    Shell,        // the top one or two cubes of a height profile, floating
    Pyramid,      // nested steps, solid
    Spire,        // a staircase up to height 8 beside lower ones
    Arch          // a staircase, a bridge at height 7 and a floor under it
};

const char* familyName(Family f);

struct DesignRequest {
    int size = 0;          // cubes wanted
    int maxHeight = 8;     // highest cube allowed
};

struct Design {
    Family family = Family::Sheet;
    Volume cubes;
    std::string note; // what the generator chose, for the log
};

// One design of about the requested size; the caller trims it to size.
Design makeDesign(Family family, const DesignRequest& req, Rng& rng);

// Adds or removes edge cubes until the design holds exactly `size` cubes,
// mirrored pairs first when the design is symmetric. False when it cannot.
bool fitSize(Volume& v, int size, Rng& rng);

} // namespace levelgen
