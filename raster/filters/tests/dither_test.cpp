/*
 * Checks the two ways of reducing gray to few levels: error diffusion through newLmfDiffuse and
 * threshold matrices through newLmfOrderedDither. Sources are short gray rows, targets are
 * csBitonal or a small gray palette from grayRamp, and the expected bits or indices follow from
 * the arithmetic. In the bitonal results, diffusion sets the bit of a dark pixel while ordered
 * dithering sets that of a bright one.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/dither.h"

namespace {

class Dither : public ColorSpaces {};

// Only the first count is used for a gray ramp; its entries run evenly from black to white, so 4
// levels lie 85 apart.
CsSpace grayRamp(int32_t levels) {
    const int32_t counts[4] = {levels, 0, 0, 0};
    return CsSpace(csSpaceRepConstructor2(csGray, counts, 0, CsRgb8(0, 0, 0, 255),
                                          CsRgb8(255, 255, 255, 255), nullptr));
}

TEST_F(Dither, DiffusionToBitsAndIntoTheInputsOwnSpace) {
    RowsFilter* gray = grayRow({0, 255});
    EXPECT_EQ(newLmfDiffuse(gray, csGray), gray);
    Lmf* bits = newLmfDiffuse(gray, csBitonal);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->pixTyp().index(), LmPixTyp::Bitonal);
    // Two pixels use only the top two bits, so the mask drops the padding. Black sets its bit and
    // white does not.
    EXPECT_EQ(pullAll(*bits, 1)[0][0] & 0xC0, 0x80);
    delete bits;
    // A 1-bit input into a 0/1 palette is only relabelled.
    const CsSpace zeroOne = grayRamp(2);
    auto* ones = new RowsFilter({{0xFF}}, 8, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    EXPECT_EQ(newLmfDiffuse(ones, zeroOne), ones);
    EXPECT_TRUE(ones->colorSpace().isSame(zeroOne));
    delete ones;
}

TEST_F(Dither, BitDiffusionWalksOddRowsFromTheRightInTheirOwnBitOrder) {
    auto* gray =
        new RowsFilter({Bytes(4, 128), Bytes(4, 128)}, 4, LmPixTyp(LmPixTyp::Byte), csGray);
    Lmf* bits = newLmfDiffuse(gray, csBitonal);
    ASSERT_NE(bits, nullptr);
    const Rows rows = pullAll(*bits, 1);
    ASSERT_EQ(rows.size(), 2u);
    // Row 0: 128 is not below 128, then 128 - 55 = 73 is. Row 1 starts at its last pixel (148,
    // clear) and carries leftwards; its bits stay at their own pixels.
    EXPECT_EQ(rows[0][0] & 0xF0, 0x50);
    // From the right the decisions are clear, set, clear, set; stored at their own pixels, they
    // read 1010 from the left.
    EXPECT_EQ(rows[1][0] & 0xF0, 0xA0);
    delete bits;
}

TEST_F(Dither, DiffusionIntoAGrayRampKeepsItsLevels) {
    const CsSpace ramp = grayRamp(4);  // 0, 85, 170, 255
    Lmf* indices = newLmfDiffuse(grayRow({0, 85, 170, 255}), ramp);
    ASSERT_NE(indices, nullptr);
    // Each gray is exactly a level of the ramp, so no error is carried and the index is the gray
    // divided by 85.
    EXPECT_EQ(pullAll(*indices, 4)[0], (Bytes{0, 1, 2, 3}));
    delete indices;
}

TEST_F(Dither, GeneratedMatricesAndTheirPhase) {
    // Order 3 has no generated matrix and becomes 8; order 4 starts at row 2, column 1 with
    // phase (1, 2): entries 11, 1, 9, 3.
    // Gray g sets the bit when g / 16 >= the entry (order 4: 256 / 16 = 16).
    Lmf* dither =
        newLmfOrderedDither(grayRow({176, 176, 176, 176}), csBitonal, 4, LmSize(1, 2), nullptr);
    ASSERT_NE(dither, nullptr);
    // 176 / 16 = 11: entries 11, 1, 9, 3 all at most 11.
    EXPECT_EQ(pullAll(*dither, 1)[0][0] & 0xF0, 0xF0);
    delete dither;
    Lmf* darker =
        newLmfOrderedDither(grayRow({160, 160, 160, 160}), csBitonal, 4, LmSize(1, 2), nullptr);
    // 160 / 16 = 10: entry 11 is above it.
    EXPECT_EQ(pullAll(*darker, 1)[0][0] & 0xF0, 0x70);
    // Only the first pixel, the one under entry 11, stays clear: 0111 in the top four bits.
    delete darker;
}

TEST_F(Dither, BitonalOrderedDitherSetsBrightPixels) {
    // Black and white must come out the same whatever the matrix. Sixteen rows run through every
    // row of a matrix of order 2, 4, 8 or 16.
    for (long order : {2L, 3L, 4L, 16L}) {
        Lmf* dither = newLmfOrderedDither(
            new RowsFilter(Rows(16, Bytes{0, 255, 0, 255}), 4, LmPixTyp(LmPixTyp::Byte), csGray),
            csBitonal, order, LmSize(0, 0), nullptr);
        ASSERT_NE(dither, nullptr);
        for (Bytes const& row : pullAll(*dither, 1)) EXPECT_EQ(row[0] & 0xF0, 0x50) << order;
        delete dither;
    }
}

TEST_F(Dither, OrdersTheMatrixCannotHaveAreRefused) {
    // The array really has 17 x 17 entries, so order 17 is refused for its size and not for lack
    // of data.
    const long matrix[17 * 17] = {};
    for (long order : {0L, -3L, 17L}) {
        RowsFilter* gray = grayRow({1});
        EXPECT_EQ(newLmfOrderedDither(gray, csBitonal, order, LmSize(0, 0), matrix), nullptr)
            << order;
        // After a refusal the input still belongs to the test.
        delete gray;
    }
}

TEST_F(Dither, OrderedDitherIntoAGrayRamp) {
    const CsSpace ramp = grayRamp(3);  // 0, 128, 255
    Lmf* dither = newLmfOrderedDither(grayRow({0, 128, 255, 64}), ramp, 2, LmSize(0, 0), nullptr);
    ASSERT_NE(dither, nullptr);
    Bytes row = pullAll(*dither, 4)[0];
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[1], 1);
    EXPECT_EQ(row[2], 2);
    // 64 lies between the levels 0 and 128, so the matrix entry decides between index 0 and 1, and
    // both are accepted.
    EXPECT_LE(row[3], 1);
    delete dither;
}

}  // namespace
