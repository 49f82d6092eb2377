/*
 * Decodes and encodes UTF-8 by hand. decodeAt does the checking, and nextCodePoint, codePointCount
 * and lastCodePointStart all move through it, so they agree on where a malformed sequence ends. A
 * decoded sequence covers at least one byte, so those loops always advance.
 */
#include "platform/text/Utf8.h"

namespace platform {

namespace {
bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

CodePoint decodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return std::uint8_t(text[k]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    int extra = 0;
    // min is the smallest value that needs this many bytes; anything below it is overlong. C0 80
    // gives 0, under 0x80, and is rejected.
    std::uint32_t cp = 0, min = 0;
    if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F, min = 0x80;
    else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F, min = 0x800;
    else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07, min = 0x10000;
    else return {kReplacementCharacter, 1, false};
    std::size_t i = at + 1;
    for (int k = 0; k < extra; ++k, ++i) {
        // The offending byte is not consumed: E2 41 reads as one bad byte, and the 41 is then read
        // as "A".
        if (i >= text.size() || !isContinuation(byte(i)))
            return {kReplacementCharacter, i - at, false};
        // E2 82 AC builds up 0x2, 0x82, 0x20AC.
        cp = cp << 6 | (byte(i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {kReplacementCharacter, i - at, false};
    return {cp, i - at, true};
}

std::uint32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const CodePoint read = decodeAt(text, i);
    i += read.size;
    return read.value;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // The shift binds tighter than the or: 0xE9 becomes C3 A9.
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) nextCodePoint(text, i);
    return count;
}

std::size_t lastCodePointStart(std::string_view text, std::size_t end) {
    std::size_t start = 0;
    // Scans from the front rather than stepping back over continuation bytes, so malformed text
    // splits just as in decodeAt. `end` must not exceed the text's size.
    for (std::size_t i = 0; i < end;) {
        start = i;
        nextCodePoint(text, i);
    }
    return start;
}

}  // namespace platform
