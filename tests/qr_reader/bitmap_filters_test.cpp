/*
 * Pins down exact pixels, match counts and rectangles for the reference colour matrix, convolution
 * and box blur, and for the platform's threshold, colour bounds and flood fill. The bitmaps are
 * mostly a few pixels wide, so the expected values can be worked out by hand, with weight on
 * edges, alpha and calls that must change nothing. Each test makes its own bitmaps, but later
 * calls in a test may start from what earlier ones left.
 */
#include "platform/bitmap/BitmapFilters.h"
#include "tests/qr_reader/ReferenceFilters.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace qrtest;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// The last row ignores the input and adds 255, so the result is opaque whatever alpha came in.
const std::array<double, 20> kGrey = {0.3, 0.59, 0.11, 0, 0,  0.3, 0.59, 0.11, 0, 0,
                                      0.3, 0.59, 0.11, 0, 0,  0,   0,    0,    0, 255};

// m must hold nine weights, row by row; with any other number applyConvolution returns without
// touching the bitmap.
ConvolutionFilter kernel3(std::vector<double> m, bool clamp = true, bool preserveAlpha = true) {
    ConvolutionFilter f;
    f.matrixX = f.matrixY = 3;
    f.matrix = std::move(m);
    f.clamp = clamp;
    f.preserveAlpha = preserveAlpha;
    return f;
}

}  // namespace

TEST(ColorMatrix, WeightsRoundAndClamp) {
    BitmapData b(2, 1, true, 0x0A6496C8);  // A 10, R 100, G 150, B 200
    applyColorMatrix(b, kGrey);
    // The half rounds up to 141, which is 0x8D, and alpha goes from 10 to 255.
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF8D8D8Du);  // 0.3·100 + 0.59·150 + 0.11·200 = 140.5
    // Starts from the opaque grey left by the first call. Red 300 clamps to 255, green -40 to 0,
    // the empty blue row gives 0, and alpha keeps its 255.
    std::array<double, 20> extremes{};
    extremes[4] = 300;   // red offset
    extremes[9] = -40;   // green offset
    extremes[18] = 1;    // alpha kept
    applyColorMatrix(b, extremes);
    EXPECT_EQ(b.getPixel32(1, 0), 0xFFFF0000u);
}

TEST(Convolution, SumOneKernelKeepsUniformBitmapUpToTheEdges) {
    BitmapData b(6, 5, true, 0x80406080);
    ConvolutionFilter sharpen;
    sharpen.matrixX = sharpen.matrixY = 5;
    // The weights add up to 1, so each channel of an even bitmap comes back unchanged, but at the
    // border only if the missing neighbours repeat the edge.
    sharpen.matrix = {0, -1, -1, -1, 0, -1, -1, -2, -1, -1, -1, -2, 25, -2, -1,
                      -1, -1, -2, -1, -1, 0, -1, -1, -1, 0};
    applyConvolution(b, sharpen);
    for (uint32_t p : b.pixels()) ASSERT_EQ(p, 0x80406080u);
}

TEST(Convolution, ClampPreserveAlphaAndOutsideColour) {
    BitmapData b(3, 3, true, 0x40FFFFFF);
    b.setPixel32(1, 1, 0x40000000);
    // Sharpening a dark dot on white: the dot stays black, its neighbours saturate at white.
    applyConvolution(b, kernel3({0, -1, 0, -1, 5, -1, 0, -1, 0}));
    // The dot gets 5 * 0 - 4 * 255 = -1020, clamped to 0.
    EXPECT_EQ(b.getPixel32(1, 1), 0x40000000u);
    // 5 * 255 minus three white neighbours, one of them the repeated edge pixel, is 510 and clamps
    // to 255.
    EXPECT_EQ(b.getPixel32(0, 1), 0x40FFFFFFu);
    EXPECT_EQ(b.getPixel32(0, 0), 0x40FFFFFFu);

    BitmapData w(3, 3, false, kWhite);
    // Clamping is off here, so the black set below counts as the colour of everything outside.
    auto mean = kernel3(std::vector<double>(9, 1), false, true);
    mean.divisor = 9;
    mean.color = kBlack;
    applyConvolution(w, mean);
    EXPECT_EQ(w.getPixel32(0, 0), 0xFF717171u);  // 4 of 9 inside: 113.3
    EXPECT_EQ(w.getPixel32(1, 0), 0xFFAAAAAAu);  // 6 of 9: 170
    EXPECT_EQ(w.getPixel32(1, 1), kWhite);

    BitmapData untouched(2, 2, true, 0x11223344);
    applyConvolution(untouched, ConvolutionFilter{});  // no kernel: nothing happens
    EXPECT_EQ(untouched.getPixel32(0, 0), 0x11223344u);
}

