// Bit streams, segment bit layouts, the version search, terminator and pad codewords.
#include "qr_test_support.h"

#include "qr/encoder/QRInputItem.h"
#include "qr/encoder/QRSpecs.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

using T = QRCodeEncodeType;
using test::bitsOf;
using test::chars;

TEST(QRbitstreamTest, PacksAndBuildsNumbers) {
    QRbitstream s;
    s.appendNum(4, 0xF);
    s.appendNum(4, 0);
    s.appendNum(4, 0xF);
    EXPECT_EQ(s.toByte(), (std::vector<int>{0xF0, 0x0F}));  // a short last group stays low
    EXPECT_TRUE(QRbitstream().toByte().empty());
    EXPECT_EQ(bitsOf(QRbitstream::newFromNum(4, 3)), "0011");
    EXPECT_EQ(QRbitstream::newFromNum(0, 5).size(), 0);
    // The count of 2 decides, so the third byte is left out. Bits go in with the highest first.
    EXPECT_EQ(bitsOf(QRbitstream::newFromBytes(2, {0xA5, 0x01, 0xFF})), "1010010100000001");

    QRbitstream a = QRbitstream::newFromNum(3, 5);
    QRbitstream b = a;
    b.append(QRbitstream::newFromNum(2, 1));
    EXPECT_EQ(bitsOf(a), "101");  // appending copies, never shares
    EXPECT_EQ(bitsOf(b), "10101");
    // A null stream and a count of zero add nothing: the size stays 3 + 2 = 5.
    b.append(nullptr);
    b.appendBytes(0, {0xFF});
    EXPECT_EQ(b.size(), 5);
}

struct SegmentCase {
    const char* name;
    int mode;
    QRSegmentData data;
    int version;
    // The expected bits are written as adjacent literals, one for each field: mode, count, then
    // the data groups. In the numeric case 8 digits give the count 0000001000, then 012 and 345 in
    // 10 bits each and the last two digits, 67, in 7.
    std::string bits;
};

// Test names and listings show the case by its name, not its bytes.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class SegmentBitsTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentBitsTest, WritesTheStandardLayout) {
    const SegmentCase& c = GetParam();
    QRInputItem item(c.mode, int(c.data.size()), c.data);
    // encodeBitStream returns the length in bits and leaves the stream in bstream. The assert
    // stops the test on a wrong length before the stream is read.
    ASSERT_EQ(item.encodeBitStream(c.version), int(c.bits.size()));
    EXPECT_EQ(bitsOf(*item.bstream), c.bits);
}

