// Mask patterns, format information and the penalty score.
#include "qr_test_support.h"

#include "qr/encoder/QRMask.h"
#include "qr/encoder/QRSpecs.h"
#include "qr/encoder/QRUtil.h"

#include <gtest/gtest.h>

#include <random>

namespace qr {
namespace {

// Encodes with pattern 2 fixed, then scores the same placed codewords under each candidate pattern
// and checks that the free choice also lands on 2, whose demerit of 1037 is the lowest in the
// table. Pattern 1 has no row because mask() does not consider it.
TEST(QRMaskTest, Version1MChoosesPattern2) {
    QRCode encoder(QRCodeErrorLevel::QRCODE_ERROR_LEVEL_MEDIUM);
    QRInput input = test::splitInput("01234567", 1);
    QRCodeProbe::encodeMask(encoder, input, 2);
    // A reference to the shared frame, so it has to be read after encodeMask has filled it and
    // before another version 1 encode overwrites it.
    const QRFrame& filled = *QRSpecs::newFrame(1);  // the cached frame holds the placed codewords

    struct Score {
        int mask, percent, demerit;
    };
    // Each percentage is within 3 of 50, so the integer division by 5 makes the balance term 0 and
    // each demerit here comes from evaluateSymbol alone.
    const Score expected[] = {{0, 49, 1057}, {2, 48, 1037}, {3, 49, 1052}, {4, 53, 1090},
                              {5, 47, 1197}, {6, 51, 1099}, {7, 50, 1046}};
    QRMask masker(filled);
    for (const auto& e : expected) {
        auto [masked, dark] = *masker.makeMaskNo(e.mask, 21, false);
        // Format modules count towards both the dark share and the runs, so they must be written
        // before scoring. The call returns how many dark modules it wrote.
        dark += masker.writeFormatInformation(masked, 21, e.mask, 1);
        // Integer division rounds down: of 441 modules, 217 to 220 dark ones all give 49.
        int percent = dark * 100 / (21 * 21);
        EXPECT_EQ(percent, e.percent) << e.mask;
        EXPECT_EQ(QRMask::N4 * (std::abs(percent - 50) / 5) + masker.evaluateSymbol(21, masked),
                  e.demerit)
            << e.mask;
    }
    QRFrame best = masker.mask(21, 1);
    EXPECT_EQ(best, masker.makeMask(21, 2, 1));
    // The encoder's fixed-mask path gives the same symbol.
    EXPECT_EQ(QRCodeProbe::data(encoder), best);
    EXPECT_EQ(QRCodeProbe::width(encoder), 21);
}

TEST(QRMaskTest, FormatInformationPlacement) {
    QRFrame frame = QRSpecs::createFrame(1);
    QRMask masker(frame);
    // Writes go to a copy, so the untouched frame is there to compare the skipped timing modules
    // with.
    QRFrame out = QRUtil::copyFrame(frame);
    unsigned word = QRSpecs::getFormatInfo(5, 2);
    int ones = 0;
    for (unsigned w = word; w; w >>= 1) ones += int(w & 1);
    // The word is written twice, so the returned dark count is twice its number of one bits.
    EXPECT_EQ(masker.writeFormatInformation(out, 21, 5, 2), 2 * ones);
    // First copy: around the top-left finder, bit 0 at (row 0, col 8) up to bit 14 at (row 8, col
    // 0).
    const int rowCol[15][2] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
                               {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0}};
    for (int i = 0; i < 15; ++i) {
        uint8_t expected = ((word >> i) & 1) ? 0x85 : 0x84;
        EXPECT_EQ(out[size_t(rowCol[i][0])][size_t(rowCol[i][1])], expected) << i;
        // Second copy: bits 0..7 along row 8 from the right, 8..14 down column 8 at the bottom.
        int r = i < 8 ? 8 : 21 - 7 + (i - 8), c = i < 8 ? 20 - i : 8;
        // Bit 0 lands at (row 8, col 20), bit 7 at (8, 13), bit 8 at (14, 8) and bit 14 at (20,
        // 8). The dark module at (13, 8) lies between the two parts and is not touched.
        EXPECT_EQ(out[size_t(r)][size_t(c)], expected) << i;
    }
    EXPECT_EQ(out[6][8], frame[6][8]);  // timing modules are skipped
    EXPECT_EQ(out[8][6], frame[8][6]);
}

TEST(QRMaskTest, MasksSkipFunctionModules) {
    QRFrame frame = QRSpecs::createFrame(2);
    QRMask masker(frame);
    // A pattern number outside 0 to 7 gives an all-zero mask of the asked size.
    EXPECT_EQ(masker.generateMaskNo(9, 25), QRFrame(25, std::vector<uint8_t>(25, 0)));
    for (int m = 0; m < 8; ++m) {
        QRFrame bits = masker.generateMaskNo(m, 25);
        static int (*const patterns[8])(int, int) = {QRMask::mask0, QRMask::mask1, QRMask::mask2,
                                                     QRMask::mask3, QRMask::mask4, QRMask::mask5,
                                                     QRMask::mask6, QRMask::mask7};
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 25; ++x) {
                bool function = frame[size_t(y)][size_t(x)] & 0x80;
                // The mask must be 0 on function modules, so that applying it leaves them alone.
                // The pattern functions take x first, then y, while the frames are indexed row
                // first.
                ASSERT_EQ(bits[size_t(y)][size_t(x)], function ? 0 : patterns[m](x, y)) << m;
            }
        }
    }
    // With the last argument true, makeMaskNo gives back no frame and no dark count.
    EXPECT_FALSE(masker.makeMaskNo(0, 25, true));
    EXPECT_EQ(frame, QRSpecs::createFrame(2));  // never written
}

