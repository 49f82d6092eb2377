#pragma once
// The editor's symbols are drawn with the art library; here, the parts only the editor uses.
#include "art/Art.h"

#include <string>

namespace editor::art {

using namespace ::art;

// The pages' backdrop, with the editor's glows.
void drawSoftBackground(Graphics& g, double width, double height);
// The editor's round button face: a thin rim and a close shadow.
void drawFace(Graphics& g, double radius, uint32_t color = kPaper);
// The ring that grows and fades when a button is pressed (frames 1..15 play it).
platform::SymbolDef pressRing(const std::string& className, double radius);

}  // namespace editor::art
