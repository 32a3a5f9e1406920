/*
 * Tests how colours and grays are matched to palette entries, first by asking an LmPaletteMapTable
 * directly and then by pulling rows through a converter that uses one. The table is built from a
 * palette and a transparent index, and a unique_ptr keeps it alive while a converter works with
 * it. Deleting the converter leaves the table alone, so one table can serve several in turn.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/palette_map.h"

#include <memory>

namespace {

class PaletteMap : public ColorSpaces {};

CsSpace paletteOf(std::vector<CsRgb8> const& colours) {
    return CsSpace(csSpaceRepConstructor1(csRgb, static_cast<int32_t>(colours.size()), 0,
                                          colours.data(), nullptr));
}

TEST_F(PaletteMap, BlackAndWhiteIsGrayModeSplitAtTheMiddle) {
    // Index 255 lies outside the two entries, so no colour is reserved. The split follows
    // distance: 127 is 127 from black and 128 from white, and 128 is the reverse.
    const CsSpace palette = paletteOf({CsRgb8(0, 0, 0, 255), CsRgb8(255, 255, 255, 255)});
    std::unique_ptr<LmPaletteMapTable> table(newLmPaletteMapTable(palette, 255));
    ASSERT_TRUE(table->isValid());
    EXPECT_TRUE(table->isGrayMode());
    EXPECT_EQ(table->grayIndex(127), 0);
    EXPECT_EQ(table->grayIndex(128), 1);
    EXPECT_EQ(table->grayIndex(0), 0);
    EXPECT_EQ(table->grayIndex(255), 1);
}

TEST_F(PaletteMap, TheTransparentIndexIsNeverChosenForAnOpaqueColour) {
    std::vector<CsRgb8> colours;
    // The bits of i switch red, green and blue, giving the eight corners of the colour cube: entry
    // 1 is red, 4 is blue and 7 is white.
    for (int32_t i = 0; i < 8; ++i)
        colours.push_back(CsRgb8(static_cast<uint8_t>(i & 1 ? 255 : 0),
                                 static_cast<uint8_t>(i & 2 ? 255 : 0),
                                 static_cast<uint8_t>(i & 4 ? 255 : 0), 255));
    const CsSpace palette = paletteOf(colours);
    std::unique_ptr<LmPaletteMapTable> table(newLmPaletteMapTable(palette, 1));
    EXPECT_FALSE(table->isGrayMode());
    // Pure red (entry 1) is reserved: the grid gives another entry.
    EXPECT_NE(table->mapColor(CsRgb8(255, 0, 0, 255)), 1);
    EXPECT_EQ(table->mapColor(CsRgb8(0, 0, 250, 255)), 4);
    EXPECT_EQ(table->mapColor(CsRgb8(250, 250, 250, 255)), 7);
}

TEST_F(PaletteMap, AlphaZeroBecomesTheTransparentIndexOnlyWithUseAlpha) {
    std::vector<CsRgb8> colours = {CsRgb8(0, 0, 0, 255), CsRgb8(255, 0, 0, 255),
                                   CsRgb8(0, 255, 0, 255), CsRgb8(0, 0, 255, 255),
                                   CsRgb8(255, 255, 255, 255)};
    const CsSpace palette = paletteOf(colours);
    // Index 9 is beyond the five entries, so a 9 in the output can only stand for transparency.
    // The first pixel, red with alpha 0, becomes 9 when alpha is used and entry 1 when it is not;
    // the opaque blue is 3 both times.
    std::unique_ptr<LmPaletteMapTable> table(newLmPaletteMapTable(palette, 9));
    for (unsigned useAlpha : {1u, 0u}) {
        Lmf* converter =
            newLmfColorToAnyPaletteConvert(rgbRow({CsRgb8(250, 0, 0, 0), CsRgb8(0, 0, 250, 255)}),
                                           Lmf::QualityBest, table.get(), useAlpha, 0);
        ASSERT_EQ(converter->isValid(), 1u);
        EXPECT_EQ(pullAll(*converter, 2)[0], useAlpha ? (Bytes{9, 3}) : (Bytes{1, 3}));
        delete converter;
    }
}

TEST_F(PaletteMap, GraysDiffuseTheirErrorWalkingBackAndForth) {
    const CsSpace palette = paletteOf({CsRgb8(0, 0, 0, 255), CsRgb8(255, 255, 255, 255)});
    std::unique_ptr<LmPaletteMapTable> table(newLmPaletteMapTable(palette, 255));
    // Without diffusion every 100 would fall below the split at 128 and come out as 0. Carried
    // errors keep the average instead: 8 x 100 = 800, about three times 255, and three of the
    // eight expected pixels are white.
    auto* source =
        new RowsFilter({Bytes(4, 100), Bytes(4, 100)}, 4, LmPixTyp(LmPixTyp::Byte), csGray);
    Lmf* converter = newLmfColorToAnyPaletteConvert(source, Lmf::QualityBest, table.get(), 0, 0);
    ASSERT_EQ(converter->isValid(), 1u);
    // Row 0 runs from the right edge, row 1 from the left; the error line starts with the row
    // dither terms 0, 5, 0, -5, and row 1's carry gains 5.
    const Rows expected = {{0, 0, 1, 0}, {1, 0, 0, 1}};
    EXPECT_EQ(pullAll(*converter, 4), expected);
    delete converter;
}

TEST_F(PaletteMap, AMissingTableOrAnUnservedInputDeliversNothing) {
    Lmf* withoutTable =
        newLmfColorToAnyPaletteConvert(grayRow({1}), Lmf::QualityBest, nullptr, 0, 0);
    ASSERT_NE(withoutTable, nullptr);
    EXPECT_EQ(withoutTable->isValid(), 0u);
    EXPECT_EQ(withoutTable->getNextRow(), nullptr);
    delete withoutTable;
    // Gray is not a palette, yet a table object still comes back, so callers have to ask isValid
    // instead of testing for null.
    std::unique_ptr<LmPaletteMapTable> notPalette(newLmPaletteMapTable(csGray, 0));
    EXPECT_FALSE(notPalette->isValid());
}

}  // namespace
