#pragma once
// Where the glyphs of a text fall and where its lines break, measured as the renderer sets them
// (empty for blank text).
#include "platform/display/Graphics.h"

#include <string>
#include <vector>

namespace platform {

class TextField;

// In the space of the drawing that holds the run.
Rectangle textRunInkBounds(const TextRun& run);
// The height its lines take as set, from the top of the first to the bottom of the last (0 for
// empty text).
double textRunHeight(const TextRun& run);
// In the field's own space.
Rectangle textFieldInkBounds(const TextField& field);
// The text of each line a run is set in, wrapped within its width.
std::vector<std::string> textRunLines(const TextRun& run);
// The text of each line the field's text is set in.
std::vector<std::string> textFieldLines(const TextField& field);

}  // namespace platform
