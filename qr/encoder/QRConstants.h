#pragma once
// Segment modes and error-correction levels: the indices of every encoder table.

namespace qr {

struct QRCodeEncodeType {
    static constexpr int QRCODE_ENCODE_NUL = -1;
    static constexpr int QRCODE_ENCODE_NUMERIC = 0;
    static constexpr int QRCODE_ENCODE_ALPHA_NUMERIC = 1;
    static constexpr int QRCODE_ENCODE_BYTES = 2;
    static constexpr int QRCODE_ENCODE_KANJI = 3;
    static constexpr int QRCODE_ENCODE_STRUCTURE = 4;
};

struct QRCodeErrorLevel {
    static constexpr int QRCODE_ERROR_LEVEL_LOW = 0;
    static constexpr int QRCODE_ERROR_LEVEL_MEDIUM = 1;
    static constexpr int QRCODE_ERROR_LEVEL_Q = 2;
    static constexpr int QRCODE_ERROR_LEVEL_HIGH = 3;
};

}  // namespace qr
