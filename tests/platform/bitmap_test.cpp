/*
 * Exercises BitmapData pixel by pixel: reads, writes and fills at and past the edges, drawing
 * through a matrix, and raw copies. Drawing picks the source pixel under each destination pixel's
 * centre and blends it, while copying replaces what was there.
 */
#include "platform/bitmap/BitmapData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

TEST(BitmapData, PixelsFillAndBounds) {
    BitmapData b(4, 3, false, 0x00123456);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF123456u);  // opaque keeps alpha
    b.setPixel32(1, 1, 0x00000000);
    EXPECT_EQ(b.getPixel32(1, 1), 0xFF000000u);
    b.setPixel(9, 9, 0xFFFFFF);  // outside: ignored
    EXPECT_EQ(b.getPixel(9, 9), 0u);
    // The rectangle runs past both edges of the 4x3 bitmap, so only columns 2 and 3 of rows 1 and
    // 2 are filled.
    b.fillRect({2, 1, 10, 10}, 0xFFFF0000);
    EXPECT_EQ(b.getPixel(3, 2), 0xFF0000u);
    EXPECT_EQ(b.getPixel(1, 2), 0x123456u);
    EXPECT_THROW(BitmapData(0, 5), std::invalid_argument);
}

TEST(BitmapData, DrawThroughMatrixNearestNeighbour) {
    BitmapData src(2, 2, false, 0xFFFFFFFF);
    src.setPixel(1, 0, 0x000000);
    BitmapData dst(8, 8, false, 0xFF808080);
    // Each source pixel becomes a 4x4 block: the black one at (1, 0) covers columns 4 to 7 of rows
    // 0 to 3.
    dst.draw(src, Matrix::scaling(4, 4));
    EXPECT_EQ(dst.getPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(dst.getPixel(4, 0), 0x000000u);
    EXPECT_EQ(dst.getPixel(7, 3), 0x000000u);
    EXPECT_EQ(dst.getPixel(7, 4), 0xFFFFFFu);
    Matrix shifted = Matrix::translation(6, 6);
    dst.draw(src, shifted);  // clipped at the edge
    EXPECT_EQ(dst.getPixel(6, 6), 0xFFFFFFu);
}

TEST(BitmapData, WholePixelShiftsBlendEachPixelOnce) {
    BitmapData src(4, 3, true, 0);
    // Alpha runs 0x3F, 0x7F, 0xBF, 0xFF across the columns and green differs in all twelve pixels,
    // so a wrong neighbour or a translucent pixel blended twice shows up.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) src.setPixel32(x, y, uint32_t(0x40 * (x % 4) + 0x3F) << 24 | uint32_t(x * 60 + y * 20) << 8);
    // With 2.5 across, column 2 has its centre at 2.5 and so reads source column 0.
    const Point shifts[] = {{0, 0}, {3, 2}, {-2, -1}, {5, 4}, {-4, 0}, {2.5, 1}};
    for (const Point& shift : shifts) {
        BitmapData dst(6, 5, true, 0xFF2050A0);
        dst.draw(src, Matrix::translation(shift.x, shift.y));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                // The source pixel whose centre the destination pixel's centre falls on.
                const double sx = std::floor(x + 0.5 - shift.x), sy = std::floor(y + 0.5 - shift.y);
                const bool inside = sx >= 0 && sy >= 0 && sx < 4 && sy < 3;
                const uint32_t want = inside ? blendOver(0xFF2050A0, src.getPixel32(int(sx), int(sy))) : 0xFF2050A0;
                EXPECT_EQ(dst.getPixel32(x, y), want) << shift.x << "," << shift.y << " at " << x << "," << y;
            }
    }
}

TEST(BitmapData, CopyPixelsAndDispose) {
    BitmapData src(3, 3, true, 0x00000000);
    src.setPixel32(2, 2, 0x80FF0000);
    BitmapData dst(3, 3, true, 0xFF00FF00);
    dst.copyPixels(src, {2, 2, 1, 1}, {0, 0});
    EXPECT_EQ(dst.getPixel32(0, 0), 0x80FF0000u);
    EXPECT_EQ(dst.getPixel32(1, 1), 0xFF00FF00u);
    dst.dispose();
    EXPECT_THROW(dst.getPixel(0, 0), std::runtime_error);
}
