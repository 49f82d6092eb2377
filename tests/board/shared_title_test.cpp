// The shared level's title: the card's name made readable and shortened, at whole characters,
// to the title's box.
#include "board/Board.h"
#include "board/PlayBoard.h"
#include "board/SharedTitle.h"
#include "platform/display/Symbol.h"
#include "platform/render/TextField.h"
#include "platform/render/TextInk.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace board {
namespace {

const std::string kEllipsis = "\u2026";

std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// A title field as the play layer's art makes it.
platform::TextFieldPtr titleField() {
    registerBoardSymbols();
    auto title = std::dynamic_pointer_cast<platform::TextField>(
        platform::Symbols::create("boardTitleText"));
    EXPECT_TRUE(title);
    return title;
}

// The name part of the title's text.
std::string shownName(const platform::TextField& title) {
    const std::string heading = kSharedTitlePrefix;
    EXPECT_EQ(title.text().rfind(heading, 0), 0u) << title.text();
    return title.text().substr(heading.size());
}

void expectInsideTheBox(const platform::TextField& title) {
    const platform::Rectangle ink = platform::textFieldInkBounds(title);
    EXPECT_TRUE(ink.left() >= 0 && ink.top() >= 0 && ink.right() <= title.boxWidth() &&
                ink.bottom() <= title.boxHeight())
        << "ink " << ink.left() << ".." << ink.right() << " x " << ink.top() << ".."
        << ink.bottom() << " in a box of " << title.boxWidth() << " x " << title.boxHeight();
}

// A long name of one character over and over, as one word and between spaces, after a few
// letters that move where the cut falls: it is shortened between whole characters, never inside
// one.
TEST(SharedTitle, ALongNameIsCutBetweenWholeCharacters) {
    struct Case {
        const char* what;
        std::string character;
    } cases[] = {
        {"joined family emoji", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"},
        {"flag", "\U0001F1EB\U0001F1F7"},
        {"keycap", "1\uFE0F\u20E3"},
        {"skin tone", "\U0001F44D\U0001F3FD"},
        {"letter with two marks", "e\u0323\u0302"},
        {"Syriac mark", "\u0710\u0730"},
        {"Arabic open fathatan", "\u0628\u08F0"},
        {"Devanagari stress sign", "\u0915\u0951"},
        {"Hangul syllable of jamo", "\u1100\u1161\u11A8"},
        {"plain letter", "W"},
    };
    auto title = titleField();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string space : {"", " "})
        for (int lead = 0; lead < 8; ++lead) {
            SCOPED_TRACE("after " + std::to_string(lead) + " letters, spaces: " + space);
            const std::string word = c.character + space;
            const std::string letters(lead, 'x');
            const std::string name = letters + repeat(word, 200);
            showTitle(*title, kSharedTitlePrefix, name);
            const std::string shown = shownName(*title);
            ASSERT_GT(shown.size(), kEllipsis.size());
            ASSERT_EQ(shown.substr(shown.size() - kEllipsis.size()), kEllipsis) << shown;
            const std::string start = shown.substr(0, shown.size() - kEllipsis.size());
            ASSERT_EQ(name.rfind(start, 0), 0u) << "the start of the name: " << start;
            ASSERT_GE(start.size(), letters.size() + c.character.size());
            // The space before the ellipsis is dropped.
            EXPECT_EQ((start.size() + space.size() - letters.size()) % word.size(), 0u)
                << "cut inside a character: " << start;
            expectInsideTheBox(*title);
        }
    }
}

// A name that is one long word (keycaps are digits: no break between them) breaks between its
// characters, and each line shows only the name's own: set alone, a line covers what it covers
// in the title, where an inserted hyphen would widen it.
TEST(SharedTitle, ALongWordBreaksWithoutAnAddedHyphen) {
    auto title = titleField();
    for (const std::string& character : {std::string("1\uFE0F\u20E3"), std::string("W")}) {
        SCOPED_TRACE(character);
        showTitle(*title, kSharedTitlePrefix, repeat(character, 30));
        const std::vector<std::string> lines = platform::textFieldLines(*title);
        ASSERT_GE(lines.size(), 3u) << "the heading's line and the name over two";
        double widest = 0;
        for (const std::string& line : lines) {
            const platform::TextRun alone{
                .text = line, .size = title->size(), .bold = title->bold()};
            widest = std::max(widest, platform::textRunInkBounds(alone).width);
        }
        EXPECT_NEAR(platform::textFieldInkBounds(*title).width, widest, 0.5);
    }
}

// Marks stacked on one letter are kept to a few, whichever block they come from; a character
// made long in any other way keeps a bounded start; malformed bytes read as U+FFFD.
TEST(SharedTitle, ReadableNameKeepsEveryCharacterBounded) {
    struct Case {
        const char* what;
        std::string name;
        std::string readable;
    } cases[] = {
        {"acute accents", "Z" + repeat("\u0301", 5000) + "a", "Z\u0301\u0301a"},
        {"Syriac marks", "\u0710" + repeat("\u0730", 3000), "\u0710\u0730\u0730"},
        {"Arabic marks", "\u0628" + repeat("\u08F0", 3000), "\u0628\u08F0\u08F0"},
        {"Devanagari marks", "\u0915" + repeat("\u0951", 3000) + " x",
         "\u0915\u0951\u0951 x"},
        {"a vowel sign takes room, the stress sign stacks", "\u0915\u093F\u0951\u0951\u0951",
         "\u0915\u093F\u0951\u0951"},
        {"keycap and emoji variation kept", "1\uFE0F\u20E3 \u2764\uFE0F",
         "1\uFE0F\u20E3 \u2764\uFE0F"},
        {"variation selectors", "a" + repeat("\uFE0F", 3000), "a" + repeat("\uFE0F", 15)},
        {"joined emoji", "\U0001F468" + repeat("\u200D\U0001F468", 2000) + "b",
         "\U0001F468" + repeat("\u200D\U0001F468", 7) + "b"},
        {"jamo", repeat("\u1100", 3000) + "\u1161", repeat("\u1100", 16)},
        {"vowel signs", "\u0915" + repeat("\u093E", 3000) + "!",
         "\u0915" + repeat("\u093E", 15) + "!"},
        {"plain", "  a  cube\tname \n", "a cube name"},
        {"malformed", "ab\xFF\xC0\x80" "c\xED\xA0\x80" "d\xE2\x82",
         "ab\uFFFD\uFFFDc\uFFFDd\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readableName(c.name), c.readable);
    }
}

// A name of floods of marks, stacked or joined, shows a short title inside its box.
TEST(SharedTitle, FloodsOfMarksShowAShortTitleInsideTheBox) {
    struct Case {
        const char* what;
        std::string name;
    } cases[] = {
        {"Devanagari stress signs", repeat("\u0915" + repeat("\u0951", 2000), 3)},
        {"Syriac marks", repeat("\u0710" + repeat("\u0730", 2000), 3)},
        {"acute accents", repeat("Z" + repeat("\u0301", 2000), 3)},
        {"joined emoji", "\U0001F468" + repeat("\u200D\U0001F468", 3000)},
        {"vowel signs", repeat("\u0915" + repeat("\u093E", 2000), 3)},
    };
    auto title = titleField();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showTitle(*title, kSharedTitlePrefix, c.name);
        const std::string shown = shownName(*title);
        EXPECT_GT(shown.size(), 0u);
        EXPECT_LE(platform::codePointCount(shown), 3u * kMostCodePointsInACharacter) << shown;
        expectInsideTheBox(*title);
    }
}

}  // namespace
}  // namespace board