TEST(BoxBlur, AveragesThreeByThreeAndFadesAlphaAtTheEdges) {
    BitmapData b(5, 5, true, kWhite);
    b.setPixel32(2, 2, kBlack);
    applyBoxBlur(b, 3, 3, 1);
    // 8 * 255 / 9 = 226.7 rounds to 227, which is 0xE3. The pixel at (1, 1) has the dot in its
    // window as well.
    EXPECT_EQ(b.getPixel32(2, 2), 0xFFE3E3E3u);  // 8 of 9 white: 226.7
    EXPECT_EQ(b.getPixel32(1, 1), 0xFFE3E3E3u);
    // Alpha is 255 * 6 / 9 = 170, or 0xAA. Weighting by alpha keeps the transparent outside from
    // darkening the white.
    EXPECT_EQ(b.getPixel32(4, 2), 0xAAFFFFFFu);  // the edge keeps white, with 6 of 9 alpha
    EXPECT_EQ(b.getPixel32(0, 0), 0x71FFFFFFu);  // the corner, 4 of 9
    BitmapData opaque(4, 4, false, 0xFF336699);
    // Alpha fades at the edges during both passes, but the colour is divided by that same alpha,
    // and the opaque bitmap then gets 0xFF back.
    applyBoxBlur(opaque, 3, 3, 2);
    for (uint32_t p : opaque.pixels()) ASSERT_EQ(p, 0xFF336699u);  // an opaque bitmap stays so
}

TEST(Threshold, ComparesMaskedValues) {
    struct Case { ThresholdOp op; uint32_t value; int matched; };
    // Green bytes of the four pixels: 0x10, 0x88, 0x89, 0xFF.
    const Case cases[] = {{ThresholdOp::Greater, 0x8800, 2}, {ThresholdOp::GreaterEqual, 0x8800, 3},
                          {ThresholdOp::Less, 0x8800, 1},    {ThresholdOp::LessEqual, 0x8800, 2},
                          {ThresholdOp::Equal, 0x8800, 1},   {ThresholdOp::NotEqual, 0x8800, 3}};
    for (const Case& c : cases) {
        BitmapData b(4, 1, true, 0);
        // The other bytes differ on purpose, as in 0x12348856: only the green picked by the mask
        // may decide.
        b.setPixels(b.rect(), {0xFF001000, 0x12348856, 0xFF008900, 0x00FFFFFF});
        EXPECT_EQ(threshold(b, b.rect(), c.op, c.value, 0xFFABCDEF, 0x0000FF00), c.matched);
        int coloured = 0;
        // None of the starting pixels has this colour, so the count covers exactly the replaced
        // ones.
        for (uint32_t p : b.pixels()) coloured += p == 0xFFABCDEF;
        EXPECT_EQ(coloured, c.matched);
    }
    BitmapData part(4, 4, true, 0);
    // The rectangle reaches past the bitmap; only the 2 by 2 pixels inside it are counted.
    EXPECT_EQ(threshold(part, {2, 2, 10, 10}, ThresholdOp::Equal, 0, kWhite), 4);
    EXPECT_EQ(part.getPixel32(1, 1), 0u);
}

