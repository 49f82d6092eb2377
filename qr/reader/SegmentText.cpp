/*
 * Picks an encoding by trying the strictest reading first. Kanji bytes go through iconv and, if
 * that fails, are treated like an 8-bit segment; those bytes are kept if they form valid UTF-8 and
 * are otherwise widened from Latin-1, which accepts any byte, so a text always results.
 */
#include "qr/reader/SegmentText.h"

#include <cerrno>
#include <iconv.h>

namespace qr {

namespace {

bool isValidUtf8(const std::vector<uint8_t>& s) {
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = s[i];
        int extra;
        uint32_t cp, min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data is invalid; this also keeps the loop below
        // inside the vector.
        if (i + size_t(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const uint8_t t = s[i + k];
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Rejects overlong forms, values past Unicode's end and surrogates. C0 80, for example,
        // decodes to 0, which is below the two-byte minimum of 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += size_t(extra) + 1;
    }
    return true;
}

std::string latin1(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (uint8_t b : bytes) {
        if (b < 0x80) {
            out += char(b);
        } else {
            // 0xE9 becomes C3 A9: the top two bits go into the lead byte, the low six into the
            // second.
            out += char(0xC0 | (b >> 6));
            out += char(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// Converts with a private iconv descriptor; false when the bytes do not convert.
bool convert(const char* from, const std::vector<uint8_t>& bytes, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == iconv_t(-1)) return false;
    std::string in(bytes.begin(), bytes.end());
    // The extra 4 bytes keep the buffer non-empty even for empty input.
    std::string result(bytes.size() * 4 + 4, '\0');
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = result.data();
    size_t dstLeft = result.size();
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // Input left over counts as failure too, and out is untouched until everything has converted.
    if (rc == size_t(-1) || srcLeft != 0) return false;
    result.resize(result.size() - dstLeft);
    out = std::move(result);
    return true;
}

}  // namespace

std::string byteSegmentText(const std::vector<uint8_t>& bytes) {
    if (isValidUtf8(bytes)) return std::string(bytes.begin(), bytes.end());
    return latin1(bytes);
}

std::string kanjiSegmentText(const std::vector<uint8_t>& bytes) {
    std::string out;
    if (convert("CP932", bytes, out) || convert("SHIFT_JIS", bytes, out)) return out;
    return byteSegmentText(bytes);
}

}  // namespace qr
