// The detector's one-plane binarisation gives the very pixels of the bitmap filters applied in
// turn (grey, 5 by 5 sharpen, 3 by 3 box blur, green threshold), edges and blending included.
#include "SymbolBuilder.h"
#include "platform/bitmap/BitmapFilters.h"
#include "tests/qr_reader/ReferenceFilters.h"
#include "qr/QRCode.h"
#include "qr/reader/Binariser.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using platform::BitmapData;
using platform::BitmapDataPtr;

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
// Must match the green byte of 0xFF888888 in filterChain, or the two sides cut at different greys.
constexpr uint8_t kThreshold = 0x88;

// The filters one after another, as the detector first applied them.
void filterChain(BitmapData& bd, const BitmapData& image) {
    // The picture is drawn over what bd already holds, so old pixels remain outside a smaller
    // picture and can show through translucent ones.
    bd.draw(image);
    qrtest::applyColorMatrix(bd, {0.3, 0.59, 0.11, 0, 0,  //
                                  0.3, 0.59, 0.11, 0, 0,  //
                                  0.3, 0.59, 0.11, 0, 0,  //
                                  0,   0,    0,    0, 255});
    // The weights add up to 1 (25 minus 24), which leaves even areas unchanged. The other settings
    // keep their defaults: divisor 1, alpha copied, edge pixels repeated outwards.
    qrtest::ConvolutionFilter sharpen;
    sharpen.matrixX = sharpen.matrixY = 5;
    sharpen.matrix = {0,  -1, -1, -1, 0,  -1, -1, -2, -1, -1, -1, -2, 25,
                      -2, -1, -1, -1, -2, -1, -1, 0,  -1, -1, -1, 0};
    qrtest::applyConvolution(bd, sharpen);
    qrtest::applyBoxBlur(bd, 3, 3, 1);
    // Only green is compared, which is enough since all three colours are equal by now. Bright
    // pixels become opaque white even where the blur faded their alpha. The others have a green of
    // at most 0x88, so none of them is white and the second call turns them all black.
    platform::threshold(bd, bd.rect(), platform::ThresholdOp::Greater, 0xFF888888, kWhite,
                        0x0000FF00);
    platform::threshold(bd, bd.rect(), platform::ThresholdOp::NotEqual, kWhite, kBlack);
}

BitmapDataPtr randomPicture(int w, int h, unsigned seed, bool withAlpha) {
    // mt19937 yields the same sequence for a seed on every platform, so a failing picture can be
    // made again. Opaque pictures get their alpha set by hand because the pixels are written
    // directly.
    auto pic = std::make_shared<BitmapData>(w, h, withAlpha);
    std::mt19937 rng(seed);
    for (uint32_t& p : pic->pixels()) {
        p = uint32_t(rng());
        if (!withAlpha) p |= 0xFF000000;
    }
    return pic;
}

// A leftover also sets the size of the working bitmap, which may then differ from the image's.
struct Case {
    const char* name;
    BitmapDataPtr image;
    BitmapDataPtr leftover;  // what the working bitmap held before (null: transparent black)
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The first pictures are narrower or lower than the 5 by 5 kernel, so every pixel of theirs needs
// the edge rule; in five_square just the middle one does not. The last ones pair translucent
// pixels and unequal sizes with earlier contents.
std::vector<Case> cases() {
    qr::QRCode encoder(1);
    encoder.encode("binarise me");
    qrtest::Scene scene;
    scene.width = 300, scene.height = 260, scene.angleDeg = 4, scene.scale = 1.3;
    scene.centreX = 150, scene.centreY = 130, scene.noise = 12;
    return {
        {"one_pixel", randomPicture(1, 1, 1, false), nullptr},
        {"one_row", randomPicture(9, 1, 2, false), nullptr},
        {"one_column", randomPicture(1, 7, 3, false), nullptr},
        {"two_by_three", randomPicture(2, 3, 4, false), nullptr},
        {"five_square", randomPicture(5, 5, 5, false), nullptr},
        {"noise", randomPicture(97, 61, 6, false), nullptr},
        {"soft_noise", qrtest::noisePicture(80, 90, 7), nullptr},
        {"symbol_scene", qrtest::composeScene(*encoder.bitmapData(), scene), nullptr},
        {"translucent_over_transparent", randomPicture(40, 30, 8, true), nullptr},
        {"translucent_over_leftovers", randomPicture(40, 30, 9, true),
         randomPicture(40, 30, 10, true)},
        {"smaller_image", randomPicture(20, 10, 11, true), randomPicture(33, 17, 12, true)},
        {"larger_image", randomPicture(50, 40, 13, false), randomPicture(30, 20, 14, true)},
    };
}

class BinariserTest : public ::testing::TestWithParam<Case> {};

TEST_P(BinariserTest, SamePixelsAsTheFilterChain) {
    const Case& c = GetParam();
    const int w = c.leftover ? c.leftover->width() : c.image->width();
    const int h = c.leftover ? c.leftover->height() : c.image->height();
    BitmapData expected(w, h, true, 0), actual(w, h, true, 0);
    // Both sides must start from identical pixels, since the old contents are part of the result.
    if (c.leftover) expected.pixels() = actual.pixels() = c.leftover->pixels();
    filterChain(expected, *c.image);
    qr::Binariser binariser;
    binariser.run(actual, *c.image, kThreshold);
    // Stops here on a mismatch, because the second round starts from these pixels and would
    // compare nothing useful.
    ASSERT_EQ(actual.pixels(), expected.pixels());
    // A second picture through the same buffers, over what the first left behind.
    filterChain(expected, *c.image);
    // The same Binariser object runs again, so state kept from the first run would show up as a
    // difference.
    binariser.run(actual, *c.image, kThreshold);
    EXPECT_EQ(actual.pixels(), expected.pixels());
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, BinariserTest, ::testing::ValuesIn(cases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Binariser, ReusedForPicturesOfOtherSizes) {
    qr::Binariser binariser;
    // The sizes grow and shrink in turn: 7 by 45 is narrower but taller than the one before, and 3
    // by 3 follows the largest. Buffers sized or filled for an earlier picture would give wrong
    // pixels.
    for (auto [w, h] : {std::pair{30, 20}, {7, 45}, {64, 64}, {3, 3}}) {
        const auto image = randomPicture(w, h, unsigned(w * h), false);
        BitmapData expected(w, h, true, 0), actual(w, h, true, 0);
        filterChain(expected, *image);
        binariser.run(actual, *image, kThreshold);
        EXPECT_EQ(actual.pixels(), expected.pixels()) << w << " by " << h;
    }
}

}  // namespace
