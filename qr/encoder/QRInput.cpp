/*
 * Turns a symbol's segments into padded data codewords. getByteStream pulls through getBitStream
 * and mergeBitStream to convertData, which must settle _version first because the width of each
 * segment's count field depends on it. The run changes state: _version may rise, and the items'
 * bstream fields are rewritten. The static helpers hold the per-mode rules that QRInputItem uses
 * to check its data and estimate its size.
 */
#include "qr/encoder/QRInput.h"

#include "qr/encoder/QRConstants.h"
#include "qr/encoder/QRError.h"
#include "qr/encoder/QRSpecs.h"

namespace qr {
namespace {

using T = QRCodeEncodeType;

// Digits map to 0-9, capitals to 10-35 and the nine marks to 36-44, the base-45 values of
// alphanumeric mode; -1 marks the rest, lower case included.
std::array<int, 128> makeAnTable() {
    std::array<int, 128> t;
    t.fill(-1);
    for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = c - '0';
    for (int c = 'A'; c <= 'Z'; ++c) t[size_t(c)] = c - 'A' + 10;
    const char* rest = " $%*+-./:";
    for (int i = 0; rest[i]; ++i) t[size_t(rest[i])] = 36 + i;
    return t;
}

// Past the end it yields -1, which the mode checks refuse, so a size larger than the data fails
// instead of reading out of bounds.
int code(const QRSegmentData& data, int i) {
    return size_t(i) < data.size() ? data[size_t(i)] : -1;
}

}  // namespace

const std::array<int, 128> QRInput::anTable = makeAnTable();

QRInput::QRInput(int version, int level) : _version(version), _level(level) {
    if (version < 0 || version > QRSpecs::QRSPEC_VERSION_MAX ||
        level > QRCodeErrorLevel::QRCODE_ERROR_LEVEL_HIGH)
        throw QRError("Invalid version no");
}

void QRInput::setVersion(int version) {
    if (version < 0 || version > QRSpecs::QRSPEC_VERSION_MAX) throw QRError("Invalid version no");
    _version = version;
}

void QRInput::setErrorCorrectionLevel(int level) {
    if (level > QRCodeErrorLevel::QRCODE_ERROR_LEVEL_HIGH) throw QRError("Invalid ECLEVEL");
    _level = level;
}

void QRInput::appendEntry(QRInputItem entry) { items.push_back(std::move(entry)); }

int QRInput::append(int mode, int size, const QRSegmentData& data) {
    try {
        items.emplace_back(mode, size, data);
        return 0;
    } catch (...) {
        return -1;
    }
}

// The entry order size, index, parity is what encodeModeStructure reads by position. Index counts
// from 1. The header goes to the front because its bits must precede the data segments.
int QRInput::insertStructuredAppendHeader(int size, int index, int parity) {
    if (size > QRInputItem::MAX_STRUCTURED_SYMBOLS)
        throw QRError("insertStructuredAppendHeader wrong size");
    if (index <= 0 || index > QRInputItem::MAX_STRUCTURED_SYMBOLS)
        throw QRError("insertStructuredAppendHeader wrong index");
    try {
        items.insert(items.begin(),
                     QRInputItem(T::QRCODE_ENCODE_STRUCTURE, 3, {size, index, parity}));
        return 0;
    } catch (...) {
        return -1;
    }
}

// XOR of the characters, so "AB" gives 0x41 ^ 0x42 = 3. The header is skipped: its entries are not
// message text, and it carries the parity itself.
int QRInput::calcParity() const {
    int parity = 0;
    for (const auto& item : items) {
        if (item.mode == T::QRCODE_ENCODE_STRUCTURE) continue;
        for (int c : item.data) parity ^= c;
    }
    return parity;
}

int QRInput::estimateBitStreamSize(int version) const {
    int bits = 0;
    for (const auto& item : items) bits += item.estimateBitStreamSizeOfEntry(version);
    return bits;
}

// Size and version depend on each other, since a higher version can widen the count fields. Each
// pass sizes the segments for the last version found and stops once the answer no longer grows; -1
// means the lookup found no version.
int QRInput::estimateVersion() const {
    int version = 0, prev = 0;
    do {
        prev = version;
        int bits = estimateBitStreamSize(prev);
        version = QRSpecs::getMinimumVersion((bits + 7) / 8, _level);
        if (version < 0) return -1;
    } while (version > prev);
    return version;
}

int QRInput::createBitStream() {
    int total = 0;
    for (auto& item : items) {
        int bits = item.encodeBitStream(_version);
        if (bits < 0) return -1;
        total += bits;
    }
    return total;
}

// The version is only ever raised, so a larger one set beforehand is kept. An estimate of -1
// changes nothing here; the lookup on the real bit count below decides.
int QRInput::convertData() {
    int ver = estimateVersion();
    if (ver > _version) setVersion(ver);
    // Segments must be encoded again after each raise, as their bits belong to one version. The
    // loop ends because every further pass has a higher version and setVersion throws above 40.
    for (;;) {
        int bits = createBitStream();
        if (bits < 0) return -1;
        ver = QRSpecs::getMinimumVersion((bits + 7) / 8, _level);
        if (ver < 0) throw QRError("WRONG VERSION");
        if (ver <= _version) break;
        setVersion(ver);
    }
    return 0;
}

QRbitstream& QRInput::appendPaddingBit(QRbitstream& stream) const {
    int bits = stream.size();
    int maxwords = QRSpecs::getDataLength(_version, _level);
    int maxbits = maxwords * 8;
    if (bits >= maxbits) return stream;
    // With under 5 bits left, zeros fill the rest. The general path would round 149 bits of 152 up
    // to 20 words, one more than the 19 that fit.
    if (maxbits - bits < 5) {
        stream.appendNum(maxbits - bits, 0);
        return stream;
    }
    // Four terminator bits, then zeros to the byte boundary: 41 bits give (41 + 11) / 8 = 6 words,
    // so 7 zeros. With a capacity of 19 words, 13 pad codewords follow, alternating from 0xEC.
    int words = (bits + 4 + 7) / 8;
    QRbitstream padding;
    padding.appendNum(words * 8 - bits, 0);
    for (int i = 0; i < maxwords - words; ++i) padding.appendNum(8, (i & 1) ? 0x11 : 0xEC);
    stream.append(padding);
    return stream;
}

std::optional<QRbitstream> QRInput::mergeBitStream() {
    if (convertData() < 0) return std::nullopt;
    QRbitstream merged;
    for (const auto& item : items)
        if (item.bstream) merged.append(*item.bstream);
    return merged;
}

std::optional<QRbitstream> QRInput::getBitStream() {
    auto stream = mergeBitStream();
    if (stream) appendPaddingBit(*stream);
    return stream;
}

std::optional<std::vector<int>> QRInput::getByteStream() {
    auto stream = getBitStream();
    if (!stream) return std::nullopt;
    return stream->toByte();
}

int QRInput::lookAnTable(int c) { return (c < 0 || c > 127) ? -1 : anTable[size_t(c)]; }

bool QRInput::checkModeNum(int size, const QRSegmentData& data) {
    for (int i = 0; i < size; ++i) {
        int c = code(data, i);
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Three digits take 10 bits, a leftover one 4 and two 7: 8 digits need 2 * 10 + 7 = 27. Must agree
// with encodeModeNum.
int QRInput::estimateBitsModeNum(int size) {
    int w = size / 3;
    int bits = w * 10;
    switch (size - w * 3) {
        case 1: bits += 4; break;
        case 2: bits += 7; break;
        default: break;
    }
    return bits;
}

bool QRInput::checkModeAn(int size, const QRSegmentData& data) {
    for (int i = 0; i < size; ++i)
        if (lookAnTable(code(data, i)) == -1) return false;
    return true;
}

int QRInput::estimateBitsModeAn(int size) {
    int w = size / 2;
    int bits = w * 11;
    if (size & 1) bits += 6;
    return bits;
}

int QRInput::estimateBitsMode8(int size) { return size * 8; }

// Size counts bytes; each pair is one 13-bit character.
int QRInput::estimateBitsModeKanji(int size) { return (size / 2) * 13; }

bool QRInput::isKanjiWord(int word) {
    return (word >= 0x8140 && word <= 0x9FFC) || (word >= 0xE040 && word <= 0xEBBF);
}

bool QRInput::checkModeKanji(int size, const QRSegmentData& data) {
    if (size & 1) return false;
    for (int i = 0; i < size; i += 2) {
        int hi = code(data, i), lo = code(data, i + 1);
        if (hi < 0 || lo < 0 || !isKanjiWord((hi << 8) | lo)) return false;
    }
    return true;
}

// An empty segment is refused in every mode. Bytes and structure headers pass on size alone;
// encodeMode8 later keeps just the low 8 bits of each entry.
bool QRInput::check(int mode, int size, const QRSegmentData& data) {
    if (size <= 0) return false;
    switch (mode) {
        case T::QRCODE_ENCODE_NUMERIC: return checkModeNum(size, data);
        case T::QRCODE_ENCODE_ALPHA_NUMERIC: return checkModeAn(size, data);
        case T::QRCODE_ENCODE_KANJI: return checkModeKanji(size, data);
        case T::QRCODE_ENCODE_BYTES:
        case T::QRCODE_ENCODE_STRUCTURE: return true;
        default: return false;
    }
}

// The reverse of the estimates: how many entries fit in `bits` once the 4 mode bits and the count
// field are taken off. A numeric payload of 27 bits gives 2 chunks and 7 left over, so 6 + 2 = 8
// digits.
int QRInput::lengthOfCode(int mode, int version, int bits) {
    if (mode < T::QRCODE_ENCODE_NUMERIC || mode > T::QRCODE_ENCODE_STRUCTURE) return 0;
    int payload = bits - 4 - QRSpecs::lengthIndicator(mode, version);
    int size = 0;
    switch (mode) {
        case T::QRCODE_ENCODE_NUMERIC: {
            int chunks = payload / 10;
            int remain = payload - chunks * 10;
            size = chunks * 3;
            if (remain >= 7)
                size += 2;
            else if (remain >= 4)
                size += 1;
            break;
        }
        case T::QRCODE_ENCODE_ALPHA_NUMERIC: {
            int chunks = payload / 11;
            size = chunks * 2;
            if (payload - chunks * 11 >= 6) size += 1;
            break;
        }
        case T::QRCODE_ENCODE_BYTES:
        case T::QRCODE_ENCODE_STRUCTURE: size = payload / 8; break;
        case T::QRCODE_ENCODE_KANJI: size = (payload / 13) * 2; break;
    }
    int maxsize = QRSpecs::maximumWords(mode, version);
    // Too few bits for the header make the payload negative, hence the floor of 0; the ceiling is
    // what one segment may hold.
    if (size < 0) size = 0;
    if (size > maxsize) size = maxsize;
    return size;
}

}  // namespace qr
