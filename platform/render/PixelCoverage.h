#pragma once
// What the pixels of a premultiplied ARGB surface cover: the box of those that show, and a box
// of opaque ones.
#include "platform/render/PixelBox.h"

#include <cairo.h>

namespace platform {

// The smallest box holding every pixel whose alpha is not 0; empty when none is.
PixelBox shownPixels(cairo_surface_t* surface);

// A box of opaque pixels, found by moving in, one pixel at a time, the edge with the largest share
// of pixels that are not: a rectangle's inside, or a generous part of a rounder shape's. Empty
// when the box found has a hole.
PixelBox opaquePixels(cairo_surface_t* surface);

}  // namespace platform
