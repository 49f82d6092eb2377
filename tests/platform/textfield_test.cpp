#include "platform/Runtime.h"
#include "platform/render/TextField.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextInk.h"
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;

class InputField : public ::testing::Test {
protected:
    void SetUp() override {
        field->setType(TextField::Type::Input);
        field->setMaxChars(5);
        field->setWidth(200);
        field->setHeight(30);
        field->setX(10);
        field->setY(10);
        field->addEventListener(Event::CHANGE, ListenerKey::tagged(this, "change"),
                                [this](Event&) { ++changes; });
        rt.setRoot(field);
        rt.touch(TouchPhase::Begin, 20, 20);
        rt.touch(TouchPhase::End, 20, 20);
        rt.step();
    }
    void type(int keyCode, const std::string& text) {
        rt.key(keyCode, text);
        rt.step();
    }
    Runtime rt;
    TextFieldPtr field = make<TextField>();
    int changes = 0;
};

TEST_F(InputField, TouchFocusesAndTypingAppends) {
    EXPECT_TRUE(field->hasFocus());
    type('a', "a");
    type(0, "\xC3\xA7\x01");  // a control character is not text
    EXPECT_EQ(field->text(), "a\xC3\xA7");
    EXPECT_EQ(changes, 2);
}

TEST_F(InputField, MaxCharsCountsCharactersNotBytes) {
    type(0, "\xE2\x96\x93\xE2\x96\x93\xE2\x96\x93");  // three shade blocks
    type(0, "xyz");
    EXPECT_EQ(field->length(), 5);
    EXPECT_EQ(field->text(), "\xE2\x96\x93\xE2\x96\x93\xE2\x96\x93xy");
    type(0, "q");
    EXPECT_EQ(field->length(), 5);
    EXPECT_EQ(changes, 2);
}

TEST_F(InputField, BackspaceRemovesOneCharacterAndEnterEndsEntry) {
    type(0, "o\xC3\xA7");
    type(8, "");
    EXPECT_EQ(field->text(), "o");
    type(8, "");
    type(8, "");  // nothing left: no change
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, 3);
    type(0, "k");
    type(13, "");
    EXPECT_FALSE(field->hasFocus());
    type(0, "z");
    EXPECT_EQ(field->text(), "k");
}

// One press of backspace removes the last character as it is drawn, however many code points
// make it, except a vowel sign joined to its consonant, which goes alone as in the system's text
// boxes; in malformed text, one code point.
TEST_F(InputField, BackspaceRemovesAWholeCharacterAsDrawn) {
    struct Case {
        const char* what;
        std::string text, left;
    } cases[] = {
        {"letter", "ab", "a"},
        {"two-byte letter", "a\xC3\xA7", "a"},
        {"keycap", "a1\uFE0F\u20E3", "a"},
        {"two keycaps", "1\uFE0F\u20E32\uFE0F\u20E3", "1\uFE0F\u20E3"},
        {"flag", "a\U0001F1EB\U0001F1F7", "a"},
        {"two flags", "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", "\U0001F1EB\U0001F1F7"},
        {"family of four",
         "a\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", "a"},
        {"skin tone", "a\U0001F44D\U0001F3FD", "a"},
        {"combining accent", "ae\u0301", "a"},
        {"two combining marks", "Vie\u0323\u0302", "Vi"},
        {"devanagari ka with vowel sign i", "a\u0915\u093F", "a\u0915"},
        {"thai ko kai with sara i", "a\u0E01\u0E34", "a\u0E01"},
        {"devanagari ka alone", "a\u0915", "a"},
        {"word ending in a vowel sign", "\u0939\u093F\u0902\u0926\u0940", "\u0939\u093F\u0902\u0926"},
        {"malformed", "a\u0301\xFF", "a\u0301"},
    };
    field->setMaxChars(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->setText(c.text);
        const int before = changes;
        type(8, "");
        EXPECT_EQ(field->text(), c.left);
        EXPECT_EQ(changes, before + 1);
    }
}

// At the length limit a typed character that would pass it is left out whole, not cut into
// code points that draw as something else.
TEST_F(InputField, TypingAtTheLimitKeepsWholeCharacters) {
    const std::string thumb = "\U0001F44D\U0001F3FD";  // two code points
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    type(0, "ab");
    type(0, family);
    EXPECT_EQ(field->text(), "ab");
    type(0, thumb + thumb);
    EXPECT_EQ(field->text(), "ab" + thumb);
    EXPECT_EQ(changes, 2);
    type(0, "c");
    EXPECT_EQ(field->text(), "ab" + thumb + "c");
}

