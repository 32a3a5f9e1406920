// Times reading a 100-megapixel RGB TIFF of uncompressed strips through the raster library: the
// file opened and read whole into an image over it, every tile brought in, against libtiff opening
// the file and reading all its strips into one buffer that it does not clear first; the best of a
// few rounds of each, taken in turns, since the machine may be busy. And random 1,000 x 1,000
// rectangles of an image over the file, whose tiles come from the file on demand under a 64 MB
// budget, in each of the eight orientations, against libtiff reading the strips that hold each
// rectangle into a buffer that it keeps between rectangles, as the library keeps its tile memory;
// each side opens the file once for all the rectangles, outside their times. The rectangle reads
// run in a child of their own, whose peak memory is the third figure. An optimised build gives the
// figures that count.

#include <sys/resource.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"
#include "raster/filters/filter.h"
#include "raster/filters/image_reader.h"
#include "raster/filters/tiled_rep.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/instance.h"
#include "raster/image/tile.h"
#include "raster/image/tile_grid.h"

namespace {

constexpr uint32_t kSide = 10000;
constexpr uint32_t kRowsPerStrip = 16;
constexpr size_t kStoredPixelBytes = 3;
constexpr int32_t kRectangleSide = 1000;
constexpr int kRectangles = 4;
constexpr int kWholeRounds = 5;
constexpr int kOrientations = 8;
constexpr uint64_t kWholeBudget = uint64_t{1} << 30;
constexpr uint64_t kRectangleBudget = uint64_t{64} << 20;
constexpr double kWholeTarget = 1.5;
constexpr double kRectangleTarget = 3;
constexpr double kMegabyte = 1 << 20;
constexpr double kSlackMegabytes = 32;
constexpr int kReportBytes = 64;

std::string writeImage(const std::filesystem::path& folder) {
    const std::string path = (folder / "hundred-megapixels.tif").string();
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kRowsPerStrip);
    std::vector<uint8_t> row(size_t{kSide} * kStoredPixelBytes);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            row[x * kStoredPixelBytes] = static_cast<uint8_t>(x);
            row[x * kStoredPixelBytes + 1] = static_cast<uint8_t>(y);
            row[x * kStoredPixelBytes + 2] = static_cast<uint8_t>(x ^ y);
        }
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    TIFFClose(tiff);
    return path;
}

/// libtiff's own read of the strips from `firstRow` to `lastRow` of the open file into `into`,
/// which holds them.
void readStripsWithLibtiff(TIFF* tiff, uint32_t firstRow, uint32_t lastRow, uint8_t* into) {
    const tmsize_t stripBytes = TIFFStripSize(tiff);
    const uint32_t first = firstRow / kRowsPerStrip;
    const uint32_t last = lastRow / kRowsPerStrip;
    for (uint32_t strip = first; strip <= last; ++strip) {
        TIFFReadEncodedStrip(tiff, strip, into + (strip - first) * stripBytes, stripBytes);
    }
}

/// libtiff opening the file with no mapping, as the library's file access has none.
TIFF* openWithLibtiff(const std::string& path) {
    return TIFFOpen(path.c_str(), "rm");
}

size_t stripBytesOfRows(uint32_t firstRow, uint32_t lastRow) {
    const size_t strips = lastRow / kRowsPerStrip - firstRow / kRowsPerStrip + 1;
    return strips * kRowsPerStrip * kSide * kStoredPixelBytes;
}

/// libtiff's read of the whole file, opened and closed, into memory of its own, not cleared first.
std::unique_ptr<uint8_t[]> readWholeWithLibtiff(const std::string& path) {
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(stripBytesOfRows(0, kSide - 1));
    TIFF* tiff = openWithLibtiff(path);
    readStripsWithLibtiff(tiff, 0, kSide - 1, buffer.get());
    TIFFClose(tiff);
    return buffer;
}

/// libtiff's read of the strips that hold a rectangle of the open file, into a buffer kept
/// between reads.
void readRowsWithLibtiff(TIFF* tiff, uint32_t firstRow, uint32_t lastRow,
                         std::vector<uint8_t>& buffer) {
    buffer.resize(std::max(buffer.size(), stripBytesOfRows(firstRow, lastRow)));
    readStripsWithLibtiff(tiff, firstRow, lastRow, buffer.data());
}

/// The library, started for one figure.
class Library {
public:
    explicit Library(uint64_t budget, uint64_t checkpointBlock) {
        csInit();
        lmEnter(budget, checkpointBlock, 1);
    }
    ~Library() {
        lmExit();
        csExit();
    }
};

