#pragma once
// Draws the display tree into a pixel frame at the design stage size times a scale. Drawings of
// symbol frames are rasterised once per scale and blitted afterwards. The frame is kept from one
// call to the next, and only the boxes in which something changed are drawn again.
#include "platform/bitmap/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/render/PixelBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A rendered frame: premultiplied ARGB, row-major, stride = width.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

class Renderer {
public:
    // `scale` maps stage pixels to frame pixels (2 on a HiDPI window).
    explicit Renderer(double scale = 1);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setScale(double scale);  // drops the raster cache when it changes
    double scale() const;
    // On by default; off draws every drawing as vectors (for comparisons and measurements).
    void setRasterCache(bool on);
    // Rasters held by the cache now.
    size_t cachedRasters() const;
    // Drawings, texts and bitmaps put on the last frame; what an opaque picture that fills the
    // frame hides is not drawn.
    size_t partsDrawn() const;
    // On by default; off draws the whole frame every time (for comparisons and measurements).
    void setOnlyChanges(bool on);
    // The device boxes drawn again in the last frame (none when nothing changed), not
    // overlapping.
    const std::vector<PixelBox>& changed() const;

    // Draws the stage (background white) and returns the frame, valid until the next call.
    const Frame& render(Stage& stage);
    // The last rendered frame (empty before the first).
    const Frame& frame() const;
    // Writes the last rendered frame as a PNG; false when the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One drawing, text or bitmap that a frame paints: whose it is and its box on the stage.
struct PaintedObject {
    const DisplayObject* object;
    Rectangle box;
};
// What a frame of the stage paints, in painting order (what comes later lies on top).
std::vector<PaintedObject> paintedObjects(const Stage& stage);

// Draws a display object into a bitmap through a matrix (the object's own space to the bitmap).
void drawDisplayObject(BitmapData& target, DisplayObject& source, const Matrix& m = {},
                       bool smoothing = true);

}  // namespace platform
