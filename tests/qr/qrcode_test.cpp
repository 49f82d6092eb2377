// The encoder entry: errors, version choice, bitmap and its change event.
#include "qr_test_support.h"

#include "qr/encoder/QRCodeTool.h"
#include "qr/encoder/QRImage.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

using L = QRCodeErrorLevel;

// Turns the outcome into text that can be compared. Only QRError is caught; any other exception
// leaves the helper and fails the test.
std::string errorOf(QRCode& encoder, const std::string& text) {
    try {
        encoder.encode(text);
    } catch (const QRError& e) {
        return e.what();
    }
    return "encoded";
}

// Modules per side of the last symbol, read from the bitmap: 4 px per module, 4-module border.
int symbolWidth(const QRCode& encoder) { return encoder.bitmapData()->width() / 4 - 8; }

TEST(QRCodeTest, HintAndLevelAreCheckedOnEncode) {
    // The arguments are level, then hint. Building an encoder with bad values does not throw; the
    // error comes from encode. Hints 0 and 1 are refused, while 3 is accepted like 2.
    QRCode numeric(0, 0), alnum(0, 1), kanji(0, 3), badLevel(4, 2), high(3, 2);
    EXPECT_EQ(errorOf(numeric, "A"), "bad hint");
    EXPECT_EQ(errorOf(alnum, "A"), "bad hint");
    EXPECT_EQ(errorOf(kanji, "A"), "encoded");
    EXPECT_EQ(errorOf(badLevel, "A"), "Invalid version no");
    EXPECT_EQ(errorOf(high, "A"), "encoded");
    // A refused encode leaves no bitmap behind.
    EXPECT_EQ(numeric.bitmapData(), nullptr);
    EXPECT_EQ(badLevel.bitmapData(), nullptr);

    QRCode defaults;  // level L, 8-bit hint
    defaults.encode("HELLO WORLD");
    QRCode explicitOnes(0, 2);
    explicitOnes.encode("HELLO WORLD");
    EXPECT_EQ(QRCodeProbe::data(defaults), QRCodeProbe::data(explicitOnes));

    QRCode negative(-1, 2);
    // A negative level raises a standard exception instead of a QRError, so errorOf could not
    // report it.
    EXPECT_THROW(negative.encode("A"), std::out_of_range);  // a clear error, not a crash
}

TEST(QRCodeTest, EmptyTextKeepsThePreviousSymbol) {
    QRCode encoder;
    EXPECT_EQ(errorOf(encoder, ""), "empty string!!!");
    // The cast selects the overload for C strings, where null counts as an error like empty text.
    EXPECT_THROW(encoder.encode(static_cast<const char*>(nullptr)), QRError);
    EXPECT_EQ(encoder.bitmapData(), nullptr);

    encoder.encode("0");
    auto first = encoder.bitmapData();
    ASSERT_TRUE(first);
    // 21 modules and a border of 4 on both sides, at 4 pixels each: (21 + 8) * 4 = 116.
    EXPECT_EQ(first->width(), 116);
    EXPECT_EQ(QRCodeProbe::data(encoder).size(), 21u);
    EXPECT_EQ(errorOf(encoder, ""), "empty string!!!");
    // The same pointer, not just an equal picture: the failed call did not render again.
    EXPECT_EQ(encoder.bitmapData(), first);
    EXPECT_EQ(QRCodeProbe::data(encoder).size(), 21u);
    EXPECT_EQ(QRCodeProbe::version(encoder), 1);
}

TEST(QRCodeTest, VersionFollowsEachText) {
    QRCode encoder;
    // Version 1 at level L holds 19 data codewords, 152 bits. Mode and length take 4 + 8 bits, so
    // 17 bytes need 148 and fit, while 18 need 156 and move to version 2.
    encoder.encode(std::string(17, 'q'));
    EXPECT_EQ(symbolWidth(encoder), 21);
    encoder.encode(std::string(18, 'q'));
    EXPECT_EQ(symbolWidth(encoder), 25);
    encoder.encode(std::string(2000, 'q'));
    EXPECT_EQ(QRCodeProbe::version(encoder), 33);
    // The version is chosen afresh for each text, so a short one after a long one goes back to 1.
    encoder.encode("short");
    EXPECT_EQ(QRCodeProbe::version(encoder), 1);
    EXPECT_EQ(symbolWidth(encoder), 21);

    auto bitmap = encoder.bitmapData();
    // One byte over the longest accepted text at level L. The failure must leave the version and
    // bitmap of the previous symbol in place.
    EXPECT_EQ(errorOf(encoder, std::string(2939, 'q')), "WRONG VERSION");
    EXPECT_EQ(QRCodeProbe::version(encoder), 1);
    EXPECT_EQ(encoder.bitmapData(), bitmap);
}

