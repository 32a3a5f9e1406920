/*
 * Checks device-independent bitmaps: their headers, the filling, reading and writing of their
 * pixels, painting onto a surface, and conversion to and from 16-bit pixels. Small filters defined
 * here make rows whose values tell their row and column, so an expected pixel can be worked out
 * from its place. A bitmap is built from such a filter, or filled and written to, and is then
 * examined through its raw bytes or a reader. Raw rows are stored from the bottom up, 24-bit
 * pixels as blue, green, red. An LmImg given the same pixels serves as the reference for
 * orientation and clipping.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/canvas/image.h"
#include "platform/canvas/image_surface.h"
#include "raster/filters/filter.h"
#include "raster/filters/polygon.h"
#include "raster/filters/sources.h"
#include "raster/image/accessor.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/dib.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "raster/image/wide_converter.h"

namespace {

/// Rows of one 32-bit pixel value whose red is the row's number.
class RowNumberFilter : public LmFilter {
public:
    // The row buffer is requested after init, once the size and pixel type are set, and belongs to
    // the filter until its destructor.
    RowNumberFilter(LmSize size, LmPixTyp type, const CsSpace& space) : LmFilter(0) {
        init(size, type, space);
        m_row = newOutputBuffer();
    }
    ~RowNumberFilter() override { delete m_row; }

protected:
    // A 32-bit pixel holds its row in red and its column in green, both modulo 256, with alpha
    // 255: column 3 of row 999 is 0xFF0003E7. The same buffer is handed out for every row, so a
    // row's contents last only until the next is made.
    LmBuffer const* produceRow() override {
        std::uint8_t* row = m_row->rowForWriting();
        const std::int32_t bits = pixTyp().bitsPerPixel();
        for (std::int32_t x = 0; x < size().width; ++x) {
            if (bits == 32) {
                const std::uint32_t value = 0xFF000000u | (x & 0xFF) << 8 | (m_next & 0xFF);
                std::memcpy(row + 4 * x, &value, 4);
            } else if (bits == 8) {
                // In 8-bit rows the value is row plus column and wraps past 255.
                row[x] = static_cast<std::uint8_t>(m_next + x);
            }
        }
        // Rows of 1-bit pixels alternate, even rows clear and odd rows set.
        if (bits == 1)
            std::memset(row, m_next % 2 ? 0xFF : 0x00, static_cast<std::size_t>(bytesPerRow()));
        ++m_next;
        return m_row;
    }
    // Starting again at row 0 lets one filter supply several bitmaps with the same pixels.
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
    // Notes the height of the band and passes it on to the base class, so the image is really
    // painted and its pixels can be checked afterwards.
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
    // The order is the reverse of SetUp, so the colour library is still there while lmExit runs.
    void TearDown() override {
        lmExit();
        csExit();
    }
};

TEST_F(Bitmaps, HeadersFollowThePixelType) {
    LmDIB bits(lmDIBRepConstructor2({100, 50}, LmPixTyp::Bitonal, csBitonal));
    ASSERT_TRUE(bits.isValid());
    // 100 pixels of 1 bit need 13 bytes, and rows are padded to a multiple of four, giving 16. The
    // 300 bytes of a 24-bit row below need no padding.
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
    // A table entry is ordered blue, green, red, so entry 3 is {3, 0, 6} and must come back as red
    // 6, blue 3.
    for (int i = 0; i < 16; ++i) info.colors[i] = {std::uint8_t(i), 0, std::uint8_t(2 * i), 0};
    // At 8 bits a row of 4 pixels needs no padding, so two rows take exactly 8 bytes.
    std::vector<std::uint8_t> pixels(8, 5);
    LmDIB dib(lmDIBRepConstructor1(&info, pixels.data(), 0));
    ASSERT_TRUE(dib.isValid());
    EXPECT_EQ(dib->colorSpace().entryCount(), 16);
    EXPECT_EQ(dib->colorSpace().paletteColor(3), CsRgb8(6, 0, 3, 255));
}

TEST_F(Bitmaps, RowsFromAFilterReadBackUprightAndFillByTriples) {
    RowNumberFilter source({7, 5}, LmPixTyp::Rgb, csRgb);
    LmDIB dib(lmDIBRepConstructor3(&source, 0));
    // Seven pixels take 21 bytes padded to 24, and row 0 of five lies after four others. Its byte
    // 2 is the red of pixel 0, the row number; byte 4 is the green of pixel 1, the column number.
    ASSERT_TRUE(dib.isValid());
    // The top row is stored last.
    const std::uint8_t* top = dib->bits() + 4 * dib->rowBytes();
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(top[3 + 1], 1);
    for (std::int32_t orientation : {0, 2, 5}) {
        std::unique_ptr<Lmf> reader(dib->newReader(lmSizeFull, lmOffsetOrigin, orientation, -1));
        ASSERT_NE(reader, nullptr) << orientation;
        const auto* row = static_cast<const std::uint32_t*>(reader->getNextRow());
        // Indexed by orientation, with zeros for those not read. The first pixel comes from the
        // top left corner for 0, the bottom left for 2 (red 4) and the top right for 5 (green 6).
        const std::uint32_t expected[] = {0xFF000000u, 0, 0xFF000004u, 0, 0, 0xFF000600u};
        EXPECT_EQ(row[0], expected[orientation]) << orientation;
    }
    // The fill value has red in its low byte, so red 1, green 2, blue 3 is stored as the bytes 3,
    // 2, 1.
    dib->fill(0x00030201u, lmSizeFull, lmOffsetOrigin);
    EXPECT_EQ(dib->bits()[0], 3);
    EXPECT_EQ(dib->bits()[1], 2);
    EXPECT_EQ(dib->bits()[2], 1);
    // Only the pixel at column 6 of the top row is filled, which starts at byte 18. Byte 15
    // belongs to column 5 and keeps its blue of 3.
    dib->fill(0x00FFFFFFu, {1, 1}, {6, 0});
    EXPECT_EQ(top[18], 0xFF);
    EXPECT_EQ(top[15], 3);
}

TEST_F(Bitmaps, PaintingGoesInBandsThatFitTheRowBuffer) {
    RowNumberFilter source({1000, 1000}, LmPixTyp::Rgb, csRgb);
    CountingSurface surface(canvas::Image(1000, 1000));
    lmWinPaint(&source, surface, 0, 0, 0, 0, canvas::Mix::Copy);
    // 47 bands of 21 rows cover 987, and the last band takes the 13 that remain.
    ASSERT_EQ(surface.bandHeights.size(), 48u);
    EXPECT_EQ(surface.bandHeights.front(), 21);
    EXPECT_EQ(surface.bandHeights.back(), 13);
    const canvas::Image& image = surface.image();
    // A pixel of the last row shows that the last, shorter band landed in its right place: red 231
    // is 999 modulo 256.
    EXPECT_EQ(canvas::redOf(image.rows().colorAt(3, 999)), 999 & 0xFF);
    EXPECT_EQ(canvas::greenOf(image.rows().colorAt(3, 999)), 3);
}

TEST_F(Bitmaps, GrayRowsPaintThroughSixtyFourLevels) {
    RowNumberFilter source({256, 1}, LmPixTyp::Byte, csGray);
    CountingSurface surface(canvas::Image(256, 1));
    lmWinPaint(&source, surface, 0, 0, 0, 0, canvas::Mix::Copy);
    const canvas::PixelRows rows = surface.image().rows();
    EXPECT_EQ(canvas::redOf(rows.colorAt(0, 0)), 0);
    // The 256 grays fall on 64 levels, four to a level: 128 is level 32, painted as 32 * 255 / 63
    // = 129. Level 63 reaches 255 exactly.
    EXPECT_EQ(canvas::redOf(rows.colorAt(128, 0)), 32 * 255 / 63);
    EXPECT_EQ(canvas::redOf(rows.colorAt(255, 0)), 255);
}

TEST_F(Bitmaps, ARowWiderThanTheBufferIsStillPainted) {
    RowNumberFilter source({30000, 3}, LmPixTyp::Rgb, csRgb);
    CountingSurface surface(canvas::Image(100, 10));
    lmWinPaint(&source, surface, 0, 0, 100, 3, canvas::Mix::Copy);
    // No band can hold less than a row, so a row too wide for the buffer gets a band to itself and
    // three rows make three bands.
    EXPECT_EQ(surface.bandHeights.size(), 3u);
}

}  // namespace

namespace {

/// The first `count` 32-bit pixels of every row of a reader.
std::vector<std::vector<std::uint32_t>> allRows(Lmf* reader) {
    std::vector<std::vector<std::uint32_t>> rows;
    if (!reader) return rows;
    for (std::int32_t y = 0; y < reader->size().height; ++y) {
        const auto* row = static_cast<const std::uint32_t*>(reader->getNextRow());
        // The pixels are copied out before the next row is asked for, since a source may reuse one
        // buffer, as RowNumberFilter does.
        rows.emplace_back(row, row + reader->size().width);
    }
    return rows;
}

TEST_F(Bitmaps, ColourBitmapsReadInEveryOrientationAsAnImageOfTheSamePixels) {
    RowNumberFilter source({9, 6}, LmPixTyp::Rgb, csRgb);
    LmDIB dib(lmDIBRepConstructor3(&source, 0));
    // The one source is read a second time here, and the comparison holds only if it starts again
    // from row 0.
    LmImg image(lmImgRepConstructor3(&source, {0, 0}));
    ASSERT_TRUE(dib.isValid() && image.isValid());
    for (std::int32_t orientation = 0; orientation < 8; ++orientation) {
        const LmSize size(5, 4);
        const LmSize offset(3, 1);
        std::unique_ptr<Lmf> fromDib(dib->newReader(size, offset, orientation, -1));
        std::unique_ptr<Lmf> fromImage(image->newReader(size, offset, orientation, -1));
        // Null readers must be caught here: allRows returns an empty list for null, so two of them
        // would compare equal.
        ASSERT_TRUE(fromDib && fromImage) << orientation;
        EXPECT_EQ(allRows(fromDib.get()), allRows(fromImage.get())) << orientation;
    }
}

/// Rows of one byte value.
class ConstantBytes : public LmFilter {
public:
    ConstantBytes(LmSize size, std::uint8_t value) : LmFilter(0), m_value(value) {
        init(size, LmPixTyp::Byte, csGray);
        m_row = newOutputBuffer();
    }
    ~ConstantBytes() override { delete m_row; }

protected:
    LmBuffer const* produceRow() override {
        std::memset(m_row->rowForWriting(), m_value, static_cast<std::size_t>(bytesPerRow()));
        return m_row;
    }

private:
    std::uint8_t m_value;
    LmBuffer* m_row = nullptr;
};

TEST_F(Bitmaps, WritingOneBandIntoAColourBitmapChangesOnlyThatByteOfEachTriple) {
    RowNumberFilter numbers({6, 4}, LmPixTyp::Rgb, csRgb);
    // Both values of the last argument of write must give the same pixels, and a new bitmap is
    // built for each so that the first write cannot hide a failure of the second.
    for (const std::int32_t flag : {0, 1}) {
        LmDIB dib(lmDIBRepConstructor3(&numbers, 0));
        ASSERT_TRUE(dib.isValid());
        // The comparison needs the bytes as they were, because the write must leave blue, red and
        // the pixels around the square unchanged.
        const std::vector<std::uint8_t> before(dib->bits(), dib->bits() + 4 * dib->rowBytes());
        // Green of a 2 x 2 square at (1, 1); the key 0 would leave a pixel alone.
        ConstantBytes green({2, 2}, 0xAB);
        dib->write(&green, {1, 1}, 1, nullptr, 0, lmPixelNull, flag);
        for (std::int32_t memoryRow = 0; memoryRow < 4; ++memoryRow) {
            // Memory row 0 is the bottom row of the picture, y = 3.
            const std::int32_t y = 3 - memoryRow;
            for (std::int32_t x = 0; x < 6; ++x) {
                for (std::int32_t byte = 0; byte < 3; ++byte) {
                    const std::size_t at = memoryRow * dib->rowBytes() + 3 * x + byte;
                    const bool inSquare = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                    // Byte 1 of a triple is its green, the band that was written.
                    const std::uint8_t expected = inSquare && byte == 1 ? 0xAB : before[at];
                    EXPECT_EQ(dib->bits()[at], expected) << x << "," << y << " byte " << byte;
                }
            }
        }
    }
    // Band 0 of a colour source is its red, the triple's last byte; a fourth band has no byte.
    LmDIB dib(lmDIBRepConstructor2({3, 1}, LmPixTyp::Rgb, csRgb));
    dib->fill(0, lmSizeFull, lmOffsetOrigin);
    RowNumberFilter colour({3, 1}, LmPixTyp::Rgb, csRgb);
    // Band 1 takes the source's green, which is the column number, into the middle byte of each
    // triple: 0, 1, 2. The write to band 3 that follows changes nothing.
    dib->write(&colour, lmOffsetOrigin, 1, nullptr, 0, lmPixelNull, 1);
    dib->write(&colour, lmOffsetOrigin, 3, nullptr, 0, lmPixelNull, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(dib->bits(), dib->bits() + 9),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 2, 0}));
}

/// Which pixels of a zeroed bitmap of `type` a write of a constant through `polygon` changes,
/// row by row from the top; a pixel changed in part is a fault.
std::vector<bool> pixelsWrittenThrough(const std::vector<LmPolygonPointReal>& polygon,
                                       const LmPixTyp& type, std::int32_t flag) {
    constexpr LmSize kSize(60, 50);
    const bool gray = type == LmPixTyp::Byte;
    CsSpace space = gray ? csGray : csRgb;
    // Every byte of the value differs from 0, so a pixel that was written can be told from the
    // zeroed ground in each of its bytes.
    const LmPixel value = gray ? LmPixel(LmPixTyp::Byte, {200}) : LmPixel(LmPixTyp::Rgb, {9, 8, 7});
    LmDIB dib(lmDIBRepConstructor2(kSize, type, space));
    dib->fill(0, lmSizeFull, lmOffsetOrigin);
    std::unique_ptr<Lmf> constant(newLmfConst(kSize, type, space, value));
    dib->write(constant.get(), lmOffsetOrigin, -1, polygon.data(),
               static_cast<std::int32_t>(polygon.size()), lmPixelNull, flag);
    const std::int32_t pixelBytes = gray ? 1 : 3;
    std::vector<bool> written;
    for (std::int32_t y = 0; y < kSize.height; ++y) {
        // Rows are kept from the bottom.
        const std::uint8_t* row = dib->bits() + (kSize.height - 1 - y) * dib->rowBytes();
        for (std::int32_t x = 0; x < kSize.width; ++x) {
            const std::uint8_t* pixel = row + x * pixelBytes;
            const bool changed = pixel[0] != 0;
            for (std::int32_t byte = 1; byte < pixelBytes; ++byte) {
                // The other bytes of a triple must agree with its first, which catches a clipping
                // edge that falls inside a pixel.
                EXPECT_EQ(pixel[byte] != 0, changed) << x << "," << y;
            }
            written.push_back(changed);
        }
    }
    return written;
}

/// Which pixels of a zeroed 8-bit image a write of a constant through `polygon` changes, row by
/// row from the top.
std::vector<bool> imagePixelsWrittenThrough(const std::vector<LmPolygonPointReal>& polygon) {
    constexpr LmSize kSize(60, 50);
    // Nothing fills this image before the write, so the result rests on new pixels reading as 0.
    LmImg image(lmImgRepConstructor2(kSize, LmPixTyp::Byte, csGray, lmSizeAny));
    std::unique_ptr<Lmf> constant(
        newLmfConst(kSize, LmPixTyp::Byte, csGray, LmPixel(LmPixTyp::Byte, {200})));
    image->write(constant.get(), lmOffsetOrigin, -1, polygon.data(),
                 static_cast<std::int32_t>(polygon.size()), lmPixelNull);
    LmAccessor* pixels = image->readAccessor();
    std::vector<bool> written;
    for (std::int32_t y = 0; y < kSize.height; ++y) {
        // The accessor counts rows from the top, so y needs no turning round as it does for a
        // bitmap's bytes.
        for (std::int32_t x = 0; x < kSize.width; ++x) written.push_back(pixels->pixel(x, y) != 0);
    }
    return written;
}

TEST_F(Bitmaps, AWriteChangesOnlyThePixelsInsideItsClippingPolygon) {
    // Corners that round to (10, 5) and (40, 35): rows 5 to 34, columns 10 to 39.
    const std::vector<LmPolygonPointReal> square = {
        {9.6, 4.5}, {40.4, 4.5}, {40.4, 35.2}, {9.6, 35.2}};
    std::vector<bool> inSquare;
    for (std::int32_t y = 0; y < 50; ++y) {
        for (std::int32_t x = 0; x < 60; ++x) {
            // The rounded right and bottom corners are themselves outside, which leaves a square
            // of 30 by 30 pixels.
            inSquare.push_back(x >= 10 && x < 40 && y >= 5 && y < 35);
        }
    }
    // A triangle whose sloped edges cross rows between pixels: the bytes of a 24-bit bitmap
    // are clipped as its pixels are.
    const std::vector<LmPolygonPointReal> triangle = {{3, 2}, {57, 9}, {20, 47}};
    for (const std::int32_t flag : {0, 1}) {
        EXPECT_EQ(pixelsWrittenThrough(square, LmPixTyp::Byte, flag), inSquare) << flag;
        EXPECT_EQ(pixelsWrittenThrough(square, LmPixTyp::Rgb, flag), inSquare) << flag;
        EXPECT_EQ(pixelsWrittenThrough(triangle, LmPixTyp::Rgb, flag),
                  pixelsWrittenThrough(triangle, LmPixTyp::Byte, flag))
            << flag;
        // Rows kept from the bottom take the same pixels as an image's rows kept from the top.
        EXPECT_EQ(pixelsWrittenThrough(triangle, LmPixTyp::Byte, flag),
                  imagePixelsWrittenThrough(triangle))
            << flag;
    }
}

/// One row of the given bytes.
class ByteRow : public LmFilter {
public:
    explicit ByteRow(std::vector<std::uint8_t> bytes) : LmFilter(0), m_bytes(std::move(bytes)) {
        // The width is read from m_bytes because the parameter has already been moved from.
        init({static_cast<std::int32_t>(m_bytes.size()), 1}, LmPixTyp::Byte, csGray);
        m_row = newOutputBuffer();
    }
    ~ByteRow() override { delete m_row; }

protected:
    LmBuffer const* produceRow() override {
        std::memcpy(m_row->rowForWriting(), m_bytes.data(), m_bytes.size());
        return m_row;
    }

private:
    std::vector<std::uint8_t> m_bytes;
    LmBuffer* m_row = nullptr;
};

TEST_F(Bitmaps, SixteenBitRowsWidenEachFiveBitBandAndNarrowBack) {
    // Red 31, green 16, blue 1: (31 << 10) | (16 << 5) | 1, low byte first.
    const std::uint32_t word = 31u << 10 | 16u << 5 | 1u;
    const std::vector<std::uint8_t> packed{static_cast<std::uint8_t>(word),
                                           static_cast<std::uint8_t>(word >> 8), 0, 0};
    // The converter takes over the filter passed to it, which is why a plain new is used here and
    // pixels is released into the second converter.
    std::unique_ptr<Lmf> pixels(
        lmNewWideConverter(new ByteRow(packed), LmWideMode::kShortToPixels, csRgb));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->size().width, 2);
    const auto* pixel = static_cast<const std::uint8_t*>(pixels->getNextRow());
    // Five bits widen to eight by repeating the top three below them: 31 gives 255, 16 gives 128 +
    // 4 = 132, and 1 gives 8. Alpha becomes 255.
    EXPECT_EQ(std::vector<std::uint8_t>(pixel, pixel + 8),
              (std::vector<std::uint8_t>{255, 132, 8, 255, 0, 0, 0, 255}));

    std::unique_ptr<Lmf> back(
        lmNewWideConverter(pixels.release(), LmWideMode::kPixelsToShort, csGray));
    ASSERT_TRUE(back);
    const auto* bytes = static_cast<const std::uint8_t*>(back->getNextRow());
    // Dropping the low three bits undoes the widening (132 / 8 is 16), so the row returns to its
    // first bytes exactly.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4), packed);
}

}  // namespace
