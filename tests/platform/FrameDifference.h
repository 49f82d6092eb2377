#pragma once
// Comparing rendered frames in tests.
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

// Largest difference of a colour channel between two frames of one size (alpha too when
// `withAlpha`).
inline int largestDifference(const Frame& a, const Frame& b, bool withAlpha = true) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8)
            worst = std::max(worst, std::abs(int(a.pixels[i] >> shift & 0xFF) -
                                             int(b.pixels[i] >> shift & 0xFF)));
    return worst;
}

}  // namespace platform
