/*
 * Checks block layouts and Reed-Solomon correction, first on single blocks and then on a whole
 * interleaved sequence. _RS8bit repairs a block in place and returns whether it succeeded, given
 * the data length, the error-correction length and the number of correctable errors. _ReedSolomon
 * takes the code words in symbol order, sorts them into blocks and returns the data alone, or
 * nothing when the input does not fit a layout.
 */
#include "SymbolBuilder.h"
#include "qr/reader/QRdecode.h"
#include "qr/reader/ReaderTables.h"

#include <gtest/gtest.h>

using namespace qr;

namespace {

// HELLO WORLD at 1-M: its data and error-correction code words.
const std::vector<int> kHelloData = {32, 91, 11, 120, 209, 114, 220, 77,
                                     67, 64, 236, 17, 236, 17, 236, 17};
const std::vector<int> kHelloEc = {196, 35, 39, 119, 235, 215, 231, 226, 93, 23};

std::vector<int> helloBlock() {
    std::vector<int> block = kHelloData;
    block.insert(block.end(), kHelloEc.begin(), kHelloEc.end());
    return block;
}

std::vector<CodeWord> asWords(const std::vector<int>& bytes) {
    std::vector<CodeWord> words;
    for (int b : bytes) {
        CodeWord w{};
        // Index 0 holds the most significant bit: 32 is 00100000, so w[2] is the one that is set.
        for (int i = 0; i < 8; ++i) w[size_t(i)] = (b >> (7 - i)) & 1;
        words.push_back(w);
    }
    return words;
}

}  // namespace

TEST(ReaderTables, CodewordTotalsAndBlocksOfVersions1To10) {
    const int totals[] = {26, 44, 70, 100, 134, 172, 196, 242, 292, 346};
    for (int v = 1; v <= 10; ++v) {
        EXPECT_EQ(totalCodewords(v), totals[v - 1]) << "version " << v;
        for (LevelBits level : {LevelBits::L, LevelBits::M, LevelBits::Q, LevelBits::H}) {
            const auto b = blockLayout(v, level);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->totalWords(), totals[v - 1]) << "version " << v << " level " << int(level);
            EXPECT_TRUE(b->blocks2 == 0 || b->data2 == b->data1 + 1);
        }
    }
    // The five numbers must add up to the version's total: 2 * (15 + 18) + 2 * (16 + 18) = 134.
    const auto q5 = *blockLayout(5, LevelBits::Q);
    EXPECT_EQ((std::vector<int>{q5.blocks1, q5.data1, q5.blocks2, q5.data2, q5.ecPerBlock}),
              (std::vector<int>{2, 15, 2, 16, 18}));
    const auto h10 = *blockLayout(10, LevelBits::H);
    EXPECT_EQ((std::vector<int>{h10.blocks1, h10.data1, h10.blocks2, h10.data2, h10.ecPerBlock}),
              (std::vector<int>{6, 15, 2, 16, 28}));
    EXPECT_FALSE(blockLayout(11, LevelBits::L));
    EXPECT_EQ(totalCodewords(11), 0);
}

TEST(ReaderTables, SmallVersionsCorrectFewerErrors) {
    // t can be below half the error-correction words. 1-L has 7, enough for three errors, but t is
    // 2, and 1-M has 10 with t at 4 instead of 5.
    struct Case { int version; LevelBits level; int t; };
    const Case cases[] = {{1, LevelBits::L, 2}, {1, LevelBits::M, 4}, {1, LevelBits::Q, 6},
                          {1, LevelBits::H, 8}, {2, LevelBits::L, 4}, {2, LevelBits::M, 8},
                          {3, LevelBits::L, 7}, {5, LevelBits::H, 11}, {10, LevelBits::M, 13}};
    for (const Case& c : cases)
        EXPECT_EQ(blockLayout(c.version, c.level)->correctable, c.t) << c.version;
}

TEST(ReedSolomon, TestEncoderMatchesKnownHelloWorldBlock) {
    // Other tests take their expected code words from this encoder, so it is first held against
    // fixed values.
    EXPECT_EQ(qrtest::ecBytes(kHelloData, 10), kHelloEc);
}

TEST(ReedSolomon, CleanBlockIsLeftUnchanged) {
    std::vector<int> block = helloBlock();
    EXPECT_TRUE(QRdecode::_RS8bit(block, 16, 10, 4));
    EXPECT_EQ(block, helloBlock());
}

