// What a file descriptor answers of a file besides its pixels: thumbnails, compression names,
// pages and resolution.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <memory>
#include <vector>

#include "raster/filters/filter.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/page_source.h"
#include "raster/plugins/tests/raster_session.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

/// A 1-bit group 4 TIFF of `pages` pages, each `width` by `height`, at 100 pixels a centimetre.
std::string writeFax(const ScratchFolder& folder, uint32_t width, uint32_t height, int pages) {
    // The same name is used at each call, so a test that needs two files needs two folders.
    const std::string path = folder.file("fax.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    for (int page = 0; page < pages; ++page) {
        // Each page is one pixel wider than the page before it, which lets a test tell from the
        // size alone which page is selected: a width of 300 gives pages of 300, 301 and 302
        // pixels.
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width + page);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 100.0f);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 100.0f);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
        // One bit a pixel, rounded up to whole bytes: 302 pixels take (302 + 7) / 8 = 38 bytes.
        std::vector<uint8_t> row((width + page + 7) / 8, 0);
        for (uint32_t y = 0; y < height; ++y) {
            // The row is not cleared between scanlines, so the black runs pile up: row 0 has one
            // of four pixels, row 1 has two, and from row.size() - 1 on each byte is 0xF0.
            // Neighbouring rows differ at first and are alike later.
            row[y % row.size()] = 0xF0;
            TIFFWriteScanline(tiff, row.data(), y, 0);
        }
        // This ends the page and starts an empty directory, so the tags have to be set again for
        // the next page.
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return path;
}

TEST(FileDescriptors, AThumbnailOfAPageWithoutLevelsIsScaledToAboutSixteenThousandPixels) {
    RasterSession session;
    ScratchFolder folder;
    const std::string path = writeFax(folder, 2000, 1000, 1);
    std::unique_ptr<LmFileDesc> file(lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
    ASSERT_TRUE(file->isOpen());
    EXPECT_EQ(file->reducedSize(), LmSize(0, 0));
    // The size -1 by -1 asks for the thumbnail, 0 by 0 for the page at its full size.
    std::unique_ptr<Lmf> thumbnail(file->makeFilter(LmSize(-1, -1)));
    ASSERT_TRUE(thumbnail);
    // The page is twice as wide as high, and 180 by 90 makes 16200 pixels.
    EXPECT_EQ(thumbnail->size().width, 180);
    std::unique_ptr<Lmf> whole(file->makeFilter(LmSize(0, 0)));
    EXPECT_EQ(whole->size(), LmSize(2000, 1000));
}

TEST(FileDescriptors, AnswerCompressionPagesAndResolution) {
    RasterSession session;
    ScratchFolder folder;
    const std::string path = writeFax(folder, 300, 40, 3);
    std::unique_ptr<LmFileDesc> file(lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
    ASSERT_TRUE(file->isOpen());
    EXPECT_STREQ(file->formatName(), "TIFF");
    EXPECT_STREQ(file->compressionName(), "CCITT G4 2D");
    EXPECT_EQ(file->isWriter(), 0);
    EXPECT_EQ(file->multiPageState(), 1);
    EXPECT_EQ(file->pageCount(), 3);
    // The file says 100 pixels a centimetre, and the reader answers in pixels an inch: 100 × 2.54
    // = 254.
    EXPECT_DOUBLE_EQ(file->pageReader()->xResolution(), 254);
    // Pages are selected by an index from 0, so 2 is the last of the three, 300 + 2 pixels wide.
    EXPECT_EQ(file->setPage(2), 3);
    EXPECT_EQ(file->size(), LmSize(302, 40));
    // Page 0 is selected, but the descriptor keeps the size it had.
    file->setPage(0);
    EXPECT_EQ(file->size(), LmSize(302, 40));

    // A descriptor made without a file still answers: it counts as a writer, has no reduced size
    // and refuses a compression.
    std::unique_ptr<LmFileDesc> empty(lmFileDescConstructor1());
    EXPECT_STREQ(empty->compressionName(), "UNKNOWN");
    EXPECT_EQ(empty->isWriter(), 1);
    EXPECT_EQ(empty->reducedSize(), LmSize(0, 0));
    EXPECT_EQ(empty->setCompression("LZW"), 0);
}

TEST(FileDescriptors, AWriterNegotiatesItsCompressionByName) {
    RasterSession session;
    ScratchFolder folder;
    std::unique_ptr<LmFileDesc> tiff(
        lmFileDescConstructor2(folder.file("out.tif").c_str(), "TIFF", kLmModeWrite));
    ASSERT_TRUE(tiff->isOpen());
    EXPECT_EQ(tiff->setCompression("LZW"), 1);
    EXPECT_STREQ(tiff->compressionName(), "LZW");
    // A refused name is answered with 0, and the descriptor can be asked again.
    EXPECT_EQ(tiff->setCompression("NO SUCH CODING"), 0);
    std::unique_ptr<LmFileDesc> cals(
        lmFileDescConstructor2(folder.file("out.cal").c_str(), "CALS1", kLmModeWrite));
    // The names a writer takes depend on its format: LZW, which TIFF took above, is refused here.
    EXPECT_EQ(cals->setCompression("CCITT G4 2D"), 1);
    EXPECT_EQ(cals->setCompression("LZW"), 0);
    std::unique_ptr<LmFileDesc> unknown(
        lmFileDescConstructor2(folder.file("out.xyz").c_str(), "NO SUCH FORMAT", kLmModeWrite));
    // An unknown format still gives an object, so a caller has to ask isOpen and not test for
    // null.
    EXPECT_EQ(unknown->isOpen(), 0);
}

}  // namespace
}  // namespace test
