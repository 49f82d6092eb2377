#pragma once
// Stage 1 of the reader: finds the three finder patterns of each QR symbol in a picture and cuts
// every symbol out as an upright square bitmap whose finders keep their label colours.
#include "platform/Platform.h"
#include "qr/reader/Binariser.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qr {

struct FinderCandidate {
    uint32_t borderColor = 0;       // the component's label colour
    platform::Rectangle borderRect; // its bounding rectangle in the working bitmap
};

// [corner, second, third]: top-left, top-right and bottom-left in the symbol's own orientation.
using FinderTriple = std::array<FinderCandidate, 3>;

struct DetectionResult {
    platform::BitmapDataPtr image;  // the clipped, upright symbol
    std::array<uint32_t, 3> borderColors{};
    std::array<platform::Rectangle, 3> originalLocation{};
};

class QRCodeDetecter {
public:
    // `image` is read afresh by every detect(); the working bitmap takes its size now and throws
    // std::invalid_argument for an empty image.
    explicit QRCodeDetecter(platform::BitmapDataPtr image);

    std::vector<DetectionResult> detect();

    // Run lengths [dark, light, dark, light, dark] in the ratio 1:1:3:1:1, all bounds strict.
    static bool isMarker(const std::array<int, 5>& runs);

    const platform::BitmapData& workingBitmap() const { return *bd; }

private:
    std::vector<FinderCandidate> _searchBorders(const platform::BitmapData& bmp,
                                                const std::vector<platform::Rectangle>& rects,
                                                const std::vector<uint32_t>& colors) const;
    std::vector<FinderTriple> _searchCode(const std::vector<FinderCandidate>& borders) const;
    std::vector<platform::BitmapDataPtr> _clipCodes(const platform::BitmapData& bmp,
                                                    const std::vector<FinderTriple>& codes) const;

    platform::BitmapDataPtr image;
    platform::BitmapDataPtr bd;
    uint32_t threshold = 0xFF888888;
    Binariser binariser;  // grey, sharpen, blur and threshold, its buffers kept between passes
};

}  // namespace qr
