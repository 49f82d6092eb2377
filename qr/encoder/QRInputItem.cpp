/*
 * Holds one checked segment and writes it as mode indicator, count and packed data. The
 * constructor sizes `data` to `size` and has QRInput::check vet it, so the encoders can index
 * without further tests as long as mode, size and data stay unchanged afterwards. encodeBitStream
 * picks the encoder for the mode or splits a segment that is too long. Each encoder fills a local
 * stream and moves it into bstream at the end, so a failure leaves no partial bits.
 */
#include "qr/encoder/QRInputItem.h"

#include "qr/encoder/QRConstants.h"
#include "qr/encoder/QRError.h"
#include "qr/encoder/QRInput.h"
#include "qr/encoder/QRSpecs.h"
#include "qr/encoder/TextCodec.h"

namespace qr {
namespace {

using T = QRCodeEncodeType;

// Header entries are printed as numbers, others as characters: numeric "1A" reads "Error
// m:0,s:2,d:1,A".
std::string describe(int mode, int size, const QRSegmentData& data) {
    std::string out = "Error m:" + std::to_string(mode) + ",s:" + std::to_string(size) + ",d:";
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) out += ",";
        out +=
            mode == T::QRCODE_ENCODE_STRUCTURE ? std::to_string(data[i]) : codeUnitToUtf8(data[i]);
    }
    return out;
}

int digit(const QRSegmentData& data, int i) { return data[size_t(i)] - '0'; }

}  // namespace

QRInputItem::QRInputItem(int segmentMode, int length, const QRSegmentData& items,
                         std::optional<QRbitstream> stream)
    : mode(segmentMode), size(length), bstream(std::move(stream)) {
    if (size > 0) {
        // Missing entries become the character '0', so size 3 with "7" holds "700". A size of 0 or
        // less leaves data empty and is refused by the check.
        data.assign(size_t(size), '0');
        for (size_t i = 0; i < size_t(size) && i < items.size(); ++i) data[i] = items[i];
    }
    if (!QRInput::check(mode, size, data)) throw QRError(describe(mode, size, data));
}

int QRInputItem::estimateBitStreamSizeOfEntry(int version) const {
    // Version 0 is not yet chosen, so the count field is measured as for version 1.
    if (version == 0) version = 1;
    int bits = 0;
    switch (mode) {
        case T::QRCODE_ENCODE_NUMERIC: bits = QRInput::estimateBitsModeNum(size); break;
        case T::QRCODE_ENCODE_ALPHA_NUMERIC: bits = QRInput::estimateBitsModeAn(size); break;
        case T::QRCODE_ENCODE_BYTES: bits = QRInput::estimateBitsMode8(size); break;
        case T::QRCODE_ENCODE_KANJI: bits = QRInput::estimateBitsModeKanji(size); break;
        case T::QRCODE_ENCODE_STRUCTURE: return STRUCTURE_HEADER_BITS;
        default: return 0;
    }
    int l = QRSpecs::lengthIndicator(mode, version);
    // A count field of l bits allows about 2^l entries per segment, and each split repeats the
    // header. With l = 8, 300 bytes need 2 headers: 2400 + 2 * 12 = 2424 bits.
    int m = 1 << l;
    int num = (size + m - 1) / m;
    return bits + num * (4 + l);
}

int QRInputItem::encodeBitStream(int version) {
    try {
        // Drops bits from an earlier version, so a failure cannot leave them to be merged.
        bstream.reset();
        int words = QRSpecs::maximumWords(mode, version);
        if (size > words) {
            // The constructor keeps just the first `words` entries here; st2 takes the rest and
            // may split again. Each part writes its own mode and count. A limit of 0 makes st1
            // throw, which ends as -1 instead of recursing forever.
            QRInputItem st1(mode, words, data);
            QRInputItem st2(mode, size - words, QRSegmentData(data.begin() + words, data.end()));
            if (st1.encodeBitStream(version) < 0 || st2.encodeBitStream(version) < 0) return -1;
            QRbitstream joined;
            joined.append(*st1.bstream);
            joined.append(*st2.bstream);
            bstream = std::move(joined);
        } else {
            int ret = -1;
            switch (mode) {
                case T::QRCODE_ENCODE_NUMERIC: ret = encodeModeNum(version); break;
                case T::QRCODE_ENCODE_ALPHA_NUMERIC: ret = encodeModeAn(version); break;
                case T::QRCODE_ENCODE_BYTES: ret = encodeMode8(version); break;
                case T::QRCODE_ENCODE_KANJI: ret = encodeModeKanji(version); break;
                case T::QRCODE_ENCODE_STRUCTURE: ret = encodeModeStructure(); break;
                default: break;
            }
            if (ret < 0) return -1;
        }
        return bstream ? bstream->size() : -1;
    } catch (...) {
        return -1;
    }
}

