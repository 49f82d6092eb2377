#include "qr/encoder/QRMask.h"

#include "qr/encoder/QRSpecs.h"
#include "qr/encoder/QRUtil.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace qr {
namespace {

using MaskFn = int (*)(int, int);
const MaskFn maskFunctions[8] = {QRMask::mask0, QRMask::mask1, QRMask::mask2, QRMask::mask3,
                                 QRMask::mask4, QRMask::mask5, QRMask::mask6, QRMask::mask7};

constexpr uint8_t FORMAT_DARK = 0x85, FORMAT_LIGHT = 0x84;

// Calls put(row, col, bit) for both copies of the format information, lowest bit first;
// returns twice the number of 1 bits.
template <class Put>
int placeFormatInformation(int width, int mask, int level, Put put) {
    unsigned format = QRSpecs::getFormatInfo(mask, level);
    int blacks = 0;
    for (int i = 0; i < 8; ++i, format >>= 1) {
        const int bit = int(format & 1);
        blacks += 2 * bit;
        put(8, width - 1 - i, bit);
        put(i < 6 ? i : i + 1, 8, bit);
    }
    for (int i = 0; i < 7; ++i, format >>= 1) {
        const int bit = int(format & 1);
        blacks += 2 * bit;
        put(width - 7 + i, 8, bit);
        put(8, i == 0 ? 7 : 6 - i, bit);
    }
    return blacks;
}

// Penalties of one line's run list (see evaluateSymbol for its form).
int runPenalty(const int* runs, int length) {
    int demerit = 0;
    for (int i = 0; i < length; ++i) demerit += runs[i] >= 5 ? QRMask::N1 + (runs[i] - 5) : 0;
    // Dark runs in the ratio 1:1:3:1:1 with their neighbours.
    for (int i = 3; i < length - 2; i += 2) {
        const int fact = runs[i - 1];
        if (runs[i] != 3 * fact || runs[i - 2] != fact || runs[i + 1] != fact ||
            runs[i + 2] != fact)
            continue;
        if (runs[i - 3] < 0 || runs[i - 3] >= 4 * fact || i + 3 >= length ||
            runs[i + 3] >= 4 * fact)
            demerit += QRMask::N3;
    }
    return demerit;
}

// N1 and N3 of a line of 0/1 modules. `starts` and `runs` have room for width + 1 entries.
int linePenalty(const uint8_t* line, int width, int* starts, int* runs) {
    int count = 1;
    starts[0] = 0;
    for (int i = 1; i < width; ++i) {
        starts[count] = i;
        count += line[i] != line[i - 1];
    }
    starts[count] = width;
    // Even entries light runs, odd ones dark; -1 first when the line starts dark.
    const int offset = line[0];
    runs[0] = -1;
    for (int j = 0; j < count; ++j) runs[j + offset] = starts[j + 1] - starts[j];
    return runPenalty(runs, count + offset);
}

// N1, N2 and N3 of a width by width matrix of 0/1 modules, row by row; `columns` gets its
// transpose so that the columns are scored as rows.
int flatPenalty(const uint8_t* bits, int width, std::vector<uint8_t>& columns,
                std::vector<int>& runs) {
    const size_t w = size_t(width);
    runs.assign(2 * (w + 1), 0);
    int* starts = runs.data() + w + 1;
    columns.resize(w * w);
    int demerit = 0, blocks = 0;
    for (size_t y = 0; y < w; ++y) {
        const uint8_t* row = bits + y * w;
        if (y > 0) {
            const uint8_t* above = row - w;
            for (size_t x = 1; x < w; ++x)
                blocks += !((row[x] ^ row[x - 1]) | (above[x] ^ above[x - 1]) | (row[x] ^ above[x]));
        }
        demerit += linePenalty(row, width, starts, runs.data());
        for (size_t x = 0; x < w; ++x) columns[x * w + y] = row[x];
    }
    for (size_t x = 0; x < w; ++x)
        demerit += linePenalty(columns.data() + x * w, width, starts, runs.data());
    return demerit + QRMask::N2 * blocks;
}

}  // namespace

QRMask::QRMask(const QRFrame& frame) : frames(&frame) {}

