/*
 * Checks the filters that make pixels from no input, constants and gradients, and then the
 * low-pass filter, by pulling whole rows and comparing bytes. The factories answer null for
 * arguments they refuse, so the gradient tests assert on the pointer before they pull. A filter
 * that comes back belongs to the test, which deletes it. newLmfLowPass also takes over its source
 * filter, except when it answers null.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/sources.h"

namespace {

class Sources : public ColorSpaces {};

// The type is the raw code of a pixel type: 1 goes with the Bitonal constants below and 4 with the
// Rgba one. Components left out are 0.
LmPixel pixelOf(int32_t type, int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    return LmPixel{LmPixTyp(type), {a, b, c, d}};
}

// Two palette entries serve as the ends of a ramp. The second is (200, 100, 50), not white, so
// swapped components show in the Rgba rows. The Byte gradients below are expected to end at 200,
// the red component, and not at a weighted gray.
CsSpace blackToWhite() {
    const CsRgb8 colours[2] = {CsRgb8(0, 0, 0, 255), CsRgb8(200, 100, 50, 255)};
    return CsSpace(csSpaceRepConstructor1(csRgb, 2, 0, colours, nullptr));
}

TEST_F(Sources, ConstantImages) {
    // The component 5 counts as a set bit. Nine columns need two bytes, and the seven padding bits
    // are filled too, hence 0xFF twice.
    Lmf* ones = newLmfConst(LmSize(9, 2), LmPixTyp(LmPixTyp::Bitonal), csBitonal, pixelOf(1, 5));
    EXPECT_EQ(pullAll(*ones, 2)[1], (Bytes{0xFF, 0xFF}));
    delete ones;
    Lmf* zeros = newLmfConst(LmSize(9, 1), LmPixTyp(LmPixTyp::Bitonal), csBitonal, pixelOf(1, 0));
    EXPECT_EQ(pullAll(*zeros, 2)[0], (Bytes{0, 0}));
    delete zeros;
    Lmf* colour =
        newLmfConst(LmSize(2, 1), LmPixTyp(LmPixTyp::Rgba), csRgb, pixelOf(4, 1, 2, 3, 4));
    EXPECT_EQ(pullAll(*colour, 8)[0], (Bytes{1, 2, 3, 4, 1, 2, 3, 4}));
    delete colour;
    EXPECT_EQ(newLmfConst(LmSize(2, 1), LmPixTyp(LmPixTyp::Rgb), csRgb, pixelOf(1, 9)), nullptr);
    EXPECT_EQ(newLmfConst(LmSize(2, 1), LmPixTyp(LmPixTyp::Rgb), csGray, pixelOf(4, 9)), nullptr);
    EXPECT_EQ(newLmfConst(LmSize(0, 1), LmPixTyp(LmPixTyp::Byte), csGray, pixelOf(4, 9)), nullptr);
    // Both sides are negative here, so their product, 25, is positive and a check of the area
    // alone would let this size through.
    EXPECT_EQ(newLmfConst(LmSize(-5, -5), LmPixTyp(LmPixTyp::Byte), csGray, pixelOf(4, 9)),
              nullptr);
}

TEST_F(Sources, LinearGradientDownwards) {
    Lmf* gradient = newLmfGradient(LmSize(3, 13), LmPixTyp(LmPixTyp::Rgba), Lmf::GradientLinear,
                                   Lmf::GradientRgb, LmSize(0, 0), LmSize(0, 10), blackToWhite(),
                                   nullptr, nullptr);
    ASSERT_NE(gradient, nullptr);
    // Four bytes are one Rgba pixel, so only the first of the three columns is compared.
    Rows rows = pullAll(*gradient, 4);
    EXPECT_EQ(rows[0], (Bytes{0, 0, 0, 255}));
    // Row 5 is halfway from row 0 to row 10, which halves each component: 200, 100, 50 become 100,
    // 50, 25.
    EXPECT_EQ(rows[5], (Bytes{100, 50, 25, 255}));
    EXPECT_EQ(rows[10], (Bytes{200, 100, 50, 255}));
    // Rows past the end point keep the last colour instead of running on or starting again.
    EXPECT_EQ(rows[12], (Bytes{200, 100, 50, 255}));
    delete gradient;
}

TEST_F(Sources, LinearGradientAcrossColumnsFollowsThePerpendiculars) {
    const CsRgb8 colours[2] = {CsRgb8(0, 0, 0, 255), CsRgb8(255, 255, 255, 255)};
    const CsSpace stops(csSpaceRepConstructor1(csRgb, 2, 0, colours, nullptr));
    // Each row's ramp positions start at its crossing with the perpendicular through the first
    // point and step by the table of truncated column steps (towards zero when negative).
    const struct {
        LmSize from;
        LmSize to;
        Rows rows;
    } cases[] = {
        {LmSize(0, 0), LmSize(4, 0), {{0, 64, 128, 191, 255}}},
        {LmSize(4, 0), LmSize(0, 0), {{255, 255, 191, 128, 0}}},
        {LmSize(0, 0),
         LmSize(2, 2),
         {{0, 85, 170, 170, 255}, {85, 170, 255, 255, 255}, {170, 255, 255, 255, 255}}},
    };
    // The first case is 255 x / 4, rounded. The second is not its mirror image: the truncated
    // steps leave column 1 at position 4 of 4, and columns 2 to 4 at 3, 2 and 0. The diagonal is
    // about 2.83 long and moves in thirds of 255.
    for (auto const& [from, to, rows] : cases) {
        // The expected rows also set the height, so a case needs no size of its own.
        Lmf* gradient = newLmfGradient(LmSize(5, static_cast<int32_t>(rows.size())),
                                       LmPixTyp(LmPixTyp::Byte), Lmf::GradientLinear,
                                       Lmf::GradientRgb, from, to, stops, nullptr, nullptr);
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(pullAll(*gradient, 5), rows) << from.width << "," << from.height;
        delete gradient;
    }
}

TEST_F(Sources, CircularGradientEndsAtItsRadius) {
    // The second point gives the half axes, 10 and 10, and does not lie on the circle. A radius
    // reaching to it would be about 14.1, and column 11 would then be near 156 instead of 200.
    Lmf* gradient = newLmfGradient(LmSize(30, 1), LmPixTyp(LmPixTyp::Byte), Lmf::GradientRadial,
                                   Lmf::GradientRgb, LmSize(0, 0), LmSize(10, 10), blackToWhite(),
                                   nullptr, nullptr);
    ASSERT_NE(gradient, nullptr);
    Bytes row = pullAll(*gradient, 30)[0];
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[11], 200);
    EXPECT_GT(row[5], 0);
    EXPECT_LT(row[5], 200);
    delete gradient;
}

TEST_F(Sources, EllipticalAndRectangularGradientsEndAtTheirAxes) {
    // Measured from the centre (10, 10), the half axes are 4 and 2 in the first two cases. The
    // last two have one axis of length 0, which must still give the first colour at the centre and
    // the last colour in the far corners.
    const struct {
        Lmf::Gradient shape;
        LmSize to;
    } cases[] = {{Lmf::GradientRadial, LmSize(14, 12)},
                 {Lmf::GradientRectangular, LmSize(14, 12)},
                 {Lmf::GradientRadial, LmSize(14, 10)},
                 {Lmf::GradientRadial, LmSize(10, 14)}};
    for (auto const& [shape, to] : cases) {
        Lmf* gradient =
            newLmfGradient(LmSize(21, 21), LmPixTyp(LmPixTyp::Byte), shape, Lmf::GradientRgb,
                           LmSize(10, 10), to, blackToWhite(), nullptr, nullptr);
        ASSERT_NE(gradient, nullptr) << shape;
        Rows rows = pullAll(*gradient, 21);
        EXPECT_EQ(rows[10][10], 0) << shape << " " << to.width;
        EXPECT_EQ(rows[0][0], 200) << shape << " " << to.width;
        EXPECT_EQ(rows[20][20], 200) << shape << " " << to.width;
        delete gradient;
    }
}

TEST_F(Sources, HueGradientsTurnTheOtherWayRound) {
    const CsRgb8 colours[2] = {CsRgb8(255, 0, 0, 255), CsRgb8(0, 0, 255, 255)};
    const CsSpace stops(csSpaceRepConstructor1(csRgb, 2, 0, colours, nullptr));
    // The middle tells the two directions apart: upwards it is 240 / 2 = 120 degrees, downwards it
    // is halfway from 0 to -120, which is 300. Both end at the same blue.
    const struct {
        Lmf::GradientType interpolation;
        int32_t greenAtMiddle;
    } cases[] = {{Lmf::GradientHueUp, 255}, {Lmf::GradientHueDown, 0}};
    for (auto const& [interpolation, green] : cases) {
        Lmf* gradient =
            newLmfGradient(LmSize(1, 11), LmPixTyp(LmPixTyp::Rgba), Lmf::GradientLinear,
                           interpolation, LmSize(0, 0), LmSize(0, 10), stops, nullptr, nullptr);
        ASSERT_NE(gradient, nullptr);
        Rows rows = pullAll(*gradient, 4);
        // Red (0 degrees) to blue (240): upwards through green at 120, downwards through magenta.
        EXPECT_EQ(rows[5][1], green) << interpolation;
        EXPECT_EQ(rows[10], (Bytes{0, 0, 255, 255}));
        delete gradient;
    }
}

TEST_F(Sources, GradientArgumentsThatMakeNoFilter) {
    // Stop positions must not fall from one entry to the next.
    const double descending[2] = {0.8, 0.2};
    EXPECT_EQ(newLmfGradient(LmSize(3, 3), LmPixTyp(LmPixTyp::Byte), static_cast<Lmf::Gradient>(3),
                             Lmf::GradientRgb, LmSize(0, 0), LmSize(1, 1), blackToWhite(), nullptr,
                             nullptr),
              nullptr);
    EXPECT_EQ(newLmfGradient(LmSize(3, 3), LmPixTyp(LmPixTyp::Byte), Lmf::GradientLinear,
                             Lmf::GradientRgb, LmSize(0, 0), LmSize(1, 1), blackToWhite(),
                             descending, nullptr),
              nullptr);
    // The ramp's colours come from the space passed in, and plain csGray is refused for that
    // purpose.
    EXPECT_EQ(
        newLmfGradient(LmSize(3, 3), LmPixTyp(LmPixTyp::Byte), Lmf::GradientLinear,
                       Lmf::GradientRgb, LmSize(0, 0), LmSize(1, 1), csGray, nullptr, nullptr),
        nullptr);
}

TEST_F(Sources, LowPassSums) {
    RowsFilter* one = grayRow({1});
    // A width of 1 changes nothing, so the source itself comes back. There is one object here, and
    // it is deleted once.
    EXPECT_EQ(newLmfLowPass(one, Lmf::FilterBox, 1), one);
    delete one;
    Lmf* constant =
        newLmfLowPass(new RowsFilter(Rows(5, Bytes(6, 100)), 6, LmPixTyp(LmPixTyp::Byte), csGray),
                      Lmf::FilterBox, 3);
    // The border pixels must stay at 100 too, so the weights have to add up to the whole where the
    // box reaches beyond the image.
    for (Bytes const& row : pullAll(*constant, 6)) EXPECT_EQ(row, Bytes(6, 100));
    delete constant;
    Lmf* black =
        newLmfLowPass(new RowsFilter(Rows(3, Bytes(4, 0)), 4, LmPixTyp(LmPixTyp::Byte), csGray),
                      Lmf::FilterBox, 20);
    // The expected value is 2, not 0. It is compared exactly, so a change to the arithmetic of the
    // sums shows up here.
    EXPECT_EQ(pullAll(*black, 4)[1], Bytes(4, 2));
    delete black;
    // One row stands for the rows above and below it.
    Lmf* single = newLmfLowPass(grayRow({0, 90, 0}), Lmf::FilterTriangle, 3);
    // The weights are 1/4, 1/2, 1/4: the middle gives 90 / 2 = 45, its neighbours 90 / 4 = 22.5,
    // rounded to 23.
    EXPECT_EQ(pullAll(*single, 3)[0], (Bytes{23, 45, 23}));
    delete single;
    RowsFilter* kept = grayRow({1});
    EXPECT_EQ(newLmfLowPass(kept, static_cast<Lmf::Filter>(4), 3), nullptr);
    // After a null answer the source still belongs to the caller.
    delete kept;
}

}  // namespace
