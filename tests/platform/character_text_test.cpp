// UTF-8 read in one place, and the characters and marks the text library finds in it.
#include "platform/render/CharacterBreaks.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

// The size tells a reader how far to advance, also past malformed bytes. A sequence cut short
// takes up the bytes that did fit, so E2 80 before an x is one replacement of size 2 and the x is
// read next.
TEST(Utf8, DecodesCharactersAndReadsMalformedBytesAsReplacements) {
    struct Case {
        const char* what;
        std::string bytes;
        CodePoint read;
    } cases[] = {
        {"ascii", "A", {'A', 1, true}},
        {"two bytes", "\xC3\xA7", {0xE7, 2, true}},
        {"three bytes", "\xE2\x80\xA6", {0x2026, 3, true}},
        {"four bytes", "\xF0\x9F\x91\xA8", {0x1F468, 4, true}},
        {"stray continuation", "\x80x", {kReplacementCharacter, 1, false}},
        {"bad lead", "\xFFx", {kReplacementCharacter, 1, false}},
        {"cut short", "\xE2\x80x", {kReplacementCharacter, 2, false}},
        {"cut at the end", "\xF0\x9F", {kReplacementCharacter, 2, false}},
        {"overlong", "\xC0\x80", {kReplacementCharacter, 2, false}},
        {"surrogate", "\xED\xA0\x80", {kReplacementCharacter, 3, false}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {kReplacementCharacter, 4, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CodePoint read = decodeAt(c.bytes, 0);
        EXPECT_EQ(read.value, c.read.value);
        EXPECT_EQ(read.size, c.read.size);
        EXPECT_EQ(read.valid, c.read.valid);
        // Only a valid read can be encoded back to its own bytes; a replacement no longer holds
        // what it stood for.
        if (read.valid) {
            std::string again;
            appendUtf8(again, read.value);
            EXPECT_EQ(again, c.bytes.substr(0, read.size));
        }
    }
    // Code points start at bytes 0, 1, 3 and 4: the letter, a two-byte character, a bad byte and a
    // sequence cut off by the end. Before byte 3 the last start is therefore 1.
    const std::string mixed = "a\xC3\xA7\xFF\xE2\x80";
    EXPECT_EQ(codePointCount(mixed), 4u);
    EXPECT_EQ(lastCodePointStart(mixed, mixed.size()), 4u);
    EXPECT_EQ(lastCodePointStart(mixed, 3), 1u);
}

// The list holds byte offsets and closes with the length of the text, so an empty text still gives
// a single 0. In the family, four emoji of 4 bytes and three joiners of 3 make 25 bytes without a
// break. A malformed byte anywhere turns joining off: the accent after the a then gets a start of
// its own.
TEST(CharacterBreaks, StartsOfWholeCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> starts;
    } cases[] = {
        {"empty", "", {0}},
        {"letters", "ab", {0, 1, 2}},
        {"letter and marks", "e\u0323\u0302x", {0, 5, 6}},
        {"family then a letter",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466x", {0, 25, 26}},
        {"two flags", "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", {0, 8, 16}},
        {"keycap", "1\uFE0F\u20E3x", {0, 7, 8}},
        {"jamo", "\u1100\u1161\u11A8\u1100", {0, 9, 12}},
        {"malformed: each code point", "a\u0301\xFF", {0, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(characterStarts(c.text), c.starts);
    }
}

TEST(CharacterBreaks, StackedMarks) {
    for (std::uint32_t mark : {0x0301u, 0x0730u, 0x08F0u, 0x0951u, 0x0E31u, 0x20E3u, 0x1AB0u})
        EXPECT_TRUE(isStackedMark(mark)) << std::hex << mark;
    // Letters, spacing vowel signs, joiners, skin tones and variation selectors.
    for (std::uint32_t other : {0x61u, 0x093Fu, 0x200Du, 0x1F3FBu, 0xFE0Fu, 0xE0100u, 0x1161u})
        EXPECT_FALSE(isStackedMark(other)) << std::hex << other;
}