// Some input methods send one character as several text events, a code point each. When a piece
// would take the text past the limit, the whole character it belongs to goes, the pieces typed
// before it included, and the pieces of it that come later are left out too; the next character
// is taken as usual.
TEST_F(InputField, ACharacterTypedInPiecesGoesWholeAtTheLimit) {
    const std::string ri_f = "\U0001F1EB", ri_r = "\U0001F1F7";  // a flag's two halves
    const std::string man = "\U0001F468", woman = "\U0001F469", girl = "\U0001F467",
                      boy = "\U0001F466", zwj = "\u200D";
    struct Case {
        const char* what;
        std::vector<std::string> pieces;  // one text event each
        std::string left;
    } cases[] = {
        {"a flag after four letters", {"abcd", ri_f, ri_r}, "abcd"},
        {"a flag that fits", {"abc", ri_f, ri_r}, "abc" + ri_f + ri_r},
        {"a second flag past the limit", {"ab", ri_f, ri_r, ri_f, ri_r}, "ab" + ri_f + ri_r},
        {"a family after a letter", {"a", man, zwj, woman, zwj, girl, zwj, boy}, "a"},
        {"a letter after the family left out",
         {"a", man, zwj, woman, zwj, girl, zwj, boy, "b"},
         "ab"},
        {"a keycap after four letters", {"abcd", "1", "\uFE0F", "\u20E3"}, "abcd"},
        {"a letter and its accent", {"abcd", "e", "\u0301"}, "abcd"},
        {"a whole flag in one piece", {"abcd", ri_f + ri_r}, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->setText("");
        for (const std::string& piece : c.pieces) type(0, piece);
        EXPECT_EQ(field->text(), c.left);
    }
}

// Typed text is read as the rest of the game reads UTF-8: sequences that are not characters
// (overlong forms, surrogates, values past U+10FFFF, stray bytes) are dropped.
TEST_F(InputField, TypingDropsMalformedUtf8) {
    type(0, "a\xC0\x80" "b\xED\xA0\x80" "c\xF4\x90\x80\x80\xBF");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->length(), 3);
}

TEST(TextFieldMeasure, SizesFollowTheText) {
    auto t = make<TextField>();
    t->setSize(20);
    t->setAutoSize(TextField::AutoSize::Left);
    t->setText("cube");
    double oneLine = t->textHeight(), shortWidth = t->textWidth();
    EXPECT_GT(shortWidth, 20);
    EXPECT_NEAR(t->boxWidth(), shortWidth + 4, 1e-9);
    t->setText("cube cube cube");
    EXPECT_GT(t->textWidth(), 2.5 * shortWidth);
    t->setText("level by\nsomeone");
    EXPECT_NEAR(t->textHeight(), 2 * oneLine, 2);
    t->setText("one two three four five six seven");
    double wide = t->textHeight();
    t->setAutoSize(TextField::AutoSize::None);
    t->setWidth(80);
    t->setWordWrap(true);
    EXPECT_GT(t->textHeight(), 2.5 * wide);
    EXPECT_LE(t->textWidth(), 76 + 1e-9);
    EXPECT_DOUBLE_EQ(t->width(), 80);  // the box, not a scale
    EXPECT_DOUBLE_EQ(t->scaleX(), 1);
    t->setText(std::string("bad \xFF\xFE utf8"));  // repaired, not dropped
    EXPECT_GT(t->textWidth(), 40);
}

// A text that fits is placed by its alignment; one wider than the box shows its start.
TEST(TextFieldMeasure, ATextWiderThanItsBoxShowsItsStart) {
    using Align = TextField::Align;
    struct Case {
        Align align;
        const char* text;
        double left;  // where the text starts, as a share of the room left in the box
    };
    const Case cases[] = {
        {Align::Left, "cube", 0},   {Align::Center, "cube", 0.5},   {Align::Right, "cube", 1},
        {Align::Left, "WWWWWWWWWW", 0}, {Align::Center, "WWWWWWWWWW", 0},
        {Align::Right, "WWWWWWWWWW", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " aligned " + std::to_string(int(c.align)));
        TextField t;
        t.setSize(20);
        t.setWidth(100);
        t.setAlign(c.align);
        t.setText(c.text);
        const double room = std::max(0.0, 100 - 2 * TextField::kGutter - t.textWidth());
        EXPECT_NEAR(t.textOrigin().x, TextField::kGutter + c.left * room, 1e-9);
        EXPECT_GE(textFieldInkBounds(t).x, 0) << "the first letter is cut";
    }
}

