// The rows between tile grids and filters: a file page stored into small tiles by the row writer
// and read back by the row source in every walk equals the page, pixel by pixel.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <memory>
#include <random>
#include <vector>

#include "raster/filters/filter.h"
#include "raster/filters/image_reader.h"
#include "raster/filters/row_reader.h"
#include "raster/filters/sources.h"
#include "raster/filters/tiled_rep.h"
#include "raster/image/color_space.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/instance.h"
#include "raster/image/tile_row_source.h"
#include "raster/plugins/tests/raster_session.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

// Checks tiled images from both ends: rows read out of small tiles in eight walks, and rows
// written into them under copy, key, band and clipping modes. Expected values come from a formula
// over pixel coordinates, so a helper can write a TIFF page and another can work out the rows a
// walk should give without reading the page back. Pages go through a file filter into a tiled
// image, and readers made from that image supply the rows that are compared. Each test declares
// its raster session first, so the session is destroyed after the images and readers that were
// made under it.
constexpr int32_t kWidth = 83;
constexpr int32_t kHeight = 58;
// Neither page side is a multiple of a tile side: 83 = 5 * 16 + 3 and 58 = 7 * 8 + 2. The last
// column and the last row of tiles are therefore only partly covered by the page, which brings the
// edge cases into the reads and writes.
constexpr LmSize kSmallTiles{16, 8};

/// The value of sample `band` of pixel (x, y); 1-bit pages keep its lowest bit.
uint8_t patternAt(int32_t x, int32_t y, int32_t band) {
    // The sum is cut to its low eight bits. At (82, 57) band 2 it is 246 + 627 + 140 + 5 = 1018,
    // stored as 250. Bands of one pixel lie 70 apart before the cut, so a mixed-up band always
    // shows as a different value.
    return static_cast<uint8_t>(x * 3 + y * 11 + band * 70 + (x * y) % 7);
}

enum class Page { kBits, kGray, kColour };

/// A page of the pattern; a gray page holds band `grayBand` of it.
std::string writePage(const ScratchFolder& folder, Page kind, int32_t grayBand = 0) {
    const bool oneBit = kind == Page::kBits;
    const bool gray = kind == Page::kGray;
    // The band is part of a gray page's name, so pages of different bands can stand in one folder.
    // A second page of the same kind and band replaces the first.
    const std::string path = folder.file(oneBit ? "bits.tif"
                                         : gray ? "gray" + std::to_string(grayBand) + ".tif"
                                                : "colour.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, oneBit ? 1 : 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, oneBit || gray ? 1 : 3);
    // With min-is-white a set bit means black, which agrees with the set bits that expectedRows
    // builds for 1-bit pages.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                 oneBit ? PHOTOMETRIC_MINISWHITE
                 : gray ? PHOTOMETRIC_MINISBLACK
                        : PHOTOMETRIC_RGB);
    // CCITT Group 4 coding works on 1-bit samples only, so the 8-bit pages are stored
    // uncompressed.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, oneBit ? COMPRESSION_CCITTFAX4 : COMPRESSION_NONE);
    for (int32_t y = 0; y < kHeight; ++y) {
        // The buffer has room for three bytes a pixel whatever the kind; libtiff takes only one
        // scanline's worth, 11 bytes for bits and 83 for gray. It has to start as zeros for each
        // row because the bits are OR-ed in.
        std::vector<uint8_t> row(static_cast<size_t>(kWidth) * 3, 0);
        for (int32_t x = 0; x < kWidth; ++x) {
            if (oneBit) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                if (patternAt(x, y, 0) & 1) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            } else if (gray) {
                row[x] = patternAt(x, y, grayBand);
            } else {
                for (int32_t band = 0; band < 3; ++band) row[x * 3 + band] = patternAt(x, y, band);
            }
        }
        TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0);
    }
    TIFFClose(tiff);
    return path;
}

