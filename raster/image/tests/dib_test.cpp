#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/canvas/image.h"
#include "platform/canvas/image_surface.h"
#include "raster/filters/filter.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/dib.h"
#include "raster/image/instance.h"

namespace {

/// Rows of one 32-bit pixel value whose red is the row's number.
class RowNumberFilter : public LmFilter {
public:
    RowNumberFilter(LmSize size, LmPixTyp type, const CsSpace& space) : LmFilter(0) {
        init(size, type, space);
        m_row = newOutputBuffer();
    }
    ~RowNumberFilter() override { delete m_row; }

protected:
    LmBuffer const* produceRow() override {
        std::uint8_t* row = m_row->rowForWriting();
        const std::int32_t bits = pixTyp().bitsPerPixel();
        for (std::int32_t x = 0; x < size().width; ++x) {
            if (bits == 32) {
                const std::uint32_t value = 0xFF000000u | (x & 0xFF) << 8 | (m_next & 0xFF);
                std::memcpy(row + 4 * x, &value, 4);
            } else if (bits == 8) {
                row[x] = static_cast<std::uint8_t>(m_next + x);
            }
        }
        if (bits == 1)
            std::memset(row, m_next % 2 ? 0xFF : 0x00, static_cast<std::size_t>(bytesPerRow()));
        ++m_next;
        return m_row;
    }
    void processRestore() override { m_next = 0; }

private:
    LmBuffer* m_row = nullptr;
    std::int32_t m_next = 0;
};

/// Counts the bands that painting draws.
class CountingSurface : public canvas::ImageSurface {
public:
    using canvas::ImageSurface::ImageSurface;
    std::vector<int> bandHeights;

protected:
    void putPixels(const canvas::Rect& target, const canvas::PixelRows& pixels,
                   const canvas::Rect& source, canvas::Mix mix) override {
        bandHeights.push_back(pixels.height);
        canvas::ImageSurface::putPixels(target, pixels, source, mix);
    }
};

class Bitmaps : public testing::Test {
protected:
    void SetUp() override {
        csInit();
        lmEnter(8 << 20, 0, 0);
    }
    void TearDown() override {
        lmExit();
        csExit();
    }
};

TEST_F(Bitmaps, HeadersFollowThePixelType) {
    LmDIB bits(lmDIBRepConstructor2({100, 50}, LmPixTyp::Bitonal, csBitonal));
    ASSERT_TRUE(bits.isValid());
    EXPECT_EQ(bits->rowBytes(), 16);
    EXPECT_EQ(bits->header()->header.biBitCount, 1);
    EXPECT_EQ(bits->header()->header.biClrUsed, 2u);
    ASSERT_NE(bits->palette(), nullptr);
    EXPECT_EQ(bits->palette()->entries[1].red, 255);
    EXPECT_EQ(bits->palette()->entries[0].red, 0);

    LmDIB colour(lmDIBRepConstructor2({100, 50}, LmPixTyp::Rgb, csRgb));
    EXPECT_EQ(colour->rowBytes(), 300);
    EXPECT_EQ(colour->header()->header.biBitCount, 24);
    EXPECT_EQ(colour->palette(), nullptr);
}

TEST_F(Bitmaps, ACallersTableOfSixteenColoursIsAPaletteOfSixteen) {
    LmBitmapInfo info;
    info.header.biSize = 40;
    info.header.biWidth = 4;
    info.header.biHeight = 2;
    info.header.biBitCount = 8;
    info.header.biClrUsed = 16;
    for (int i = 0; i < 16; ++i) info.colors[i] = {std::uint8_t(i), 0, std::uint8_t(2 * i), 0};
    std::vector<std::uint8_t> pixels(8, 5);
    LmDIB dib(lmDIBRepConstructor1(&info, pixels.data(), 0));
    ASSERT_TRUE(dib.isValid());
    EXPECT_EQ(dib->colorSpace().entryCount(), 16);
    EXPECT_EQ(dib->colorSpace().paletteColor(3), CsRgb8(6, 0, 3, 255));
}

TEST_F(Bitmaps, RowsFromAFilterReadBackUprightAndFillByTriples) {
    RowNumberFilter source({7, 5}, LmPixTyp::Rgb, csRgb);
    LmDIB dib(lmDIBRepConstructor3(&source, 0));
    ASSERT_TRUE(dib.isValid());
    // The top row is stored last.
    const std::uint8_t* top = dib->bits() + 4 * dib->rowBytes();
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(top[3 + 1], 1);
    for (std::int32_t orientation : {0, 2, 5}) {
        std::unique_ptr<Lmf> reader(dib->newReader(lmSizeFull, lmOffsetOrigin, orientation, -1));
        ASSERT_NE(reader, nullptr) << orientation;
        const auto* row = static_cast<const std::uint32_t*>(reader->getNextRow());
        const std::uint32_t expected[] = {0xFF000000u, 0, 0xFF000004u, 0, 0, 0xFF000600u};
        EXPECT_EQ(row[0], expected[orientation]) << orientation;
    }
    dib->fill(0x00030201u, lmSizeFull, lmOffsetOrigin);
    EXPECT_EQ(dib->bits()[0], 3);
    EXPECT_EQ(dib->bits()[1], 2);
    EXPECT_EQ(dib->bits()[2], 1);
    dib->fill(0x00FFFFFFu, {1, 1}, {6, 0});
    EXPECT_EQ(top[18], 0xFF);
    EXPECT_EQ(top[15], 3);
}

TEST_F(Bitmaps, PaintingGoesInBandsThatFitTheRowBuffer) {
    RowNumberFilter source({1000, 1000}, LmPixTyp::Rgb, csRgb);
    CountingSurface surface(canvas::Image(1000, 1000));
    lmWinPaint(&source, surface, 0, 0, 0, 0, canvas::Mix::Copy);
    ASSERT_EQ(surface.bandHeights.size(), 48u);
    EXPECT_EQ(surface.bandHeights.front(), 21);
    EXPECT_EQ(surface.bandHeights.back(), 13);
    const canvas::Image& image = surface.image();
    EXPECT_EQ(canvas::redOf(image.rows().colorAt(3, 999)), 999 & 0xFF);
    EXPECT_EQ(canvas::greenOf(image.rows().colorAt(3, 999)), 3);
}

TEST_F(Bitmaps, GrayRowsPaintThroughSixtyFourLevels) {
    RowNumberFilter source({256, 1}, LmPixTyp::Byte, csGray);
    CountingSurface surface(canvas::Image(256, 1));
    lmWinPaint(&source, surface, 0, 0, 0, 0, canvas::Mix::Copy);
    const canvas::PixelRows rows = surface.image().rows();
    EXPECT_EQ(canvas::redOf(rows.colorAt(0, 0)), 0);
    EXPECT_EQ(canvas::redOf(rows.colorAt(128, 0)), 32 * 255 / 63);
    EXPECT_EQ(canvas::redOf(rows.colorAt(255, 0)), 255);
}

TEST_F(Bitmaps, ARowWiderThanTheBufferIsStillPainted) {
    RowNumberFilter source({30000, 3}, LmPixTyp::Rgb, csRgb);
    CountingSurface surface(canvas::Image(100, 10));
    lmWinPaint(&source, surface, 0, 0, 100, 3, canvas::Mix::Copy);
    EXPECT_EQ(surface.bandHeights.size(), 3u);
}

}  // namespace
