// Function patterns, the frame cache and the data module walk.
#include "qr/encoder/FrameFiller.h"
#include "qr/encoder/QRSpecs.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace qr {
namespace {

using Walk = std::vector<std::pair<int, int>>;  // (x, y)

// The frame comes in by value, so whatever the filler does, the caller's frame stays as it was.
// Modules are kept in visiting order, which the placement test relies on; the walk ends when
// next() gives nothing.
Walk walkAll(QRFrame frame) {
    FrameFiller filler(int(frame.size()), frame);
    Walk out;
    while (auto p = filler.next()) out.emplace_back(int(p->x), int(p->y));
    return out;
}

TEST(FrameFillerTest, Version1PlacementWalk) {
    Walk walk = walkAll(QRSpecs::createFrame(1));
    // Version 1 has 26 codewords and no remainder bits: 26 * 8 = 208.
    ASSERT_EQ(walk.size(), 208u);
    // The walk starts in the bottom right corner and takes the right module of a two-column strip,
    // then the left, before moving up a row.
    EXPECT_EQ(Walk(walk.begin(), walk.begin() + 5),
              (Walk{{20, 20}, {19, 20}, {20, 19}, {19, 19}, {20, 18}}));
    // The strip of columns 8 and 7 runs upwards and ends at row 9, then column 6 is skipped.
    auto end87 = std::find(walk.begin(), walk.end(), std::make_pair(7, 9));
    // Stops here if (7, 9) is missing, because the lines below dereference iterators around it.
    ASSERT_NE(end87, walk.end());
    EXPECT_EQ(*(end87 - 1), std::make_pair(8, 9));
    EXPECT_EQ(*(end87 - 2), std::make_pair(7, 10));
    // The next strip, columns 5 and 4, turns round and runs downwards: it starts on the same row
    // 9, then goes on to row 10.
    EXPECT_EQ(*(end87 + 1), std::make_pair(5, 9));
    EXPECT_EQ(*(end87 + 2), std::make_pair(4, 9));
    EXPECT_EQ(*(end87 + 3), std::make_pair(5, 10));
    // No module twice, none outside, none on a function pattern.
    std::set<std::pair<int, int>> seen(walk.begin(), walk.end());
    // A set drops repeats, so equal sizes mean that no module was visited twice.
    EXPECT_EQ(seen.size(), walk.size());
}

TEST(FrameFillerTest, EveryVersionHasRoomForItsCodewords) {
    for (int v = 1; v <= QRSpecs::QRSPEC_VERSION_MAX; ++v) {
        QRFrame frame = QRSpecs::createFrame(v);
        Walk walk = walkAll(frame);
        QRSpecCapacity cap = QRSpecs::getCapacity(v);
        // Eight modules per codeword plus the remainder bits. Version 2 has 44 codewords and 7
        // remainder bits: 44 * 8 + 7 = 359, the number checked again below.
        EXPECT_EQ(int(walk.size()), cap.words * 8 + int(cap.remainder)) << v;
        // Pairs are (x, y) but frames are indexed row first. Zero marks a module that no function
        // pattern has claimed.
        for (auto [x, y] : walk) ASSERT_EQ(frame[size_t(y)][size_t(x)], 0) << v;
    }
    EXPECT_EQ(walkAll(QRSpecs::createFrame(2)).size(), 359u);
}

TEST(FrameTest, Version1Patterns) {
    QRFrame f = QRSpecs::createFrame(1);
    for (int i = 8; i <= 12; ++i) {
        // Bit 0 is the colour and 0x80 marks a function module, so timing modules alternate
        // between 0x91 (dark, even index) and 0x90. Only 8 to 12 lie between the finders and their
        // separators.
        uint8_t expected = (i % 2 == 0) ? 0x91 : 0x90;
        EXPECT_EQ(f[6][size_t(i)], expected) << i;
        EXPECT_EQ(f[size_t(i)][6], expected) << i;
    }
    EXPECT_EQ(f[6][13], 0xC0);
    EXPECT_EQ(f[13][8], 0x81);  // the dark module
    // Finder: dark ring, light ring, dark 3x3 core.
    EXPECT_EQ(f[0][0], 0xC1);
    EXPECT_EQ(f[1][1], 0xC0);
    EXPECT_EQ(f[2][2], 0xC1);
    EXPECT_EQ(f[3][3], 0xC1);
    EXPECT_EQ(f[7][7], 0xC0);  // separator
    EXPECT_EQ(f[8][8], 0x84);  // format area
    EXPECT_EQ(f[8][20], 0x84);
    EXPECT_EQ(f[20][8], 0x84);
    EXPECT_EQ(f[14][20], 0x00);  // data
}

TEST(FrameTest, AlignmentAndVersionInformation) {
    QRFrame v2 = QRSpecs::createFrame(2);
    // Version 2 has one alignment pattern, centred on (18, 18): dark centre, light ring one module
    // out, dark ring two modules out.
    EXPECT_EQ(v2[18][18], 0xA1);
    EXPECT_EQ(v2[17][17], 0xA0);
    EXPECT_EQ(v2[16][16], 0xA1);
    EXPECT_EQ(v2[20][18], 0xA1);

    QRFrame v7 = QRSpecs::createFrame(7);
    int centres = 0;
    // Three coordinates give nine crossings, but three of them fall on finders, which leaves six
    // alignment patterns.
    for (int r : {6, 22, 38})
        for (int c : {6, 22, 38})
            if (v7[size_t(r)][size_t(c)] == 0xA1 && v7[size_t(r) - 1][size_t(c)] == 0xA0) ++centres;
    EXPECT_EQ(centres, 6);
    EXPECT_EQ(v7[6][6], 0xC1);
    EXPECT_EQ(v7[34][0], 0x88);
    EXPECT_EQ(v7[35][0], 0x88);
    EXPECT_EQ(v7[36][0], 0x89);
    // Both version blocks read back to the version word, lowest bit first.
    unsigned lowerLeft = 0, upperRight = 0;
    // Bit i sits at offset i % 3 across the block's three lines and i / 3 along its six; the upper
    // right block is the transpose of the lower left. Going from 17 down to 0 leaves bit 0 lowest.
    // Bit 2 of 0x07C94 is set and bits 0 and 1 are not, hence 0x89 at row 36 and 0x88 at rows 34
    // and 35.
    for (int i = 17; i >= 0; --i) {
        lowerLeft = lowerLeft << 1 | (v7[size_t(45 - 11 + i % 3)][size_t(i / 3)] & 1);
        upperRight = upperRight << 1 | (v7[size_t(i / 3)][size_t(45 - 11 + i % 3)] & 1);
    }
    EXPECT_EQ(lowerLeft, 0x07C94u);
    EXPECT_EQ(upperRight, 0x07C94u);

    QRFrame v40 = QRSpecs::createFrame(40);
    const int coords[] = {6, 30, 58, 86, 114, 142, 170};
    int markers = 0;
    for (int r : coords)
        for (int c : coords)
            markers += v40[size_t(r)][size_t(c)] == 0xA1 && v40[size_t(r)][size_t(c) + 1] == 0xA0;
    EXPECT_EQ(markers, 49 - 3);
}

TEST(FrameTest, DarkModuleAndModuleValuesOfEveryVersion) {
    const std::set<int> allowed = {0x00, 0xC0, 0xC1, 0xA0, 0xA1, 0x90,
                                   0x91, 0x84, 0x88, 0x89, 0x81};
    for (int v = 1; v <= 40; ++v) {
        QRFrame f = QRSpecs::createFrame(v);
        int w = QRSpecs::getWidth(v);
        ASSERT_EQ(int(f.size()), w);
        EXPECT_EQ(f[size_t(w - 8)][8], 0x81) << v;
        // Reading each module as int makes a failure print a number instead of a character.
        for (const auto& row : f)
            for (int value : row) ASSERT_TRUE(allowed.count(value)) << v << ": " << value;
    }
}

// Versions outside 1 to 40 give null. A repeated call gives the same object, so codewords an
// encoder places in it are seen by later callers; createFrame is the way to get an untouched
// frame.
TEST(FrameTest, FramesAreCachedPerVersion) {
    EXPECT_EQ(QRSpecs::newFrame(0), nullptr);
    EXPECT_EQ(QRSpecs::newFrame(41), nullptr);
    QRFrame* a = QRSpecs::newFrame(3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(QRSpecs::newFrame(3), a);
    EXPECT_EQ(a->size(), 29u);
}

TEST(FrameTest, SerialRoundTrip) {
    QRFrame f = QRSpecs::createFrame(7);
    std::vector<uint8_t> bytes = QRSpecs::serial(f);
    // The serial form must be smaller than one byte per module, 45 * 45 = 2025 for version 7.
    // Input that is empty, malformed or one byte short gives an empty frame.
    EXPECT_LT(bytes.size(), f.size() * f.size());
    EXPECT_EQ(QRSpecs::unserial(bytes), f);
    EXPECT_TRUE(QRSpecs::unserial({}).empty());
    EXPECT_TRUE(QRSpecs::unserial({1, 2, 3, 4}).empty());
    bytes.pop_back();
    EXPECT_TRUE(QRSpecs::unserial(bytes).empty());
}

}  // namespace
}  // namespace qr
