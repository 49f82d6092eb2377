#pragma once
// Fixed tables of the symbol (sizes, counts, block layouts, format and version words) and the
// per-version frames with their function patterns. Static members only.
#include "qr/encoder/QRFrame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qr {

// One version's row of the capacity table.
class QRSpecCapacity {
public:
    explicit QRSpecCapacity(int version);  // throws std::out_of_range outside 0..40

    int width;
    int words;  // data and error-correction codewords together
    unsigned remainder;
    const std::array<int, 4>& ec;  // error-correction codewords per level (the table's own row)
};

// ECC spec: {group-1 blocks, data per group-1 block, ecc per block, group-2 blocks,
// data per group-2 block}.
using QREccSpec = std::vector<int>;

class QRSpecs {
public:
    static constexpr int QRSPEC_VERSION_MAX = 40;
    static constexpr int QRSPEC_WIDTH_MAX = 177;

    static QRSpecCapacity getCapacity(int version);
    static int getDataLength(int version, int level);
    static int getECCLength(int version, int level);
    static int getWidth(int version);
    static unsigned getRemainder(int version);
    static int getMinimumVersion(int size, int level);  // -1 when even version 40 is too small
    static int lengthIndicator(int mode, int version);
    static int maximumWords(int mode, int version);

    // Writes the layout into spec (replaced by five zeros when shorter) and returns it.
    static QREccSpec& getEccSpec(int version, int level, QREccSpec& spec);
    static QREccSpec getEccSpec(int version, int level);
    static int rsBlockNum(const QREccSpec& s) { return s[0] + s[3]; }
    static int rsBlockNum1(const QREccSpec& s) { return s[0]; }
    static int rsDataCodes1(const QREccSpec& s) { return s[1]; }
    static int rsEccCodes1(const QREccSpec& s) { return s[2]; }
    static int rsBlockNum2(const QREccSpec& s) { return s[3]; }
    static int rsDataCodes2(const QREccSpec& s) { return s[4]; }
    static int rsEccCodes2(const QREccSpec& s) { return s[2]; }
    static int rsDataLength(const QREccSpec& s) { return s[0] * s[1] + s[3] * s[4]; }
    static int rsEccLength(const QREccSpec& s) { return (s[0] + s[3]) * s[2]; }

    static unsigned getVersionPattern(int version);      // 0 outside 7..40
    static unsigned getFormatInfo(int mask, int level);  // 0 outside the table
    // [second, third] alignment centre of a version, 0 where there is none.
    static std::array<int, 2> alignmentPattern(int version);

    // Frames. newFrame hands out the cached frame of the version (null outside 1..40); callers
    // fill its data modules in place. Main thread only, like the rest of the encoder.
    static QRFrame* newFrame(int version);
    static QRFrame createFrame(int version);
    static QRFrame& putFinderPattern(QRFrame& frame, int row, int col);
    static QRFrame& putAlignmentPattern(int version, QRFrame& frame, int width);
    static QRFrame& putAlignmentMarker(QRFrame& frame, int row, int col);
    // A frame as zlib-compressed bytes, and back; unserial gives an empty frame for bad bytes.
    static std::vector<uint8_t> serial(const QRFrame& frame);
    static QRFrame unserial(const std::vector<uint8_t>& bytes);

private:
    static int lengthRange(int version);
    static const std::array<int, 3>& lengthRow(int mode);
};

}  // namespace qr
