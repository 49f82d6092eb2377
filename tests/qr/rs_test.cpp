// Reed-Solomon codewords, block interleaving and the list helpers.
#include "qr_test_support.h"

#include "qr/encoder/QRRawCode.h"
#include "qr/encoder/QRUtil.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

using test::hex;
using test::hexOf;

// GF(256) product by shift and add, independent of the encoder's tables.
int gfMul(int a, int b) {
    // Walks the bits of b from the lowest up while a is doubled. When doubling carries into bit 8,
    // XOR with 0x11D clears that bit and reduces the value, so a stays a byte. gfMul(0x80, 2)
    // skips bit 0, turns a into 0x100 ^ 0x11D = 0x1D and returns that.
    int r = 0;
    for (; b; b >>= 1, a = (a << 1) ^ ((a & 0x80) ? 0x11D : 0))
        if (b & 1) r ^= a;
    return r & 0xFF;
}

// Evaluates the codeword polynomial (data then ecc, highest power first) at x.
int evalAt(const std::vector<int>& word, int x) {
    // Horner's rule, with XOR as the addition of the field. The word {1, 2} stands for x + 2, and
    // at x = 2 it gives 2 ^ 2 = 0.
    int y = 0;
    for (int c : word) y = gfMul(y, x) ^ c;
    return y;
}

TEST(QRRsTest, ErrorCorrectionOfVersion1M) {
    // Eight-bit symbols, field polynomial 0x11D, roots from a^0 in steps of one, 10 ecc symbols.
    // The last argument is the padding that shortens the 255-symbol code to 16 data and 10 ecc
    // symbols.
    auto rs = QRUtil::initRs(8, 0x11D, 0, 1, 10, 255 - 16 - 10);
    ASSERT_TRUE(rs);
    std::vector<int> data = hex("10 20 0C 56 61 80 EC 11 EC 11 EC 11 EC 11 EC 11");
    ASSERT_EQ(data.size(), 16u);
    EXPECT_EQ(hexOf(rs->encode_rs_char(data)), "A5 24 D4 C1 ED 36 C7 87 2C 55");
    // The code is linear, so data of zeros must give ecc of zeros.
    EXPECT_EQ(rs->encode_rs_char(std::vector<int>(16, 0)), std::vector<int>(10, 0));
}

TEST(QRRsTest, CodewordsVanishAtTheGeneratorRoots) {
    // Every block of every layout: data + ecc is a multiple of prod (x - a^i), i < ecc.
    for (int v : {1, 5, 7, 14, 27, 40}) {
        for (int level = 0; level < 4; ++level) {
            QRInput input(v, level);
            // The version given is only where the search starts: 20 bytes need 4 + 8 + 160 = 172
            // bits, more than the 152 of 1-L, so a start at version 1 ends in a larger one.
            input.append(QRCodeEncodeType::QRCODE_ENCODE_BYTES, 20,
                         test::chars("The quick brown fox!"));
            QRRawCode raw(input);
            for (const auto& block : raw.rsblocks) {
                std::vector<int> word = block.data;
                word.insert(word.end(), block.ecc.begin(), block.ecc.end());
                // root runs through a^0 = 1, a^1 = 2, a^2 = 4 and so on, one root for each ecc
                // codeword of the block.
                for (int i = 0, root = 1; i < block.eccLength; ++i, root = gfMul(root, 2))
                    ASSERT_EQ(evalAt(word, root), 0) << v << "-" << level << " root " << i;
            }
        }
    }
}

TEST(QRRsTest, RejectsBadParameters) {
    EXPECT_FALSE(QRRsItem::init_rs_char(9, 0x11D, 0, 1, 10, 0));
    EXPECT_FALSE(QRRsItem::init_rs_char(8, 0x11D, 0, 0, 10, 0));
    // 10 roots and 246 padding symbols make 256, more than the 255 symbols of a full codeword.
    EXPECT_FALSE(QRRsItem::init_rs_char(8, 0x11D, 0, 1, 10, 246));
    // With 0x101, x^8 equals 1, so the powers of x repeat after 8 steps and cannot reach all 255
    // nonzero elements.
    EXPECT_FALSE(QRRsItem::init_rs_char(8, 0x101, 0, 1, 10, 0));  // not primitive
    auto rs = QRRsItem::init_rs_char(8, 0x11D, 0, 1, 10, 0);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->modnn(255), 0);
    EXPECT_EQ(rs->modnn(600), 600 % 255);
    EXPECT_EQ(QRRsItem::A0, 255u);
}

TEST(QRRsTest, EncodersAreCachedPerBlockShape) {
    // Shapes no symbol uses, so they are new to the cache.
    auto a = QRUtil::initRs(8, 0x11D, 0, 1, 18, 100);
    auto b = QRUtil::initRs(8, 0x11D, 0, 1, 18, 100);
    auto c = QRUtil::initRs(8, 0x11D, 0, 1, 18, 101);
    // These compare pointers: equal parameters must return the same encoder object, and a change
    // in the padding alone must give another.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(QRUtil::items.front(), c);  // most recent first

    // Two separate inputs with the same text share one encoder; equal ecc shows that the first run
    // leaves nothing behind in it.
    QRInput first = test::splitInput("HELLO WORLD", 1), second = test::splitInput("HELLO WORLD", 1);
    QRRawCode r1(first), r2(second);
    EXPECT_EQ(r1.rsblocks[0].rs, r2.rsblocks[0].rs);
    EXPECT_EQ(r1.ecccode, r2.ecccode);
}