// Run lists alternate light and dark, with light at even indexes. A line that starts dark gets -1
// at index 0, so that dark runs stay at odd indexes.
TEST(QRMaskTest, RunPenalties) {
    QRFrame frame;
    QRMask masker(frame);
    // A run of five or more costs 3 plus one for each module beyond five: 3 + (7 - 5) = 5. A run
    // of four costs nothing.
    EXPECT_EQ(masker.calcN1N3(1, {7}), 5);
    EXPECT_EQ(masker.calcN1N3(1, {4}), 0);
    // dark, light, dark x3, light, dark at the line start (the -1 marker), then light or end.
    EXPECT_EQ(masker.calcN1N3(6, {-1, 1, 1, 3, 1, 1}), QRMask::N3);
    EXPECT_EQ(masker.calcN1N3(7, {-1, 1, 1, 3, 1, 1, 1}), QRMask::N3);
    // Inside a line the pattern needs a light run of 4 units on one side.
    EXPECT_EQ(masker.calcN1N3(7, {3, 1, 1, 3, 1, 1, 3}), 0);
    EXPECT_EQ(masker.calcN1N3(7, {4, 1, 1, 3, 1, 1, 1}), QRMask::N3);
    EXPECT_EQ(masker.calcN1N3(7, {1, 1, 1, 3, 1, 1, 4}), QRMask::N3);
    // 2:2:6:2:2 counts like 1:1:3:1:1 with light runs of 8.
    EXPECT_EQ(masker.calcN1N3(7, {8, 2, 2, 6, 2, 2, 8}), QRMask::N3 + 2 * (3 + 3) + (3 + 1));
    // The unit is a third of the middle run, 6 / 3 = 2, so the light run must reach 4 * 2 = 8.
    // With 7 the N3 part is gone, and only the long runs of 7, 6 and 7 cost.
    EXPECT_EQ(masker.calcN1N3(7, {7, 2, 2, 6, 2, 2, 7}), 2 * (3 + 2) + (3 + 1));
}

TEST(QRMaskTest, BlockPenalties) {
    QRFrame dark3(3, std::vector<uint8_t>(3, 1));
    QRFrame empty;
    QRMask masker(empty);
    // A 3x3 area of one colour holds four overlapping 2x2 blocks. Its runs are too short to cost
    // anything.
    EXPECT_EQ(masker.evaluateSymbol(3, dark3), 4 * QRMask::N2);
    QRFrame light3(3, std::vector<uint8_t>(3, 0x84));  // only bit 0 counts
    EXPECT_EQ(masker.evaluateSymbol(3, light3), 4 * QRMask::N2);
    QRFrame checker = {{1, 0, 1}, {0, 1, 0}, {1, 0, 1}};
    EXPECT_EQ(masker.evaluateSymbol(3, checker), 0);
    // A full finder-like row: dark light dark dark dark light dark, light after it.
    QRFrame row = {{1, 0, 1, 1, 1, 0, 1, 0}};
    // Row 0 starts dark and gives the runs {-1, 1, 1, 3, 1, 1, 1}, where the line edge stands in
    // for the light run. The rows below alternate, so they hold no such pattern themselves.
    row.resize(8, std::vector<uint8_t>(8, 0));
    for (size_t y = 1; y < 8; ++y)
        for (size_t x = 0; x < 8; ++x) row[y][x] = uint8_t((x + y) & 1);
    EXPECT_GE(masker.evaluateSymbol(8, row), QRMask::N3);
}

