// Times drawing a raster image entity: a drawing that holds a 100-megapixel RGB TIFF image, fitted
// to a view of 1,920 x 1,080 pixels, drawn as the viewer draws a raster sheet, against the raster
// library reading a reduction of the same image 1,920 pixels wide; then the same view zoomed to a
// hundredth of its area, against that first picture; and the peak memory of the drawings against
// the raster library's budget with 100 MB beside it. An optimised build gives the figures that
// count.

#include <sys/resource.h>
#include <tiffio.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/image_surface.h"
#include "platform/system/module.h"
#include "platform/system/paths.h"
#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"
#include "pxmrast/include/pxmrast.h"
#include "raster/filters/filter.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/instance.h"
#include "viewengine/include/tarvos.h"

namespace {

constexpr uint32_t kImageWidth = 12000;
constexpr uint32_t kImageHeight = 8400;
constexpr uint32_t kTileSide = 256;
constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;
/// A zoom of ten each way shows a hundredth of the area.
constexpr double kZoomFactor = 10;
constexpr double kFirstPictureTarget = 4;
constexpr double kZoomTarget = 0.5;
constexpr double kMemoryTarget = 1;
constexpr double kMegabyte = 1 << 20;
constexpr double kMegabytesBesideBudget = 100;
/// The raster library counts its budget in words of four bytes.
constexpr double kBytesPerBudgetUnit = 4;

/// A tiled RGB TIFF whose pixels vary with their place.
std::string writeImage(const std::filesystem::path& folder) {
    const std::string path = (folder / "hundred-megapixels.tif").string();
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kImageWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kImageHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTileSide);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTileSide);
    std::vector<uint8_t> tile(size_t{kTileSide} * kTileSide * 3);
    for (uint32_t top = 0; top < kImageHeight; top += kTileSide) {
        for (uint32_t left = 0; left < kImageWidth; left += kTileSide) {
            for (uint32_t y = 0; y < kTileSide; ++y) {
                for (uint32_t x = 0; x < kTileSide; ++x) {
                    uint8_t* pixel = &tile[(size_t{y} * kTileSide + x) * 3];
                    pixel[0] = static_cast<uint8_t>((left + x) / 16);
                    pixel[1] = static_cast<uint8_t>((top + y) / 16);
                    pixel[2] = static_cast<uint8_t>((left + x) ^ (top + y));
                }
            }
            TIFFWriteTile(tiff, tile.data(), left, top, 0, 0);
        }
    }
    TIFFClose(tiff);
    return path;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    constexpr double kKilobytesPerMegabyte = 1024;
    return static_cast<double>(usage.ru_maxrss) / kKilobytesPerMegabyte;
}

struct Figures {
    double firstPicture = 0;
    double zoomed = 0;
    double peakMegabytes = 0;
    double budgetMegabytes = 0;
};

/// A view of the drawing on a surface of the view's size, as a raster sheet is drawn.
class SurfaceView {
public:
    explicit SurfaceView(DwgRecord* dwg) {
        const devWINLocal local{&m_surface, {0, 0, kViewWidth - 1, kViewHeight - 1}};
        m_dev = devWINNew(&local);
        m_map = mapNew3D(nullptr, devGetMap(m_dev));
        m_view = viewDwgNew(dwg, m_dev, m_map);
        m_view->control.images = 1;
        viewDwgExtents(m_view);
    }
    ~SurfaceView() {
        viewDwgFree(m_view);
        mapFree(m_map);
        devFree(m_dev);
    }
    SurfaceView(const SurfaceView&) = delete;
    SurfaceView& operator=(const SurfaceView&) = delete;

    int draw() { return viewDwgDraw(m_view); }
    void zoomIn() { mapZoomFactor(m_map, kZoomFactor); }

private:
    canvas::ImageSurface m_surface{canvas::Image(kViewWidth, kViewHeight)};
    DevRecord* m_dev = nullptr;
    MapRecord* m_map = nullptr;
    ViewRecord* m_view = nullptr;
};

/// The drawing of the image, made by the hybrid-raster module as the viewer makes it.
std::optional<Figures> timeDrawings(const std::string& path) {
    const std::optional<platform::Module> module = platform::Module::load("libpxmrast.so");
    const auto load =
        module ? module->function<decltype(::LoadPXMRaster)>("LoadPXMRaster") : nullptr;
    KxDbDatabase* database = load ? load(path.c_str(), nullptr) : nullptr;
    DwgRecord* dwg = database ? dwg13LoadFromKxdbDatabasePtr(database) : nullptr;
    if (!dwg) return std::nullopt;
    Figures figures;
    {
        SurfaceView view(dwg);
        int status = DWG_OK;
        figures.firstPicture =
            timing::secondsOf([&] { status = view.draw(); }, timing::wallSeconds);
        view.zoomIn();
        figures.zoomed = timing::secondsOf([&] { view.draw(); }, timing::wallSeconds);
        if (status != DWG_OK) return std::nullopt;
    }
    figures.peakMegabytes = peakMegabytes();
    if (LmInstance* instance = lmInstance()) {
        figures.budgetMegabytes =
            static_cast<double>(instance->memoryLimit) * kBytesPerBudgetUnit / kMegabyte;
    }
    dwgFree(dwg);
    return figures;
}

/// The raster library's own reduction of the image to the width of the view, every row read.
double timeReduction(const std::string& path) {
    return timing::secondsOf(
        [&] {
            LmFileDesc* file = lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead);
            const int32_t height =
                static_cast<int32_t>(int64_t{kImageHeight} * kViewWidth / kImageWidth);
            std::unique_ptr<Lmf> reduced(file->makeFilter({kViewWidth, height}));
            for (int32_t row = 0; reduced && row < reduced->size().height; ++row) {
                reduced->getNextRow();
            }
            reduced.reset();
            if (--file->useCount() == 0) delete file;
        },
        timing::wallSeconds);
}

}  // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "image_drawing_timing";
    std::filesystem::create_directories(folder);
    const std::string path = writeImage(folder);
    dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
    dwgInit();

    const std::optional<Figures> figures = timeDrawings(path);
    const double reduction = figures ? timeReduction(path) : 0;
    dwgTerm();
    std::filesystem::remove_all(folder);
    if (!figures) {
        std::fprintf(stderr, "image_drawing_timing: the drawing of the image was not made\n");
        return 1;
    }
    timing::benchLine("first picture, 100 MP RGB TIFF image fitted to 1920 x 1080 (reduction)",
                      figures->firstPicture, reduction, kFirstPictureTarget, "s");
    timing::benchLine("picture zoomed to 1/100 of the area (first picture)", figures->zoomed,
                      figures->firstPicture, kZoomTarget, "s");
    timing::benchLine("peak memory drawing the image (raster budget + 100 MB)",
                      figures->peakMegabytes, figures->budgetMegabytes + kMegabytesBesideBudget,
                      kMemoryTarget, "MB");
    return 0;
}