/// Opens the file and makes an image over it with every tile brought in from it, and kept in
/// memory.
void readWholeOverFile(const std::string& path, std::unique_ptr<LmFileDesc>& file,
                       std::unique_ptr<LmTiledRep>& image) {
    file.reset(lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
    image = std::make_unique<LmTiledRep>();
    if (!file->pageReader() || !image->initFromFilePage(file->pageReader(), 0)) {
        std::fprintf(stderr, "the image over the file was not made\n");
        std::exit(1);
    }
    LmTileGrid* grid = image->grid(0);
    for (int32_t index = 0; index < grid->tileCount(); ++index) {
        LmTile* tile = grid->tileAt(index);
        if (tile && tile->lockForRead()) tile->unlock();
    }
}

void pullEveryRow(Lmf& filter) {
    for (int32_t row = 0; row < filter.size().height; ++row) filter.getNextRow();
}

void timeWholeReads(const std::string& path) {
    double ours = std::numeric_limits<double>::infinity();
    double libtiff = std::numeric_limits<double>::infinity();
    for (int round = 0; round < kWholeRounds; ++round) {
        {
            Library library(kWholeBudget, 0);
            std::unique_ptr<LmFileDesc> file;
            std::unique_ptr<LmTiledRep> image;
            const double seconds = timing::secondsOf([&] { readWholeOverFile(path, file, image); },
                                                     timing::wallSeconds);
            ours = std::min(ours, seconds);
            // Giving the memory back is no part of reading, on either side.
        }
        std::unique_ptr<uint8_t[]> pixels;
        const double seconds =
            timing::secondsOf([&] { pixels = readWholeWithLibtiff(path); }, timing::wallSeconds);
        libtiff = std::min(libtiff, seconds);
    }
    timing::benchLine("read a 100 MP RGB TIFF of strips whole into an image (libtiff's read)", ours,
                      libtiff, kWholeTarget, "s");
}

struct RectangleFigures {
    double ours = 0;
    double libtiff = 0;
    double peakMegabytes = 0;
};

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    constexpr double kKilobytesPerMegabyte = 1024;
    return static_cast<double>(usage.ru_maxrss) / kKilobytesPerMegabyte;
}

/// The rectangle reads; in the child that runs them.
RectangleFigures timeRectangles(const std::string& path) {
    RectangleFigures figures;
    Library library(kRectangleBudget, 0);
    std::unique_ptr<LmFileDesc> file(lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
    auto image = std::make_unique<LmTiledRep>();
    if (!file->pageReader() || !image->initFromFilePage(file->pageReader(), 0)) {
        std::fprintf(stderr, "the image over the file was not made\n");
        std::exit(1);
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> corner(0, static_cast<int32_t>(kSide) - kRectangleSide);
    std::vector<LmRect> rectangles;
    for (int round = 0; round < kRectangles; ++round) {
        const int32_t x = corner(random);
        const int32_t y = corner(random);
        rectangles.push_back({x, y, x + kRectangleSide - 1, y + kRectangleSide - 1});
    }
    for (const LmRect& rectangle : rectangles) {
        for (int orientation = 0; orientation < kOrientations; ++orientation) {
            const bool rowMajor = orientation < 4;
            const bool downward = (orientation & 1) == 0;
            const bool rightward = (orientation & 2) == 0;
            figures.ours += timing::secondsOf(
                [&] {
                    std::unique_ptr<LmImageReader> reader(
                        image->makeReader(rectangle, image->pixTyp(), image->colorSpace(), rowMajor,
                                          downward, rightward, -1));
                    if (reader && reader->makeRowSources()) pullEveryRow(*reader);
                },
                timing::wallSeconds);
        }
    }
    // The peak is taken before libtiff's reads, whose buffers are not the library's.
    figures.peakMegabytes = peakMegabytes();
    // The file is opened once on each side, outside the rectangles' times.
    TIFF* tiff = openWithLibtiff(path);
    std::vector<uint8_t> buffer;
    for (const LmRect& rectangle : rectangles) {
        for (int orientation = 0; orientation < kOrientations; ++orientation) {
            figures.libtiff += timing::secondsOf(
                [&] {
                    readRowsWithLibtiff(tiff, static_cast<uint32_t>(rectangle.y0),
                                        static_cast<uint32_t>(rectangle.y1), buffer);
                },
                timing::wallSeconds);
        }
    }
    TIFFClose(tiff);
    return figures;
}
/// Runs the rectangle reads in a child, so that its peak memory is its own.
void timeRectanglesInAChild(const std::string& path) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const RectangleFigures figures = timeRectangles(path);
        char text[kReportBytes];
        const int length = std::snprintf(text, sizeof text, "%.6f %.6f %.3f", figures.ours,
                                         figures.libtiff, figures.peakMegabytes);
        if (write(pipeEnds[1], text, static_cast<size_t>(length)) != length) _exit(1);
        _exit(0);
    }
    close(pipeEnds[1]);
    char text[kReportBytes] = {};
    const ssize_t length = read(pipeEnds[0], text, sizeof text - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    RectangleFigures figures;
    if (length <= 0 || std::sscanf(text, "%lf %lf %lf", &figures.ours, &figures.libtiff,
                                   &figures.peakMegabytes) != 3) {
        std::fprintf(stderr, "the rectangle reads did not finish\n");
        std::exit(1);
    }
    timing::benchLine(
        "read 1000x1000 rectangles of a 100 MP RGB TIFF in 8 orientations, 64 MB budget "
        "(libtiff's read of their strips)",
        figures.ours, figures.libtiff, kRectangleTarget, "s");
    const double budget = static_cast<double>(kRectangleBudget) / kMegabyte;
    timing::benchLine("peak memory of those rectangle reads (the 64 MB budget)",
                      figures.peakMegabytes, budget, (budget + kSlackMegabytes) / budget, "MB");
}

}  // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("raster-timing-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = writeImage(folder);
    timeWholeReads(path);
    timeRectanglesInAChild(path);
    std::filesystem::remove_all(folder);
    return 0;
}