struct LimitCase {
    char fill;  // '7' numeric, 'Q' alphanumeric, 'q' 8-bit
    int level;
    int longest;
};

// Each limit is checked from both sides: the longest text fills version 40, which is 17 + 4 * 40 =
// 177 modules wide, and one character more is refused.
TEST(QRCodeTest, LongestAcceptedTexts) {
    const LimitCase cases[] = {
        {'7', 0, 7065}, {'7', 1, 5576}, {'7', 2, 3981}, {'7', 3, 3049},
        {'Q', 0, 4278}, {'Q', 1, 3378}, {'Q', 2, 2411}, {'Q', 3, 1846},
        {'q', 0, 2938}, {'q', 1, 2319}, {'q', 2, 1655}, {'q', 3, 1268},
    };
    for (const auto& c : cases) {
        // The hint stays at its 8-bit default, yet digits and capitals still get their denser
        // modes: 7065 digits fit where only 2938 bytes do.
        QRCode encoder(c.level);
        EXPECT_EQ(errorOf(encoder, std::string(size_t(c.longest), c.fill)), "encoded")
            << c.fill << c.level;
        EXPECT_EQ(symbolWidth(encoder), 177) << c.fill << c.level;
        EXPECT_EQ(errorOf(encoder, std::string(size_t(c.longest + 1), c.fill)), "WRONG VERSION")
            << c.fill << c.level;
    }
}

TEST(QRCodeTest, Encode8bitEntry) {
    QRCode encoder(QRCodeErrorLevel::QRCODE_ERROR_LEVEL_LOW);
    try {
        QRCodeProbe::encodeString8bit(encoder, u"", 1, 0);
        FAIL();
    } catch (const QRError& e) {
        // This inner step has its own message for empty text, with one exclamation mark where
        // encode has three.
        EXPECT_STREQ(e.what(), "empty string!");
    }
    auto frame = QRCodeProbe::encodeString8bit(encoder, u"HELLO", 3, 0);
    ASSERT_TRUE(frame);
    // HELLO would fit version 1, but the result has the 17 + 4 * 3 = 29 modules of version 3.
    EXPECT_EQ(frame->size(), 29u);             // starts from the version asked for
    EXPECT_EQ(encoder.bitmapData(), nullptr);  // nothing rendered
    for (const auto& row : *frame)
        for (int v : row) ASSERT_LE(v, 1);
}

struct Listener {
    int calls = 0;
    std::string property;
    // Kept as plain addresses for comparing; they are not dereferenced.
    const void *oldValue = nullptr, *newValue = nullptr, *source = nullptr;
    void onChange(platform::PropertyChangeEvent& e) {
        ++calls;
        property = e.property;
        oldValue = e.oldValue;
        newValue = e.newValue;
        source = e.source;
    }
};

TEST(QRCodeTest, BitmapChangeIsDispatched) {
    QRCode encoder;
    Listener listener;
    encoder.encode("first");
    auto first = encoder.bitmapData();
    // Added after the first encode, so only the change to the second bitmap is counted.
    encoder.addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, &listener,
                             &Listener::onChange);
    EXPECT_TRUE(encoder.hasEventListener("propertyChange"));
    EXPECT_TRUE(encoder.willTrigger("propertyChange"));

    encoder.encode("second");
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.property, "bitmapData");
    // The pointer in first keeps the old bitmap alive, so its address cannot be reused by the new
    // one and the comparison means something.
    EXPECT_EQ(listener.oldValue, first.get());
    EXPECT_EQ(listener.newValue, encoder.bitmapData().get());
    EXPECT_EQ(listener.source, &encoder);
    EXPECT_FALSE(first->disposed());  // the old bitmap is left to its owners

    // Setting the bitmap that is already there sends no event.
    encoder.setBitmapData(encoder.bitmapData());
    EXPECT_EQ(listener.calls, 1);

    encoder.removeEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, &listener,
                                &Listener::onChange);
    encoder.encode("third");
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(encoder.hasEventListener("propertyChange"));
}