QRFrame QRMask::generateMaskNo(int maskNo, int width) const {
    QRFrame bitMask(size_t(width), std::vector<uint8_t>(size_t(width), 0));
    if (maskNo < 0 || maskNo > 7) return bitMask;
    MaskFn fn = maskFunctions[maskNo];
    for (int y = 0; y < width; ++y) {
        const auto& row = (*frames)[size_t(y)];
        auto& out = bitMask[size_t(y)];
        for (int x = 0; x < width; ++x)
            out[size_t(x)] = (row[size_t(x)] & 0x80) ? 0 : uint8_t(fn(x, y));
    }
    return bitMask;
}

std::optional<std::pair<QRFrame, int>> QRMask::makeMaskNo(int maskNo, int width,
                                                          bool maskGenOnly) const {
    QRFrame masked = QRUtil::copyFrame(*frames);
    QRFrame bitMask = generateMaskNo(maskNo, width);
    if (maskGenOnly) return std::nullopt;
    int dark = 0;
    for (int y = 0; y < width; ++y) {
        auto& row = masked[size_t(y)];
        const auto& bits = bitMask[size_t(y)];
        for (int x = 0; x < width; ++x) {
            if (bits[size_t(x)] == 1) row[size_t(x)] ^= 1;
            dark += row[size_t(x)] & 1;
        }
    }
    return std::make_pair(std::move(masked), dark);
}

int QRMask::writeFormatInformation(QRFrame& frame, int width, int mask, int level) const {
    return placeFormatInformation(width, mask, level, [&](int row, int col, int bit) {
        frame[size_t(row)][size_t(col)] = bit ? FORMAT_DARK : FORMAT_LIGHT;
    });
}

QRFrame QRMask::makeMask(int width, int maskNo, int level) const {
    QRFrame masked = std::move(makeMaskNo(maskNo, width, false)->first);
    writeFormatInformation(masked, width, maskNo, level);
    return masked;
}

int QRMask::calcN1N3(int length, const std::vector<int>& runs) const {
    return runPenalty(runs.data(), length);
}

int QRMask::evaluateSymbol(int width, const QRFrame& frame) {
    std::vector<uint8_t> bits(size_t(width) * size_t(width));
    for (size_t y = 0; y < size_t(width); ++y)
        for (size_t x = 0; x < size_t(width); ++x) bits[y * size_t(width) + x] = frame[y][x] & 1;
    return flatPenalty(bits.data(), width, columns, runLength);
}

// Each trial masks a flat copy of the colour bits in place and scores it; only the winner is
// built as a frame. The result equals makeMask of the best pattern.
QRFrame QRMask::mask(int width, int level) {
    const size_t w = size_t(width);
    // Colour bits, and 1 where a pattern may invert (data modules).
    std::vector<uint8_t> colours(w * w), open(w * w);
    for (size_t y = 0; y < w; ++y) {
        const auto& row = (*frames)[y];
        for (size_t x = 0; x < w; ++x) {
            colours[y * w + x] = row[x] & 1;
            open[y * w + x] = (row[x] & 0x80) ? 0 : 1;
        }
    }
    std::vector<uint8_t> masked(w * w), pattern(w);
    int best = 0, minDemerit = INT_MAX;
    static const int order[] = {0, 2, 3, 4, 5, 6, 7};
    for (int maskNo : order) {
        const MaskFn fn = maskFunctions[maskNo];
        int dark = 0;
        for (size_t y = 0; y < w; ++y) {
            // Every pattern repeats after six columns.
            for (size_t x = 0; x < w; ++x) pattern[x] = x < 6 ? uint8_t(fn(int(x), int(y))) : pattern[x - 6];
            const uint8_t* in = colours.data() + y * w;
            const uint8_t* may = open.data() + y * w;
            uint8_t* out = masked.data() + y * w;
            for (size_t x = 0; x < w; ++x) {
                out[x] = in[x] ^ (pattern[x] & may[x]);
                dark += out[x];
            }
        }
        dark += placeFormatInformation(width, maskNo, level, [&](int row, int col, int bit) {
            masked[size_t(row) * w + size_t(col)] = uint8_t(bit);
        });
        const int percent = int(100LL * dark / (int64_t(width) * width));
        const int demerit =
            N4 * (std::abs(percent - 50) / 5) + flatPenalty(masked.data(), width, columns, runLength);
        if (demerit < minDemerit) {
            minDemerit = demerit;
            best = maskNo;
        }
    }
    return makeMask(width, best, level);
}

}  // namespace qr