TEST(QRMaskTest, Pattern1IsNeverTried) {
    // Data that pattern 1 would turn into a perfect checkerboard.
    const int w = 21;
    QRFrame frame(w, std::vector<uint8_t>(w, 0));
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
            frame[size_t(y)][size_t(x)] = uint8_t(2 | (((x + y) % 2 == 0) != (y % 2 == 0)));
    QRMask masker(frame);
    QRFrame withPattern1 = masker.makeMask(w, 1, 0);
    // A pure checkerboard scores 0, so this bound shows how attractive pattern 1 would be if
    // mask() considered it.
    EXPECT_LT(masker.evaluateSymbol(w, withPattern1), 100);
    QRFrame chosen = masker.mask(w, 0);
    EXPECT_NE(chosen, withPattern1);
    bool isOtherPattern = false;
    for (int m : {0, 2, 3, 4, 5, 6, 7}) isOtherPattern |= chosen == masker.makeMask(w, m, 0);
    EXPECT_TRUE(isOtherPattern);
}

// The penalty rules counted the plain way, module by module, for checking the scorer.
int plainPenalty(const QRFrame& f) {
    const int w = int(f.size());
    // Here x is the position along a line and y the line's number; with columns set the two swap,
    // so one loop serves rows and columns.
    auto dark = [&](int x, int y, bool columns) {
        return (columns ? f[size_t(x)][size_t(y)] : f[size_t(y)][size_t(x)]) & 1;
    };
    int total = 0;
    // Each 2x2 block is counted once, at its bottom right module, so the loops start at 1 and a
    // symbol one module wide has none.
    for (int y = 1; y < w; ++y)
        for (int x = 1; x < w; ++x) {
            const int sum = dark(x, y, false) + dark(x - 1, y, false) + dark(x, y - 1, false) +
                            dark(x - 1, y - 1, false);
            if (sum == 0 || sum == 4) total += QRMask::N2;
        }
    QRFrame none;
    QRMask rules(none);
    for (bool columns : {false, true})
        for (int line = 0; line < w; ++line) {
            std::vector<int> runs;
            if (dark(0, line, columns)) runs.push_back(-1);
            for (int i = 0; i < w; ++i) {
                // Testing i == 0 first opens the first run and keeps i - 1 from going below zero.
                // The line dark, dark, light becomes {-1, 2, 1}.
                if (i == 0 || dark(i, line, columns) != dark(i - 1, line, columns))
                    runs.push_back(0);
                ++runs.back();
            }
            // The cost of the runs comes from calcN1N3 itself, so this count checks how the scorer
            // finds runs and blocks, while RunPenalties checks the run rules.
            total += rules.calcN1N3(int(runs.size()), runs);
        }
    return total;
}

TEST(QRMaskTest, ScoreAgreesWithThePlainCount) {
    std::mt19937 rng(5);
    QRFrame none;
    QRMask masker(none);
    for (int width : {1, 2, 5, 21, 57, 101, 177}) {
        for (int density : {2, 5, 50}) {  // one in `density` modules light
            QRFrame f(size_t(width), std::vector<uint8_t>(size_t(width), 0));
            for (auto& row : f)
                for (auto& m : row) m = uint8_t(0x84 | (rng() % unsigned(density) != 0));
            EXPECT_EQ(masker.evaluateSymbol(width, f), plainPenalty(f)) << width << " " << density;
        }
    }
}

TEST(QRMaskTest, ChosenPatternHasTheLowestScoreAtEverySize) {
    std::mt19937 rng(11);
    for (int version : {1, 2, 7, 10, 14, 27, 40}) {
        const int width = QRSpecs::getWidth(version);
        QRFrame frame = QRSpecs::createFrame(version);
        for (auto& row : frame)
            for (auto& m : row)
                if (!(m & 0x80)) m = uint8_t(2 | (rng() & 1));
        QRMask masker(frame);
        int best = -1, minDemerit = 0;
        for (int m : {0, 2, 3, 4, 5, 6, 7}) {
            auto [masked, dark] = *masker.makeMaskNo(m, width, false);
            dark += masker.writeFormatInformation(masked, width, m, 1);
            const int percent = dark * 100 / (width * width);
            const int demerit =
                QRMask::N4 * (std::abs(percent - 50) / 5) + plainPenalty(masked);
            // The strict comparison keeps the lower pattern number on a tie, and mask() has to
            // settle ties the same way for the symbols to match.
            if (best < 0 || demerit < minDemerit) best = m, minDemerit = demerit;
        }
        EXPECT_EQ(masker.mask(width, 1), masker.makeMask(width, best, 1)) << version;
    }
}

}  // namespace
}  // namespace qr
