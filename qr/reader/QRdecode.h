#pragma once
// Stage 3 of the reader: turns a module matrix into text and reports it by a QRdecoderEvent
// "QR_DECODE_COMPLETE". Versions 1 to 10; any failure dispatches nothing.
#include "platform/Platform.h"
#include "qr/reader/GaloisField.h"
#include "qr/reader/ReaderEvents.h"

#include <any>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qr {

// One code word as 8 bits, most significant first.
using CodeWord = std::array<int, 8>;
// [e1, e0, m2, m1, m0]: the level indicator (0 M, 1 L, 2 H, 3 Q) and the mask id.
using FormatBits = std::array<int, 5>;

class QRdecode : public platform::EventDispatcher {
public:
    QRdecode();

    // The matrix is copied; entries equal to 1 are dark.
    void setQR(ModuleMatrix qr);
    // Synchronous. On success dispatches the text with checkArray = {tag}.
    void startDecode(std::any tag = {});

    unsigned version() const { return _qrVersion; }

    // The stages, public so they can be checked on their own.

    // The format information next to the top-left finder, corrected for up to three bit errors;
    // empty when it is not a valid format word within three errors.
    std::optional<FormatBits> _decode15_5() const;
    // The data code words in the standard's order; empty for a version outside 1..10, too few
    // words, or a block with more errors than it can correct.
    static std::vector<int> _ReedSolomon(const std::vector<CodeWord>& words,
                                         const FormatBits& format, int version);
    // Corrects one block in place (the last byte is the coefficient of x^0); false when the
    // block is not a code word after at most t corrections. The data count is not used.
    static bool _RS8bit(std::vector<int>& block, int dataCount, int ecCount, int t);
    // Determinant of the n by n matrix S(i + j) over GF(256), as a value.
    static uint32_t _calcDet(const std::vector<G8Num>& S, int n);
    // One Gauss-Jordan step for column col of an n by (n + 1) augmented matrix.
    static void _reduceToLU(std::vector<std::vector<G8Num>>& m, int col);
    static int _readByteData(const CodeWord& bits);
    // [success flag, text]; the flag is 0 for an unsupported mode, a field that runs past the
    // end, or a character outside its table.
    static std::pair<int, std::string> _readData(const std::vector<int>& dataWords, int version);

private:
    int _getQR(int x, int y) const;
    int _isFixed(int x, int y) const;
    ModuleMatrix _unmask(int mask) const;
    void _makeFixed();
    std::vector<CodeWord> _getWords(const ModuleMatrix& unmasked);
    bool validShape() const;

    ModuleMatrix _qr;
    unsigned _qrVersion = 5;
    ModuleMatrix _fixed;
    std::array<int, 15> _xorPattern{};
};

}  // namespace qr
