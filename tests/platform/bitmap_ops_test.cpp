/*
 * Compares drawScaledWhole with BitmapData::draw through a scaling matrix on two destinations that
 * start out identical, then checks a zero factor and a disposed source.
 */
#include "platform/bitmap/BitmapOps.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(BitmapOps, ScaledWholeMatchesDrawThroughAScaling) {
    BitmapData src(3, 2, true, 0xFFFFFFFF);
    src.setPixel32(1, 0, 0xFF000000);
    src.setPixel32(2, 1, 0x80FF0000);
    src.setPixel32(0, 1, 0x00000000);
    for (bool transparent : {false, true}) {
        for (int factor : {1, 2, 4}) {
            // The source is 3x2, so factor 4 covers 12x8: size 5 clips it, 12 fits its width
            // exactly and 20 leaves a border that must keep its fill.
            for (int size : {5, 12, 20}) {  // clipped, exact and larger destinations
                BitmapData viaDraw(size, size, transparent, 0x8040C080);
                BitmapData viaOps(size, size, transparent, 0x8040C080);
                viaDraw.draw(src, Matrix::scaling(factor, factor), false);
                drawScaledWhole(viaOps, src, factor);
                EXPECT_EQ(viaOps.pixels(), viaDraw.pixels()) << transparent << factor << size;
            }
        }
    }
    BitmapData dst(4, 4, false, 0xFF808080);
    uint64_t before = dst.version();
    drawScaledWhole(dst, src, 0);
    EXPECT_EQ(dst.getPixel(0, 0), 0x808080u);
    drawScaledWhole(dst, src, 2);
    EXPECT_GT(dst.version(), before);
    src.dispose();
    EXPECT_THROW(drawScaledWhole(dst, src, 2), std::runtime_error);
}
