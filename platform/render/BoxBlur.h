#pragma once
// Box blur of a premultiplied ARGB surface, in place; repeated passes approach a gaussian.
#include <cairo.h>

namespace platform {

// Blurs with boxes 2*radius+1 pixels wide (each axis on its own), `passes` times.
void boxBlur(cairo_surface_t* surface, int radiusX, int radiusY, int passes);

}  // namespace platform
