#pragma once
// A picture's rows, taken in one at a time as a decoder gives them, made into a bitmap no larger
// than the picture: each of its pixels is the average of the area of the picture it covers,
// weighted by alpha (a transparent pixel lends no colour). Rows are 32-bit ARGB in the layout
// BitmapData holds, so a decoder that writes that layout needs no conversion.
#include "platform/bitmap/BitmapData.h"

#include <cstdint>
#include <vector>

namespace platform {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size a picture is reduced to so that no side exceeds maxSide: divided by the least whole
// factor that does it, rounded up.
PixelSize reducedSize(std::uint64_t width, std::uint64_t height, int maxSide);

class RowReducer {
public:
    // Rows of `source` size into a bitmap of `target` size (clamped to the source's); `opaque`:
    // every pixel's alpha is 0xFF, which spares the weighting.
    RowReducer(PixelSize source, PixelSize target, bool opaque);

    // When the sizes agree the source's rows are the bitmap's own: a decoder writes them in
    // place (bitmapRow) and adds none.
    bool inPlace() const { return inPlace_; }
    std::uint32_t* bitmapRow(int y) { return &bitmap_->pixels()[std::size_t(y) * target_.width]; }
    // Takes in the next row of the source, `source.width` pixels.
    void addRow(const std::uint32_t* row);
    // The bitmap, once every row is in.
    BitmapDataPtr bitmap();

    // The bytes of the bitmap made.
    static std::uint64_t bitmapBytes(PixelSize target) {
        return std::uint64_t(target.width) * std::uint64_t(target.height) * 4;
    }

private:
    // The source pixels a bitmap column covers: from `first`, `count` of them, with their
    // weights (in 1/256 of a pixel) in the reducer's list.
    struct Span {
        int first, count;
    };
    template <bool kOpaque>
    void sumRow(const std::uint32_t* row);
    void flushRow();
    // Where the target's row (or column) i begins on the source, in 1/256 of a pixel.
    static std::uint64_t bound(int i, int source, int target) {
        return std::uint64_t(i) * std::uint64_t(source) * 256 / std::uint64_t(target);
    }

    PixelSize source_, target_;
    bool opaque_, inPlace_;
    BitmapDataPtr bitmap_;
    std::vector<Span> spans_;
    std::vector<std::uint32_t> weights_;
    std::vector<double> columnShares_;  // the inverse of each column's width
    std::vector<std::uint64_t> rowSums_, sums_;  // 4 a column: alpha, red, green, blue
    int row_ = 0, out_ = 0;  // source rows taken in, bitmap rows made
};

}  // namespace platform