TEST(QRRawCodeTest, SingleBlockGoesOutInOrder) {
    QRInput input = test::splitInput("01234567", 1);
    QRRawCode raw(input);
    std::vector<int> out;
    // 16 data and 10 ecc codewords, 26 calls in all.
    for (int i = 0; i < raw.dataLength + raw.eccLength; ++i) out.push_back(raw.getCode());
    EXPECT_EQ(hexOf(out),
              "10 20 0C 56 61 80 EC 11 EC 11 EC 11 EC 11 EC 11 "
              "A5 24 D4 C1 ED 36 C7 87 2C 55");
    // Past the end getCode returns 0 and count stays at 26.
    EXPECT_EQ(raw.getCode(), 0);
    EXPECT_EQ(raw.count, 26);
}

TEST(QRRawCodeTest, TwoGroupsInterleave) {
    QRInput input(5, QRCodeErrorLevel::QRCODE_ERROR_LEVEL_Q);
    // 57 bytes take 4 + 8 + 456 = 468 bits and fit the 496 of 5-Q, so the version stays 5.
    input.append(QRCodeEncodeType::QRCODE_ENCODE_BYTES, 57, QRSegmentData(57, 'z'));
    QRRawCode raw(input);
    // The fixed indices below hold only for this layout: two blocks of 15 data codewords, then two
    // of 16, each with 18 ecc codewords. Hence the asserts come first.
    ASSERT_EQ(raw.version, 5);
    ASSERT_EQ(raw.blocks, 4);
    ASSERT_EQ(raw.b1, 2);
    ASSERT_EQ(raw.dataLength, 62);
    ASSERT_EQ(raw.eccLength, 72);
    std::vector<int> out;
    for (int i = 0; i < 134; ++i) out.push_back(raw.getCode());
    // Position of data codeword k of block b in the stream.
    for (int k = 0; k < 15; ++k)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(out[size_t(4 * k + b)], raw.rsblocks[size_t(b)].data[size_t(k)]);
    // The 15 columns common to all blocks fill positions 0 to 59. Only blocks 2 and 3 have a 16th
    // data codeword, so these two follow directly, and ecc starts at 62.
    EXPECT_EQ(out[60], raw.rsblocks[2].data[15]);
    EXPECT_EQ(out[61], raw.rsblocks[3].data[15]);
    for (int k = 0; k < 18; ++k)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(out[size_t(62 + 4 * k + b)], raw.rsblocks[size_t(b)].ecc[size_t(k)]);
    // Blocks hold the data in order and every block has its own ecc.
    std::vector<int> joined;
    for (const auto& block : raw.rsblocks)
        joined.insert(joined.end(), block.data.begin(), block.data.end());
    EXPECT_EQ(joined, raw.datacode);
    // Block 2 lies wholly inside the run of z, while block 3 also holds the end of the text and
    // the pad codewords, so equal ecc would mean one block's result was used twice.
    EXPECT_NE(raw.rsblocks[2].ecc, raw.rsblocks[3].ecc);
    std::vector<int> eccJoined;
    for (const auto& block : raw.rsblocks)
        eccJoined.insert(eccJoined.end(), block.ecc.begin(), block.ecc.end());
    EXPECT_EQ(eccJoined, raw.ecccode);
}

TEST(QRRawCodeTest, InputWithoutByteStreamIsRefused) {
    QRInput input(1, 0);
    input.appendEntry(QRInputItem(QRCodeEncodeType::QRCODE_ENCODE_BYTES, 1, {'a'}));
    // The mode is changed after construction because the constructor checks mode and data and
    // throws for those it cannot accept.
    input.items[0].mode = 7;  // no encoder for this mode
    try {
        QRRawCode raw(input);
        FAIL() << "accepted";
    } catch (const QRError& e) {
        EXPECT_STREQ(e.what(), "null imput string");
    }
}

TEST(QRUtilTest, ListHelpers) {
    std::vector<std::vector<int>> grid(2, std::vector<int>(4, 0));
    // The arguments are row, first column, value and count; a count of 0 must leave the row
    // untouched.
    QRUtil::memset(grid, 1, 1, 7, 0);
    EXPECT_EQ(grid[1], (std::vector<int>{0, 0, 0, 0}));
    QRUtil::memset(grid, 1, 1, 7, 2);
    EXPECT_EQ(grid[1], (std::vector<int>{0, 7, 7, 0}));

    auto rows = QRUtil::array_fill(0, 3, std::vector<int>{1, 2});
    ASSERT_EQ(rows.size(), 3u);
    // Each row has to be its own copy, so a write to row 0 must not show in row 1.
    rows[0][0] = 9;
    EXPECT_EQ(rows[1], (std::vector<int>{1, 2}));

    std::vector<int> a = {1};
    EXPECT_EQ(QRUtil::array_merge(a, {2, 3}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(QRUtil::str_repeat("ab", 3), "ababab");
    QRFrame f = {{1, 2}, {3, 4}};
    QRFrame g = QRUtil::copyFrame(f);
    g[0][0] = 9;
    EXPECT_EQ(f[0][0], 1);
}

}  // namespace
}  // namespace qr
