#pragma once
// Data masks, format information and the penalty score that picks the mask.
#include "qr/encoder/QRFrame.h"

#include <optional>
#include <utility>
#include <vector>

namespace qr {

class QRMask {
public:
    static constexpr int N1 = 3;
    static constexpr int N2 = 3;
    static constexpr int N3 = 40;
    static constexpr int N4 = 10;

    // Reads the filled frame; never writes it. The frame must outlive the mask.
    explicit QRMask(const QRFrame& frame);

    int writeFormatInformation(QRFrame& frame, int width, int mask, int level) const;
    static int mask0(int x, int y) { return (x + y) % 2 == 0; }
    static int mask1(int x, int y) { return y % 2 == 0; }
    static int mask2(int x, int y) { return x % 3 == 0; }
    static int mask3(int x, int y) { return (x + y) % 3 == 0; }
    static int mask4(int x, int y) { return (y / 2 + x / 3) % 2 == 0; }
    static int mask5(int x, int y) { return (x * y) % 2 + (x * y) % 3 == 0; }
    static int mask6(int x, int y) { return ((x * y) % 2 + (x * y) % 3) % 2 == 0; }
    static int mask7(int x, int y) { return ((x + y) % 2 + (x * y) % 3) % 2 == 0; }

    // 0/1 per module: the pattern's inversion, 0 on function modules and for an unknown number.
    QRFrame generateMaskNo(int maskNo, int width) const;
    // The masked copy and its dark-module count; nullopt when only the mask was wanted.
    std::optional<std::pair<QRFrame, int>> makeMaskNo(int maskNo, int width,
                                                      bool maskGenOnly) const;
    QRFrame makeMask(int width, int maskNo, int level) const;
    int calcN1N3(int length, const std::vector<int>& runs) const;
    int evaluateSymbol(int width, const QRFrame& frame);
    QRFrame mask(int width, int level);  // the best of patterns 0 and 2..7

private:
    const QRFrame* frames;
    std::vector<int> runLength;
    std::vector<uint8_t> columns;  // the symbol turned, so columns are scored as rows
};

}  // namespace qr
