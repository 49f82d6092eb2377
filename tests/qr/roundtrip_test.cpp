// Symbols of many sizes, levels and modes, read back by an independent decoder (zbar).
#include "ZbarDecode.h"
#include "qr_test_support.h"

#include "qr/encoder/TextCodec.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

using qrtest::zbarDecodeAll;

// A linear congruential generator makes the text depend on the alphabet, n and seed alone, so each
// case is repeatable. The character is picked from the high half of the state because the low bits
// of such a generator repeat after short cycles. The alphabet must not be empty, since its size is
// the divisor.
std::string makeText(const std::string& alphabet, size_t n, uint32_t seed = 7) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s += alphabet[(seed >> 16) % alphabet.size()];
    }
    return s;
}

const std::string NUM = "0123456789";
// The alphanumeric set of QR without its digits. BYTES in turn has no digit and no character of
// that set, so a text drawn from one alphabet calls for a single mode.
const std::string AN = "ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
const std::string BYTES = "abcdefghijklmnopqrstuvwxyz{}[]\",_!?'#&()";

// The bytes a symbol carries for a text: the low byte of each UTF-16 code unit.
std::string lowBytes(const std::string& utf8) {
    std::string out;
    // U+015F, for example, comes out as 0x5F, an underscore.
    for (char16_t c : utf8ToUtf16(utf8)) out += char(c & 0xFF);
    return out;
}

struct RoundTrip {
    const char* name;
    std::string text;
    int level;
    // The version the encoder is expected to choose; the test compares it with the bitmap width
    // and does not pass it in.
    int version;
    int hint = QRCodeEncodeType::QRCODE_ENCODE_BYTES;
};

// Test names and listings show the case by its name, not its bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, DecoderReadsTheTextBack) {
    const RoundTrip& c = GetParam();
    QRCode encoder(c.level, c.hint);
    encoder.encode(c.text);
    auto bmp = encoder.bitmapData();
    ASSERT_TRUE(bmp);
    // Four modules of quiet zone on each side and 4 pixels per module: version 1 gives (21 + 8) *
    // 4 = 116.
    EXPECT_EQ(bmp->width(), (17 + 4 * c.version + 8) * 4) << "version";
    auto decoded = zbarDecodeAll(*bmp);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], lowBytes(c.text));
}

std::string upperNameLevel() {
    std::string text = test::levelText();
    // Eight capitals replace seven small letters, enough for an alphanumeric segment inside the
    // byte text. The search must succeed, since replace throws for npos.
    return text.replace(text.find("default"), 7, "MYLEVELS");
}

// In num_v1L_full, 41 digits take 4 + 10 + 137 = 151 of the 152 data bits of 1-L. The names become
// test names, so they must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Symbols, RoundTripTest,
    ::testing::Values(
        RoundTrip{"hello_v1M", "HELLO WORLD", 1, 1},
        RoundTrip{"one_char_v1H", "A", 3, 1},
        RoundTrip{"num_v1L_full", makeText(NUM, 41), 0, 1},
        RoundTrip{"bytes_v1H_full", makeText(BYTES, 7), 3, 1},
        RoundTrip{"an_v2M_full", makeText(AN, 38), 1, 2},
        RoundTrip{"num_v2H", makeText(NUM, 30), 3, 2},
        RoundTrip{"bytes_v7Q_full", makeText(BYTES, 86), 2, 7},
        RoundTrip{"num_v7M", makeText(NUM, 280), 1, 7},
        RoundTrip{"num_v10H_full", makeText(NUM, 288), 3, 10},
        RoundTrip{"an_v10L", makeText(AN, 380), 0, 10},
        RoundTrip{"level_v13L", test::levelText(), 0, 13},
        RoundTrip{"level_mixed_v13L", upperNameLevel(), 0, 13},
        RoundTrip{"an_v13M", makeText(AN, 470), 1, 13},
        RoundTrip{"bytes_v14M_full", makeText(BYTES, 362), 1, 14},
        RoundTrip{"an_v14Q", makeText(AN, 376), 2, 14},
        RoundTrip{"num_v27Q_full", makeText(NUM, 1933), 2, 27},
        RoundTrip{"bytes_v27H", makeText(BYTES, 600), 3, 27},
        RoundTrip{"bytes_v40L_full", makeText(BYTES, 2938), 0, 40},
        RoundTrip{"bytes_v40L_2900", makeText(BYTES, 2900), 0, 40},
        RoundTrip{"num_v40M_full", makeText(NUM, 5576), 1, 40},
        RoundTrip{"an_v40H_full", makeText(AN, 1846), 3, 40},
        RoundTrip{"mixed_modes_v3Q", "abc1234567890DEFGHIJKLMN?xyz", 2, 3},
        RoundTrip{"latin1_v1M", "caf\xC3\xA9 \xC3\xBC\xC3\x9F \xC3\xB1", 1, 1},
        RoundTrip{"wide_low_byte_v1L", "\xC5\x9F\xC4\x9F\xC4\xB1", 0, 1},
        RoundTrip{"kanji_hint_ascii_v1L", "kanji hint, no kanji", 0, 2,
                  QRCodeEncodeType::QRCODE_ENCODE_KANJI}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RoundTripTest, KanjiSegmentDecodes) {
    // Shift JIS bytes given as characters, with the Kanji hint: one Kanji segment.
    QRCode encoder(0, QRCodeEncodeType::QRCODE_ENCODE_KANJI);
    // Two pairs, 0x935F and 0xE4AA, with one byte in each code unit.
    encoder.encode(std::u16string{0x93, 0x5F, 0xE4, 0xAA});
    auto decoded = zbarDecodeAll(*encoder.bitmapData());
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], std::string("\x93\x5F\xE4\xAA"));
}

TEST(RoundTripTest, ReusedEncoderKeepsSymbolsApart) {
    // Frames are cached per version and refilled: a second symbol must not carry the first.
    QRCode encoder;
    // Both lengths need the same version whatever the level, for example 7 at L, so the second
    // symbol meets the frame the first one filled.
    std::string first = makeText(BYTES, 150, 1), second = makeText(BYTES, 140, 2);
    encoder.encode(first);
    encoder.encode(second);
    auto decoded = zbarDecodeAll(*encoder.bitmapData());
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], second);
}

}  // namespace
}  // namespace qr
