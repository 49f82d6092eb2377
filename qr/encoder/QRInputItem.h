#pragma once
// One segment of a symbol's data: mode, count, characters and, once encoded, its bits.
#include "qr/encoder/QRbitstream.h"

#include <optional>
#include <string>
#include <vector>

namespace qr {

// Segment data: one UTF-16 code unit per character (plain integers for a structured append
// header).
using QRSegmentData = std::vector<int>;

class QRInputItem {
public:
    static constexpr int STRUCTURE_HEADER_BITS = 20;
    static constexpr int MAX_STRUCTURED_SYMBOLS = 16;

    // Keeps the first `size` entries of data (missing ones read as "0"). Throws QRError
    // "Error m:<mode>,s:<size>,d:<entries>" when the mode cannot hold them.
    QRInputItem(int mode, int size, const QRSegmentData& data,
                std::optional<QRbitstream> bstream = std::nullopt);

    int estimateBitStreamSizeOfEntry(int version) const;
    // Encodes into bstream for the version; the bit count, or -1. Never throws.
    int encodeBitStream(int version);

    int encodeModeNum(int version);
    int encodeModeAn(int version);
    int encodeMode8(int version);
    int encodeModeKanji(int version);
    int encodeModeStructure();

    int mode;
    int size;
    QRSegmentData data;
    std::optional<QRbitstream> bstream;
};

}  // namespace qr
