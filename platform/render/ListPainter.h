#pragma once
// Paints a frame's draw list with cairo onto a target, only the steps that reach its clip:
// rasters blitted, vectors, text fields, bitmaps, and groups composited as one (translucent) or
// through an offscreen pass (blurred).
#include "platform/render/DrawList.h"

#include <cairo.h>

namespace platform {

class BitmapUploads;

class ListPainter {
public:
    // `uploads` holds the surfaces of the bitmaps shown; `deviceScale` is device pixels per stage
    // pixel (blur sizes, snapping); without `bitmapSmoothing` bitmaps use nearest pixels.
    ListPainter(cairo_t* cr, const DrawList& list, BitmapUploads& uploads, double deviceScale,
                bool bitmapSmoothing);

    // Fills the clip with white and paints the list over it; what lies under the topmost raster
    // that covers the clip is left out.
    void paintOnWhite();
    // Paints the whole list.
    void paint() { paintRange(0, list_.steps.size(), 0, 0); }

private:
    // The top-level steps of [begin, end), moved by whole device pixels.
    void paintRange(size_t begin, size_t end, int dx, int dy);
    void paintStep(size_t i, int dx, int dy);
    void paintGrouped(const DrawStep& s, size_t i, const Matrix& m, int dx, int dy);
    void paintBlurred(const DrawStep& s, size_t i, const Matrix& m, int dx, int dy);
    void drawTextField(const TextField& t, const Matrix& m, double alpha);
    void drawBitmap(const Bitmap& b, const Matrix& m, double alpha);
    void setMatrix(const Matrix& m);

    cairo_t* cr_;
    const DrawList& list_;
    BitmapUploads& uploads_;
    double scale_;
    bool smoothing_;
    Rectangle target_;  // device box of the target still drawn on
};

}  // namespace platform