TEST(ColorBounds, ExactColourMaskAndAbsence) {
    BitmapData b(10, 8, true, kWhite);
    b.setPixel32(3, 2, 0xFF123456);
    b.setPixel32(7, 5, 0xFF123456);
    b.setPixel32(5, 6, 0xFE123456);  // differs in alpha only
    // Columns 3 to 7 and rows 2 to 5, both ends included, give a width of 5 and a height of 4.
    Rectangle r = getColorBoundsRect(b, 0xFFFFFFFF, 0xFF123456);
    EXPECT_EQ((std::array<double, 4>{r.x, r.y, r.width, r.height}),
              (std::array<double, 4>{3, 2, 5, 4}));
    // Without alpha in the mask the pixel at (5, 6) matches too, so the bottom moves to 6 + 1 = 7.
    r = getColorBoundsRect(b, 0x00FFFFFF, 0x123456);
    EXPECT_EQ(r.bottom(), 7);
    // With false the bounds enclose the pixels that are not white: all three dots, rows 2 to 6.
    r = getColorBoundsRect(b, 0xFFFFFFFF, kWhite, false);
    EXPECT_EQ((std::array<double, 4>{r.x, r.y, r.width, r.height}),
              (std::array<double, 4>{3, 2, 5, 5}));
    // No pixel has this colour, which gives an empty rectangle.
    r = getColorBoundsRect(b, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);
}

TEST(FloodFill, FourConnectedExactColour) {
    BitmapData b(6, 6, true, kWhite);
    // A black L and a black pixel touching it only diagonally.
    for (int y = 1; y <= 4; ++y) b.setPixel32(1, y, kBlack);
    b.setPixel32(2, 4, kBlack);
    b.setPixel32(3, 5, kBlack);
    b.setPixel32(4, 4, 0xFE000000);  // not exactly black
    // The fill covers column 1 from row 1 to 4 and the pixel at (2, 4), hence 2 by 4. The pixel at
    // (3, 5) meets that end only at a corner and must stay black.
    const Rectangle r = floodFill(b, 1, 1, 0xFF00FF00);
    EXPECT_EQ((std::array<double, 4>{r.x, r.y, r.width, r.height}),
              (std::array<double, 4>{1, 1, 2, 4}));
    EXPECT_EQ(b.getPixel32(2, 4), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel32(3, 5), kBlack);
    EXPECT_EQ(b.getPixel32(4, 4), 0xFE000000u);
    // The start pixel already has the fill colour, so nothing is filled and the rectangle is
    // empty.
    EXPECT_EQ(floodFill(b, 1, 1, 0xFF00FF00).width, 0);  // already that colour
    // Starting points outside the bitmap, here x = -1 and then x = 6 at a width of 6, also give an
    // empty rectangle.
    EXPECT_EQ(floodFill(b, -1, 3, 0xFF00FF00).width, 0);
    EXPECT_EQ(floodFill(b, 6, 0, 0xFF00FF00).width, 0);
}

TEST(FloodFill, LargeWindingRegionNeedsNoDeepRecursion) {
    // An odd size makes the last row an open one. The corridor is 501 rows of 1001 pixels joined
    // by 500 gaps, 502001 pixels in all, far too long for one nested call per pixel.
    const int n = 1001;
    BitmapData b(n, n, false, kWhite);
    // A serpentine one pixel wide: walls on every other row, with a gap alternating sides.
    for (int y = 1; y < n; y += 2) {
        b.fillRect({0, double(y), double(n), 1}, kBlack);
        // y / 2 numbers the walls from 0: even ones open at the right end, odd ones at the left,
        // so the fill must cross every row in full.
        b.setPixel32((y / 2) % 2 ? 0 : n - 1, y, kWhite);
    }
    const Rectangle r = floodFill(b, 0, 0, 0xFF0000FF);
    EXPECT_EQ(r.height, n);
    // The last row can be reached only through all 500 gaps, so its middle pixel shows that the
    // fill went the whole way.
    EXPECT_EQ(b.getPixel32(n / 2, n - 1), 0xFF0000FFu);
}
