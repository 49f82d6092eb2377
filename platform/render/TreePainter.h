#pragma once
// Draws a display subtree with cairo: transforms, alpha multiplied down the tree (children that
// may overlap are composited as one group), blur filters as an offscreen pass, vector drawings
// (blitted from a raster cache when one is given), text fields and bitmaps. Whatever lies under
// the topmost cached drawing that fills the target with opaque pixels is not drawn. A painter
// made with a record draws nothing: it meets each drawing in the raster cache and records each
// part it would put on the target, for finding what changed since the last frame.
#include "platform/display/DisplayObject.h"
#include "platform/render/DamageRegion.h"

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
    // The frame's record, when one was made: the drawings it leaves to vectors stay vectors, and
    // what lies wholly outside the target is not drawn.
    const PaintRecord* plan = nullptr;
};

class TreePainter {
public:
    TreePainter(cairo_t* cr, const PaintSettings& settings);
    // Records into `record` what painting onto a target of `size` device pixels would draw.
    TreePainter(PaintRecord& record, const PaintSettings& settings, const Rectangle& size);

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
    // Records `o`'s content under `m` as one part whose box is grown by `reach` device pixels.
    void recordGroup(DisplayObject& o, const Matrix& m, double alpha, double shownAlpha,
                     Point reach);
    void recordPart(const DisplayObject& o, uint64_t part, LookHash look, const Matrix& m,
                    double alpha, const Rectangle& box);
    bool drawnAsVectors(const DisplayObject& o, const Graphics& g) const;
    bool missesTarget(const Rectangle& deviceBox) const;
    void paintWhite(const Rectangle& size);  // clipped to what the cover leaves, if one does
    void paintBlurred(DisplayObject& o, const Matrix& m, double alpha, double shownAlpha);
    void paintGrouped(DisplayObject& o, const Matrix& m, double alpha, double shownAlpha);
    void drawGraphics(const DisplayObject& o, const Graphics& g, const Matrix& m, double alpha);
    void drawTextField(const TextField& t, const Matrix& m, double alpha);
    void drawBitmap(const Bitmap& b, const Matrix& m, double alpha);
    void setMatrix(const Matrix& m);

    cairo_t* cr_;
    PaintRecord* record_ = nullptr;  // set: recording, not drawing
    PaintSettings s_;
    Rectangle target_;  // device box of the target still drawn on
    size_t parts_ = 0;
    Cover cover_;
    // What is drawn before the cover lies under it: on the target wholly covered it is skipped;
    // otherwise it is drawn clipped to the part the cover leaves.
    enum class Under { No, Skipped, Clipped } under_ = Under::No;
};

}  // namespace platform
