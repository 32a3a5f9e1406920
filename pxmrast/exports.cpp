// The entry points of the hybrid-raster module.

#include <algorithm>
#include <memory>
#include <new>

#include "database/include/database.h"
#include "database/include/opened.h"
#include "platform/system/module_version.h"
#include "platform/system/paths.h"
#include "pxmrast/drawing/raster_drawing.h"
#include "pxmrast/hybrid/correlation.h"
#include "pxmrast/image/raster_file.h"
#include "pxmrast/include/pxmrast.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_variables.h"

BRISCA_MODULE_VERSION(.productVersion = {1, 0, 0, 0}, .fileVersion = {1, 0, 0, 0},
                      .productName = "Brisca", .description = "Hybrid Raster",
                      .moduleType = "Raster Drawings");

using namespace pxmrast;

namespace {

// LoadPXMRaster passes this to get a database with default contents. LoadStrenlyHybrid passes its
// opposite, because readDwgFile fills that database.
constexpr bool kBuildDefaultDrawing = true;

// Opens the file anew at the page shown last, so that palette and bit depth belong to the page on
// view. A null database gives no file, by way of firstRasterImage.
std::optional<RasterFile> shownFileOf(KxDbDatabase* database) {
    const std::optional<DrawingImage> image = firstRasterImage(database);
    if (!image) return std::nullopt;
    return RasterFile::open(image->path, shownRasterPage(database));
}

/// The length of the image's u vector for each of its pixels.
std::optional<double> worldWidthOfPixel(KxDbDatabase* database) {
    const std::optional<DrawingImage> shown = firstRasterImage(database);
    if (!shown) return std::nullopt;
    const KxDbOpened<KxDbRasterImage> image(shown->image, KxDb::kForRead);
    if (!image) return std::nullopt;
    const double pixels = image->imageSize().x;
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    image->getOrientation(origin, u, v);
    // Keeps a width of zero out of the division; the negated form turns away a NaN as well.
    if (!(pixels >= 1)) return std::nullopt;
    // A u vector 50 units long over 200 pixels gives 0.25 units a pixel.
    return u.length() / pixels;
}

}  // namespace

extern "C" {

int PXMfileIdentify(const char* path) {
    if (!path) return 0;
    return RasterFile::open(path).has_value() ? 1 : 0;
}

// Returns null on any failure, and `pageCount` is then left untouched. On success the database
// belongs to the caller.
KxDbDatabase* LoadPXMRaster(const char* path, int32_t* pageCount) {
    if (!path) return nullptr;
    const std::optional<RasterFile> file = RasterFile::open(path);
    if (!file || !startRasterEntityModule()) return nullptr;
    std::unique_ptr<KxDbDatabase> database(new (std::nothrow) KxDbDatabase(kBuildDefaultDrawing));
    if (!database) return nullptr;
    // A full path keeps the stored name from depending on the current folder.
    const std::string fullPath = platform::absolutePath(path);
    const ImagePlacement placement = placementOfPixels(*file);
    if (addRasterImage(*database, fullPath, *file, placement) != Ozra::eOk) return nullptr;
    showWholeImage(*database, placement);
    // An earlier database may have had this address, and its page number would otherwise be taken
    // for this one's.
    forgetRasterPage(database.get());
    if (pageCount) *pageCount = file->pageCount();
    return database.release();
}

void SetPXMRasterPage(KxDbDatabase* database, int32_t page) {
    // The viewer counts pages from 1, the raster library from 0.
    if (database && page >= 1) showRasterPage(*database, page - 1);
}

// Uses the same search as LoadStrenlyHybrid, so 1 means that a placement can be had from this
// file.
int HasValidCorrelation(const char* rasterPath) {
    if (!rasterPath) return 0;
    const std::optional<RasterFile> file = RasterFile::open(rasterPath);
    return file && correlatedPlacement(rasterPath, *file) ? 1 : 0;
}

// The last argument is not used. Unlike LoadPXMRaster, this leaves the view as the drawing has it.
KxDbDatabase* LoadStrenlyHybrid(const char* drawingPath, const char* rasterPath, const char*) {
    if (!drawingPath || !rasterPath || !platform::isRegularFile(drawingPath)) return nullptr;
    const std::optional<RasterFile> file = RasterFile::open(rasterPath);
    if (!file) return nullptr;
    // Looked for before the drawing is read, so a raster without a placement costs no reading of
    // the drawing.
    const std::optional<ImagePlacement> placement = correlatedPlacement(rasterPath, *file);
    if (!placement || !startRasterEntityModule()) return nullptr;
    std::unique_ptr<KxDbDatabase> database(new (std::nothrow) KxDbDatabase(!kBuildDefaultDrawing));
    if (!database || database->readDwgFile(drawingPath) != Ozra::eOk) return nullptr;
    const std::string fullPath = platform::absolutePath(rasterPath);
    if (addRasterImage(*database, fullPath, *file, *placement) != Ozra::eOk) return nullptr;
    forgetRasterPage(database.get());
    return database.release();
}

// With 0.25 units a pixel, a window of 800 pixels is 200 units wide. Without a measurable image
// the factor is 1, which gives 800.
void PXMGetWorldWidthfor1to1(KxDbDatabase* database, int32_t windowPixels, double* worldWidth) {
    if (!worldWidth) return;
    *worldWidth = windowPixels * worldWidthOfPixel(database).value_or(1.0);
}

uint8_t* PXMGetPalette(KxDbDatabase* database) {
    const std::optional<RasterFile> file = shownFileOf(database);
    if (!file) return nullptr;
    const std::optional<PaletteBytes> palette = file->palette();
    if (!palette) return nullptr;
    // The caller receives this array and has to release it with delete[]. The palette copied into
    // it must not be longer than kPxmPaletteBytes.
    auto* bytes = new (std::nothrow) uint8_t[kPxmPaletteBytes];
    if (bytes) std::copy(palette->begin(), palette->end(), bytes);
    return bytes;
}

// 0 means that there is no image or that its file does not open.
int32_t PXMGetBitDepth(KxDbDatabase* database) {
    const std::optional<RasterFile> file = shownFileOf(database);
    return file ? file->bitsPerPixel() : 0;
}

KxDbRasterVariables* PXMGetRasterVariables(KxDbDatabase* database) {
    if (!database || !startRasterEntityModule()) return nullptr;
    // The object is handed out open for reading, and nothing here closes it.
    return KxDbRasterVariables::openRasterVariables(KxDb::kForRead, database);
}

}  // extern "C"
