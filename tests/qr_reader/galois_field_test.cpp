/*
 * Checks the lookup tables and arithmetic of the two finite fields used in decoding, with 16 and
 * 256 elements. Elements are handled as powers of α, where multiplying adds exponents, or as bit
 * vectors, where adding is XOR; the tables convert between them, and zero, which is no power, is
 * marked by -1.
 */
#include "qr/reader/GaloisField.h"

#include <gtest/gtest.h>

using namespace qr;

TEST(GFstatic, TablesAreTheStandardFields) {
    EXPECT_EQ(GFstatic::_power2vector_4[4], 0x3u);    // α^4 = α + 1
    EXPECT_EQ(GFstatic::_power2vector_4[15], 1u);
    EXPECT_EQ(GFstatic::_power2vector_8[8], 0x1Du);   // α^8 = x^4 + x^3 + x^2 + 1
    EXPECT_EQ(GFstatic::_power2vector_8[255], 1u);
    EXPECT_EQ(GFstatic::_vector2power_4[0], -1);
    EXPECT_EQ(GFstatic::_vector2power_8[0], -1);
    // Stops before 255 because α^255 is 1 again, and the vector 1 maps back to power 0.
    for (int p = 0; p < 255; ++p)
        ASSERT_EQ(GFstatic::_vector2power_8[GFstatic::_power2vector_8[size_t(p)]], p);
    for (int p = 0; p < 15; ++p)
        ASSERT_EQ(GFstatic::_vector2power_4[GFstatic::_power2vector_4[size_t(p)]], p);
}

TEST(G8Num, ArithmeticHasValueSemantics) {
    const G8Num a(10), b(250);
    const G8Num product = a.multiply(b);
    EXPECT_EQ(product.getPower(), (10 + 250) % 255);
    EXPECT_EQ(a.getPower(), 10);  // operands unchanged
    EXPECT_EQ(a.plus(a).getVector(), 0u);
    EXPECT_TRUE(a.plus(a).isZero());
    EXPECT_EQ(a.multiply(a.inverse()).getVector(), 1u);
    EXPECT_TRUE(G8Num(-1).multiply(a).isZero());
    EXPECT_TRUE(G8Num(-1).inverse().isZero());  // zero has no inverse, and must not fail
    EXPECT_EQ(G8Num(300).getPower(), 45);
    G8Num v;
    v.setVector(0x1D);
    EXPECT_EQ(v.getPower(), 8);
}

TEST(G4Num, MultiplicationWrapsModulo15) {
    const G4Num a(14), b(3);
    // 14 + 3 = 17 wraps to 2, and α^2 is the vector 4.
    EXPECT_EQ(a.multiply(b).getPower(), 2);
    EXPECT_EQ(a.multiply(b).getVector(), 4u);
    EXPECT_EQ(G4Num(1).plus(G4Num(0)).getVector(), 3u);  // α + 1
}
