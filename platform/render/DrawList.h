#pragma once
// One walk of the display tree turns what it shows into a flat list of drawing steps in painting
// order: rasters to blit, drawings left to vectors, texts, bitmaps, and groups (a translucent
// object of several parts, or a blurred one) whose steps follow them. The walk meets each drawing
// in the raster cache. Each top-level step carries what decides its pixels (a key, a hash of its
// look and its device box), for finding what changed since the last frame.
#include "platform/display/DisplayObject.h"
#include "platform/render/Bitmap.h"
#include "platform/render/DamageRegion.h"
#include "platform/render/RasterCache.h"
#include "platform/render/TextField.h"

#include <vector>

namespace platform {

struct DrawStep {
    enum class Type : uint8_t { Raster, Vector, Text, Bitmap, Group, Blur };
    Type type = Type::Vector;
    bool inner = false;                  // inside a group: painted by it
    uint32_t end = 0;                    // groups: the index after their last step
    const DisplayObject* object = nullptr;
    const Graphics* drawing = nullptr;   // rasters and vectors
    RasterCache::Placed raster;          // rasters
    Matrix m;                            // device matrix
    double alpha = 1;                    // opacity into the target it is painted on
    PaintedPart part;                    // key, look and device box

    bool isGroup() const { return type == Type::Group || type == Type::Blur; }
};

struct DrawList {
    std::vector<DrawStep> steps;
    // The top-level steps' parts from `first` on, in painting order, into `out`.
    void parts(size_t first, std::vector<PaintedPart>& out) const;
    // The index of the topmost raster painted straight onto the target at full opacity whose
    // opaque pixels cover all of `target` but at most a pixel wide edge (its opaque box, cut to
    // the target, in `box`); the size of the list when there is none.
    size_t cover(const Rectangle& target, Rectangle& box) const;
    // Drawings, texts and bitmaps from `first` on.
    size_t partsFrom(size_t first) const;
};

// The walk: it lists what it meets into a list. Without a cache every drawing is a vector.
class TreeWalk {
public:
    TreeWalk(DrawList& list, RasterCache* cache, double deviceScale, bool bitmapSmoothing)
        : list_(list), cache_(cache), scale_(deviceScale), smoothing_(bitmapSmoothing) {}
    // Lists `o` as a child of a parent whose device matrix is `parent`. `alpha` is the opacity
    // passed down into the current target, `shownAlpha` the opacity on screen (for skipping).
    void object(const DisplayObject& o, const Matrix& parent, double alpha = 1,
                double shownAlpha = 1);
    // Lists what `o` shows under `m`, without its own transform, alpha, visibility or filters.
    void content(const DisplayObject& o, const Matrix& m, double alpha, double shownAlpha = 1);

private:
    void group(DrawStep::Type type, const DisplayObject& o, const Matrix& m, double alpha,
               double shownAlpha);
    void drawing(const DisplayObject& o, const Graphics& g, const Matrix& m, double alpha);
    void text(const TextField& t, const Matrix& m, double alpha);
    void bitmap(const Bitmap& b, const Matrix& m, double alpha);
    DrawStep& add(DrawStep::Type type, const DisplayObject& o, const Matrix& m, double alpha);
    // Sets the step's part: its key, its look with the matrix and alpha added, its box.
    static void setPart(DrawStep& s, uint64_t part, LookHash look, const Rectangle& box);

    DrawList& list_;
    RasterCache* cache_;
    double scale_;
    bool smoothing_;
    bool inner_ = false;  // inside a group
};

}  // namespace platform
