#pragma once
// Shared-level-like texts of any length, and the longest one the encoder puts into a version.
#include "qr/QRCode.h"

#include <string>

namespace qrtest {

inline std::string levelText(size_t length, const std::string& name = "Round trip") {
    std::string t = "{\"name\":\"" + name + "\",\"levels\":[";
    for (int i = 0; t.size() < length; ++i)
        t += std::to_string(111 + (i * 37) % 778) + (i % 9 == 8 ? "],\"levels_2\":[" : ",");
    return t.substr(0, length);
}

inline int encodedVersion(qr::QRCode& encoder, const std::string& text) {
    encoder.encode(text);
    return (encoder.bitmapData()->width() / 4 - 8 - 17) / 4;
}

// The longest level text that the encoder still puts into `version` at its level.
inline std::string textFillingVersion(qr::QRCode& encoder, int version,
                                      const std::string& name = "Round trip") {
    size_t lo = 1, hi = 400;
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (encodedVersion(encoder, levelText(mid, name)) <= version)
            lo = mid;
        else
            hi = mid - 1;
    }
    return levelText(lo, name);
}

}  // namespace qrtest
