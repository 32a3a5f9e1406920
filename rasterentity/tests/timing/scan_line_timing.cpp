// Times the first picture of a drawing that shows a 100-megapixel RGB TIFF image fitted to a view
// of 1,920 by 1,080 pixels, asked for in strips of device rows as a display asks, against the
// raster library delivering a 1,920-pixel-wide reduction of the same file; then a zoom to a
// hundredth of the image's area against that first picture. The first picture reads the file and
// makes the quarter-size copy that the strips share; the zoom reads the image in memory. It also
// gives the process's peak memory above the raster budget. Wall time, as a user waits; an
// optimised build gives the figures that count.

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <tiffio.h>

#include "database/include/scan_lines.h"
#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"
#include "raster/filters/filter.h"
#include "raster/filters/scale.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/instance.h"
#include "rasterentity/imaging/raster_library_binding.h"
#include "rasterentity/tests/image_drawing.h"
#include "rasterentity/tests/image_files.h"

namespace {

constexpr int32_t kSide = 10'000;
constexpr int32_t kViewWidth = 1'920;
constexpr int32_t kViewHeight = 1'080;
constexpr int32_t kStripRows = 64;
constexpr int32_t kZoomDivisor = 10;
constexpr double kFirstPictureTarget = 4;
constexpr double kZoomTarget = 0.5;
constexpr double kPeakMemoryTargetMB = 100;
constexpr double kBytesPerMB = 1024.0 * 1024.0;
constexpr double kKilobytesPerMB = 1024.0;

/// A 10,000-pixel square RGB image of smooth colour fields with a few hard edges.
bool writeLargeTiff(const std::string& path) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w8");
    if (tiff == nullptr) return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    std::vector<uint8_t> row(static_cast<size_t>(kSide) * 3);
    bool written = true;
    for (int32_t y = 0; y < kSide && written; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            const bool edge = ((x / 700) + (y / 900)) % 3 == 0;
            row[3 * x] = static_cast<uint8_t>(x * 255 / kSide);
            row[3 * x + 1] = static_cast<uint8_t>(y * 255 / kSide);
            row[3 * x + 2] = edge ? 220 : 40;
        }
        written = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    TIFFClose(tiff);
    return written;
}

double peakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / kKilobytesPerMB;
}

class ScanLineTiming : public ImageDrawing {
protected:
    /// Asks the image for a view in strips; the view shows the square of image pixels from
    /// (left, top) of `side` pixels in `pixels` device pixels. Answers the pixels delivered.
    int64_t drawView(double left, double top, double side, int32_t pixels) {
        const KxDbOpened<KxDbRasterImage> image(m_imageId, KxDb::kForRead);
        const double unitsPerPixel = side / pixels;
        // The image lies with its lower left corner at the origin, one unit a pixel.
        const double viewLeft = left;
        const double viewTop = kSide - top;
        int64_t delivered = 0;
        for (int32_t row = 0; row < pixels; row += kStripRows) {
            const int32_t rows = std::min(kStripRows, pixels - row);
            KxGiRequestScanLines request;
            request.x1 = pixels - 1;
            request.y0 = row;
            request.y1 = row + rows - 1;
            request.lowerLeft = KxGePoint2d(viewLeft, viewTop - (row + rows) * unitsPerPixel);
            request.upperRight =
                KxGePoint2d(viewLeft + pixels * unitsPerPixel, viewTop - row * unitsPerPixel);
            request.pixelToView = KxGeMatrix2d::alignCoordSys(
                KxGePoint2d(-0.5, -0.5), KxGeVector2d(kSide, 0), KxGeVector2d(0, kSide),
                KxGePoint2d(0, kSide), KxGeVector2d(kSide, 0), KxGeVector2d(0, -kSide));
            KxGiSentScanLines* sent = image->getScanLines(request);
            if (sent->buffer != nullptr) delivered += static_cast<int64_t>(pixels) * rows;
            image->freeScanLines(sent);
        }
        return delivered;
    }

    KxDbObjectId m_imageId;
};

/// The raster library's own reduction of the file to the view's width, every row pulled.
double libraryReduction(const std::string& path) {
    return timing::secondsOf(
        [&] {
            FileDescHandle file(lmFileDescConstructor2(path.c_str(), nullptr, 0));
            Lmf* reader = file->makeFilter(file->size());
            const double scale = static_cast<double>(kViewWidth) / kSide;
            const std::unique_ptr<Lmf> reduced(
                newLmfScale(reader, scale, scale, Lmf::QualityNearest));
            for (int32_t row = reduced->size().height; row > 0; --row) reduced->getNextRow();
        },
        timing::wallSeconds);
}

TEST_F(ScanLineTiming, FittedViewAndZoomOfALargeImage) {
    TestFolder folder;
    const std::string path = folder.file("large.tif");
    ASSERT_TRUE(writeLargeTiff(path));
    const double before = peakMemoryMB();

    const KxDbObjectId definitionId = addDefinition("LARGE", {kSide, kSide});
    m_imageId = addImage(definitionId, {kSide, 0, 0}, {0, kSide, 0});
    int64_t fittedPixels = 0;
    const double firstPicture = timing::secondsOf(
        [&] {
            {
                const KxDbOpened<KxDbRasterImageDef> definition(definitionId, KxDb::kForWrite);
                ASSERT_EQ(definition->setActiveFileName(path.c_str()), Ozra::eOk);
                ASSERT_EQ(definition->load(), Ozra::eOk);
            }
            fittedPixels = drawView(0, 0, kSide, kViewHeight);
        },
        timing::wallSeconds);
    const double peak = peakMemoryMB() - before;
    EXPECT_EQ(fittedPixels, int64_t{kViewHeight} * kViewHeight);

    const double zoomSide = static_cast<double>(kSide) / kZoomDivisor;
    int64_t zoomPixels = 0;
    const double zoom = timing::secondsOf(
        [&] { zoomPixels = drawView(kSide / 2.0, kSide / 2.0, zoomSide, kViewHeight); },
        timing::wallSeconds);
    EXPECT_EQ(zoomPixels, int64_t{kViewHeight} * kViewHeight);
    const double yardstick = libraryReduction(path);

    const double budgetMB = static_cast<double>(kDefaultRasterBudgetMB);
    std::fprintf(stderr,
                 "first picture %.3f s, zoom %.3f s, library reduction %.3f s, "
                 "peak memory %.0f MB over a budget of %.0f MB\n",
                 firstPicture, zoom, yardstick, peak, budgetMB);
    timing::benchLine("first picture, 100-Mpixel IMAGE (library reduction)", firstPicture,
                      yardstick, kFirstPictureTarget, "s");
    timing::benchLine("zoom to 1/100 area, IMAGE (first picture)", zoom, firstPicture, kZoomTarget,
                      "s");
    timing::benchLine("peak memory over raster budget, IMAGE", peak - budgetMB, 0,
                      kPeakMemoryTargetMB, "MB");
}

}  // namespace