TEST(QRImageTest, RendersModulesAsBlocksInsideABorder) {
    QRCode encoder;
    encoder.encode("A");
    auto bmp = encoder.bitmapData();
    ASSERT_EQ(bmp->width(), 116);
    ASSERT_EQ(bmp->height(), 116);
    EXPECT_FALSE(bmp->transparent());
    for (int i = 0; i < 116; ++i) {
        // These are the first and last pixels of the 16-pixel border on each side: 116 - 16 = 100.
        for (int b : {0, 15, 100, 115}) {
            ASSERT_EQ(bmp->getPixel(i, b), 0xFFFFFFu);
            ASSERT_EQ(bmp->getPixel(b, i), 0xFFFFFFu);
        }
    }
    // The top-left finder's outer ring spans pixels 16..43, its light ring 20..39.
    EXPECT_EQ(bmp->getPixel(16, 16), 0u);
    EXPECT_EQ(bmp->getPixel(43, 16), 0u);
    EXPECT_EQ(bmp->getPixel(44, 16), 0xFFFFFFu);
    EXPECT_EQ(bmp->getPixel(20, 20), 0xFFFFFFu);
    EXPECT_EQ(bmp->getPixel(24, 24), 0u);

    const QRFrame& data = QRCodeProbe::data(encoder);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            for (int p = 0; p < 16; ++p)
                ASSERT_EQ(bmp->getPixel(16 + 4 * x + p % 4, 16 + 4 * y + p / 4),
                          data[size_t(y)][size_t(x)] ? 0u : 0xFFFFFFu);
}

TEST(QRImageTest, PixelPerPointAndBinarize) {
    // 0xC1 and 0x03 are dark by bit 0 but are not exactly 1, so they show what image draws before
    // and after binarize.
    QRFrame frame = {{1, 0, 0xC1}, {0x03, 1, 0}, {0, 0, 1}};
    auto raw = QRImage::image(frame, 1, 0);
    ASSERT_EQ(raw->width(), 3);
    EXPECT_EQ(raw->getPixel(0, 0), 0u);
    EXPECT_EQ(raw->getPixel(2, 0), 0xFFFFFFu);  // only exactly 1 is drawn
    EXPECT_EQ(raw->getPixel(0, 1), 0xFFFFFFu);

    // Works in place and keeps only bit 0, so 0xC1 and 0x03 both become 1. A second pass changes
    // nothing.
    QRCodeTool::binarize(frame);
    EXPECT_EQ(frame, (QRFrame{{1, 0, 1}, {1, 1, 0}, {0, 0, 1}}));
    QRFrame again = frame;
    EXPECT_EQ(QRCodeTool::binarize(again), frame);
    auto bmp = QRImage::image(frame, 2, 1);
    // Three modules and a border of 1 on both sides, at 2 pixels each: (3 + 2) * 2 = 10. The first
    // module covers pixels 2 and 3.
    EXPECT_EQ(bmp->width(), 10);
    EXPECT_EQ(bmp->getPixel(2, 2), 0u);
    EXPECT_EQ(bmp->getPixel(3, 3), 0u);
    EXPECT_EQ(bmp->getPixel(1, 1), 0xFFFFFFu);

    // The dump holds character codes: 1 and 0 give 49 and 48, and 0x84, decimal 132, gives 49, the
    // code of its first digit.
    EXPECT_EQ(QRCodeTool::dumpMask({{1, 0}, {0x84, 2}}), "49,48,49,50,");
}

TEST(QRCodeTest, EightBitRuleKeepsTheLowByte) {
    // "ş" (U+015F) goes out as the byte 0x5F, like "_".
    QRCode a, b;
    a.encode("x\xC5\x9Fy");
    b.encode("x_y");
    EXPECT_EQ(QRCodeProbe::data(a), QRCodeProbe::data(b));
    // Malformed UTF-8 reads as U+FFFD, written as 0xFD.
    QRCode c, d;
    c.encode(std::string("x\xFFy"));
    // This overload takes UTF-16 units directly, so 0x00FD needs no decoding and supplies the same
    // low byte as U+FFFD.
    d.encode(std::u16string{u'x', 0x00FD, u'y'});
    EXPECT_EQ(QRCodeProbe::data(c), QRCodeProbe::data(d));
}

}  // namespace
}  // namespace qr
