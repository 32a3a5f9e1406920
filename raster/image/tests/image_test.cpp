/*
 * Checks in-memory images against PlainImage, a simple row-by-row model of the same pixels.
 * PlainFilter feeds a model into an image, readers or accessors bring the pixels back, and
 * wrongPixels compares the two in any of eight orientations. Further tests cover copies that share
 * pixels until one is written, clipped writes, caller memory, spans and blocks across tile
 * borders, and tiles that move to a checkpoint file under a small budget. The fixtures start the
 * libraries for each test, and a test that needs other settings leaves and enters again, so that
 * TearDown still finds a running library.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "raster/filters/filter.h"
#include "raster/filters/polygon.h"
#include "raster/filters/sources.h"
#include "raster/image/accessor.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "raster/image/tile.h"

namespace {

constexpr std::uint64_t kOneMegabyte = 1 << 20;
constexpr std::uint64_t kEightMegabytes = 8 << 20;
// Passed to lmEnter by the tests that look at checkpointed tiles; the plain fixture passes 0
// instead.
constexpr std::uint64_t kCheckpointBlock = 16384;

/// The pixels of a test image, kept as plain rows of the library's layout.
struct PlainImage {
    LmSize size;
    LmPixTyp type;
    std::int64_t rowBytes = 0;
    std::vector<std::uint8_t> bytes;

    // The same seed gives the same pixels on each run. The resize zeroes the buffer, and padding
    // at the end of a row is never set afterwards, so whole buffers can be compared byte by byte.
    PlainImage(LmSize imageSize, LmPixTyp pixelType, std::uint32_t seed)
        : size(imageSize),
          type(pixelType),
          rowBytes(lmRowBytes(pixelType.bitsPerPixel(), imageSize.width)) {
        bytes.resize(static_cast<std::size_t>(rowBytes * size.height));
        std::minstd_rand random(seed);
        for (std::int32_t y = 0; y < size.height; ++y) {
            for (std::int32_t x = 0; x < size.width; ++x) {
                // Smooth areas with noise in them, so that bitonal tiles compress now and then.
                const std::uint32_t noise = random();
                // Cells of 37 x 23 pixels, every third one along each axis zero: x from 0 to 36 in
                // the top rows is 0, x = 37 is noise. A 32-bit pixel also gets 0xFF in its top
                // byte, so its smooth areas hold 0xFF000000.
                const std::uint32_t value = ((x / 37 + y / 23) % 3 == 0) ? 0 : noise;
                set(x, y, type.bitsPerPixel() == 32 ? (value | 0xFF000000u) : value);
            }
        }
    }

    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* row = bytes.data() + rowBytes * y;
        switch (type.bitsPerPixel()) {
            case 1:
                // The leftmost pixel is the highest bit of a byte: x = 10 is in byte 1, shifted
                // down by 5.
                return (row[x / 8] >> (7 - x % 8)) & 1;
            case 8:
                return row[x];
            default: {
                std::uint32_t value = 0;
                // Copied bytewise, because the byte buffer is not declared with the alignment of a
                // 32-bit value.
                std::memcpy(&value, row + 4 * x, 4);
                return value;
            }
        }
    }

    void set(std::int32_t x, std::int32_t y, std::uint32_t value) {
        std::uint8_t* row = bytes.data() + rowBytes * y;
        switch (type.bitsPerPixel()) {
            case 1:
                // Only the lowest bit of the value counts here, so a noise value becomes black or
                // white by being odd or even.
                if (value & 1)
                    row[x / 8] |= 0x80 >> (x % 8);
                else
                    row[x / 8] &= ~(0x80 >> (x % 8));
                break;
            case 8:
                row[x] = static_cast<std::uint8_t>(value);
                break;
            default:
                std::memcpy(row + 4 * x, &value, 4);
                break;
        }
    }
};

/// Delivers the rows of a plain image.
class PlainFilter : public LmFilter {
public:
    // The filter keeps a reference, so the image must outlive it. Size, type and space are set by
    // init before newOutputBuffer, which takes no arguments, is asked for a row.
    PlainFilter(const PlainImage& image, const CsSpace& space) : LmFilter(0), m_image(image) {
        init(image.size, image.type, space);
        m_row = newOutputBuffer();
    }
    ~PlainFilter() override { delete m_row; }

protected:
    // Hands out the same buffer on each call, so a row is valid only until the next one. Nothing
    // here stops at the last row: callers may take at most size.height rows between restores.
    LmBuffer const* produceRow() override {
        std::memcpy(m_row->rowForWriting(), m_image.bytes.data() + m_image.rowBytes * m_next,
                    static_cast<std::size_t>(m_image.rowBytes));
        ++m_next;
        return m_row;
    }
    void processRestore() override { m_next = 0; }

private:
    const PlainImage& m_image;
    LmBuffer* m_row = nullptr;
    std::int32_t m_next = 0;
};

// Reads a pixel of a reader's row, where i counts from the row's start and not from the image's
// left edge. A bitonal rectangle that starts in the middle of a byte must therefore arrive shifted
// to bit 7 of byte 0.
std::uint32_t pixelOfRow(const std::uint8_t* row, std::int32_t bits, std::int32_t i) {
    if (bits == 1) return (row[i / 8] >> (7 - i % 8)) & 1;
    if (bits == 8) return row[i];
    std::uint32_t value = 0;
    std::memcpy(&value, row + 4 * i, 4);
    return value;
}

/// Counts the pixels of a reader in orientation `o` of the rectangle that differ from the plain
/// image's walk: bit 2 of o reads columns as rows, bit 1 walks the first axis backwards and bit 0
/// the second.
std::int64_t wrongPixels(Lmf& reader, const PlainImage& plain, std::int32_t x0, std::int32_t y0,
                         std::int32_t x1, std::int32_t y1, std::int32_t o) {
    // For example, o = 5 gives columns as rows, with y running forwards and x backwards: row i
    // holds column x1 - i, read from y0 to y1.
    const bool columns = (o & 4) != 0;
    const bool firstForward = (o & 2) == 0;
    const bool secondForward = (o & 1) == 0;
    // Reading columns as rows swaps the extents, so a rectangle of 70 x 50 comes out as 70 rows of
    // 50 pixels.
    const std::int32_t outRows = columns ? x1 - x0 + 1 : y1 - y0 + 1;
    const std::int32_t outWidth = columns ? y1 - y0 + 1 : x1 - x0 + 1;
    EXPECT_EQ(reader.size(), LmSize(outWidth, outRows));
    std::int64_t wrong = 0;
    const std::int32_t bits = plain.type.bitsPerPixel();
    for (std::int32_t i = 0; i < outRows; ++i) {
        const auto* row = static_cast<const std::uint8_t*>(reader.getNextRow());
        for (std::int32_t j = 0; j < outWidth; ++j) {
            std::int32_t x = 0;
            std::int32_t y = 0;
            if (columns) {
                x = secondForward ? x0 + i : x1 - i;
                y = firstForward ? y0 + j : y1 - j;
            } else {
                y = firstForward ? y0 + i : y1 - i;
                x = secondForward ? x0 + j : x1 - j;
            }
            if (pixelOfRow(row, bits, j) != plain.at(x, y)) ++wrong;
        }
    }
    return wrong;
}

class Images : public testing::Test {
protected:
    void SetUp() override {
        csInit();
        lmEnter(kEightMegabytes, 0, 0);
    }
    void TearDown() override {
        lmExit();
        csExit();
    }
};

TEST_F(Images, AnEmptyImageHasTheDefaultTiles) {
    LmImg image(lmImgRepConstructor2({1000, 1000}, LmPixTyp::Byte, csGray, lmSizeAny));
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image->tileSize(), LmSize(128, 128));
    // 1000 / 128 is 7.8, so eight tiles are needed each way and the last ones reach past the
    // image.
    EXPECT_EQ(image->tileCounts(), LmSize(8, 8));
    EXPECT_FALSE(image->isSingleTile());
    // The null image still has an object behind it, so it is told apart by isValid and not by a
    // null pointer.
    EXPECT_TRUE(lmImgNull.rep() != nullptr);
    EXPECT_FALSE(lmImgNull.isValid());
}

TEST_F(Images, ReadersWalkEveryOrientationAndBand) {
    const PlainImage plain({300, 200}, LmPixTyp::Rgb, 1);
    PlainFilter source(plain, csRgb);
    LmImg image(lmImgRepConstructor3(&source, {64, 48}));
    ASSERT_TRUE(image.isValid());
    for (std::int32_t o = 0; o < 8; ++o) {
        // Size comes first, then offset: the last pixel is (200 + 70 - 1, 120 + 50 - 1) = (269,
        // 169). With tiles of 64 x 48 the rectangle crosses the borders at x = 256 and y = 144.
        std::unique_ptr<Lmf> reader(image->newReader({70, 50}, {200, 120}, o, -1));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(wrongPixels(*reader, plain, 200, 120, 269, 169, o), 0) << o;
    }
    // The last argument picks one band, where -1 means all of them; a single band is read as gray
    // bytes.
    std::unique_ptr<Lmf> green(image->newReader({3, 2}, {10, 10}, 0, 1));
    EXPECT_EQ(green->pixTyp(), LmPixTyp(LmPixTyp::Byte));
    EXPECT_TRUE(green->colorSpace().isSame(csGray));
    const auto* row = static_cast<const std::uint8_t*>(green->getNextRow());
    // Entry 2 of a row that starts at x = 10 is column 12, and green is the second lowest byte of
    // the pixel.
    EXPECT_EQ(row[2], (plain.at(12, 10) >> 8) & 0xFF);
}

TEST_F(Images, FillingTheWholeImageTouchesNoPixelMemory) {
    LmImg image(lmImgRepConstructor2({512, 512}, LmPixTyp::Rgb, csRgb, lmSizeAny));
    // Taken after the image is created, so that only the fill could change the figure.
    const std::uint64_t before = lmRep->memoryStatistic(kLmStatBudgetInUse);
    image->fillPixel({LmPixTyp::Rgb, {1, 2, 3, 0}}, lmSizeFull, lmOffsetOrigin);
    EXPECT_EQ(lmRep->memoryStatistic(kLmStatBudgetInUse), before);
    LmAccessor* pixels = image->readAccessor();
    // Red is the lowest byte, so 1, 2, 3 reads as 0x030201. The top byte comes out as 0xFF
    // although the pixel was given with 0.
    EXPECT_EQ(pixels->pixel(511, 511), 0xFF030201u);
    // This overload stores the raw value, top byte included. Ten columns from x = 5 end at 14, so
    // 15 keeps the earlier fill.
    image->fill(0x00000000u, {10, 1}, {5, 7});
    EXPECT_EQ(image->readAccessor()->pixel(14, 7), 0u);
    EXPECT_EQ(image->readAccessor()->pixel(15, 7), 0xFF030201u);
}

TEST_F(Images, WritingASharedCopyLeavesTheOtherAlone) {
    const PlainImage plain({400, 300}, LmPixTyp::Byte, 2);
    PlainFilter source(plain, csGray);
    LmImg first(lmImgRepConstructor3(&source, lmSizeAny));
    LmImg second = first;
    LmImgRep* unique = second.makeUnique();
    EXPECT_EQ(unique, second.rep());
    EXPECT_NE(second.rep(), first.rep());
    // There are two objects now, yet two holders are still reported: makeUnique splits the images
    // but leaves their pixels shared until a write.
    EXPECT_EQ(first->holderCount(), 2);

    // Three kinds of write follow, a partial fill, a single pixel through an accessor and a whole
    // fill, and none of them may reach the first image.
    second->fill(7, {50, 50}, {100, 100});
    LmAccessor* writer = second->newWriteAccessor(lmSizeFull, 0);
    writer->setPixel(0, 0, 99);
    delete writer;
    second->fill(3, lmSizeFull, lmOffsetOrigin);

    std::unique_ptr<Lmf> reader(first->newReader(lmSizeFull, lmOffsetOrigin, 0, -1));
    EXPECT_EQ(wrongPixels(*reader, plain, 0, 0, 399, 299, 0), 0);
    // This pixel got 7 from the partial fill, so 3 shows that the whole fill also replaced tiles
    // that had been written before.
    EXPECT_EQ(second->readAccessor()->pixel(120, 120), 3u);
}

TEST_F(Images, AWriteChangesOnlyThePixelsInsideItsClippingPolygon) {
    constexpr std::int32_t kWidth = 300;
    constexpr std::int32_t kHeight = 200;
    constexpr double kFar = 1e12;
    const struct {
        const char* what;
        std::vector<LmPolygonPointReal> polygon;
        // States which pixels should change. The square's lower bounds belong to it and its upper
        // bounds do not: (249, 179) is written and (250, 180) is not.
        std::function<bool(std::int32_t, std::int32_t)> inside;
    } cases[] = {
        // Across tiles. Corners that round to (100, 50) and (250, 180).
        {"square",
         {{99.5, 49.6}, {250.2, 49.6}, {250.2, 179.5}, {99.5, 179.5}},
         [](std::int32_t x, std::int32_t y) { return x >= 100 && x < 250 && y >= 50 && y < 180; }},
        // Corners far past the 32-bit range, which stop at its ends: a sloped edge almost 2^32
        // rows high, walked 2^31 rows down to the image, where it crosses row y at x = y.
        {"far triangle",
         {{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}},
         [](std::int32_t x, std::int32_t y) { return x >= y; }},
    };
    for (const auto& [what, polygon, inside] : cases) {
        LmImg image(lmImgRepConstructor2({kWidth, kHeight}, LmPixTyp::Byte, csGray, lmSizeAny));
        const LmPixel value(LmPixTyp::Byte, {200});
        // The source is as large as the image, so the polygon alone limits the write.
        std::unique_ptr<Lmf> constant(
            newLmfConst({kWidth, kHeight}, LmPixTyp::Byte, csGray, value));
        image->write(constant.get(), lmOffsetOrigin, -1, polygon.data(),
                     static_cast<std::int32_t>(polygon.size()), lmPixelNull);
        LmAccessor* pixels = image->readAccessor();
        for (std::int32_t y = 0; y < kHeight; ++y) {
            for (std::int32_t x = 0; x < kWidth; ++x) {
                // Pixels outside the polygon keep the 0 of a new image.
                ASSERT_EQ(pixels->pixel(x, y), inside(x, y) ? 200u : 0u)
                    << what << " " << x << "," << y;
            }
        }
    }
}

TEST_F(Images, AnImageOverCallerMemoryStaysThere) {
    std::vector<std::uint32_t> pixels(16 * 4, 0x11223344u);
    // The image works directly on the vector's memory, so the vector must stay alive and must not
    // be resized; declared first, it is destroyed last.
    LmImg image(lmImgRepConstructor6(pixels.data(), {16, 4}, LmPixTyp::Rgba, csRgb));
    ASSERT_TRUE(image.isValid());
    EXPECT_TRUE(image->usesCallerMemory());
    EXPECT_TRUE(image->isSingleTile());
    image->fill(0xAABBCCDDu, {2, 1}, {3, 2});
    // The fill covers columns 3 and 4 of row 2, and index 2 * 16 + 4 = 36 is the second of them,
    // seen in the vector without any copying back.
    EXPECT_EQ(pixels[2 * 16 + 4], 0xAABBCCDDu);
    LmImg shared = image;
    // Even with two users the same object comes back: a private copy would no longer write to the
    // caller's memory.
    EXPECT_EQ(shared.makeUnique(), image.rep());
}

TEST_F(Images, OnlySixAccessorsAreHandedOut) {
    LmImg image(lmImgRepConstructor2({64, 64}, LmPixTyp::Byte, csGray, lmSizeAny));
    std::vector<std::unique_ptr<LmAccessor>> accessors;
    for (int i = 0; i < 6; ++i) {
        accessors.emplace_back(image->newReadAccessor(lmSizeFull, 0));
        EXPECT_NE(accessors.back(), nullptr);
    }
    // The seventh request gives null, so callers have to test the result. Destroying one accessor
    // makes room for another.
    EXPECT_EQ(image->newReadAccessor(lmSizeFull, 0), nullptr);
    accessors.pop_back();
    std::unique_ptr<LmAccessor> again(image->newReadAccessor(lmSizeFull, 0));
    EXPECT_NE(again, nullptr);
}

TEST_F(Images, SpansCrossTilesBothWays) {
    for (const std::int32_t type : {LmPixTyp::Bitonal, LmPixTyp::Byte, LmPixTyp::Rgba}) {
        LmImg image(lmImgRepConstructor2({200, 10}, type, csNone, {64, 4}));
        image->fill(0, lmSizeFull, lmOffsetOrigin);
        // Both images share their tiles from here on, so the writes below also have to detach each
        // tile they touch; the last check of the loop reads the other image to prove it.
        LmImg shared = image;
        shared.makeUnique();
        const PlainImage pattern({150, 1}, type, 3);
        std::unique_ptr<LmAccessor> writer(shared->newWriteAccessor(lmSizeFull, 0));
        // Columns 10 to 159 run through three tiles of 64. A bitonal span starts at the third bit
        // of a byte, so its bits must be shifted on the way in and back on the way out.
        writer->writeSpan(10, 5, 150, pattern.bytes.data());
        // Four spare bytes leave readSpan some room behind the pattern; they are cut off before
        // the comparison.
        std::vector<std::uint8_t> back(pattern.bytes.size() + 4, 0);
        writer->readSpan(10, 5, 150, back.data());
        back.resize(pattern.bytes.size());
        EXPECT_EQ(back, pattern.bytes) << type;
        EXPECT_EQ(writer->pixel(10 + 77, 5), pattern.at(77, 0)) << type;
        EXPECT_EQ(writer->pixel(9, 5), 0u) << type;
        // Fifty pixels from 190 would end at 239, but the image ends at 199, so the span has to be
        // clipped.
        writer->fillSpan(190, 6, 50, 1);
        EXPECT_EQ(writer->pixel(199, 6), 1u) << type;
        EXPECT_EQ(image->readAccessor()->pixel(10 + 77, 5), 0u) << type;
    }
}

TEST_F(Images, BlocksAreWrittenFilledAndReadThroughAFilter) {
    LmImg image(lmImgRepConstructor2({20, 10}, LmPixTyp::Byte, csGray, {8, 8}));
    image->fill(0, lmSizeFull, lmOffsetOrigin);
    std::unique_ptr<LmAccessor> blocks(image->newWriteAccessor({3, 2}, 1));
    // Two rows of three pixels, each row padded to four bytes; the zeros are padding.
    const std::uint8_t block[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    // The block covers columns 18 to 20 and rows 9 and 10 of a 20 x 10 image, so only the values 1
    // and 2 land inside and the rest is dropped.
    blocks->writeBlock(18, 9, block);
    EXPECT_EQ(blocks->pixel(18, 9), 1u);
    EXPECT_EQ(blocks->pixel(19, 9), 2u);
    // A block may also start before the origin: this one covers columns and rows from -1 on, and
    // only (0, 0) and (1, 0) are in the image.
    blocks->fillBlock(-1, -1, 9);
    EXPECT_EQ(blocks->pixel(0, 0), 9u);
    EXPECT_EQ(blocks->pixel(1, 0), 9u);
    EXPECT_EQ(blocks->pixel(2, 0), 0u);

    std::int32_t x = 17;
    std::int32_t y = 8;
    blocks->setEdges(kLmEdgeClamp, kLmEdgeNone, 0, 77);
    // The filter gets the addresses of x and y, not their values, so both variables must outlive
    // it.
    std::unique_ptr<Lmf> filter(blocks->newBlockFilter(&x, &y));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->size(), LmSize(3, 2));
    const auto* first = static_cast<const std::uint8_t*>(filter->getNextRow());
    EXPECT_EQ(first[2], 0u);
    const auto* second = static_cast<const std::uint8_t*>(filter->getNextRow());
    EXPECT_EQ(second[1], 1u);
    EXPECT_EQ(second[2], 2u);
    // The new y takes effect with restore. The block's rows are now 9 and 10, so the former second
    // row comes first, and row 10 lies outside and gives 77.
    y = 9;
    filter->restore();
    first = static_cast<const std::uint8_t*>(filter->getNextRow());
    EXPECT_EQ(first[1], 1u);
    second = static_cast<const std::uint8_t*>(filter->getNextRow());
    EXPECT_EQ(second[0], 77u);
}

TEST_F(Images, ASharedTileIsCheckpointedOnceWhenEveryHolderAsks) {
    // The fixture entered without a checkpoint block. The library is restarted with one before any
    // image exists, and TearDown closes this second session.
    lmExit();
    lmEnter(kEightMegabytes, kCheckpointBlock, 0);
    LmImg first(lmImgRepConstructor2({128, 128}, LmPixTyp::Byte, csGray, lmSizeAny));
    // A partial fill makes the tile hold real pixels; a whole fill would need no pixel memory,
    // leaving nothing to checkpoint.
    first->fill(5, {1, 1}, {0, 0});
    LmImg second = first;
    second.makeUnique();
    // Only one of the two holders has asked, so nothing is written yet. The second request writes
    // the tile once, 16,384 bytes and not twice that.
    first->checkpoint(LmTile::kOnceForAllHolders);
    EXPECT_EQ(lmRep->memoryStatistic(kLmStatCheckpointed), 0u);
    second->checkpoint(LmTile::kOnceForAllHolders);
    EXPECT_EQ(lmRep->memoryStatistic(kLmStatCheckpointed), 128u * 128u);
    second->checkpoint(LmTile::kUnsharedOnly);
    // Half of the tile's 16,384 bytes, 8,192, is expected for a tile with two holders.
    EXPECT_EQ(lmRep->memoryStatistic(kLmStatCheckpointedShared), 128u * 128u / 2);
}

// The same tests' shutdown with a budget of one megabyte and checkpointing on, so that large
// images cannot stay in memory.
class BudgetedImages : public Images {
protected:
    void SetUp() override {
        csInit();
        lmEnter(kOneMegabyte, kCheckpointBlock, 0);
    }
};

/// Reads random rectangles in every orientation and compares them with the plain image, while the
/// budget holds.
void readRandomRectangles(LmImgRep& image, const PlainImage& plain, std::uint32_t seed) {
    std::minstd_rand random(seed);
    // The tiles that a reader's band of rows holds locked come on top of the budget.
    const std::uint64_t tileBytes =
        lmRowBytes(image.pixTyp().bitsPerPixel(), image.tileSize().width) * image.tileSize().height;
    // For 32-bit pixels a 128 x 128 tile is 65,536 bytes, and 4000 pixels need 32 tiles, so the
    // second term allows 4 MB for two full rows of tiles.
    const std::uint64_t bound =
        lmInstance()->highWater * 4 + 2 * tileBytes * image.tileCounts().width;
    for (std::int32_t o = 0; o < 8; ++o) {
        // Sides run from 1 to 700 and the offsets keep the rectangle inside, so the plain image
        // must be larger than 700 pixels both ways or the remainders below break down.
        const std::int32_t width = 1 + random() % 700;
        const std::int32_t height = 1 + random() % 700;
        const std::int32_t x0 = random() % (plain.size.width - width);
        const std::int32_t y0 = random() % (plain.size.height - height);
        std::unique_ptr<Lmf> reader(image.newReader({width, height}, {x0, y0}, o, -1));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(wrongPixels(*reader, plain, x0, y0, x0 + width - 1, y0 + height - 1, o), 0)
            << "orientation " << o << " of " << width << " x " << height << " at " << x0 << ", "
            << y0 << " type " << plain.type.index();
        // Checked while the reader is still alive, so the tiles it holds are part of the figure.
        EXPECT_LE(lmRep->memoryStatistic(kLmStatBudgetInUse), bound);
    }
}

TEST_F(BudgetedImages, LargeImagesReadBackUnderASmallBudget) {
    // Copied into a string now, because the name is needed after lmExit has ended the instance.
    const std::string checkpointFile = lmInstance()->checkpoint.fileName();
    for (const std::int32_t type : {LmPixTyp::Rgb, LmPixTyp::Bitonal}) {
        // 64,000,000 bytes as Rgb, about 61 times the budget, and 2,000,000 as Bitonal, still
        // nearly twice the budget.
        const PlainImage plain({4000, 4000}, type, 9);
        PlainFilter source(plain, type == LmPixTyp::Rgb ? csRgb : csBitonal);
        LmImg image(lmImgRepConstructor3(&source, lmSizeAny));
        ASSERT_TRUE(image.isValid());
        readRandomRectangles(*image.rep(), plain, 17);

        LmImg copy = image;
        copy.makeUnique();
        // Changes part of the copy while the original's tiles may be in memory or checkpointed;
        // the original is then read again, at other rectangles because of the new seed.
        copy->fill(type == LmPixTyp::Rgb ? 0xFF00FF00u : 1u, {300, 200}, {1000, 2000});
        readRandomRectangles(*image.rep(), plain, 18);
    }
    EXPECT_TRUE(std::filesystem::exists(checkpointFile));
    // The images went out of scope with the loop, so none is left when the library shuts down and
    // removes its checkpoint file.
    lmExit();
    EXPECT_FALSE(std::filesystem::exists(checkpointFile));
    // Gives TearDown a session to close.
    lmEnter(kOneMegabyte, 0, 0);
}

TEST_F(Images, BlockAccessorsMapTheEdges) {
    // Each mode moves a coordinate once only. Mirroring about 9 turns 10 into 8 without repeating
    // the edge, and 25 into 18 - 25 = -7; wrapping takes off 10 once, so 25 becomes 15. Results
    // can thus still lie outside.
    const struct {
        LmEdgeMode mode;
        std::int32_t in;
        std::int32_t out;
    } cases[] = {
        {kLmEdgeMirror, -1, 1}, {kLmEdgeMirror, 10, 8}, {kLmEdgeMirror, 25, -7},
        {kLmEdgeWrap, -1, 9},   {kLmEdgeWrap, 10, 0},   {kLmEdgeWrap, 25, 15},
        {kLmEdgeClamp, -4, 0},  {kLmEdgeClamp, 12, 9},  {kLmEdgeNone, 12, 12},
    };
    // The 9 is the last valid coordinate, not the width of 10.
    for (const auto& [mode, in, out] : cases) EXPECT_EQ(lmMapEdge(mode, in, 9), out) << in;

    const PlainImage plain({40, 10}, LmPixTyp::Bitonal, 4);
    PlainFilter source(plain, csBitonal);
    LmImg image(lmImgRepConstructor3(&source, lmSizeAny));
    std::unique_ptr<LmAccessor> blocks(image->newReadAccessor({8, 2}, 1));
    blocks->setEdges(kLmEdgeNone, kLmEdgeNone, 1, 0);
    // Eight bitonal pixels fit in one byte, but each of the two rows is padded to four.
    EXPECT_EQ(blocks->blockBytes(), 8u);
    std::uint8_t block[8] = {};
    // The block ends at column -1, entirely outside the image. The nonzero result reports that,
    // and its pixels are filled with ones; the block at (8, 3) is inside and returns 0.
    EXPECT_NE(blocks->readBlock(-8, 0, block), 0);
    EXPECT_EQ(block[0], 0xFF);
    EXPECT_EQ(blocks->readBlock(8, 3, block), 0);
    EXPECT_EQ(block[0] >> 7, plain.at(8, 3));

    LmImg bytes(lmImgRepConstructor2({20, 20}, LmPixTyp::Byte, csGray, lmSizeAny));
    std::unique_ptr<LmAccessor> padded(bytes->newReadAccessor({5, 2}, 1));
    EXPECT_EQ(padded->blockBytes(), 16u);
    // Rows of 5 bytes are padded to 8, which leaves 3 spare and makes 16 for two rows. The cast is
    // unchecked and relies on the accessor having been made with a block size.
    EXPECT_EQ(static_cast<LmBlockAccessor&>(*padded).padBytes(), 3);
}

}  // namespace
