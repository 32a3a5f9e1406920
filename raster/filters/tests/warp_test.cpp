/*
 * Checks the perspective and control-point warps and the adaptive diffusion on pictures small
 * enough to work out by hand. Most cases map an image onto itself, so that the input serves as the
 * expected output; the others mirror, squeeze or cut it. Each factory takes over the source filter
 * when it succeeds, and the test deletes only the result. When a warp answers null, the test still
 * owns the source and deletes it.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/dither.h"
#include "raster/filters/warp.h"
#include "raster/image/instance.h"

#include <cmath>

namespace {

class Warp : public ColorSpaces {
protected:
    // The instance is opened once for the whole suite, with a budget of 128 MiB, and csInit comes
    // first.
    static void SetUpTestSuite() {
        csInit();
        lmEnter(0x8000000, 0, 0);
    }
    static void TearDownTestSuite() { lmExit(); }
};

// Pixel (x, y) is 20 y + 3 x. The pictures used here, up to 6 x 6, hold distinct values of at most
// 115, so a misplaced pixel shows and the cast loses nothing.
Rows picture(int32_t width, int32_t height) {
    Rows rows;
    for (int32_t y = 0; y < height; ++y) {
        Bytes row;
        for (int32_t x = 0; x < width; ++x) row.push_back(static_cast<uint8_t>(20 * y + 3 * x));
        rows.push_back(row);
    }
    return rows;
}

TEST_F(Warp, CornersOfTheImageItselfReproduceIt) {
    const Rows rows = picture(5, 4);
    // Corners are x, y pairs, clockwise from the top left, in pixel indices: the last column of
    // five is 4, not 5.
    double corners[8] = {0, 0, 4, 0, 4, 3, 0, 3};
    for (Lmf::Quality quality : {Lmf::QualityNearest, Lmf::QualityBest}) {
        Lmf* warped = newLmfPerspective(new RowsFilter(rows, 5, LmPixTyp(LmPixTyp::Byte), csGray),
                                        corners, quality, lmPixelNull);
        ASSERT_NE(warped, nullptr);
        EXPECT_EQ(warped->size(), LmSize(5, 4));
        Rows out = pullAll(*warped, 5);
        if (quality == Lmf::QualityNearest) {
            EXPECT_EQ(out, rows);
        }
        // Nearest must match exactly, while the best quality may blend neighbours. Values differ
        // by 3 along a row and by 20 between rows, so a tolerance of 8 still catches an image
        // shifted by a whole row.
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < 5; ++x) EXPECT_NEAR(out[y][x], rows[y][x], 8) << x << " " << y;
        }
        // A restore starts the second pass again.
        warped->restore();
        auto const* first = static_cast<uint8_t const*>(warped->getNextRow());
        EXPECT_EQ(Bytes(first, first + 5), out[0]);
        delete warped;
    }
}

TEST_F(Warp, CornersListedCounterClockwiseMirrorTheImage) {
    const Rows rows = picture(4, 3);
    // The list gives the places of the source's top left, top right, bottom right and bottom left.
    // The top left goes to (3, 0) here, which swaps left and right and keeps the rows in order.
    double corners[8] = {3, 0, 0, 0, 0, 2, 3, 2};
    Lmf* warped = newLmfPerspective(new RowsFilter(rows, 4, LmPixTyp(LmPixTyp::Byte), csGray),
                                    corners, Lmf::QualityNearest, lmPixelNull);
    ASSERT_NE(warped, nullptr);
    Rows out = pullAll(*warped, 4);
    for (size_t y = 0; y < 3; ++y) {
        Bytes mirrored(rows[y].rbegin(), rows[y].rend());
        EXPECT_EQ(out[y], mirrored) << y;
    }
    delete warped;
}

TEST_F(Warp, PixelsOutsideTheQuadrilateralTakeTheBackground) {
    // A diamond whose tips touch the middle of each side of the 5 x 5 output. Its corners, such as
    // (0, 0), lie outside it and the centre (2, 2) inside. The source is 200 throughout, so a 77
    // can only be the background.
    double corners[8] = {2, 0, 4, 2, 2, 4, 0, 2};
    LmPixel background{LmPixTyp(LmPixTyp::Byte), {77, 0, 0, 0}};
    Lmf* warped = newLmfPerspective(
        new RowsFilter(Rows(5, Bytes(5, 200)), 5, LmPixTyp(LmPixTyp::Byte), csGray), corners,
        Lmf::QualityNearest, background);
    ASSERT_NE(warped, nullptr);
    Rows out = pullAll(*warped, 5);
    EXPECT_EQ(out[0][0], 77);
    EXPECT_EQ(out[4][4], 77);
    EXPECT_EQ(out[2][2], 200);
    delete warped;
    // One corner coordinate that is not a number is enough for a null answer.
    double broken[8] = {0, 0, NAN, 0, 1, 1, 0, 1};
    RowsFilter* kept = grayRow({1});
    EXPECT_EQ(newLmfPerspective(kept, broken, Lmf::QualityBest, lmPixelNull), nullptr);
    delete kept;
}

TEST_F(Warp, AControlGridThatStaysReproducesTheImage) {
    const Rows rows = picture(6, 6);
    // Control points are fractions of the width and height, listed row by row with x changing
    // fastest. Passing the same arrays as source and destination asks for no movement.
    double xs[9] = {0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1};
    double ys[9] = {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1};
    Lmf* warped = newLmfControlPointWarp(new RowsFilter(rows, 6, LmPixTyp(LmPixTyp::Byte), csGray),
                                         xs, ys, xs, ys, 3, 3, Lmf::QualityNearest);
    ASSERT_NE(warped, nullptr);
    Rows out = pullAll(*warped, 6);
    for (size_t y = 0; y < 6; ++y) {
        for (size_t x = 0; x < 6; ++x) EXPECT_EQ(out[y][x], rows[y][x]) << x << " " << y;
    }
    delete warped;
    // All four control points coincide, so the grid encloses no area to map.
    double repeated[4] = {0, 0, 0, 0};
    RowsFilter* kept = grayRow({1});
    EXPECT_EQ(newLmfControlPointWarp(kept, repeated, repeated, repeated, repeated, 2, 2,
                                     Lmf::QualityBest),
              nullptr);
    delete kept;
}

TEST_F(Warp, AMovedControlColumnSqueezesOneSideAndStretchesTheOther) {
    // The control column at three quarters of the width goes to the middle: output columns 0 to 4
    // cover source columns 0 to 6 (1.5 each), columns 4 to 8 cover 6 to 8 (0.5 each). Each pixel
    // averages s(i) r + (1 - r) s(i + 1) over its footprint, the last column standing in beyond.
    double srcX[6] = {0, 0.75, 1, 0, 0.75, 1};
    // Of eight columns, 0.75 stands for column 6 and 0.5 for column 4, which gives the two slopes
    // 6 / 4 = 1.5 and 2 / 4 = 0.5.
    double dstX[6] = {0, 0.5, 1, 0, 0.5, 1};
    double ys[6] = {0, 0, 0, 1, 1, 1};
    const Bytes row = {0, 10, 20, 30, 40, 50, 60, 70};
    Lmf* warped =
        newLmfControlPointWarp(new RowsFilter(Rows(2, row), 8, LmPixTyp(LmPixTyp::Byte), csGray),
                               srcX, ys, dstX, ys, 3, 2, Lmf::QualityBest);
    ASSERT_NE(warped, nullptr);
    // Output column 1 covers 1.5 to 3. The sample at 1.5 is 15 with weight 1, the one at 2.5 is 25
    // with weight 0.5, and (15 + 12.5) / 1.5 = 18.3 gives 18. Column 5 starts at 6.5 and is
    // narrower than a pixel, so it is just the mix of 60 and 70, 65.
    const Bytes expected = {3, 18, 33, 48, 60, 65, 70, 70};
    for (Bytes const& out : pullAll(*warped, 8)) EXPECT_EQ(out, expected);
    delete warped;
}

TEST_F(Warp, PalettesAndBitsAreReadAsValuesBeforeTheyAreAveraged) {
    // A 2 x 2 grid on the corners of the unit square leaves the image in place, so these cases
    // look only at the type and space of the result.
    double grid[4] = {0, 1, 0, 1};
    double gridY[4] = {0, 0, 1, 1};
    // A palette of grays is warped as gray.
    const CsRgb8 grays[3] = {CsRgb8(0, 0, 0, 255), CsRgb8(90, 90, 90, 255),
                             CsRgb8(255, 255, 255, 255)};
    // Averaging indices would give wrong colours: the mean of entries 0 and 2 is entry 1, gray 90,
    // while the mean of their grays is about 128.
    const CsSpace grayPalette(csSpaceRepConstructor1(csRgb, 3, 0, grays, nullptr));
    Lmf* warped = newLmfControlPointWarp(
        new RowsFilter(Rows(4, Bytes{0, 1, 2, 1}), 4, LmPixTyp(LmPixTyp::Byte), grayPalette), grid,
        gridY, grid, gridY, 2, 2, Lmf::QualityBest);
    ASSERT_NE(warped, nullptr);
    EXPECT_EQ(warped->pixTyp(), LmPixTyp(LmPixTyp::Byte));
    EXPECT_EQ(warped->colorSpace().kind(), kCsGray);
    delete warped;
    // Bits of a non-visual image become bytes of 0 and 1.
    warped = newLmfControlPointWarp(
        new RowsFilter(Rows(4, Bytes{0xF0}), 8, LmPixTyp(LmPixTyp::Bitonal), csNone), grid, gridY,
        grid, gridY, 2, 2, Lmf::QualityBest);
    ASSERT_NE(warped, nullptr);
    EXPECT_EQ(warped->pixTyp(), LmPixTyp(LmPixTyp::Byte));
    delete warped;
    // Indices of a two-entry space are turned into grays before the perspective averages them.
    double corners[8] = {0, 0, 3, 0, 3, 3, 0, 3};
    warped = newLmfPerspective(
        new RowsFilter(Rows(4, Bytes{0, 1, 0, 1}), 4, LmPixTyp(LmPixTyp::Byte), csBitonal), corners,
        Lmf::QualityBest, lmPixelNull);
    ASSERT_NE(warped, nullptr);
    EXPECT_EQ(warped->colorSpace().kind(), kCsGray);
    delete warped;
}

TEST_F(Warp, AdaptiveDiffusionBuildsItsPaletteFromTheImage) {
    // Three colours, limited to three: each keeps its own entry.
    const std::vector<CsRgb8> colours = {CsRgb8(250, 0, 0, 255), CsRgb8(0, 250, 0, 255),
                                         CsRgb8(0, 0, 250, 255)};
    // The limit equals the number of distinct colours, so none has to be merged with another.
    Lmf* indices = newLmfAdaptiveDiffuse(rgbRow(colours, LmPixTyp(LmPixTyp::Rgb)), 3, csRgb);
    ASSERT_NE(indices, nullptr);
    // The palette can be read before a row is pulled, so the image has been examined by the time
    // the factory returns.
    EXPECT_EQ(indices->colorSpace().entryCount(), 3);
    Bytes row = pullAll(*indices, 3)[0];
    // Comparing colours through the palette leaves the order of its entries open.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(indices->colorSpace().paletteColor(row[i]), colours[i]) << i;
    delete indices;
    // One colour: the rounded mean.
    Lmf* mean = newLmfAdaptiveDiffuse(
        rgbRow({CsRgb8(10, 20, 30, 255), CsRgb8(11, 21, 31, 255)}, LmPixTyp(LmPixTyp::Rgb)), 1,
        csRgb);
    ASSERT_NE(mean, nullptr);
    EXPECT_EQ(mean->colorSpace().entryCount(), 1);
    // Each component averages to a half, such as (10 + 11) / 2 = 10.5, and is rounded up to 11.
    EXPECT_EQ(mean->colorSpace().paletteColor(0), CsRgb8(11, 21, 31, 255));
    delete mean;
}

}  // namespace
