// Symbol tables: capacities, block layouts, count indicators, format and version words.
#include "qr/encoder/QRConstants.h"
#include "qr/encoder/QRSpecs.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

using T = QRCodeEncodeType;

struct EccCase {
    int version, level;
    // Blocks in the first group, data codewords per block, ecc codewords per block, blocks in the
    // second group and their data codewords. {2, 15, 18, 2, 16} means 2 * 15 + 2 * 16 = 62 data
    // and 4 * 18 = 72 ecc codewords.
    QREccSpec spec;
};

TEST(QRSpecsTest, EccSpecsOfKnownSymbols) {
    const EccCase cases[] = {
        {1, 0, {1, 19, 7, 0, 0}},   {1, 3, {1, 9, 17, 0, 0}},       {5, 2, {2, 15, 18, 2, 16}},
        {7, 3, {4, 13, 26, 1, 14}}, {40, 0, {19, 118, 30, 6, 119}}, {40, 3, {20, 15, 30, 61, 16}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QRSpecs::getEccSpec(c.version, c.level), c.spec) << c.version << "-" << c.level;

    // A list of the wrong size may be passed in: the call resizes it to five entries and
    // overwrites the old content.
    QREccSpec shortList = {9};
    EXPECT_EQ(QRSpecs::getEccSpec(1, 0, shortList), (QREccSpec{1, 19, 7, 0, 0}));
    EXPECT_EQ(shortList.size(), 5u);
}

TEST(QRSpecsTest, BlockLayoutsAddUpForEverySymbol) {
    for (int v = 1; v <= QRSpecs::QRSPEC_VERSION_MAX; ++v) {
        QRSpecCapacity cap = QRSpecs::getCapacity(v);
        EXPECT_EQ(cap.width, 17 + 4 * v);
        // Modules left for data: everything but the function patterns and format/version areas.
        int align = v == 1 ? 0 : (v / 7 + 2) * (v / 7 + 2) - 3;
        // Three finder corners of 8 x 8, two format copies of 15, the dark module, two timing
        // lines and 25 modules per alignment pattern. Patterns lying on a timing line share 5
        // modules with it, v / 7 of them on each line, so 10 * (v / 7) is taken off again. Version
        // information adds 2 * 18 modules from version 7. For version 7: 192 + 30 + 1 + 58 + 150 -
        // 10 + 36 = 457, and 2025 - 457 = 1568 = 196 * 8.
        int functionModules = 3 * 64 + 2 * 15 + 1 + 2 * (cap.width - 16) + 25 * align -
                              (v == 1 ? 0 : 10 * (v / 7)) + (v >= 7 ? 36 : 0);
        EXPECT_EQ(cap.width * cap.width - functionModules, cap.words * 8 + int(cap.remainder)) << v;
        for (int level = 0; level < 4; ++level) {
            QREccSpec s = QRSpecs::getEccSpec(v, level);
            EXPECT_EQ(QRSpecs::rsDataLength(s), QRSpecs::getDataLength(v, level));
            EXPECT_EQ(QRSpecs::rsEccLength(s), QRSpecs::getECCLength(v, level));
            // A Reed-Solomon block over 8-bit symbols can hold at most 255 codewords.
            EXPECT_LE(s[1] + s[2], 255);
            // Without a second group its length entry is 0, as in {1, 19, 7, 0, 0}, and the rule
            // of one extra codeword does not apply.
            if (s[3]) {
                EXPECT_EQ(s[4], s[1] + 1);
            }
        }
    }
}

TEST(QRSpecsTest, CapacityLookups) {
    EXPECT_EQ(QRSpecs::getWidth(1), 21);
    EXPECT_EQ(QRSpecs::getCapacity(1).words, 26);
    EXPECT_EQ(QRSpecs::getRemainder(1), 0u);
    EXPECT_EQ(QRSpecs::getECCLength(1, 0), 7);
    EXPECT_EQ(QRSpecs::getDataLength(1, 0), 19);
    EXPECT_EQ(QRSpecs::getCapacity(5).words, 134);
    EXPECT_EQ(QRSpecs::getRemainder(5), 7u);
    EXPECT_EQ(QRSpecs::getECCLength(5, 2), 72);
    EXPECT_EQ(QRSpecs::getCapacity(40).words, 3706);
    EXPECT_EQ(QRSpecs::getWidth(40), QRSpecs::QRSPEC_WIDTH_MAX);
    // Version 0 is a valid index with an empty entry, whereas 41 throws.
    EXPECT_EQ(QRSpecs::getWidth(0), 0);
    EXPECT_THROW(QRSpecs::getCapacity(41), std::out_of_range);
    EXPECT_THROW(QRSpecs::getDataLength(1, -1), std::out_of_range);

    // The search counts data codewords, not characters: 19 just fit 1-L and 20 need version 2.
    // Beyond the 2956 of 40-L the result is -1, not an exception.
    EXPECT_EQ(QRSpecs::getMinimumVersion(19, 0), 1);
    EXPECT_EQ(QRSpecs::getMinimumVersion(20, 0), 2);
    EXPECT_EQ(QRSpecs::getMinimumVersion(2956, 0), 40);
    EXPECT_EQ(QRSpecs::getMinimumVersion(2957, 0), -1);
}

TEST(QRSpecsTest, CountIndicators) {
    // Rows are the modes 0 to 3, columns the version ranges below. Only the first and last version
    // of each range are tried, where a wrong limit would show.
    const int bits[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};
    const int versions[3][2] = {{1, 9}, {10, 26}, {27, 40}};
    for (int mode = 0; mode < 4; ++mode)
        for (int r = 0; r < 3; ++r)
            for (int v : versions[r]) EXPECT_EQ(QRSpecs::lengthIndicator(mode, v), bits[mode][r]);
    EXPECT_EQ(QRSpecs::maximumWords(T::QRCODE_ENCODE_BYTES, 9), 255);
    EXPECT_EQ(QRSpecs::maximumWords(T::QRCODE_ENCODE_BYTES, 10), 65535);
    // The limit is in bytes: an 8-bit count allows 255 characters of two bytes each.
    EXPECT_EQ(QRSpecs::maximumWords(T::QRCODE_ENCODE_KANJI, 1), 510);
    for (int v : {1, 20, 40}) {
        // A structured append header has three fixed values and no count field.
        EXPECT_EQ(QRSpecs::maximumWords(T::QRCODE_ENCODE_STRUCTURE, v), 3);
        EXPECT_EQ(QRSpecs::lengthIndicator(T::QRCODE_ENCODE_STRUCTURE, v), 0);
    }
    EXPECT_THROW(QRSpecs::lengthIndicator(T::QRCODE_ENCODE_NUL, 1), std::out_of_range);
}

// Remainder of value * x^shift modulo the generator, both as bit patterns.
unsigned bchCheck(unsigned value, int shift, unsigned generator, int genBits) {
    // Makes room for the check bits, then divides from the top bit down, cancelling each set bit
    // with the shifted generator. What is left is shorter than the generator. Value 1 with shift
    // 10 and 0x537 gives 0x400 ^ 0x537 = 0x137.
    unsigned rem = value << shift;
    for (int bit = 31; bit >= genBits - 1; --bit)
        if (rem & (1u << bit)) rem ^= generator << (bit - (genBits - 1));
    return rem;
}

TEST(QRSpecsTest, FormatAndVersionWordsAreBchCodes) {
    // The two bits written in the symbol do not follow the order of the level numbers, so they
    // need this table.
    const unsigned levelBits[4] = {1, 0, 3, 2};  // L, M, Q, H
    for (int level = 0; level < 4; ++level) {
        for (int mask = 0; mask < 8; ++mask) {
            unsigned data = levelBits[level] << 3 | unsigned(mask);
            // For level L and mask 0 the data is 8: 0x2000 with check bits 0x3D6 is 0x23D6, and
            // XOR with 0x5412 gives 0x77C4. Data 0 (level M, mask 0) leaves the XOR constant
            // itself.
            unsigned word = (data << 10 | bchCheck(data, 10, 0x537, 11)) ^ 0x5412;
            EXPECT_EQ(QRSpecs::getFormatInfo(mask, level), word) << level << "/" << mask;
        }
    }
    EXPECT_EQ(QRSpecs::getFormatInfo(0, 0), 0x77C4u);
    EXPECT_EQ(QRSpecs::getFormatInfo(0, 1), 0x5412u);
    // Masks and levels out of range give 0 here, not an exception.
    EXPECT_EQ(QRSpecs::getFormatInfo(8, 0), 0u);
    EXPECT_EQ(QRSpecs::getFormatInfo(0, 4), 0u);

    // Symbols carry a version word only from version 7 on: 6 bits of version and 12 check bits.
    // Below 7 and above 40 the lookup gives 0.
    for (int v = 7; v <= 40; ++v)
        EXPECT_EQ(QRSpecs::getVersionPattern(v),
                  unsigned(v) << 12 | bchCheck(unsigned(v), 12, 0x1F25, 13))
            << v;
    EXPECT_EQ(QRSpecs::getVersionPattern(7), 0x07C94u);
    EXPECT_EQ(QRSpecs::getVersionPattern(40), 0x28C69u);
    EXPECT_EQ(QRSpecs::getVersionPattern(6), 0u);
    EXPECT_EQ(QRSpecs::getVersionPattern(41), 0u);
}

}  // namespace
}  // namespace qr
