/*
 * Checks affine resampling by placing small images through hand-made matrices and comparing the
 * pulled pixels with values worked out on paper. Rows written in a test become an LmImg through
 * imageOf, newLmfAnyAffine turns image, matrix and output size into a filter, and pullAll reads
 * that filter row by row. The caller deletes the filter; the image stays usable for further calls.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/affine.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"

#include <cmath>
#include <numbers>

namespace {

class Affine : public ColorSpaces {
protected:
    // Hides the base fixture's SetUpTestSuite instead of extending it, so csInit has to be called
    // here as well, before lmEnter. TearDownTestSuite pairs the latter with lmExit.
    static void SetUpTestSuite() {
        csInit();
        lmEnter(0x8000000, 0, 0);
    }
    static void TearDownTestSuite() { lmExit(); }
};

// The source filter lives on the stack and dies on return, so the image has to take its rows
// during construction.
LmImg imageOf(Rows const& rows, int32_t width, LmPixTyp type, CsSpace const& space) {
    RowsFilter source(rows, width, type, space);
    return LmImg(lmImgRepConstructor3(&source, lmSizeAny));
}

// Pixel (x, y) holds 10y + x, which tells pixels apart as long as the width is at most 10.
Rows numbered(int32_t width, int32_t height) {
    Rows rows;
    for (int32_t y = 0; y < height; ++y) {
        Bytes row;
        for (int32_t x = 0; x < width; ++x) row.push_back(static_cast<uint8_t>(10 * y + x));
        rows.push_back(row);
    }
    return rows;
}

TEST_F(Affine, AQuarterTurnIsExact) {
    const Rows rows = numbered(4, 3);
    LmImg image = imageOf(rows, 4, LmPixTyp(LmPixTyp::Byte), csGray);
    // +90 degrees: (x, y) goes to (2 - y, x) in a 3 x 4 output.
    Lm2DTransform turn(1, std::numbers::pi / 2, LmSizeReal(0, 0));
    // The cosine of a rounded pi / 2 is tiny but not zero; clearing both diagonal entries makes
    // the matrix an exact quarter turn.
    turn(0, 0) = 0;
    turn(1, 1) = 0;
    turn(0, 2) = 2;
    Lmf* turned = newLmfAnyAffine(image, turn, LmSize(3, 4), Lmf::QualityBest, lmPixelNull);
    ASSERT_NE(turned, nullptr);
    ASSERT_EQ(turned->isValid(), 1u);
    Rows out = pullAll(*turned, 3);
    // Runs the turn backwards: output (0, 0) comes from row 2, column 0, which holds 20, and
    // output (2, 3) from row 0, column 3, which holds 3.
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(out[static_cast<size_t>(y)][static_cast<size_t>(x)],
                      rows[static_cast<size_t>(2 - x)][static_cast<size_t>(y)])
                << x << " " << y;
    }
    delete turned;
}

TEST_F(Affine, SingularAndOffImageTransforms) {
    LmImg image = imageOf(numbered(4, 4), 4, LmPixTyp(LmPixTyp::Byte), csGray);
    EXPECT_EQ(newLmfAnyAffine(image, Lm2DTransform(0, LmSizeReal(0, 0)), LmSize(4, 4),
                              Lmf::QualityBest, lmPixelNull),
              nullptr);
    // A pure shift by 100 leaves nothing of a 4-pixel image in a 4-pixel output and answers null,
    // unlike the turned case below, which still gives a filter.
    EXPECT_EQ(newLmfAnyAffine(image, Lm2DTransform(1, LmSizeReal(100, 0)), LmSize(4, 4),
                              Lmf::QualityBest, lmPixelNull),
              nullptr);
    EXPECT_EQ(newLmfAnyAffine(image, Lm2DTransform(1, LmSizeReal(0, 0)), LmSize(0, 4),
                              Lmf::QualityBest, lmPixelNull),
              nullptr);
    // A slight turn far off the image gives rows of background.
    LmPixel background{LmPixTyp(LmPixTyp::Byte), {99, 0, 0, 0}};
    Lmf* away = newLmfAnyAffine(image, Lm2DTransform(1, 0.1, LmSizeReal(-500, -500)), LmSize(3, 2),
                                Lmf::QualityNearest, background);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(pullAll(*away, 3), (Rows{{99, 99, 99}, {99, 99, 99}}));
    delete away;
}

TEST_F(Affine, BilinearEnlargementHitsTheCornersAndMixesTheCentre) {
    LmImg image = imageOf({{0, 100}, {200, 255}}, 2, LmPixTyp(LmPixTyp::Byte), csGray);
    // Scale 4 with a slight turn, so that the general path interpolates.
    Lm2DTransform m(4, LmSizeReal(0, 0));
    // Too small to move a sample visibly: across 5 rows it adds up to less than 1e-9 of a pixel.
    m(0, 1) = -2e-10;
    Lmf* enlarged = newLmfAnyAffine(image, m, LmSize(5, 5), Lmf::QualityBest, lmPixelNull);
    ASSERT_NE(enlarged, nullptr);
    Rows out = pullAll(*enlarged, 5);
    EXPECT_EQ(out[0][0], 0);
    EXPECT_EQ(out[0][4], 100);
    EXPECT_EQ(out[4][0], 200);
    EXPECT_EQ(out[4][4], 255);
    // Output 2 at scale 4 lies at 0.5 on both axes, so the four pixels weigh the same: 555 / 4 =
    // 138.75, delivered as 138.
    EXPECT_EQ(out[2][2], 138);
    delete enlarged;
}

TEST_F(Affine, BitsBeyondTheFirstWordOfARowAreRead) {
    // Columns 32 to 63 black: the second 32-bit word of each row.
    const Rows rows(4, Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    LmImg image = imageOf(rows, 64, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    // Scale 1 with a slight turn, so that the general path samples every bit where it lies.
    Lm2DTransform m(1, LmSizeReal(0, 0));
    m(0, 1) = -2e-10;
    Lmf* turned = newLmfAnyAffine(image, m, LmSize(64, 4), Lmf::QualityNearest, lmPixelNull);
    ASSERT_NE(turned, nullptr);
    Bytes expected(32, 255);
    // Growing the vector fills only the new places, giving 32 white bytes and then 32 black ones;
    // the output has a byte per pixel.
    expected.resize(64, 0);
    for (Bytes const& row : pullAll(*turned, 64)) EXPECT_EQ(row, expected);
    delete turned;
}

TEST_F(Affine, ACrossOfBitsTurnedAndDoubledKeepsItsBlack) {
    Rows rows(16, Bytes(4, 0));
    for (int32_t i = 0; i < 16; ++i) {
        // Mask 0x01 is the last pixel of byte 1, hence 8 + 7 = 15.
        rows[static_cast<size_t>(i)][1] = 0x01;  // column 15
        rows[8][static_cast<size_t>(i / 8)] = 0xFF;
    }
    rows[8][0] = rows[8][1] = 0xFF;
    LmImg image = imageOf(rows, 32, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    const Lm2DTransform m(2, std::numbers::pi / 6, LmSizeReal(16, 16));
    Lmf* turned = newLmfAnyAffine(image, m, LmSize(64, 64), Lmf::QualityNearest, lmPixelNull);
    ASSERT_NE(turned, nullptr);
    int32_t black = 0;
    for (Bytes const& row : pullAll(*turned, 64)) {
        for (uint8_t value : row) {
            // Nearest sampling must not blend, so a gray in between would be an error.
            EXPECT_TRUE(value == 0 || value == 255);
            black += value == 0 ? 1 : 0;
        }
    }
    // The two lines of 16 pixels each, doubled, cover about 2 x 32 x 2 output pixels.
    EXPECT_GT(black, 100);
    delete turned;
}

}  // namespace
