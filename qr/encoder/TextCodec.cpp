/*
 * Decodes UTF-8 one sequence at a time into one or two UTF-16 code units, and encodes single code
 * units back to UTF-8; what cannot be represented becomes U+FFFD in both directions.
 */
#include "qr/encoder/TextCodec.h"

namespace qr {
namespace {

void putUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
    } else {
        // U+1F600 leaves 0xF600 here, which gives the pair D83D DE00.
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // A stray continuation byte, or one from 0xF8 up, gets length 0 and is rejected below.
        int len = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // Checking the length first keeps the reads of the continuation bytes inside s.
        bool ok = len > 0 && i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Reject overlong forms, surrogates and values past U+10FFFF.
        static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(u'\uFFFD');
            // Skipping a single byte keeps a valid character that follows a broken lead byte. C0
            // 80 is overlong and gives two U+FFFD, one per byte.
            ++i;
            continue;
        }
        putUtf16(out, cp);
        i += size_t(len);
    }
    return out;
}

std::string codeUnitToUtf8(int code) {
    char32_t cp =
        (code < 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) ? 0xFFFD : char32_t(code);
    std::string out;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
    return out;
}

}  // namespace qr
