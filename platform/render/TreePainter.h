#pragma once
// Draws a display subtree with cairo: transforms, alpha multiplied down the tree (children that
// may overlap are composited as one group), blur filters as an offscreen pass, vector drawings
// (blitted from a raster cache when one is given), text fields and bitmaps. Whatever lies under
// the topmost cached drawing that fills the target with opaque pixels is not drawn.
#include "platform/display/DisplayObject.h"

#include <cairo.h>

namespace platform {

class Bitmap;
class BitmapUploads;
class Graphics;
class RasterCache;
class TextField;

struct PaintSettings {
    RasterCache* cache = nullptr;      // null: every drawing is drawn as vectors
    BitmapUploads* uploads = nullptr;  // surfaces of the bitmaps shown (required)
    double deviceScale = 1;            // device pixels per stage pixel (blur sizes, snapping)
    bool bitmapSmoothing = true;       // false: every bitmap is drawn with nearest pixels
};

class TreePainter {
public:
    TreePainter(cairo_t* cr, const PaintSettings& settings);

    // Fills the target (`size` device pixels) with white, then draws `o` under `m` over it.
    void paintOnWhite(DisplayObject& o, const Matrix& m, const Rectangle& size);
    // Draws `o` as a child of a parent whose device matrix is `parent`. `alpha` is the opacity
    // passed down into the current target, `shownAlpha` the opacity on screen (for skipping).
    void paint(DisplayObject& o, const Matrix& parent, double alpha = 1, double shownAlpha = 1);
    // Draws what `o` shows under `m`, without its own transform, alpha, visibility or filters.
    void paintContent(DisplayObject& o, const Matrix& m, double alpha, double shownAlpha = 1);
    // Drawings, texts and bitmaps drawn so far (what lies under a cover is not drawn).
    size_t partsDrawn() const { return parts_; }

private:
    // The topmost cached drawing, at full opacity, whose opaque pixels reach into `target`.
    struct Cover {
        const DisplayObject* object = nullptr;
        const Graphics* drawing = nullptr;
        Rectangle box;  // its opaque device pixels
    };
    bool findCover(const DisplayObject& o, const Matrix& parent, const Rectangle& target);
    // Whether `o` is the cover's object or holds it.
    bool leadsToCover(const DisplayObject& o) const;
    void drawPart(const DisplayObject& o, const Graphics& g, const Matrix& m, double alpha);
    void paintBlurred(DisplayObject& o, const Matrix& m, double alpha, double shownAlpha);
    void paintGrouped(DisplayObject& o, const Matrix& m, double alpha, double shownAlpha);
    void drawGraphics(const Graphics& g, const Matrix& m, double alpha);
    void drawTextField(const TextField& t, const Matrix& m, double alpha);
    void drawBitmap(const Bitmap& b, const Matrix& m, double alpha);
    void setMatrix(const Matrix& m);

    cairo_t* cr_;
    PaintSettings s_;
    Rectangle target_;  // device box of the target still drawn on
    size_t parts_ = 0;
    Cover cover_;
    // What is drawn before the cover lies under it: on the target wholly covered it is skipped;
    // otherwise it is drawn clipped to the part the cover leaves.
    enum class Under { No, Skipped, Clipped } under_ = Under::No;
};

}  // namespace platform