/// The pixel of the page that a walk's line and position lands on.
void imagePlace(const LmRect& rectangle, bool rowMajor, bool downward, bool rightward, int32_t line,
                int32_t position, int32_t& x, int32_t& y) {
    const int32_t along = rowMajor ? line : position;
    const int32_t across = rowMajor ? position : line;
    y = downward ? rectangle.y0 + along : rectangle.y1 - along;
    x = rightward ? rectangle.x0 + across : rectangle.x1 - across;
}

/// The rows a walk should deliver: 32-bit pixels with 255 in the fourth byte, or bits set black.
std::vector<std::vector<uint8_t>> expectedRows(const LmRect& rectangle, bool oneBit, bool rowMajor,
                                               bool downward, bool rightward) {
    // In a column walk a line is one column, so the sides swap: {7, 3, 61, 40} gives 38 lines of
    // 55 pixels by rows, and 55 lines of 38 by columns.
    const int32_t lines = rowMajor ? rectangle.height() : rectangle.width();
    const int32_t length = rowMajor ? rectangle.width() : rectangle.height();
    std::vector<std::vector<uint8_t>> rows;
    for (int32_t line = 0; line < lines; ++line) {
        std::vector<uint8_t> row(oneBit ? (length + 7) / 8 : static_cast<size_t>(length) * 4, 0);
        for (int32_t position = 0; position < length; ++position) {
            int32_t x = 0;
            int32_t y = 0;
            imagePlace(rectangle, rowMajor, downward, rightward, line, position, x, y);
            if (oneBit) {
                // Bits are packed by position in the walk, not by x, so the first pixel delivered
                // is the top bit even when the walk runs leftward or upward.
                if (patternAt(x, y, 0) & 1) row[position / 8] |= 0x80 >> (position % 8);
                continue;
            }
            for (int32_t band = 0; band < 3; ++band)
                row[position * 4 + band] = patternAt(x, y, band);
            row[position * 4 + 3] = 255;
        }
        rows.push_back(row);
    }
    return rows;
}

// Brings a file page into an image of 16 x 8 tiles, or returns null when the page or the image
// can't be made. The file and its filter end with this call, so the image that is returned has to
// stand without them.
std::unique_ptr<LmTiledRep> storeInSmallTiles(const std::string& path, const LmPixTyp& type) {
    // The default is set per pixel type and has to be in place before the image is initialised,
    // since the tile size is not passed to initFromFilter.
    lmRep->setDefaultTileSize(type, kSmallTiles, 0);
    std::unique_ptr<LmFileDesc> file(lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
    std::unique_ptr<Lmf> page(file->makeFilter(LmSize(0, 0)));
    auto image = std::make_unique<LmTiledRep>();
    if (!page || !image->initFromFilter(page->castToReadContext())) return nullptr;
    return image;
}

TEST(TileRows, EveryWalkOfARectangleDeliversItsPixels) {
    RasterSession session;
    ScratchFolder folder;
    // The fixed seed gives the same rectangles on every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (const bool oneBit : {false, true}) {
        const LmPixTyp type = oneBit ? LmPixTyp::Bitonal : LmPixTyp::Rgb;
        const std::unique_ptr<LmTiledRep> image =
            storeInSmallTiles(writePage(folder, oneBit ? Page::kBits : Page::kColour), type);
        ASSERT_TRUE(image);
        for (int trial = 0; trial < 12; ++trial) {
            const int32_t x0 = static_cast<int32_t>(random() % kWidth);
            const int32_t y0 = static_cast<int32_t>(random() % kHeight);
            // Braces evaluate their parts from left to right, so the width is drawn before the
            // height. Sides reach at most 40 x 30 and are clamped to the page; x0 = 82 leaves a
            // single column.
            const LmRect rectangle{
                x0, y0, std::min<int32_t>(kWidth - 1, x0 + static_cast<int32_t>(random() % 40)),
                std::min<int32_t>(kHeight - 1, y0 + static_cast<int32_t>(random() % 30))};
            for (int walk = 0; walk < 8; ++walk) {
                // The walk number packs three choices: 4 and up go by columns, bit 0 turns the
                // walk upward and bit 1 leftward. Walk 6 goes by columns, downward and leftward.
                const bool rowMajor = walk < 4;
                const bool downward = (walk & 1) == 0;
                const bool rightward = (walk & 2) == 0;
                // The last argument is the band: -1 asks for whole pixels, while the colour band
                // test below passes 0 or 2.
                std::unique_ptr<LmImageReader> reader(
                    image->makeReader(rectangle, image->pixTyp(), image->colorSpace(), rowMajor,
                                      downward, rightward, -1));
                ASSERT_TRUE(reader && reader->makeRowSources());
                const auto expected =
                    expectedRows(rectangle, oneBit, rowMajor, downward, rightward);
                for (size_t line = 0; line < expected.size(); ++line) {
                    const auto* row = static_cast<const uint8_t*>(reader->getNextRow());
                    // The row is copied before its last byte is masked, so the reader's own memory
                    // is left unchanged.
                    std::vector<uint8_t> got(row, row + expected[line].size());
                    // Rows that are views into a tile go on past the rectangle.
                    const int32_t length = rowMajor ? rectangle.width() : rectangle.height();
                    // For 13 pixels the last byte holds five, and 0xFF << 3 cut to a byte is 0xF8,
                    // which keeps the top five bits. A length that is a multiple of 8 must skip
                    // this, because a shift by 8 would clear a full byte.
                    if (oneBit && length % 8) {
                        got.back() &= static_cast<uint8_t>(0xFF << (8 - length % 8));
                    }
                    ASSERT_EQ(got, expected[line])
                        << "walk " << walk << " line " << line << (oneBit ? " bits" : " colour");
                }
            }
        }
    }
}

