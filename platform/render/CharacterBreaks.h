#pragma once
// What the text library knows of characters: where one a reader sees (a letter with its marks,
// a joined emoji, a flag, a Hangul syllable of jamo) begins, and which code points are marks
// drawn on the one before them.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// The byte offsets in `utf8` where each character begins, then utf8.size(); empty text gives
// {0}. In malformed text every code point (as platform/text/Utf8 reads it) is a character.
std::vector<std::size_t> characterStarts(std::string_view utf8);
// Where one backspace at the end of `utf8` deletes from: the last character's start, or, where
// the text library says backspace takes a character apart (a consonant with its vowel sign in
// the scripts that join them), the last code point's. 0 for empty text; in malformed text, the
// last code point's start.
std::size_t backspaceStart(std::string_view utf8);

// Whether `cp` is a mark set over, under or around the character before it (a nonspacing or
// enclosing mark). Spacing marks, which take room of their own on the line, and variation
// selectors, which only choose a glyph, are not.
bool isStackedMark(std::uint32_t cp);

}  // namespace platform
