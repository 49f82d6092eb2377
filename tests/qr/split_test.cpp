// Division of a text into mode segments.
#include "qr_test_support.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

// Segments as "N:0123", "A:HELLO", "8:abc", "K:<bytes>".
std::vector<std::string> segmentsOf(const QRInput& input) {
    std::vector<std::string> out;
    for (const auto& item : input.items) {
        // The mode number is the index, so only modes 0 to 3 may come in; a structured append item
        // has no tag here.
        static const char tags[] = "NA8K";
        std::string s(1, tags[item.mode]);
        s += ':';
        // Only the low byte of a character is kept, enough for the texts compared here.
        for (int c : item.data) s += char(c);
        out.push_back(s);
    }
    return out;
}

using Segments = std::vector<std::string>;

struct SplitCase {
    std::string text;
    Segments segments;
};

TEST(QRSplitTest, DividesByBitCost) {
    // Many rows stand on both sides of a threshold. Five capitals alone stay bytes, six become
    // alphanumeric. Between small letters three digits stay inside the byte segment and four are
    // cut out. Before a small letter at the start, two digits stay bytes and three become numeric.
    // With a capital after them, six digits join it in one alphanumeric segment, while seven form
    // their own. A change to the splitter's rules moves these limits, and the neighbouring rows
    // show which one.
    const SplitCase cases[] = {
        {"0123456789", {"N:0123456789"}},
        {"12345678", {"N:12345678"}},
        {"HELLO WORLD", {"A:HELLO WORLD"}},
        {"hello world", {"8:hello world"}},
        {"A", {"8:A"}},
        {"AB", {"8:AB"}},
        {"ABCDE", {"8:ABCDE"}},
        {"ABCDEF", {"A:ABCDEF"}},
        {"a123b", {"8:a123b"}},
        {"a1234b", {"8:a", "N:1234", "8:b"}},
        {"12a", {"8:12a"}},
        {"123a", {"N:123", "8:a"}},
        {"1234A", {"8:1234A"}},
        {"12345A", {"A:12345A"}},
        {"123456A", {"A:123456A"}},
        {"1234567A", {"N:1234567", "8:A"}},
        {"A12345678B", {"A:A", "N:12345678", "8:B"}},
        {"AB123456C", {"A:AB123456C"}},
        {"abcABCDEFG", {"8:abc", "A:ABCDEFG"}},
        {"0", {"N:0"}},
        {"abcde", {"8:abcde"}},
        {"abcdeABCDE", {"8:abcdeABCDE"}},  // 5 alphanumerics stay inside
        {"abcdeABCDEF", {"8:abcde", "A:ABCDEF"}},
        {"ab123cd", {"8:ab123cd"}},  // 3 digits stay inside
    };
    for (const auto& c : cases) {
        EXPECT_EQ(segmentsOf(test::splitInput(c.text)), c.segments) << c.text;
    }
}

TEST(QRSplitTest, LevelTextNameDecidesTheSegments) {
    std::string lower = test::levelText();
    // With the name in small letters the whole text must remain one byte segment.
    EXPECT_EQ(segmentsOf(test::splitInput(lower)), Segments{"8:" + lower});

    std::string upper = lower;
    // Eight capitals are a long enough run to leave the byte segment. The quotes around the name
    // are outside the alphanumeric set, so they end up in the byte segments on either side.
    upper.replace(upper.find("default"), 7, "ABCDEFGH");
    auto segments = segmentsOf(test::splitInput(upper));
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0], "8:{\"name\":\"");
    EXPECT_EQ(segments[1], "A:ABCDEFGH");
    EXPECT_EQ(segments[2].substr(0, 4), "8:\",");
}

TEST(QRSplitTest, CaseInsensitiveRaisesLetters) {
    QRInput input(1, 0);
    // The hint 2 is the byte mode; the last argument, false, turns case sensitivity off. Once
    // raised, the letters and the space are all alphanumeric, so a single segment is left.
    QRSplit::splitStringToQRinput(u"hello world", input, 2, false);
    EXPECT_EQ(segmentsOf(input), Segments{"A:HELLO WORLD"});
}

TEST(QRSplitTest, KanjiOnlyWithTheKanjiHint) {
    // One Shift JIS character, 0x889F, with a byte in each code unit.
    const std::u16string pair = {0x88, 0x9F};
    QRInput kanji(1, 0);
    QRSplit::splitStringToQRinput(pair, kanji, QRCodeEncodeType::QRCODE_ENCODE_KANJI);
    ASSERT_EQ(kanji.items.size(), 1u);
    EXPECT_EQ(kanji.items[0].mode, QRCodeEncodeType::QRCODE_ENCODE_KANJI);
    // The size counts bytes, so one Kanji character gives 2.
    EXPECT_EQ(kanji.items[0].size, 2);

    QRInput bytes(1, 0);
    QRSplit::splitStringToQRinput(pair, bytes, QRCodeEncodeType::QRCODE_ENCODE_BYTES);
    ASSERT_EQ(bytes.items.size(), 1u);
    EXPECT_EQ(bytes.items[0].mode, QRCodeEncodeType::QRCODE_ENCODE_BYTES);

    // Upper-casing leaves both bytes of a Kanji pair alone (0xE0 0x61 is one).
    QRInput mixed(1, 0);
    // The second byte of the pair equals the letter a. Raising it would turn the pair into another
    // character, so the pair must be skipped as a whole and only the b that follows may change.
    QRSplit split(std::u16string{0xE0, 'a', 'b'}, mixed, QRCodeEncodeType::QRCODE_ENCODE_KANJI);
    EXPECT_EQ(split.toUpper(), (QRSegmentData{0xE0, 'a', 'B'}));
}

TEST(QRSplitTest, EmptyOrNullTextIsRefused) {
    QRInput input(1, 0);
    EXPECT_THROW(
        {
            try {
                QRSplit::splitStringToQRinput(u"", input, 2);
            } catch (const QRError& e) {
                EXPECT_STREQ(e.what(), "empty string!!!");
                // Thrown again so that EXPECT_THROW still sees it after the message was compared.
                throw;
            }
        },
        QRError);
    EXPECT_THROW(QRSplit::splitStringToQRinput(nullptr, input, 2), QRError);
    // Neither refused call may leave an item in the input.
    EXPECT_TRUE(input.items.empty());
}

}  // namespace
}  // namespace qr
