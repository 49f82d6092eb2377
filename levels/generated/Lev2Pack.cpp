/*
 * Supplies lev2Source, which returns a PackSource initialized from empty braces.
 */
#include "levels/PackSource.h"
namespace levels {
PackSource lev2Source() { return {}; }
}
