#include "qr/encoder/QRMask.h"

#include "qr/encoder/QRSpecs.h"
#include "qr/encoder/QRUtil.h"

#include <climits>
#include <cstdlib>

namespace qr {
namespace {

using MaskFn = int (*)(int, int);
const MaskFn maskFunctions[8] = {QRMask::mask0, QRMask::mask1, QRMask::mask2, QRMask::mask3,
                                 QRMask::mask4, QRMask::mask5, QRMask::mask6, QRMask::mask7};

constexpr uint8_t FORMAT_DARK = 0x85, FORMAT_LIGHT = 0x84;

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
    unsigned format = QRSpecs::getFormatInfo(mask, level);
    int blacks = 0;
    auto put = [&](int row, int col, uint8_t v) { frame[size_t(row)][size_t(col)] = v; };
    for (int i = 0; i < 8; ++i, format >>= 1) {
        uint8_t v = (format & 1) ? FORMAT_DARK : FORMAT_LIGHT;
        if (format & 1) blacks += 2;
        put(8, width - 1 - i, v);
        put(i < 6 ? i : i + 1, 8, v);
    }
    for (int i = 0; i < 7; ++i, format >>= 1) {
        uint8_t v = (format & 1) ? FORMAT_DARK : FORMAT_LIGHT;
        if (format & 1) blacks += 2;
        put(width - 7 + i, 8, v);
        put(8, i == 0 ? 7 : 6 - i, v);
    }
    return blacks;
}

QRFrame QRMask::makeMask(int width, int maskNo, int level) const {
    QRFrame masked = std::move(makeMaskNo(maskNo, width, false)->first);
    writeFormatInformation(masked, width, maskNo, level);
    return masked;
}

int QRMask::calcN1N3(int length, const std::vector<int>& runs) const {
    int demerit = 0;
    for (int i = 0; i < length; ++i) {
        const int r = runs[size_t(i)];
        if (r >= 5) demerit += N1 + (r - 5);
        if ((i & 1) && i >= 3 && i < length - 2 && r % 3 == 0) {
            const int fact = r / 3;
            if (runs[size_t(i - 2)] == fact && runs[size_t(i - 1)] == fact &&
                runs[size_t(i + 1)] == fact && runs[size_t(i + 2)] == fact) {
                if (runs[size_t(i - 3)] < 0 || runs[size_t(i - 3)] >= 4 * fact) {
                    demerit += N3;
                } else if (i + 3 >= length || runs[size_t(i + 3)] >= 4 * fact) {
                    demerit += N3;
                }
            }
        }
    }
    return demerit;
}

int QRMask::evaluateSymbol(int width, const QRFrame& frame) {
    runLength.assign(size_t(width) + 1, 0);
    std::vector<uint8_t> line(static_cast<size_t>(width));
    // One line's runs: even entries light, odd dark; entry 0 is -1 when the line starts dark.
    auto lineRuns = [&] {
        int head = 0;
        runLength[0] = 1;
        if (line[0]) {
            runLength[0] = -1;
            head = 1;
            runLength[1] = 1;
        }
        for (int i = 1; i < width; ++i) {
            if (line[size_t(i)] != line[size_t(i - 1)]) {
                runLength[size_t(++head)] = 1;
            } else {
                ++runLength[size_t(head)];
            }
        }
        return calcN1N3(head + 1, runLength);
    };

    int demerit = 0;
    for (int y = 0; y < width; ++y) {
        const auto& row = frame[size_t(y)];
        for (int x = 0; x < width; ++x) line[size_t(x)] = row[size_t(x)] & 1;
        if (y > 0) {
            const auto& above = frame[size_t(y - 1)];
            for (int x = 1; x < width; ++x) {
                int sum = line[size_t(x)] + line[size_t(x - 1)] + (above[size_t(x)] & 1) +
                          (above[size_t(x - 1)] & 1);
                if (sum == 0 || sum == 4) demerit += N2;
            }
        }
        demerit += lineRuns();
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < width; ++y) line[size_t(y)] = frame[size_t(y)][size_t(x)] & 1;
        demerit += lineRuns();
    }
    return demerit;
}

QRFrame QRMask::mask(int width, int level) {
    QRFrame best;
    int minDemerit = INT_MAX;
    static const int order[] = {0, 2, 3, 4, 5, 6, 7};
    for (int maskNo : order) {
        auto [masked, dark] = std::move(*makeMaskNo(maskNo, width, false));
        dark += writeFormatInformation(masked, width, maskNo, level);
        int percent = int(100LL * dark / (int64_t(width) * width));
        int demerit = N4 * (std::abs(percent - 50) / 5) + evaluateSymbol(width, masked);
        if (demerit < minDemerit) {
            minDemerit = demerit;
            best = std::move(masked);
        }
    }
    return best;
}

}  // namespace qr
