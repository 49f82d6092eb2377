/*
 * Supplies levSource, which returns a PackSource initialized from empty braces.
 */
#include "levels/PackSource.h"
namespace levels {
PackSource levSource() { return {}; }
}