TEST(ReedSolomon, OneMBlockCorrectsFourErrorsAndReportsFive) {
    const std::vector<std::vector<int>> positions = {
        {0}, {25}, {0, 25}, {3, 7, 11, 19}, {0, 1, 2, 3}, {22, 23, 24, 25}, {0, 9, 16, 25}};
    for (const auto& where : positions) {
        std::vector<int> block = helloBlock();
        // The XOR value runs from 0x5A to 0x73 and is never zero, so each listed position really
        // changes, by a different amount.
        for (int p : where) block[size_t(p)] ^= 0x5A + p;
        EXPECT_TRUE(QRdecode::_RS8bit(block, 16, 10, 4)) << where.size() << " errors";
        EXPECT_EQ(block, helloBlock());
    }
    // Five errors are within the reach of ten error-correction words, so these blocks fail only if
    // the limit of four is respected.
    const std::vector<std::vector<int>> tooMany = {{0, 1, 2, 3, 4}, {1, 6, 12, 18, 24},
                                                   {21, 22, 23, 24, 25}};
    for (const auto& where : tooMany) {
        std::vector<int> block = helloBlock();
        for (int p : where) block[size_t(p)] ^= 0xA5;
        EXPECT_FALSE(QRdecode::_RS8bit(block, 16, 10, 4));
    }
}

TEST(ReedSolomon, OneLBlockCorrectsTwoButNotThreeErrors) {
    qrtest::Bits bits;
    bits.alphanumeric("HELLO WORLD", 1);
    const std::vector<int> data = qrtest::padToCapacity(bits, 1, LevelBits::L);
    std::vector<int> clean = data;
    const std::vector<int> ec = qrtest::ecBytes(data, 7);
    clean.insert(clean.end(), ec.begin(), ec.end());

    std::vector<int> two = clean;
    two[2] ^= 1;
    two[20] ^= 0xFF;
    EXPECT_TRUE(QRdecode::_RS8bit(two, 19, 7, 2));
    EXPECT_EQ(two, clean);

    std::vector<int> three = clean;
    three[2] ^= 1;
    three[10] ^= 0x40;
    three[20] ^= 0xFF;
    EXPECT_FALSE(QRdecode::_RS8bit(three, 19, 7, 2));
}

TEST(ReedSolomon, CalcDetOfSyndromeMatrices) {
    // Syndromes of one error of value e at position j are e·α^(jk): rank one.
    std::vector<G8Num> S;
    // With e = α^7 and j = 5 the syndromes are α^7, α^12, α^17 and so on. S0 * S2 and S1 * S1 are
    // both α^24 and cancel, which is why determinants of size two and up vanish.
    for (int k = 0; k < 6; ++k) S.push_back(G8Num(7).multiply(G8Num(5 * k)));
    EXPECT_NE(QRdecode::_calcDet(S, 1), 0u);
    EXPECT_EQ(QRdecode::_calcDet(S, 2), 0u);
    EXPECT_EQ(QRdecode::_calcDet(S, 3), 0u);
}

TEST(ReedSolomon, BlocksOfDifferentLengthsDeinterleave) {
    // 5-H: blocks of 11, 11, 12 and 12 data code words; only the longer ones take a code word in
    // the last data pass.
    std::vector<int> data(46);
    // The 46 values run from 3 to 228 without a repeat, so a word put in the wrong place changes
    // the result.
    for (size_t i = 0; i < data.size(); ++i) data[i] = int(i * 5 + 3) & 0xFF;
    const std::vector<int> sequence = qrtest::interleave(data, 5, LevelBits::H);
    // 46 data words plus 22 error-correction words for each of the four blocks.
    ASSERT_EQ(sequence.size(), 134u);
    const FormatBits h{1, 0, 0, 0, 0};
    EXPECT_EQ(QRdecode::_ReedSolomon(asWords(sequence), h, 5), data);

    std::vector<int> damaged = sequence;
    // Positions 0 to 16 in steps of four all belong to the first block, 44 and 45 are the extra
    // data words of the two longer blocks, and 60 is an error-correction word. No block gets more
    // than five errors, well under the 11 allowed.
    for (int i : {0, 4, 8, 12, 16, 44, 45, 60}) damaged[size_t(i)] ^= 0x33;
    EXPECT_EQ(QRdecode::_ReedSolomon(asWords(damaged), h, 5), data);

    EXPECT_TRUE(QRdecode::_ReedSolomon(asWords(sequence), h, 11).empty());
    EXPECT_TRUE(QRdecode::_ReedSolomon(asWords({1, 2, 3}), h, 5).empty());
}
