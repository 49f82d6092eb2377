#pragma once
// Where the glyphs of a text fall, measured as the renderer sets them (empty for blank text).
#include "platform/display/Graphics.h"

namespace platform {

class TextField;

// In the space of the drawing that holds the run.
Rectangle textRunInkBounds(const TextRun& run);
// In the field's own space.
Rectangle textFieldInkBounds(const TextField& field);

}  // namespace platform