// In alnum, AC is 10 * 45 + 12 = 462 in 11 bits, and the odd last character takes 6. In kanji1,
// 0x935F - 0x8140 = 0x121F, packed as 0x12 * 0xC0 + 0x1F = 0xD9F in 13 bits; kanji2 lies in the
// upper range and subtracts 0xC140. Both count one character for two bytes. The structure item
// stores size 3, then index 2, but the stream has the index first, and each is written less one:
// 0001, then 0010.
INSTANTIATE_TEST_SUITE_P(
    Modes, SegmentBitsTest,
    ::testing::Values(
        SegmentCase{"numeric", T::QRCODE_ENCODE_NUMERIC, chars("01234567"), 1,
                    "0001" "0000001000" "0000001100" "0101011001" "1000011"},
        SegmentCase{"alnum", T::QRCODE_ENCODE_ALPHA_NUMERIC, chars("AC-42"), 1,
                    "0010" "000000101" "00111001110" "11100111001" "000010"},
        SegmentCase{"byte", T::QRCODE_ENCODE_BYTES, chars("a"), 1, "0100" "00000001" "01100001"},
        SegmentCase{"wideChar", T::QRCODE_ENCODE_BYTES, {0x015F}, 1, "0100" "00000001" "01011111"},
        SegmentCase{"kanji1", T::QRCODE_ENCODE_KANJI, {0x93, 0x5F}, 1,
                    "1000" "00000001" "0110110011111"},
        SegmentCase{"kanji2", T::QRCODE_ENCODE_KANJI, {0xE4, 0xAA}, 1,
                    "1000" "00000001" "1101010101010"},
        SegmentCase{"structure", T::QRCODE_ENCODE_STRUCTURE, {3, 2, 0x5A}, 1,
                    "0011" "0001" "0010" "01011010"},
        SegmentCase{"numericV10", T::QRCODE_ENCODE_NUMERIC, chars("7"), 10,
                    "0001" "000000000001" "0111"},
        SegmentCase{"byteV27", T::QRCODE_ENCODE_BYTES, chars("a"), 27,
                    "0100" "0000000000000001" "01100001"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(QRInputItemTest, LongSegmentsSplitAtTheCountLimit) {
    QRInputItem item(T::QRCODE_ENCODE_BYTES, 300, QRSegmentData(300, 'x'));
    // An 8-bit count ends at 255, so 300 characters become segments of 255 and 45, each with its
    // own 12-bit header.
    EXPECT_EQ(item.encodeBitStream(1), 2 * 12 + 2400);
    std::string bits = bitsOf(*item.bstream);
    EXPECT_EQ(bits.substr(0, 12), "0100" "11111111");             // 255 characters
    EXPECT_EQ(bits.substr(12 + 255 * 8, 12), "0100" "00101101");  // then 45
    // Version 10 has a 16-bit count: one header of 20 bits and 2400 data bits. Encoding the same
    // item again replaces the earlier stream.
    EXPECT_EQ(item.encodeBitStream(10), 2420);

    QRInputItem digits(T::QRCODE_ENCODE_NUMERIC, 10, chars("0123456789"));
    // 4 mode bits, 10 count bits and 34 for ten digits.
    EXPECT_EQ(digits.estimateBitStreamSizeOfEntry(1), 48);
    EXPECT_EQ(digits.estimateBitStreamSizeOfEntry(0), 48);  // version 0 counts as 1
    QRInputItem bytes(T::QRCODE_ENCODE_BYTES, 256, QRSegmentData(256, 'x'));
    // The estimate counts one header, 12 + 2048 bits, although 256 characters exceed the count
    // limit of version 1. It can therefore be lower than the encoded length.
    EXPECT_EQ(bytes.estimateBitStreamSizeOfEntry(1), 2060);
    EXPECT_EQ(bytes.encodeBitStream(1), 2072);  // the encoding needs a second header
}

TEST(QRInputItemTest, RejectsDataItsModeCannotHold) {
    // Returns the exception's text, or "accepted" if the constructor did not throw. The text gives
    // mode, size and the data joined by commas.
    auto message = [](int mode, int size, const QRSegmentData& data) {
        try {
            QRInputItem item(mode, size, data);
        } catch (const QRError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(message(T::QRCODE_ENCODE_NUMERIC, 3, chars("12a")), "Error m:0,s:3,d:1,2,a");
    EXPECT_EQ(message(T::QRCODE_ENCODE_BYTES, 0, {}), "Error m:2,s:0,d:");
    // The value 0x93 is printed as the character U+0093, which is two bytes in UTF-8.
    EXPECT_EQ(message(T::QRCODE_ENCODE_KANJI, 1, {0x93}), "Error m:3,s:1,d:\xC2\x93");
    EXPECT_EQ(message(T::QRCODE_ENCODE_ALPHA_NUMERIC, 2, chars("Ab")), "Error m:1,s:2,d:A,b");
    EXPECT_EQ(message(9, 1, chars("1")), "Error m:9,s:1,d:1");

    // Data shorter than the stated size is filled up with the character 0, not with zero values,
    // so it still passes the numeric check.
    QRInputItem padded(T::QRCODE_ENCODE_NUMERIC, 3, chars("1"));
    EXPECT_EQ(padded.data, chars("100"));
    ASSERT_EQ(padded.encodeBitStream(1), 4 + 10 + 10);
    EXPECT_EQ(bitsOf(*padded.bstream).substr(14), "0001100100");  // the digits 100
}

TEST(QRInputTest, ConstructorAndSettersCheckTheirRanges) {
    QRInput plain;
    // Version 0 means that none is chosen yet; the search later starts at 1.
    EXPECT_EQ(plain.version(), 0);
    EXPECT_EQ(plain.errorCorrectionLevel(), 0);
    auto message = [](auto fn) {
        try {
            fn();
        } catch (const QRError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(message([] { QRInput(41, 0); }), "Invalid version no");
    EXPECT_EQ(message([] { QRInput(-1, 0); }), "Invalid version no");
    EXPECT_EQ(message([] { QRInput(1, 4); }), "Invalid version no");
    EXPECT_EQ(message([] { QRInput(1, -1); }), "accepted");
    EXPECT_EQ(message([] { QRInput().setVersion(41); }), "Invalid version no");
    EXPECT_EQ(message([] { QRInput().setErrorCorrectionLevel(4); }), "Invalid ECLEVEL");

    QRInput input(1, 0);
    // Unlike the item's constructor, append reports bad data by returning -1 and leaves the list
    // as it was.
    EXPECT_EQ(input.append(T::QRCODE_ENCODE_NUMERIC, 2, chars("1x")), -1);
    EXPECT_TRUE(input.items.empty());
    // The stated size wins over longer data: only the first two digits are kept.
    EXPECT_EQ(input.append(T::QRCODE_ENCODE_NUMERIC, 2, chars("12345")), 0);
    EXPECT_EQ(input.items.at(0).data, chars("12"));
}

TEST(QRInputTest, StructuredAppendHeader) {
    QRInput input(1, 0);
    input.append(T::QRCODE_ENCODE_BYTES, 2, chars("ab"));
    // Tries a header and returns the error text, so that one input can take several refused calls
    // in a row.
    auto message = [&](int size, int index) {
        try {
            input.insertStructuredAppendHeader(size, index, 0);
        } catch (const QRError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    // Size may be at most 16 and the index runs from 1 to 16.
    EXPECT_EQ(message(17, 1), "insertStructuredAppendHeader wrong size");
    EXPECT_EQ(message(2, 0), "insertStructuredAppendHeader wrong index");
    EXPECT_EQ(message(2, 17), "insertStructuredAppendHeader wrong index");
    // The refused headers must not have been inserted.
    ASSERT_EQ(input.items.size(), 1u);
    // The header goes in front of the existing items, since it has to come first in the symbol.
    EXPECT_EQ(input.insertStructuredAppendHeader(16, 16, input.calcParity()), 0);
    ASSERT_EQ(input.items.size(), 2u);
    EXPECT_EQ(input.items[0].mode, T::QRCODE_ENCODE_STRUCTURE);
    // Size, index and parity in this order; the parity is the XOR of the data bytes, 0x61 ^ 0x62 =
    // 3.
    EXPECT_EQ(input.items[0].data, (QRSegmentData{16, 16, 'a' ^ 'b'}));
    // Counting the header as well would give 3 ^ 16 ^ 16 ^ 3 = 0.
    EXPECT_EQ(input.calcParity(), 'a' ^ 'b');  // the header itself does not count
}

TEST(QRInputTest, PaddingFillsTheVersionCapacity) {
    QRInput input(1, 0);  // 19 data codewords, 152 bits
    // Starts from a stream of ones, so that the zeros added by the padding stand out.
    auto padded = [&](int bits) {
        QRbitstream s;
        s.data.assign(size_t(bits), 1);
        input.appendPaddingBit(s);
        return s;
    };
    EXPECT_EQ(padded(152).size(), 152);
    // With only two bits left the terminator is cut to two zeros.
    EXPECT_EQ(bitsOf(padded(150)).substr(150), "00");
    // Four zeros of terminator and one more to reach the byte boundary, which is also the end of
    // the capacity.
    EXPECT_EQ(bitsOf(padded(147)).substr(147), "00000");
    // After 8 bits come the terminator and 4 zeros, making 16 bits. Then 17 pad codewords
    // alternate between EC and 11 up to 19, so the last one is EC.
    QRbitstream short8 = padded(8);
    EXPECT_EQ(short8.size(), 152);
    EXPECT_EQ(test::hexOf(QRbitstream(short8).toByte()),
              "FF 00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC");
}

struct CodewordCase {
    std::string text;
    int level;
    std::string codewords;
};

TEST(QRInputTest, DataCodewordsOfKnownTexts) {
    // For A the bits are 0100 00000001 01000001 and a terminator of 0000, which read as 40 14 10;
    // pad codewords fill the rest. A 1-L row has 19 codewords, a 1-M row 16.
    const CodewordCase cases[] = {
        {"A", 0, "40 14 10 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11"},
        {"HELLO WORLD", 1, "20 5B 0B 78 D1 72 DC 4D 43 40 EC 11 EC 11 EC 11"},
        {"01234567", 1, "10 20 0C 56 61 80 EC 11 EC 11 EC 11 EC 11 EC 11"},
        {"0", 0, "10 04 00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11"},
    };
    for (const auto& c : cases) {
        QRInput input = test::splitInput(c.text, c.level);
        auto bytes = input.getByteStream();
        ASSERT_TRUE(bytes) << c.text;
        EXPECT_EQ(test::hexOf(*bytes), c.codewords) << c.text;
        // getByteStream also settles the version, which is why it is checked after the call.
        EXPECT_EQ(input.version(), 1) << c.text;
    }
}

TEST(QRInputTest, VersionSearchGrowsWithTheText) {
    // 17 bytes take 4 + 8 + 136 = 148 of the 152 bits of 1-L; one more makes 156 and needs version
    // 2.
    QRInput seventeen = test::splitInput(std::string(17, 'q'));
    ASSERT_TRUE(seventeen.getByteStream());
    EXPECT_EQ(seventeen.version(), 1);
    QRInput eighteen = test::splitInput(std::string(18, 'q'));
    ASSERT_TRUE(eighteen.getByteStream());
    EXPECT_EQ(eighteen.version(), 2);

    // From version 10 on one 16-bit count holds all 300 characters.
    QRInput input(9, 0);
    input.append(T::QRCODE_ENCODE_BYTES, 300, QRSegmentData(300, 'x'));
    auto bytes = input.getByteStream();
    ASSERT_TRUE(bytes);
    // In version 9 the text would need two headers and 2424 bits, more than fit. Version 10 lowers
    // that to 2420 but holds 2192, and version 11 holds 2592.
    EXPECT_EQ(input.version(), 11);
    EXPECT_EQ(int(bytes->size()), QRSpecs::getDataLength(11, 0));
    // Mode 0100, the 16-bit count 300 (0x012C) and the first half of x (0x78).
    EXPECT_EQ(test::hexOf({bytes->begin(), bytes->begin() + 3}), "40 12 C7");

    // The search starts from the input's version and never goes below it.
    QRInput atFive = test::splitInput("A");
    atFive.setVersion(5);
    ASSERT_TRUE(atFive.getByteStream());
    EXPECT_EQ(atFive.version(), 5);
}

TEST(QRInputTest, EmptyInputGivesOnlyPadding) {
    QRInput input(0, 3);
    auto bytes = input.getByteStream();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(input.version(), 1);
    // 1-H has 9 data codewords: the terminator with its fill gives 00, and 8 pad codewords follow.
    EXPECT_EQ(test::hexOf(*bytes), "00 EC 11 EC 11 EC 11 EC 11");
}

TEST(QRInputTest, StaticChecksAndEstimates) {
    EXPECT_FALSE(QRInput::check(9, 1, chars("1")));
    EXPECT_FALSE(QRInput::check(T::QRCODE_ENCODE_BYTES, 0, {}));
    EXPECT_TRUE(QRInput::check(T::QRCODE_ENCODE_STRUCTURE, 3, {1, 2, 3}));
    // 0x813F and 0xEBC0 lie just outside the Kanji ranges, whose outer ends 0x8140 and 0xEBBF are
    // accepted.
    EXPECT_FALSE(QRInput::checkModeKanji(2, {0x81, 0x3F}));
    EXPECT_TRUE(QRInput::checkModeKanji(4, {0x81, 0x40, 0xEB, 0xBF}));
    EXPECT_FALSE(QRInput::checkModeKanji(2, {0xEB, 0xC0}));
    EXPECT_EQ(QRInput::lookAnTable(':'), 44);
    EXPECT_EQ(QRInput::lookAnTable('a'), -1);
    EXPECT_EQ(QRInput::lookAnTable(200), -1);
    EXPECT_EQ(QRInput::estimateBitsModeNum(10), 34);
    EXPECT_EQ(QRInput::estimateBitsModeNum(8), 27);
    EXPECT_EQ(QRInput::estimateBitsModeAn(5), 28);
    // The size is in bytes: 5 bytes hold two whole characters of 13 bits, and the odd byte does
    // not count.
    EXPECT_EQ(QRInput::estimateBitsModeKanji(5), 26);

    // The reverse question: how much data fits in a number of bits, header included. 24 bits less
    // 14 of header leave 10, enough for three digits; 17 leave 3, too few for even one digit.
    EXPECT_EQ(QRInput::lengthOfCode(T::QRCODE_ENCODE_NUMERIC, 1, 24), 3);
    EXPECT_EQ(QRInput::lengthOfCode(T::QRCODE_ENCODE_NUMERIC, 1, 17), 0);
    EXPECT_EQ(QRInput::lengthOfCode(T::QRCODE_ENCODE_ALPHA_NUMERIC, 1, 41), 5);
    // The room is ample, but the 8-bit count limits the segment to 255.
    EXPECT_EQ(QRInput::lengthOfCode(T::QRCODE_ENCODE_BYTES, 1, 100000), 255);
    // 38 - 12 = 26 bits hold two characters, reported as 4 bytes.
    EXPECT_EQ(QRInput::lengthOfCode(T::QRCODE_ENCODE_KANJI, 1, 38), 4);
    EXPECT_EQ(QRInput::lengthOfCode(7, 1, 100), 0);
}

}  // namespace
}  // namespace qr