/// Stores the rows of the page at `path` into `rectangle` of `image` with the write mode.
void writeInto(LmTiledRep& image, const std::string& path, const LmRect& rectangle, int32_t mode,
               int32_t parameter) {
    std::unique_ptr<LmFileDesc> file(lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
    std::unique_ptr<Lmf> page(file->makeFilter(LmSize(0, 0)));
    // The meaning of `parameter` follows the mode: the key value for a keyed copy, the band index
    // for a band write.
    std::unique_ptr<LmRowReader> reader(
        image.makeRowReader(rectangle, mode, parameter, nullptr, true, 0));
    // The row reader comes with its row writers made.
    ASSERT_TRUE(page && reader);
    // The source is set before the start, each step moves rows until none remain, and finish
    // closes the write. The callers pass a rectangle of the page's own size.
    reader->setSource(page->castToReadContext());
    reader->start(LmReadInterleaved);
    while (reader->rowsRemaining() > 0) reader->step();
    reader->finish();
}

/// Pixel (x, y) of a one-plane image of `type`, as stored: 1 or 4 bytes.
std::vector<uint8_t> pixelAt(LmTiledRep& image, const LmPixTyp& type, int32_t x, int32_t y) {
    // The corners are inclusive, so {x, y, x, y} is one pixel. A failed read returns an empty
    // vector, which makes the caller's comparison fail instead of reading through a null reader.
    std::unique_ptr<LmImageReader> reader(
        image.makeReader({x, y, x, y}, type, image.colorSpace(), true, true, true, -1));
    if (!reader || !reader->makeRowSources()) return {};
    const auto* row = static_cast<const uint8_t*>(reader->getNextRow());
    return {row, row + type.bitsPerPixel() / 8};
}

// Follows a keyed write into an image that shares its start with another, then a write of one band
// into a colour image.
TEST(TileRows, WritesKeepTheKeyFillOneBandAndLeaveSharingImagesAlone) {
    RasterSession session;
    ScratchFolder folder;
    const std::unique_ptr<LmTiledRep> gray =
        storeInSmallTiles(writePage(folder, Page::kGray, 0), LmPixTyp::Byte);
    ASSERT_TRUE(gray);
    LmTiledRep copy;
    ASSERT_TRUE(copy.initShared(*gray));

    // Band 1 of the pattern over band 0, keeping the pixels where band 1 holds the key.
    const auto key = static_cast<int32_t>(patternAt(5, 3, 1));
    const LmRect whole{0, 0, kWidth - 1, kHeight - 1};
    writeInto(copy, writePage(folder, Page::kGray, 1), whole, LmTileRowWriter::kKeyedCopy, key);
    for (const auto& [x, y] : {std::pair{5, 3}, {0, 0}, {40, 20}, {82, 57}}) {
        const uint8_t written = patternAt(x, y, 1);
        const uint8_t kept = written == key ? patternAt(x, y, 0) : written;
        EXPECT_EQ(pixelAt(copy, LmPixTyp::Byte, x, y), std::vector<uint8_t>{kept}) << x << "," << y;
        // The image that was shared from must still show band 0 everywhere it is checked, though
        // the write went through `copy`.
        EXPECT_EQ(pixelAt(*gray, LmPixTyp::Byte, x, y), std::vector<uint8_t>{patternAt(x, y, 0)});
    }

    const std::unique_ptr<LmTiledRep> colour =
        storeInSmallTiles(writePage(folder, Page::kColour), LmPixTyp::Rgb);
    ASSERT_TRUE(colour);
    writeInto(*colour, writePage(folder, Page::kGray, 2), whole, LmTileRowWriter::kBandWrite, 1);
    const std::vector<uint8_t> pixel = pixelAt(*colour, LmPixTyp::Rgb, 30, 10);
    // At (30, 10) the bands start as 206, 20 and 90. The gray page holds band 2 of the pattern, so
    // writing it into band 1 gives 206, 90, 90, with the fourth byte still 255.
    EXPECT_EQ(pixel, (std::vector<uint8_t>{patternAt(30, 10, 0), patternAt(30, 10, 2),
                                           patternAt(30, 10, 2), 255}));
}

TEST(TileRows, ABandOfColourPixelsComesOutAsBytesInEveryWalk) {
    RasterSession session;
    ScratchFolder folder;
    const std::unique_ptr<LmTiledRep> image =
        storeInSmallTiles(writePage(folder, Page::kColour), LmPixTyp::Rgb);
    ASSERT_TRUE(image);
    // The left, top and right sides fall inside tiles, so the walks begin and end partway through
    // them and cross several in both directions.
    const LmRect rectangle{7, 3, 61, 40};
    for (int walk = 0; walk < 8; ++walk) {
        const bool rowMajor = walk < 4;
        const bool downward = (walk & 1) == 0;
        const bool rightward = (walk & 2) == 0;
        for (const int32_t band : {0, 2}) {
            std::unique_ptr<LmImageReader> reader(image->makeReader(
                rectangle, LmPixTyp::Byte, csGray, rowMajor, downward, rightward, band));
            ASSERT_TRUE(reader && reader->makeRowSources());
            const auto colour = expectedRows(rectangle, false, rowMajor, downward, rightward);
            for (const std::vector<uint8_t>& expected : colour) {
                const auto* row = static_cast<const uint8_t*>(reader->getNextRow());
                for (size_t pixel = 0; pixel < expected.size() / 4; ++pixel) {
                    // The expected rows have four bytes a pixel and the delivered row one, so
                    // pixel 2 of band 2 is compared with expected byte 10.
                    ASSERT_EQ(row[pixel], expected[pixel * 4 + band])
                        << "walk " << walk << " band " << band << " pixel " << pixel;
                }
            }
        }
    }
}

/// The bytes of every row of a one-plane image, as stored.
std::vector<std::vector<uint8_t>> storedRows(LmTiledRep& image, const LmPixTyp& type) {
    // Each row is copied out before the next is asked for. A failed read gives no rows, which the
    // callers catch by checking the row count before they index.
    const LmRect whole = image.bounds();
    std::unique_ptr<LmImageReader> reader(
        image.makeReader(whole, type, image.colorSpace(), true, true, true, -1));
    if (!reader || !reader->makeRowSources()) return {};
    const auto rowBytes = static_cast<size_t>(lmRowBytes(type.bitsPerPixel(), whole.width()));
    std::vector<std::vector<uint8_t>> rows;
    for (int32_t y = whole.y0; y <= whole.y1; ++y) {
        const auto* row = static_cast<const uint8_t*>(reader->getNextRow());
        rows.emplace_back(row, row + rowBytes);
    }
    return rows;
}

/// Writes the rows of `source` over the whole image through a row reader; false when none is made.
bool writeWhole(LmTiledRep& image, Lmf& source, int32_t mode, int32_t parameter,
                const LmPolygon* clip) {
    // Unlike writeInto, this takes a ready filter and an optional clipping polygon, and reports a
    // missing row reader to the caller, whose assertion then ends the test.
    const LmRect whole = image.bounds();
    std::unique_ptr<LmRowReader> reader(image.makeRowReader(whole, mode, parameter, clip, true, 0));
    if (!reader) return false;
    reader->setSource(source.castToReadContext());
    reader->start(LmReadInterleaved);
    while (reader->rowsRemaining() > 0) reader->step();
    reader->finish();
    return true;
}

TEST(TileRows, WritesChangeOnlyThePixelsInsideTheValidDataOutlines) {
    RasterSession session;
    constexpr int32_t kImageWidth = 60;
    constexpr int32_t kImageHeight = 50;
    // A right triangle whose long side falls one pixel a row: row y holds 10 <= x < 45 - y.
    const LmPolygonPoint triangle[] = {{10, 5}, {40, 5}, {10, 35}};
    // Row 5 holds x from 10 to 39 and row 34 only x = 10; row 35 would need x < 10 and holds none.
    // The corners (40, 5) and (10, 35) are thus themselves outside.
    auto inside = [](int32_t x, int32_t y) { return y >= 5 && y <= 34 && x >= 10 && x < 45 - y; };
    const struct {
        LmPixTyp type;
        CsSpace* space;
        int32_t mode;
        int32_t parameter;
        LmPixel value;
        /// The first bytes of a written pixel (the colour bands); a 1-bit pixel: its bit.
        std::vector<int32_t> written;
    } cases[] = {
        {LmPixTyp::Byte, &csGray, LmTileRowWriter::kPlainCopy, 0, {LmPixTyp::Byte, {200}}, {200}},
        {LmPixTyp::Rgb,
         &csRgb,
         LmTileRowWriter::kPlainCopy,
         0,
         {LmPixTyp::Rgb, {9, 8, 7}},
         {9, 8, 7}},
        {LmPixTyp::Bitonal,
         &csBitonal,
         LmTileRowWriter::kPlainCopy,
         0,
         {LmPixTyp::Bitonal, {1}},
         {1}},
        // The key is the written value: nothing changes, inside or out.
        {LmPixTyp::Byte, &csGray, LmTileRowWriter::kKeyedCopy, 200, {LmPixTyp::Byte, {200}}, {0}},
        // One band of each pixel from a row of bytes.
        {LmPixTyp::Rgb, &csRgb, LmTileRowWriter::kBandWrite, 1, {LmPixTyp::Byte, {77}}, {0, 77, 0}},
    };
    for (const auto& item : cases) {
        LmPixTyp type = item.type;
        CsSpace space = *item.space;
        LmTiledRep image(type, space);
        ASSERT_TRUE(image.initPlanes(kImageWidth, kImageHeight, kSmallTiles));
        // The outline is added before any row is written, as it is what limits the write. Pixels
        // outside it are expected to keep the zeros of a new image.
        image.addOutline(triangle, 3);
        const LmPixTyp sourceType = item.value.type;
        // An 8-bit source is gray even when the image is colour, as in the band case; the other
        // sources share the image's colour space.
        CsSpace sourceSpace = sourceType.bitsPerPixel() == 8 ? csGray : space;
        std::unique_ptr<Lmf> constant(
            newLmfConst(LmSize(kImageWidth, kImageHeight), sourceType, sourceSpace, item.value));
        ASSERT_TRUE(constant);
        ASSERT_TRUE(writeWhole(image, *constant, item.mode, item.parameter, nullptr));

        const auto rows = storedRows(image, type);
        ASSERT_EQ(rows.size(), static_cast<size_t>(kImageHeight));
        for (int32_t y = 0; y < kImageHeight; ++y) {
            for (int32_t x = 0; x < kImageWidth; ++x) {
                const bool in = inside(x, y);
                if (type.bitsPerPixel() == 1) {
                    // For x = 10 this takes byte 1 and shifts by 5. The written bit is 1, so the
                    // stored bit must equal the inside test itself.
                    const bool bit = (rows[y][x / 8] >> (7 - x % 8)) & 1;
                    ASSERT_EQ(bit, in) << x << "," << y;
                    continue;
                }
                const auto pixelBytes = static_cast<size_t>(type.bitsPerPixel() / 8);
                // Only the bytes listed in the case are compared, so the fourth byte of a colour
                // pixel is not checked.
                for (size_t byte = 0; byte < item.written.size(); ++byte) {
                    const int32_t expected = in ? item.written[byte] : 0;
                    ASSERT_EQ(rows[y][x * pixelBytes + byte], expected)
                        << x << "," << y << " mode " << item.mode << " byte " << byte;
                }
            }
        }
    }
}

TEST(TileRows, AWriteWithAClippingPolygonOverOutlinesChangesThePixelsInsideBoth) {
    RasterSession session;
    constexpr int32_t kImageWidth = 60;
    constexpr int32_t kImageHeight = 50;
    // The outline's row y holds 10 <= x < 45 - y; the polygon's rows 0 to 19 hold 0 <= x < 30.
    const LmPolygonPoint triangle[] = {{10, 5}, {40, 5}, {10, 35}};
    // The corners lie between whole coordinates, so no pixel sits on an edge: whole x from 0 to 29
    // and whole y from 0 to 19 fall inside.
    const LmPolygonPointReal square[] = {{-0.4, -0.2}, {29.5, -0.2}, {29.5, 19.6}, {-0.4, 19.6}};
    auto inside = [](int32_t x, int32_t y) {
        const bool inTriangle = y >= 5 && y <= 34 && x >= 10 && x < 45 - y;
        // The polygon sets the right limit down to row 15, where 45 - 15 = 30; from row 16 the
        // triangle's slope is tighter, with x < 29. Rows 20 to 34 lie in the triangle but are cut
        // off by the polygon.
        return inTriangle && x < 30 && y < 20;
    };
    LmPixTyp type = LmPixTyp::Byte;
    CsSpace space = csGray;
    LmTiledRep image(type, space);
    ASSERT_TRUE(image.initPlanes(kImageWidth, kImageHeight, kSmallTiles));
    image.addOutline(triangle, 3);
    const LmPolygon clip(square, 4);
    std::unique_ptr<Lmf> constant(newLmfConst(LmSize(kImageWidth, kImageHeight), type, space,
                                              LmPixel(LmPixTyp::Byte, {200})));
    // The outline belongs to the image while the polygon is passed for this write alone, and a
    // pixel must pass both to change.
    ASSERT_TRUE(writeWhole(image, *constant, LmTileRowWriter::kPlainCopy, 0, &clip));

    const auto rows = storedRows(image, type);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kImageHeight));
    for (int32_t y = 0; y < kImageHeight; ++y) {
        for (int32_t x = 0; x < kImageWidth; ++x) {
            ASSERT_EQ(rows[y][x], inside(x, y) ? 200 : 0) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace test