// A one-line input box keeps its line in the middle. While it is typed in, it moves a text wider
// than itself so that the caret, at the end of the text, is drawn inside the box (on the right
// after a left-to-right text, on the left after a right-to-left one); without the focus it shows
// the text's start as other boxes do.
TEST(TextFieldMeasure, AOneLineInputBoxKeepsTheCaretSeen) {
    using Align = TextField::Align;
    struct Case {
        Align align;
        std::string text;
        bool wide;
    };
    const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";
    const Case cases[] = {
        {Align::Left, "cube", false},     {Align::Center, "cube", false},
        {Align::Right, "cube", false},    {Align::Left, "", false},
        {Align::Left, "WWWWWWWWWW", true}, {Align::Center, "WWWWWWWWWW", true},
        {Align::Right, "WWWWWWWWWW", true}, {Align::Center, hebrew + hebrew, true},
    };
    constexpr double kWidth = 100, kHeight = 50;
    Runtime rt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " aligned " + std::to_string(int(c.align)));
        auto t = make<TextField>();
        t->setType(TextField::Type::Input);
        t->setSize(20);
        t->setWidth(kWidth);
        t->setHeight(kHeight);
        t->setAlign(c.align);
        t->setText(c.text);
        rt.setRoot(t);
        rt.stage().setFocus(t);
        ASSERT_EQ(t->textWidth() > kWidth - 2 * TextField::kGutter, c.wide);
        const double share = c.align == Align::Center ? 0.5 : c.align == Align::Right ? 1 : 0;
        const double aligned =
            TextField::kGutter +
            share * std::max(0.0, kWidth - 2 * TextField::kGutter - t->textWidth());
        Point origin = t->textOrigin();
        const double caret = origin.x + t->layout().endCaret().x;
        EXPECT_GE(caret, TextField::kGutter - 1e-9);
        EXPECT_LE(caret + TextField::kCaretWidth, kWidth - TextField::kGutter + 1e-9);
        EXPECT_NEAR(origin.y, (kHeight - t->textHeight()) / 2, 1e-9);
        if (!c.wide) {
            EXPECT_NEAR(origin.x, aligned, TextField::kCaretWidth)
                << "a text that fits is placed by its alignment, the caret's room aside";
        }
        rt.stage().setFocus(nullptr);
        origin = t->textOrigin();
        EXPECT_NEAR(origin.x, aligned, 1e-9);
        EXPECT_NEAR(origin.y, (kHeight - t->textHeight()) / 2, 1e-9);
    }
}

// Emoji are drawn from the colour emoji font the set-up installs: each sequence as one emoji as
// wide as any other, in its own colours, not as boxes in the text's colour.
TEST(TextFieldDrawing, EmojiAreDrawnFromTheColourEmojiFont) {
    struct Case {
        const char* what;
        std::string text;
        bool inColour;  // the font draws its family as grey figures
    } cases[] = {
        {"thumbs up with a skin tone", "\U0001F44D\U0001F3FD", true},
        {"flag", "\U0001F1EB\U0001F1F7", true},
        {"keycap", "1\uFE0F\u20E3", true},
        {"heart as emoji", "\u2764\uFE0F", true},
        {"family of four",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", false},
    };
    constexpr int kSide = 60;
    const auto fieldOf = [](const std::string& text) {
        auto field = make<TextField>();
        field->setSize(40);
        field->setWidth(kSide);
        field->setHeight(kSide);
        field->setText(text);
        return field;
    };
    const double oneEmoji = fieldOf("\U0001F44D")->textWidth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = fieldOf(c.text);
        EXPECT_NEAR(field->textWidth(), oneEmoji, 0.5);
        if (!c.inColour) continue;
        BitmapData picture(kSide, kSide, false, 0xFFFFFF);
        drawDisplayObject(picture, *field);
        int coloured = 0;  // pixels far from any grey
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t p = picture.getPixel(x, y);
                const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                coloured += std::max({r, g, b}) - std::min({r, g, b}) > 40;
            }
        EXPECT_GT(coloured, kSide * kSide / 10);
    }
}
