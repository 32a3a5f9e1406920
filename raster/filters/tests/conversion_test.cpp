/*
 * Checks conversions between bitonal, gray, RGB and palette pixels, in interleaved and planar
 * layout. Most tests wrap a one-row source with newLmfConvert, compare the first row, and delete
 * the outermost filter, which takes the source with it. Where only the label has to change, the
 * source itself comes back with a new colour space, and where a conversion is refused the answer
 * is null and the source is still the test's.
 */
#include "raster/filters/tests/filter_fixture.h"

#include <algorithm>

#include "raster/filters/conversion.h"
#include "raster/filters/lookup_table.h"

namespace {

class Conversion : public ColorSpaces {};

// `first` is the index of the first colour, so valid indices run from first to first + size - 1.
CsSpace paletteOf(std::vector<CsRgb8> const& colours, int32_t first = 0) {
    return CsSpace(csSpaceRepConstructor1(csRgb, static_cast<int32_t>(colours.size()), first,
                                          colours.data(), nullptr));
}

// Pulls one row and copies it, leaving the filter to the caller. A missing row gives an empty
// vector, so the comparison fails instead of reading through null.
Bytes firstRow(Lmf* filter, int32_t bytes) {
    auto const* row = static_cast<uint8_t const*>(filter->getNextRow());
    return row != nullptr ? Bytes(row, row + bytes) : Bytes{};
}

TEST_F(Conversion, NothingToDoAnswersTheFilterItselfAndAKindZeroRequestRelabels) {
    RowsFilter* gray = grayRow({1, 2, 3});
    EXPECT_EQ(newLmfConvert(gray, csGray, LmPixTyp(LmPixTyp::Byte), lmPixelNull), gray);
    // Asking for csNone replaces the label on the existing object; that is why the test reads the
    // new space through `gray`.
    Lmf* relabelled = newLmfConvert(gray, csNone, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
    EXPECT_EQ(relabelled, gray);
    EXPECT_TRUE(gray->colorSpace().isSame(csNone));
    delete gray;
}

TEST_F(Conversion, SetBitsAreBlackAndClearBitsWhite) {
    auto makeBits = [] {
        return new RowsFilter({{0xA0}}, 3, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    };
    Lmf* gray = newLmfConvert(makeBits(), csGray, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
    // 0xA0 starts with the bits 101, so the three pixels are black, white, black.
    EXPECT_EQ(firstRow(gray, 3), (Bytes{0, 255, 0}));
    delete gray;
    Lmf* rgba = newLmfConvert(makeBits(), csRgb, LmPixTyp(LmPixTyp::Rgba), lmPixelNull);
    EXPECT_EQ(firstRow(rgba, 8), (Bytes{0, 0, 0, 255, 255, 255, 255, 255}));
    delete rgba;
}

TEST_F(Conversion, RgbToGrayUsesTheWeightsInBothLayouts) {
    const std::vector<CsRgb8> colours = {CsRgb8(255, 0, 0, 255), CsRgb8(255, 255, 255, 255),
                                         CsRgb8(0, 0, 1, 255)};
    Lmf* interleaved =
        newLmfConvert(rgbRow(colours), csGray, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
    // Red contributes about 0.3 of its value, 255 giving 76, and blue about 0.11, so a blue of 1
    // falls to 0. White must stay exactly 255.
    EXPECT_EQ(firstRow(interleaved, 3), (Bytes{76, 255, 0}));
    delete interleaved;
    // Planar: split into planes first, then to gray through the floating-point weights.
    LmReadContext* planar = lmConvertFilter(rgbRow(colours)->castToReadContext(),
                                            LmPixTyp(LmPixTyp::Rgba), kCsRgb, true, lmPixelNull);
    // Four bands give four planes, alpha included. The gray result must match the interleaved one
    // byte for byte.
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(planar->planeCount(), 4);
    Lmf* gray = newLmfConvert(planar, csGray, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
    EXPECT_EQ(firstRow(gray, 3), (Bytes{76, 255, 0}));
    delete gray;
}

TEST_F(Conversion, TheKeyGrayIsKeptForTransparentPixels) {
    // An opaque pixel whose gray equals the key would read as transparent, so it moves by one: 128
    // becomes 127, and 10 becomes 11. Other grays stay, and a pixel with alpha 0 becomes the key
    // whatever its colour, as (10, 20, 30) does here.
    const struct {
        int32_t key;
        CsRgb8 pixel;
        uint8_t gray;
    } cases[] = {
        {128, CsRgb8(128, 128, 128, 255), 127},
        {128, CsRgb8(100, 100, 100, 255), 100},
        {128, CsRgb8(10, 20, 30, 0), 128},
        {10, CsRgb8(10, 10, 10, 255), 11},
    };
    for (auto const& [key, pixel, gray] : cases) {
        // The key travels in the first component of a byte pixel.
        LmPixel keyPixel{LmPixTyp(LmPixTyp::Byte), {key, 0, 0, 0}};
        Lmf* filter = newLmfConvert(rgbRow({pixel}), csGray, LmPixTyp(LmPixTyp::Byte), keyPixel);
        EXPECT_EQ(firstRow(filter, 1), Bytes{gray}) << key;
        delete filter;
    }
}

TEST_F(Conversion, ThreePlanesBecomeOpaquePixels) {
    LmReadContext* planar =
        lmConvertFilter(rgbRow({CsRgb8(1, 2, 3, 9), CsRgb8(4, 5, 6, 9)}, LmPixTyp(LmPixTyp::Rgb))
                            ->castToReadContext(),
                        LmPixTyp(LmPixTyp::Rgb), kCsRgb, true, lmPixelNull);
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(planar->planeCount(), 3);
    // Pulled as a filter, the planes come interleaved through the planar adapter.
    Lmf* rgba = newLmfConvert(planar, csRgb, LmPixTyp(LmPixTyp::Rgba), lmPixelNull);
    // The source's fourth byte, 9, has no plane to travel in, so alpha is filled with 255.
    EXPECT_EQ(firstRow(rgba, 8), (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
    delete rgba;
}

TEST_F(Conversion, BitsIntoAPaletteTakeItsFirstAndLastIndex) {
    // Identical colours rule out a choice by colour match: the clear bit must take index 16 and
    // the set bit 16 + 16 - 1 = 31.
    std::vector<CsRgb8> colours(16, CsRgb8(7, 7, 7, 255));
    const CsSpace palette = paletteOf(colours, 16);
    auto* bits = new RowsFilter({{0x40}}, 2, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    Lmf* indices = newLmfConvert(bits, palette, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
    EXPECT_EQ(firstRow(indices, 2), (Bytes{16, 31}));
    EXPECT_TRUE(indices->colorSpace().isSame(palette));
    delete indices;
}

TEST_F(Conversion, PaletteIntoAnotherPaletteKeepsTheIndices) {
    const CsSpace from =
        paletteOf({CsRgb8(0, 0, 0, 255), CsRgb8(9, 9, 9, 255), CsRgb8(1, 1, 1, 255)});
    const CsSpace to =
        paletteOf({CsRgb8(5, 0, 0, 255), CsRgb8(0, 5, 0, 255), CsRgb8(0, 0, 5, 255)});
    auto* indices = new RowsFilter({{2, 0, 1}}, 3, LmPixTyp(LmPixTyp::Byte), from);
    // No colour matching takes place: index 2 meant (1, 1, 1) before and means (0, 0, 5)
    // afterwards.
    Lmf* relabelled = newLmfConvert(indices, to, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
    EXPECT_EQ(relabelled, indices);
    EXPECT_EQ(firstRow(relabelled, 3), (Bytes{2, 0, 1}));
    EXPECT_TRUE(relabelled->colorSpace().isSame(to));
    delete relabelled;
}

TEST_F(Conversion, GrayOrRgbIntoAPaletteIsRefusedAndTheInputStaysTheCallers) {
    const CsSpace palette =
        paletteOf({CsRgb8(0, 0, 0, 255), CsRgb8(255, 0, 0, 255), CsRgb8(0, 0, 255, 255)});
    RowsFilter* gray = grayRow({1, 2});
    EXPECT_EQ(newLmfConvert(gray, palette, LmPixTyp(LmPixTyp::Byte), lmPixelNull), nullptr);
    // The source is still alive, so the refusal did not delete it.
    EXPECT_EQ(RowsFilter::living, 1);
    delete gray;
}

TEST_F(Conversion, PaletteToRgbAndGray) {
    const CsSpace palette = paletteOf({CsRgb8(255, 0, 0, 40), CsRgb8(0, 0, 255, 255)});
    auto makeIndices = [&] {
        return new RowsFilter(
            {{1, 0}}, 2, LmPixTyp(LmPixTyp::Byte),
            paletteOf({CsRgb8(255, 0, 0, 40), CsRgb8(0, 0, 255, 255), CsRgb8(1, 1, 1, 255)}));
    };
    Lmf* rgba = newLmfConvert(makeIndices(), csRgb, LmPixTyp(LmPixTyp::Rgba), lmPixelNull);
    // Index 1 is the opaque blue and index 0 the red, whose alpha of 40 is carried over.
    EXPECT_EQ(firstRow(rgba, 8), (Bytes{0, 0, 255, 255, 255, 0, 0, 40}));
    delete rgba;
    Lmf* rgb = newLmfConvert(makeIndices(), csRgb, LmPixTyp(LmPixTyp::Rgb), lmPixelNull);
    // An Rgb pixel still takes four bytes, but its last is 255 instead of the palette's 40.
    EXPECT_EQ(firstRow(rgb, 8), (Bytes{0, 0, 255, 255, 255, 0, 0, 255}));
    delete rgb;
    Lmf* gray = newLmfConvert(makeIndices(), csGray, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
    // Blue weighs in at 29 and red at 76; the red entry's alpha does not darken its gray.
    EXPECT_EQ(firstRow(gray, 2), (Bytes{29, 76}));
    delete gray;
}

TEST_F(Conversion, BytesInATwoEntrySpaceAreReadOneAPixel) {
    // An 8-bit image in the bitonal space: non-zero bytes are set bits.
    auto* bytes = new RowsFilter({{0, 1, 0, 5}}, 4, LmPixTyp(LmPixTyp::Byte), csBitonal);
    Lmf* gray = newLmfConvert(bytes, csGray, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
    // The byte 5 counts as set just like 1, so both become black.
    EXPECT_EQ(firstRow(gray, 4), (Bytes{255, 0, 255, 0}));
    delete gray;
}

TEST_F(Conversion, GrayDiffusedIntoBytesOfATwoEntrySpaceGivesOneByteAPixel) {
    Bytes grays(12, 0);
    // Six black and six white pixels are exact in a two-entry space, so no error spreads and the
    // edge stays sharp. Black is 1 and white 0.
    std::fill(grays.begin() + 6, grays.end(), 255);
    Lmf* bytes = newLmfConvert(grayRow(grays), csBitonal, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(firstRow(bytes, 12), (Bytes{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
    delete bytes;
}

TEST_F(Conversion, GrayDiffusesToBitsAlternatingTheDirection) {
    const int32_t width = 40;
    Rows rows(4, Bytes(width, 128));
    // Pure white and pure black leave no rounding error, so row 2 starts clean. There 128 is taken
    // as white, an error of -127, and 7/16 of that, -55, goes to the next pixel.
    rows[0] = Bytes(width, 255);
    rows[1] = Bytes(width, 0);
    auto* gray = new RowsFilter(rows, width, LmPixTyp(LmPixTyp::Byte), csGray);
    LmReadContext* bits = lmNewConversionFilter(
        gray->castToReadContext(), LmPixTyp(LmPixTyp::Bitonal), csBitonal, false, lmPixelNull);
    ASSERT_NE(bits, nullptr);
    Rows out = pullAll(*bits, 5);
    EXPECT_EQ(out[0], Bytes(5, 0x00));
    EXPECT_EQ(out[1], Bytes(5, 0xFF));
    // Row 2 is walked left to right: 128 is no set bit, then 128 - 55 = 73 is.
    EXPECT_EQ(out[2][0] >> 6, 0b01);
    // 40 pixels fill the five bytes exactly, so no padding bits enter the count. Mid gray should
    // set about half of them, 20.
    int32_t setBits = 0;
    for (uint8_t byte : out[2]) setBits += __builtin_popcount(byte);
    EXPECT_NEAR(setBits, width / 2, 2);
    // Row 3 runs right to left: its last pixel is decided first, from a clean error line.
    EXPECT_EQ(out[3][4] & 1, 0);
    delete bits;
}

}  // namespace
