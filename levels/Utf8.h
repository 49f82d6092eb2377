#pragma once
// Reading and writing UTF-8 one character (code point) at a time.
#include <cstdint>
#include <string>
#include <string_view>

namespace levels {

// Decodes the character at text[i] and moves i past it; malformed input gives U+FFFD and moves on.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i);
// Appends a character as UTF-8.
void appendUtf8(std::string& out, std::uint32_t cp);

}  // namespace levels
