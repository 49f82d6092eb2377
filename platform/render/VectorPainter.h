#pragma once
// Replays a vector drawing (fills, strokes, gradients, text runs) into cairo.
#include "platform/display/Graphics.h"

#include <cairo.h>

namespace platform {

// Sets a solid 0xRRGGBB source with an alpha.
void setSolidSource(cairo_t* cr, uint32_t rgb, double alpha);

// Fills the current path with the current source, its alpha multiplied by `alpha`.
void fillWithAlpha(cairo_t* cr, double alpha);
// Draws `g` in the current user space of `cr`, every colour's alpha multiplied by `alpha`.
void paintGraphics(cairo_t* cr, const Graphics& g, double alpha);
// The local box that `g` paints, with strokes and measured text.
Rectangle paintedBounds(const Graphics& g);

// cairo's form of a matrix.
inline cairo_matrix_t toCairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

}  // namespace platform