int QRInputItem::encodeModeNum(int version) {
    try {
        int words = size / 3;
        QRbitstream bs;
        bs.appendNum(4, 1);
        bs.appendNum(QRSpecs::lengthIndicator(T::QRCODE_ENCODE_NUMERIC, version), size);
        // Three digits form a number up to 999, which fits 10 bits: "12345678" becomes 123 and
        // 456, then 78 in 7 bits below.
        for (int i = 0; i < words; ++i) {
            int value =
                digit(data, 3 * i) * 100 + digit(data, 3 * i + 1) * 10 + digit(data, 3 * i + 2);
            bs.appendNum(10, value);
        }
        if (size - words * 3 == 1) {
            bs.appendNum(4, digit(data, words * 3));
        } else if (size - words * 3 == 2) {
            bs.appendNum(7, digit(data, words * 3) * 10 + digit(data, words * 3 + 1));
        }
        bstream = std::move(bs);
        return 0;
    } catch (...) {
        return -1;
    }
}

int QRInputItem::encodeModeAn(int version) {
    try {
        int words = size / 2;
        QRbitstream bs;
        bs.appendNum(4, 2);
        bs.appendNum(QRSpecs::lengthIndicator(T::QRCODE_ENCODE_ALPHA_NUMERIC, version), size);
        for (int i = 0; i < words; ++i) {
            // A pair is a two-digit base-45 number: "AB" is 10 * 45 + 11 = 461. The largest, 44 *
            // 45 + 44 = 2024, fits 11 bits; a single last character fits 6.
            int value = QRInput::lookAnTable(data[size_t(2 * i)]) * 45 +
                        QRInput::lookAnTable(data[size_t(2 * i + 1)]);
            bs.appendNum(11, value);
        }
        if (size & 1) bs.appendNum(6, QRInput::lookAnTable(data[size_t(words * 2)]));
        bstream = std::move(bs);
        return 0;
    } catch (...) {
        return -1;
    }
}

int QRInputItem::encodeMode8(int version) {
    try {
        QRbitstream bs;
        bs.appendNum(4, 4);
        bs.appendNum(QRSpecs::lengthIndicator(T::QRCODE_ENCODE_BYTES, version), size);
        // The lowest 8 bits of each code unit; nothing is converted to a multi-byte encoding.
        for (int i = 0; i < size; ++i) bs.appendNum(8, data[size_t(i)] & 0xFF);
        bstream = std::move(bs);
        return 0;
    } catch (...) {
        return -1;
    }
}

int QRInputItem::encodeModeKanji(int version) {
    try {
        QRbitstream bs;
        bs.appendNum(4, 8);
        // The count is in characters, while size is in bytes.
        bs.appendNum(QRSpecs::lengthIndicator(T::QRCODE_ENCODE_KANJI, version), size / 2);
        for (int i = 0; i + 1 < size; i += 2) {
            int word = (data[size_t(i)] << 8) | data[size_t(i + 1)];
            // The two offsets close the gap between the Shift JIS ranges, and a row of 0xC0 packs
            // the result: 0x935F - 0x8140 = 0x121F gives 0x12 * 0xC0 + 0x1F = 3487. The top word,
            // 0xEBBF, gives 8191, the most 13 bits hold.
            word -= word <= 0x9FFC ? 0x8140 : 0xC140;
            int value = ((word >> 8) & 0xFF) * 0xC0 + (word & 0xFF);
            bs.appendNum(13, value);
        }
        bstream = std::move(bs);
        return 0;
    } catch (...) {
        return -1;
    }
}

int QRInputItem::encodeModeStructure() {
    try {
        QRbitstream bs;
        bs.appendNum(4, 3);
        // Index goes before size, the reverse of their order in data. Both are stored less 1 so
        // that 16 fits 4 bits: symbol 2 of 3 writes 1, then 2. The fields add up to
        // STRUCTURE_HEADER_BITS, and at() turns a short list into -1.
        bs.appendNum(4, data.at(1) - 1);
        bs.appendNum(4, data.at(0) - 1);
        bs.appendNum(8, data.at(2));
        bstream = std::move(bs);
        return 0;
    } catch (...) {
        return -1;
    }
}

}  // namespace qr
