#pragma once
// The detector's binarisation on one 8-bit grey plane: grey, 5 by 5 sharpen, 3 by 3 box blur
// and the green threshold, giving the same pixels as the bitmap filters applied in turn.
// Its buffers are kept for the next picture.
#include "platform/bitmap/BitmapData.h"

#include <cstdint>
#include <vector>

namespace qr {

class Binariser {
public:
    // Draws `image` over `bd` at its own coordinates, then leaves every pixel of `bd` opaque
    // white (0xFFFFFFFF) where the filtered grey is above `threshold`, else opaque black.
    void run(platform::BitmapData& bd, const platform::BitmapData& image, uint8_t threshold);

private:
    void greyFrom(const platform::BitmapData& bd, const platform::BitmapData* image);
    void sharpen();
    void blurAndThreshold(platform::BitmapData& bd, uint8_t threshold);

    int w = 0, h = 0;
    std::vector<uint8_t> grey;       // (w + 4) by (h + 4): edge pixels repeated two outwards
    std::vector<uint8_t> sharp;      // w by h
    std::vector<uint16_t> rowSums;   // w by h: each pixel with its left and right neighbours
};

}  // namespace qr
