/*
 * Writes TIFF files with libtiff, opens them through file descriptors and checks the images and
 * bitmaps built on them. Gray and colour pixels are formulas of x and y, so tests can compute the
 * expected value instead of storing it. Whether an image reads its pixels from the file on demand
 * or copies them into its own tiles depends on the file's layout and on the second argument of
 * lmImgRepConstructor7. Each test runs between the library's start and its shutdown, and drops its
 * own use of the file descriptor by hand at the end.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "raster/filters/filter.h"
#include "raster/image/accessor.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/dib.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr std::uint32_t kWidth = 300;
constexpr std::uint32_t kHeight = 200;

// The sum wraps at 256: (100, 0) gives 700, stored as 188. Neighbours differ by 7 across and by 3
// down, so a shift of one row or column is noticed.
std::uint8_t grayAt(std::uint32_t x, std::uint32_t y) {
    return static_cast<std::uint8_t>(x * 7 + y * 3);
}

/// An 8-bit gray TIFF, in tiles of `tileSize` or in strips of 8 rows when it is 0.
std::string writeGrayTiff(const test::ScratchFolder& folder, const char* name,
                          std::uint32_t tileSize) {
    const std::string path = folder.file(name);
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // No tile tags are set on this path; their absence is what makes it a strip file.
    if (tileSize == 0) {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8);
        std::vector<std::uint8_t> row(kWidth);
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) row[x] = grayAt(x, y);
            TIFFWriteScanline(tiff, row.data(), y, 0);
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tileSize);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tileSize);
        std::vector<std::uint8_t> tile(tileSize * tileSize);
        // Tiles are written whole even where they pass the image's edge: with a size of 64, five
        // columns cover 320 pixels and four rows cover 256, for an image of 300 x 200.
        for (std::uint32_t ty = 0; ty < kHeight; ty += tileSize) {
            for (std::uint32_t tx = 0; tx < kWidth; tx += tileSize) {
                for (std::uint32_t y = 0; y < tileSize; ++y) {
                    for (std::uint32_t x = 0; x < tileSize; ++x) {
                        tile[y * tileSize + x] = grayAt(tx + x, ty + y);
                    }
                }
                TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0);
            }
        }
    }
    // Closing writes the directory that a reader needs, so the path is returned only afterwards.
    TIFFClose(tiff);
    return path;
}

// Starts the colour library before the image library and shuts them down in reverse. The images of
// a test are locals and are gone before TearDown, while m_folder is a member and outlives it, so
// the files are still there when lmExit runs.
class ImageFiles : public testing::Test {
protected:
    void SetUp() override {
        csInit();
        lmEnter(8 << 20, 0, 1);
    }
    void TearDown() override {
        lmExit();
        csExit();
    }

    // Reads the whole image through one reader, top row first, since getNextRow only moves
    // forward. The image must be kWidth x kHeight with one byte a pixel; any other layout would be
    // misread here.
    static std::int64_t wrongPixels(LmImgRep& image) {
        std::unique_ptr<Lmf> reader(image.newReader(lmSizeFull, lmOffsetOrigin, 0, -1));
        std::int64_t wrong = 0;
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(reader->getNextRow());
            for (std::uint32_t x = 0; x < kWidth; ++x) wrong += row[x] != grayAt(x, y);
        }
        return wrong;
    }

    test::ScratchFolder m_folder;
};

TEST_F(ImageFiles, TiledFilesAreReadOnDemandAndStripFilesCopied) {
    LmFileDesc* tiled =
        lmFileDescConstructor2(writeGrayTiff(m_folder, "tiled.tif", 64).c_str(), nullptr, 0);
    // A second argument of 0 allows reading on demand, and the image then takes over the file's 64
    // x 64 tiles.
    LmImg onDemand(lmImgRepConstructor7(*tiled, 0, lmSizeAny));
    ASSERT_TRUE(onDemand.isValid());
    EXPECT_TRUE(onDemand->isFileBacked());
    EXPECT_EQ(onDemand->tileSize(), LmSize(64, 64));
    // These two figures are taken before the first read, while the pixels are still in the source
    // file only.
    EXPECT_EQ(onDemand->memoryStatistic(kLmStatInMemory), 0u);
    EXPECT_GT(onDemand->memoryStatistic(kLmStatInSourceFile), 0u);
    EXPECT_EQ(wrongPixels(*onDemand.rep()), 0);

    // A second argument of 1 forces a copy, even though the file is tiled, and the copy gets the
    // default 128 x 128 tiles.
    LmImg copied(lmImgRepConstructor7(*tiled, 1, lmSizeAny));
    EXPECT_FALSE(copied->isFileBacked());
    EXPECT_EQ(copied->tileSize(), LmSize(128, 128));
    EXPECT_EQ(wrongPixels(*copied.rep()), 0);
    // The descriptor counts its users. The test gives up its own use and deletes the object only
    // when nobody else is counted; both images are still in scope here.
    if (--tiled->useCount() == 0) delete tiled;

    LmFileDesc* strips =
        lmFileDescConstructor2(writeGrayTiff(m_folder, "strips.tif", 0).c_str(), nullptr, 0);
    // On-demand reading is allowed again, but strips do not qualify, so the result is the same as
    // for a forced copy.
    LmImg fromStrips(lmImgRepConstructor7(*strips, 0, lmSizeAny));
    EXPECT_FALSE(fromStrips->isFileBacked());
    EXPECT_EQ(fromStrips->tileSize(), LmSize(128, 128));
    EXPECT_EQ(wrongPixels(*fromStrips.rep()), 0);
    if (--strips->useCount() == 0) delete strips;
}

/// An RGB TIFF in 64 x 64 tiles: red x, green y, blue their sum.
std::string writeRgbTiff(const test::ScratchFolder& folder) {
    constexpr std::uint32_t kTile = 64;
    const std::string path = folder.file("rgb.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
    // Three interleaved bytes a pixel, matching PLANARCONFIG_CONTIG.
    std::vector<std::uint8_t> tile(kTile * kTile * 3);
    for (std::uint32_t ty = 0; ty < kHeight; ty += kTile) {
        for (std::uint32_t tx = 0; tx < kWidth; tx += kTile) {
            for (std::uint32_t y = 0; y < kTile; ++y) {
                for (std::uint32_t x = 0; x < kTile; ++x) {
                    std::uint8_t* pixel = &tile[(y * kTile + x) * 3];
                    // The casts wrap at 256, so column 299 has a red value of 43; the test applies
                    // the same casts.
                    pixel[0] = static_cast<std::uint8_t>(tx + x);
                    pixel[1] = static_cast<std::uint8_t>(ty + y);
                    pixel[2] = static_cast<std::uint8_t>(tx + x + ty + y);
                }
            }
            TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0);
        }
    }
    TIFFClose(tiff);
    return path;
}

TEST_F(ImageFiles, ColourTilesAreReadOnDemandAsLibraryPixels) {
    LmFileDesc* file = lmFileDescConstructor2(writeRgbTiff(m_folder).c_str(), nullptr, 0);
    LmImg image(lmImgRepConstructor7(*file, 0, lmSizeAny));
    ASSERT_TRUE(image.isValid());
    EXPECT_TRUE(image->isFileBacked());
    EXPECT_EQ(image->pixTyp(), LmPixTyp(LmPixTyp::Rgb));
    // Columns 250 to 299 cross the tile border at 256, so each row is put together from two file
    // tiles. Red wraps to 0 at that same column.
    std::unique_ptr<Lmf> reader(image->newReader({50, 40}, {250, 150}, 0, -1));
    std::int64_t wrong = 0;
    for (std::uint32_t y = 150; y < 190; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(reader->getNextRow());
        for (std::uint32_t x = 250; x < 300; ++x) {
            // The file has three bytes a pixel but the library's rows have four, hence the step of
            // 4; the fourth byte is not compared.
            const std::uint8_t* pixel = row + 4 * (x - 250);
            wrong += pixel[0] != static_cast<std::uint8_t>(x);
            wrong += pixel[1] != static_cast<std::uint8_t>(y);
            wrong += pixel[2] != static_cast<std::uint8_t>(x + y);
        }
    }
    EXPECT_EQ(wrong, 0);
    if (--file->useCount() == 0) delete file;
}

/// A 1-bit TIFF of 4,000 x 4,000 white pixels with a black square, in CCITT group 4.
std::string writeBitonalTiff(const test::ScratchFolder& folder) {
    constexpr std::uint32_t kSide = 4000;
    const std::string path = folder.file("bits.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kSide);
    std::vector<std::uint8_t> row(kSide / 8);
    for (std::uint32_t y = 0; y < kSide; ++y) {
        // The row buffer is reused, so the square's bytes must be cleared again for the rows below
        // it.
        std::fill(row.begin(), row.end(), 0);
        // Bytes 125 to 249 are pixels 1000 to 1999, and the strict comparisons give rows 1001 to
        // 1999. Under MINISWHITE a set bit is black.
        if (y > 1000 && y < 2000) std::fill(row.begin() + 125, row.begin() + 250, 0xFF);
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    TIFFClose(tiff);
    return path;
}

TEST_F(ImageFiles, ABitonalFileIsEstimatedByItsCompressedSize) {
    LmFileDesc* bits = lmFileDescConstructor2(writeBitonalTiff(m_folder).c_str(), nullptr, 0);
    std::uint64_t estimate = 0;
    std::uint64_t available = 0;
    char drive = 0;
    EXPECT_EQ(lmRep->canLoadFile(*bits, estimate, available, drive, 1), 1);
    // Unpacked, the image takes 500 x 4000 = 2,000,000 bytes, about 1,953 units of 1,024. A result
    // below 20 is possible only if the compressed size is what counts.
    EXPECT_LT(estimate, 20u);
    if (--bits->useCount() == 0) delete bits;

    LmFileDesc* gray =
        lmFileDescConstructor2(writeGrayTiff(m_folder, "gray.tif", 64).c_str(), nullptr, 0);
    EXPECT_EQ(lmRep->canLoadFile(*gray, estimate, available, drive, 1), 1);
    // An uncompressed file is estimated at its pixel bytes plus a tenth, in whole units of 1,024:
    // 60,000 / 1,024 = 58, then 58 * 11 / 10 = 63. The order of the integer divisions matters for
    // the match.
    EXPECT_EQ(estimate, (kWidth * kHeight / 1024) * 11 / 10);
    if (--gray->useCount() == 0) delete gray;
}

TEST_F(ImageFiles, ABitmapOfAFileHoldsItsRowsBottomUp) {
    LmFileDesc* file =
        lmFileDescConstructor2(writeGrayTiff(m_folder, "bitmap.tif", 64).c_str(), nullptr, 0);
    LmDIB dib(lmDIBRepConstructor7(*file, 0, 0));
    ASSERT_TRUE(dib.isValid());
    EXPECT_EQ(dib->size(), LmSize(kWidth, kHeight));
    EXPECT_EQ(dib->header()->header.biBitCount, 8);
    const std::uint8_t* bottom = dib->bits();
    // The first row in memory is image row 199: 5 * 7 + 199 * 3 = 632, stored as 120.
    EXPECT_EQ(bottom[5], grayAt(5, kHeight - 1));
    // One row further in memory is one row higher in the image. The step is rowBytes and not the
    // width, because bitmap rows are padded to four bytes.
    EXPECT_EQ(bottom[dib->rowBytes() + 7], grayAt(7, kHeight - 2));
    if (--file->useCount() == 0) delete file;
}

TEST_F(ImageFiles, AFileThatDoesNotOpenGivesAnInvalidImage) {
    // Takes over the library's messages for this test and prints none of them.
    csRep->setPrintCallback([](const char*) { return std::int32_t{1}; });
    // "II" and "*", whose code is 42, open a little-endian TIFF, so the start looks right but no
    // usable directory follows.
    const std::string path = m_folder.write("not.tif", "II*\0garbage");
    LmFileDesc* file = lmFileDescConstructor2(path.c_str(), nullptr, 0);
    LmImg image(lmImgRepConstructor7(*file, 0, lmSizeAny));
    EXPECT_FALSE(image.isValid());
    if (--file->useCount() == 0) delete file;
}

}  // namespace
