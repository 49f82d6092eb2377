/*
 * Parses the corrected data bytes as a bit stream and builds the text. _readData reads a 4-bit
 * mode and a character count, hands the payload to the reader for that mode, and repeats until a
 * terminator or the end of the bits. The segment readers share one BitReader, whose failure flag
 * stays set once a field overruns or a character is out of range, so one test at the end decides
 * the result.
 */
#include "qr/reader/QRdecode.h"
#include "qr/reader/ReaderTables.h"
#include "qr/reader/SegmentText.h"


namespace qr {

namespace {

constexpr char kAlphanumeric[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
constexpr int kAlphanumericCount = 45;

// Reads fields off the front of a bit list; a field that runs past the end fails the read.
class BitReader {
public:
    explicit BitReader(const std::vector<int>& bytes) {
        for (int b : bytes)
            for (int i = 7; i >= 0; --i) bits_.push_back((b >> i) & 1);
    }
    size_t remaining() const { return bits_.size() - pos_; }
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    // An overrun also moves to the end, so later reads of one bit or more fail too. The 0 returned
    // is not data; callers tell by ok().
    int take(int k) {
        if (size_t(k) > remaining()) {
            ok_ = false;
            pos_ = bits_.size();
            return 0;
        }
        int v = 0;
        for (int i = 0; i < k; ++i) v = (v << 1) | bits_[pos_++];
        return v;
    }
    bool restIsZero() const {
        for (size_t i = pos_; i < bits_.size(); ++i)
            if (bits_[i]) return false;
        return true;
    }

private:
    std::vector<int> bits_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Fills from the right to keep leading zeros: value 7 with count 3 gives "007".
std::string digits(int value, int count) {
    std::string out(size_t(count), '0');
    for (int i = count - 1; i >= 0; --i, value /= 10) out[size_t(i)] = char('0' + value % 10);
    return out;
}

// Eight digits take 10 + 10 + 7 = 27 bits, in groups of 3, 3 and 2.
void readNumeric(BitReader& in, int count, std::string& text) {
    for (; count >= 3 && in.ok(); count -= 3) text += digits(in.take(10), 3);
    if (count == 2) text += digits(in.take(7), 2);
    if (count == 1) text += digits(in.take(4), 1);
}

void readAlphanumeric(BitReader& in, int count, std::string& text) {
    auto put = [&](int index) {
        if (index >= kAlphanumericCount) return in.fail();
        text += kAlphanumeric[index];
    };
    for (; count >= 2 && in.ok(); count -= 2) {
        // A pair is packed as 45 * first + second: "AB" is 45 * 10 + 11 = 461. Values from 2025 up
        // give a first index of 45 or more, which put() rejects.
        const int v = in.take(11);
        put(v / 45);
        put(v % 45);
    }
    if (count == 1 && in.ok()) put(in.take(6));
}

void readBytes(BitReader& in, int count, std::string& text) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count && in.ok(); ++i) bytes.push_back(uint8_t(in.take(8)));
    // Converted in one go after the last byte, as a character may span several bytes.
    if (in.ok()) text += byteSegmentText(bytes);
}

void readKanji(BitReader& in, int count, std::string& text) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count && in.ok(); ++i) {
        const int v = in.take(13);
        // Rebuilds a Shift JIS pair: 0x0D9F is 3487 = 18 * 192 + 31, giving 0x93 0x5F. The second
        // offset makes lead bytes jump from 0x9F to 0xE0.
        const int a = v / 192, b = v % 192;
        bytes.push_back(uint8_t(a < 0x1F ? a + 0x81 : a + 0xC1));
        bytes.push_back(uint8_t(b + 0x40));
    }
    if (in.ok()) text += kanjiSegmentText(bytes);
}

}  // namespace

std::pair<int, std::string> QRdecode::_readData(const std::vector<int>& dataWords, int version) {
    BitReader in(dataWords);
    std::string text;
    while (in.remaining() > 0 && in.ok()) {
        if (in.remaining() < 4 && in.restIsZero()) break;  // a short terminator at the very end
        const int mode = in.take(4);
        if (!in.ok()) break;
        switch (mode) {
            // The terminator ends the text, so padding after it is not read.
            case 0b0000: return {1, text};
            case 0b0001:
                readNumeric(in, in.take(charCountBits(version, SegmentMode::Numeric)), text);
                break;
            case 0b0010:
                readAlphanumeric(in, in.take(charCountBits(version, SegmentMode::Alphanumeric)),
                                 text);
                break;
            case 0b0100:
                readBytes(in, in.take(charCountBits(version, SegmentMode::Byte)), text);
                break;
            case 0b1000:
                readKanji(in, in.take(charCountBits(version, SegmentMode::Kanji)), text);
                break;
            default:
                // ECI, structured append, FNC1 or damaged bits: nothing after it can be trusted.
                return {0, text};
        }
    }
    // Data may also end without a terminator; that succeeds if no read failed. With flag 0 the
    // text may be partial.
    return {in.ok() ? 1 : 0, text};
}

}  // namespace qr
