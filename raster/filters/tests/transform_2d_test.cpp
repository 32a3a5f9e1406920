/*
 * Checks the 3 x 3 transforms: rotation about a centre, the order of products, the division by the
 * last row, and the inverse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "raster/filters/transform_2d.h"

namespace {

TEST(Transform2D, RotationAboutACentreKeepsTheCentre) {
    const LmSizeReal centre(7, -3);
    const Lm2DTransform identity(1, 0, centre);
    for (unsigned long i = 0; i < 3; ++i) {
        for (unsigned long j = 0; j < 3; ++j) EXPECT_EQ(identity(i, j), i == j ? 1 : 0);
    }
    const Lm2DTransform turn(2, std::numbers::pi / 3, centre);
    const LmSizeReal mapped = turn * centre;
    EXPECT_NEAR(mapped.x(), 7, 1e-12);
    EXPECT_NEAR(mapped.y(), -3, 1e-12);
    // In doubles the cosine of pi / 2 is about 6e-17, not 0, so a quarter turn has to be
    // recognised despite rounding.
    const Lm2DTransform quarter(1, std::numbers::pi / 2, LmSizeReal(0, 0));
    EXPECT_EQ(quarter.isNonOrthoRotation(), 0u);
    EXPECT_EQ(Lm2DTransform(1, std::numbers::pi / 4, centre).isNonOrthoRotation(), 1u);
}

TEST(Transform2D, ProductAppliesTheRightOperandFirst) {
    const Lm2DTransform scale(2, LmSizeReal(0, 0));
    const Lm2DTransform shift(1, LmSizeReal(1, 0));
    // The shift takes 0 to 1 and the scale doubles it to 2; the other way round, 0 stays 0 and
    // becomes 1.
    EXPECT_EQ((scale * shift) * LmSizeReal(0, 0), LmSizeReal(2, 0));
    EXPECT_EQ((shift * scale) * LmSizeReal(0, 0), LmSizeReal(1, 0));
}

TEST(Transform2D, MappingDividesOnlyByAProjectiveRow) {
    Lm2DTransform halving(1, LmSizeReal(0, 0));
    halving(2, 2) = 2.0;
    EXPECT_EQ(halving * LmSizeReal(4, 6), LmSizeReal(2, 3));
    // Halves round upwards, not away from zero: 2.5 gives 3, -2.5 gives -2.
    EXPECT_EQ(LmSizeReal(2.5, -2.5).toSize(), LmSize(3, -2));
}

TEST(Transform2D, SingularTransformsAndTheirInverse) {
    // The determinant is scale * scale * corner. For 1e-6 it is 1e-12, not zero, yet it counts as
    // singular, and so does NaN.
    const struct {
        double scale;
        double corner;
        unsigned singular;
    } cases[] = {{0, 1, 1}, {1, 0, 1}, {1e-6, 1, 1}, {2, 1, 0}, {NAN, 1, 1}};
    for (auto const& [scale, corner, singular] : cases) {
        Lm2DTransform m(scale, LmSizeReal(3, 4));
        m(2, 2) = corner;
        EXPECT_EQ(m.isSingular(), singular) << scale << " " << corner;
    }
    const Lm2DTransform m(1, 0.3, LmSizeReal(5, 9));
    const Lm2DTransform product = m * m.inverse();
    for (unsigned long i = 0; i < 3; ++i) {
        for (unsigned long j = 0; j < 3; ++j) EXPECT_NEAR(product(i, j), i == j ? 1 : 0, 1e-12);
    }
    // Inverting a singular transform yields elements that are not finite, so callers have to ask
    // isSingular first.
    const Lm2DTransform broken = Lm2DTransform(0, LmSizeReal(0, 0)).inverse();
    EXPECT_FALSE(std::isfinite(broken(0, 0)));
}

}  // namespace
