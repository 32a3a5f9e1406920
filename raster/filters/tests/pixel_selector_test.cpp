#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/pixel_selector.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"

#include <memory>

namespace {

class PixelSelector : public ColorSpaces {
protected:
    static void SetUpTestSuite() {
        csInit();
        lmEnter(0x8000000, 0, 0);
    }
    static void TearDownTestSuite() { lmExit(); }
};

LmImg imageOf(Rows const& rows, int32_t width, LmPixTyp type, CsSpace const& space) {
    RowsFilter source(rows, width, type, space);
    return LmImg(lmImgRepConstructor3(&source, lmSizeAny));
}

Bytes pixelsOf(std::vector<CsRgb8> const& colours) {
    Bytes row;
    for (CsRgb8 const& colour : colours) {
        for (int32_t b = 0; b < 4; ++b) row.push_back(colour.channel(b));
    }
    return row;
}

TEST_F(PixelSelector, ColoursHuesAndGrays) {
    LmImg colours = imageOf(
        {pixelsOf({CsRgb8(200, 100, 50, 255), CsRgb8(207, 103, 55, 255), CsRgb8(215, 100, 50, 255),
                   CsRgb8(128, 128, 128, 255), CsRgb8(0, 200, 0, 255)})},
        5, LmPixTyp(LmPixTyp::Rgb), csRgb);
    const CsRgb8 wanted(200, 100, 50, 255);
    std::unique_ptr<LmPixSel> rgb(newLmPixSelRgb(colours, &wanted, 1, 0.05, 1));
    EXPECT_EQ(rgb->select(0, 0), 1);
    EXPECT_EQ(rgb->select(1, 0), 1);
    EXPECT_EQ(rgb->select(2, 0), 0);
    std::unique_ptr<LmPixSel> everything(newLmPixSelRgb(colours, &wanted, 1, 1, 1));
    EXPECT_EQ(everything->select(4, 0), 1);
    const CsRgb8 red(255, 0, 0, 255);
    std::unique_ptr<LmPixSel> hue(newLmPixSelHue(colours, &red, 1, 0.5, 1));
    EXPECT_EQ(hue->select(0, 0), 1);
    EXPECT_EQ(hue->select(3, 0), 0);
    EXPECT_EQ(hue->select(4, 0), 0);
    std::unique_ptr<LmPixSel> allHues(newLmPixSelHue(colours, &red, 1, 1, 1));
    EXPECT_EQ(allHues->select(3, 0), 1);
    LmImg grays = imageOf({{244, 245, 255, 250}}, 4, LmPixTyp(LmPixTyp::Byte), csGray);
    const unsigned char level = 250;
    std::unique_ptr<LmPixSel> gray(newLmPixSelGray(grays, &level, 1, 0.02, 1));
    EXPECT_EQ(gray->select(0, 0), 0);
    EXPECT_EQ(gray->select(1, 0), 1);
    EXPECT_EQ(gray->select(2, 0), 1);
}

TEST_F(PixelSelector, SeedFillStaysInsideAndIgnoresDiagonals) {
    // A ring of set bits with an inner hole, and a pixel touching the ring only diagonally.
    Rows rows = {{0x00}, {0x70}, {0x50}, {0x70}, {0x08}};
    LmImg image = imageOf(rows, 8, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    LmSize size(0, 0);
    LmSize origin(0, 0);
    const LmSize seed(2, 2);
    seedFill(image, &seed, 1, nullptr, 1, size, origin);
    EXPECT_EQ(size, LmSize(1, 1));
    EXPECT_EQ(origin, LmSize(2, 2));
    // Without seeds the outside of the ring fills from the border; the hole is already full.
    LmSize whole(0, 0);
    LmSize start(0, 0);
    seedFill(image, nullptr, 0, nullptr, 1, whole, start);
    EXPECT_EQ(whole, LmSize(8, 5));
    // Everything is set now: another pass fills nothing.
    LmSize again(0, 0);
    LmSize from(0, 0);
    seedFill(image, nullptr, 0, nullptr, 1, again, from);
    EXPECT_EQ(again, LmSize(0, 0));
}

TEST_F(PixelSelector, SeedsFromAnImageFillUpToTheWall) {
    // Column 3 is a wall of set bits; the seed image's one set bit lands at (1, 1).
    LmImg image = imageOf(Rows(3, Bytes{0x10}), 8, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    LmImg seeds = imageOf({{0x80}}, 1, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    LmSize size(0, 0);
    LmSize origin(0, 0);
    seedFillFromImage(image, seeds, LmSize(1, 1), nullptr, 1, size, origin);
    EXPECT_EQ(size, LmSize(3, 3));
    EXPECT_EQ(origin, LmSize(0, 0));
    // The representation's own fill, from a seed right of the wall, fills the other side.
    LmSize right(0, 0);
    LmSize from(0, 0);
    const LmSize seed(5, 0);
    image.rep()->seedFill(&seed, 1, nullptr, 1, right, from);
    EXPECT_EQ(right, LmSize(4, 3));
    EXPECT_EQ(from, LmSize(4, 0));
}

}  // namespace
