/*
 * Checks brightness, contrast and fade tables and the lookup filters that map pixels through
 * tables. The colour tests first pin the 256-entry curve for chosen settings, then send gray and
 * RGB rows through the same curve and expect the same numbers. The lookup tests feed bits, bytes
 * and RGB pixels to newLmfLut8, newLmfLut32 and newLmfABCtoXYZ, checking both the pixels and the
 * colour space the result claims to have.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/color_adjust.h"
#include "raster/filters/lookup_table.h"

#include <memory>

namespace {

class ColorAdjust : public ColorSpaces {};

using Table = std::unique_ptr<LmColorAdjustTable>;

// The unique_ptr takes over the new table; a fade of 0 leaves the colour without effect.
Table tableOf(double brightness, double contrast, double fade = 0, CsRgb8 colour = CsRgb8()) {
    return Table(newLmColorAdjustTable(brightness, contrast, fade, colour));
}

TEST_F(ColorAdjust, CurvesOfTheSettings) {
    // 50 / 50 is the identity (77 stays 77). More contrast pushes values away from the middle (64
    // to 38, 192 to 218) and less pulls them in (64 to 104, 192 to 152). Contrast 0 flattens to
    // 128, and 100 cuts between 127 and 128. Settings of -20 and 130 act like the ends 0 and 100.
    const struct {
        double brightness;
        double contrast;
        int32_t index;
        int32_t value;
    } cases[] = {
        {75, 50, 0, 4},    {75, 50, 64, 128},  {75, 50, 128, 181}, {75, 50, 255, 255},
        {25, 50, 128, 48}, {50, 75, 64, 38},   {50, 75, 128, 135}, {50, 75, 192, 218},
        {50, 25, 64, 104}, {50, 25, 192, 152}, {100, 50, 0, 255},  {0, 50, 255, 0},
        {50, 0, 0, 128},   {50, 0, 255, 128},  {50, 100, 127, 0},  {50, 100, 128, 255},
        {50, 50, 77, 77},  {-20, 50, 200, 0},  {130, 50, 3, 255},
    };
    for (auto const& [brightness, contrast, index, value] : cases) {
        Table table = tableOf(brightness, contrast);
        EXPECT_EQ(table->curve()[index], value) << brightness << " " << contrast << " " << index;
    }
}

TEST_F(ColorAdjust, CombiningATableWithItselfGivesTheIdentity) {
    Table table = tableOf(70, 30);
    // Equal settings must cancel out, so combining is not the same as applying the curve twice.
    Table combined(newCombinedLmColorAdjustTable(*table, *table));
    for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(combined->curve()[i], i);
    EXPECT_EQ(combined->fade(), 0);
}

TEST_F(ColorAdjust, FadeTowardsRedTurnsEveryColourRed) {
    Table table = tableOf(60, 40, 100, CsRgb8(255, 0, 0, 255));
    // Full fade replaces the colour but keeps the pixel's own alpha of 7.
    EXPECT_EQ(table->adjustColor(CsRgb8(10, 200, 90, 7)), CsRgb8(255, 0, 0, 7));
    // A gray image is relabelled with an adjusted palette; its pixels stay.
    RowsFilter* gray = grayRow({5, 6});
    // The same filter object comes back, so only one of the two pointers may be deleted. Gray 6
    // now means palette entry 6, which is red.
    Lmf* adjusted = newLmfColorAdjust(gray, *table);
    EXPECT_EQ(adjusted, gray);
    EXPECT_TRUE(adjusted->colorSpace().isPalette());
    EXPECT_EQ(adjusted->colorSpace().entryCount(), 256);
    EXPECT_EQ(adjusted->colorSpace().paletteColor(6), CsRgb8(255, 0, 0, 255));
    delete adjusted;
}

TEST_F(ColorAdjust, GrayAndRgbImagesGoThroughTheirTables) {
    Table table = tableOf(75, 50);
    Lmf* gray = newLmfColorAdjust(grayRow({0, 64, 128}), *table);
    EXPECT_EQ(pullAll(*gray, 3)[0], (Bytes{4, 128, 181}));
    delete gray;
    Lmf* rgb = newLmfColorAdjust(rgbRow({CsRgb8(0, 64, 128, 9)}), *table);
    // Red, green and blue go through the curve, as the gray bytes do, and alpha 9 passes
    // unchanged.
    EXPECT_EQ(pullAll(*rgb, 4)[0], (Bytes{4, 128, 181, 9}));
    delete rgb;
}

TEST_F(ColorAdjust, ProductTable) {
    EXPECT_EQ(lmProduct(128, 255), 128);
    EXPECT_EQ(lmProduct(255, 77), 77);
    EXPECT_EQ(lmProduct(0, 200), 0);
    // A product is a x b / 255 to the nearest integer: 10000 / 255 = 39.2 gives 39.
    EXPECT_EQ(lmProduct(100, 100), 39);
}

class LookUp : public ColorSpaces {};

TEST_F(LookUp, BitsThroughAByteTable) {
    static const unsigned char zeroOne[2] = {0, 1};
    // 0x90 is 10010000, and the width of 5 ends the row after 10010.
    auto* bits = new RowsFilter({{0x90}}, 5, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    Lmf* bytes = newLmfLut8(bits, zeroOne, 2);
    EXPECT_EQ(pullAll(*bytes, 5)[0], (Bytes{1, 0, 0, 1, 0}));
    EXPECT_TRUE(bytes->colorSpace().isSame(csBitonal));
    delete bytes;
    // Values past 1 leave the bitonal palette for its gray base.
    static const unsigned char spread[2] = {10, 200};
    Lmf* grays =
        newLmfLut8(new RowsFilter({{0x80}}, 2, LmPixTyp(LmPixTyp::Bitonal), csBitonal), spread, 2);
    EXPECT_EQ(pullAll(*grays, 2)[0], (Bytes{200, 10}));
    EXPECT_EQ(grays->colorSpace().kind(), kCsGray);
    delete grays;
}

TEST_F(LookUp, ColourTables) {
    CsRgb8 table[256];
    for (int32_t i = 0; i < 256; ++i)
        table[i] = CsRgb8(static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 7, 99);
    // A one-band pixel selects a whole entry: index 3 gives (252, 3, 7, 99).
    Lmf* fromIndices = newLmfLut32(grayRow({0, 3}), table, 256);
    EXPECT_EQ(fromIndices->pixTyp().index(), LmPixTyp::Rgba);
    EXPECT_TRUE(fromIndices->colorSpace().isSame(csRgb));
    EXPECT_EQ(pullAll(*fromIndices, 8)[0], (Bytes{255, 0, 7, 99, 252, 3, 7, 99}));
    delete fromIndices;
    Lmf* perBand = newLmfLut32(rgbRow({CsRgb8(1, 2, 3, 4)}), table, 256);
    // With four bands, each component is looked up in its own channel: red of entry 1 is 254,
    // green of entry 2 is 2, blue of entry 3 is 7, and alpha of entry 4 is 99.
    EXPECT_EQ(pullAll(*perBand, 4)[0], (Bytes{254, 2, 7, 99}));
    delete perBand;
    Lmf* fromBits =
        newLmfLut32(new RowsFilter({{0x40}}, 2, LmPixTyp(LmPixTyp::Bitonal), csBitonal), table, 2);
    EXPECT_TRUE(fromBits->colorSpace().isSame(csRgb));
    EXPECT_EQ(pullAll(*fromBits, 8)[0], (Bytes{255, 0, 7, 99, 254, 1, 7, 99}));
    delete fromBits;
}

TEST_F(LookUp, ThreeDimensionalTableNearestAndInterpolated) {
    // A 2 x 2 x 2 grid whose point (i, j, k) holds (100 i, 100 j, 100 k).
    float grid[8 * 3];
    // The first channel varies fastest, so point (i, j, k) starts at float 3 x (i + 2j + 4k).
    for (int32_t k = 0; k < 2; ++k) {
        for (int32_t j = 0; j < 2; ++j) {
            for (int32_t i = 0; i < 2; ++i) {
                float* point = grid + 3 * (i + 2 * (j + 2 * k));
                point[0] = 100.0f * i;
                point[1] = 100.0f * j;
                point[2] = 100.0f * k;
            }
        }
    }
    float curve[256];
    // Maps a byte to a position from 0 to 1 along its axis, whatever the number of grid points.
    for (int32_t v = 0; v < 256; ++v) curve[v] = v / 255.0f;
    long dims[3] = {2, 2, 2};
    Lmf* nearest = newLmfABCtoXYZ(rgbRow({CsRgb8(0, 255, 200, 255)}, LmPixTyp(LmPixTyp::Rgb)), grid,
                                  dims, curve, curve, curve, Lmf::QualityNearest);
    // 200 / 255 = 0.78 is nearer to the second grid point, hence 100.
    EXPECT_EQ(Bytes(pullAll(*nearest, 3)[0]), (Bytes{0, 100, 100}));
    delete nearest;
    Lmf* linear = newLmfABCtoXYZ(rgbRow({CsRgb8(0, 255, 51, 255)}, LmPixTyp(LmPixTyp::Rgb)), grid,
                                 dims, curve, curve, curve, Lmf::QualityBest);
    // 51 / 255 = 0.2 lies a fifth of the way from 0 to 100, hence 20.
    EXPECT_EQ(Bytes(pullAll(*linear, 3)[0]), (Bytes{0, 100, 20}));
    delete linear;
}

}  // namespace
