#pragma once
// Reading and writing UTF-8 one code point at a time: the one decoder of the game.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// One code point read from UTF-8: its value and its bytes. A malformed sequence (a stray or
// missing continuation byte, an overlong form, a surrogate, a value past U+10FFFF) reads as
// U+FFFD with `valid` false and covers the bytes up to where the next sequence may start.
struct CodePoint {
    std::uint32_t value;
    std::size_t size;
    bool valid;
};
// Decodes the code point at text[at]; `at` must be inside the text.
CodePoint decodeAt(std::string_view text, std::size_t at);

// Decodes the code point at text[i] and moves i past it; malformed input gives U+FFFD.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i);
// Appends a code point as UTF-8; a surrogate or a value past U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, std::uint32_t cp);
// The code points of the text, malformed sequences counting one each.
std::size_t codePointCount(std::string_view text);
// Where the last code point of text[0, end) begins (0 for an empty text).
std::size_t lastCodePointStart(std::string_view text, std::size_t end);

}  // namespace platform
