/*
 * Loads, draws and turns the pages of raster images through two modules that are bound at run
 * time. QvImgBind has to succeed first, since without it QvImgLoad gives no image and the other
 * functions have nothing to work on. An image holds one decoded page with its information and a
 * map; loading or changing a page ends in takeBitmapSize, which keeps the three in step. A view
 * only points to its image, and drawing hangs the image's map under the view's map.
 */
#include "viewer/docview/sheets/image_functions.h"

#include <QDebug>
#include <QFile>
#include <QLoggingCategory>
#include <optional>

#include "platform/system/ascii.h"
#include "platform/system/module.h"
#include "platform/system/paths.h"
#include "viewengine/include/surface_device.h"
#include "viewer/docview/engine_objects.h"

struct QvImgObject {
    std::uint16_t type = kImageType;
    std::string path;
    imaging::FileInfo info;
    OwnedMap map{mapNew2D(nullptr, nullptr)};  ///< under the map of the view that drew last
    int currentPage = 0;
    int pageCount = 0;
    imaging::Bitmap bitmap;
};

namespace {

Q_LOGGING_CATEGORY(imageLog, "brisca.image", QtWarningMsg)

constexpr int kFirstPage = 1;
constexpr int kSignatureSize = 60;
constexpr int kAssumedCalsDensity = 150;
constexpr int kCalsDensityOffset = 1162;
constexpr int kCalsDensitySize = 7;

// Members are initialised in the order of declaration, and find uses both the modules and
// isComplete. These must therefore stay above the entry points, or a missing function would go
// unnoticed.
struct Library {
    platform::Module filters;
    platform::Module kernel;
    bool isComplete = true;

    template <class Function>
    Function* find(const platform::Module& module, const char* name) {
        Function* function = module.function<Function>(name);
        if (!function) isComplete = false;
        return function;
    }

// One name gives the member, its type and the symbol that is looked up, so the three cannot drift
// apart.
#define ENTRY_POINT(module, name) decltype(::name)* name = find<decltype(::name)>(module, #name)
    ENTRY_POINT(filters, L_SetExtFileOption);
    ENTRY_POINT(filters, L_FileInfo);
    ENTRY_POINT(filters, L_LoadBitmap);
    ENTRY_POINT(kernel, L_CreatePaintPalette);
    ENTRY_POINT(kernel, L_InitBitmap);
    ENTRY_POINT(kernel, L_PaintDC);
    ENTRY_POINT(kernel, L_RotateBitmap);
    ENTRY_POINT(kernel, L_ReverseBitmap);
    ENTRY_POINT(kernel, L_FlipBitmap);
    ENTRY_POINT(kernel, L_GetBitmapColors);
    ENTRY_POINT(kernel, L_PutBitmapColors);
    ENTRY_POINT(kernel, L_FreeBitmap);
#undef ENTRY_POINT
};

/// Null until it is bound, and then never freed.
const Library* library = nullptr;

// The result is shorter than count when the file ends early, and empty when it cannot be opened.
QByteArray bytesOf(const std::string& path, qint64 offset, qint64 count) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) && file.seek(offset) ? file.read(count) : QByteArray();
}

std::optional<imaging::FileInfo> readInfo(const std::string& path, int page) {
    const imaging::PageOptions options{page};
    imaging::FileInfo info;
    // Neither L_FileInfo nor L_LoadBitmap is given a page number; the option set here names the
    // page. That is why loadPage calls readInfo just before it loads.
    library->L_SetExtFileOption(&options);
    if (library->L_FileInfo(path.c_str(), &info) != imaging::kSuccess) return std::nullopt;
    return info;
}

// For a CALS file, 150 in both directions is taken as an assumption and not as a measurement. The
// density is then read from the seven bytes at offset 1162: "0300" gives 300, while bytes that do
// not start with a number give 0 and leave 150 in place.
void correctCalsDensity(QvImgObject& image) {
    imaging::Bitmap& bitmap = image.bitmap;
    if (image.info.formatName != "CALS Raster") return;
    if (bitmap.xResolution != kAssumedCalsDensity) return;
    if (bitmap.yResolution != kAssumedCalsDensity) return;
    const int density = std::atoi(bytesOf(image.path, kCalsDensityOffset, kCalsDensitySize));
    if (density <= 0) return;
    bitmap.xResolution = density;
    bitmap.yResolution = density;
}

Rect2 boundsOf(const QvImgObject& image) {
    return {0, 0, double(image.bitmap.width), double(image.bitmap.height)};
}

// The bitmap decides the size. When a quarter turn makes a page of 200 by 100 into one of 100 by
// 200, the information and the map have to follow. Port and window get the same rectangle, so one
// unit of the map is one pixel.
void takeBitmapSize(QvImgObject& image) {
    image.info.width = image.bitmap.width;
    image.info.height = image.bitmap.height;
    const Rect2 bounds = boundsOf(image);
    mapSetPort(image.map.get(), &bounds);
    mapSetWindow(image.map.get(), &bounds);
}

/// kSuccess, or the library's answer that says why the page could not be loaded.
int loadPage(QvImgObject& image, int page) {
    const std::optional<imaging::FileInfo> info = readInfo(image.path, page);
    if (!info) return imaging::kUnreadable;
    // The page is loaded into a bitmap of its own, so that a failure leaves the old page, its
    // information and its number as they were.
    imaging::Bitmap bitmap;
    library->L_InitBitmap(&bitmap, info->width, info->height, info->bitsPerPixel);
    const int loaded = library->L_LoadBitmap(image.path.c_str(), &bitmap);
    if (loaded != imaging::kSuccess) return loaded;

    library->L_FreeBitmap(&image.bitmap);
    image.bitmap = std::move(bitmap);
    image.info = *info;
    image.currentPage = page;
    // The correction reads the format name from image.info, so it has to come after the assignment
    // above.
    correctCalsDensity(image);
    takeBitmapSize(image);
    return imaging::kSuccess;
}

// The type is checked before the cast because a ViewRecord may belong to another kind of object. A
// view without an image gives null as well.
QvImgObject* imageOf(const QvImgView* view) {
    return view && view->type == kImageType ? static_cast<QvImgObject*>(view->data) : nullptr;
}

template <class Operation>
int changeBitmap(QvImgView* view, Operation change) {
    QvImgObject* image = imageOf(view);
    if (!image) return DWG_ERR_ARGUMENT;
    // A failure is passed on as the library's own code, so callers can get values besides the DWG
    // ones.
    if (const int status = change(&image->bitmap); status != imaging::kSuccess) return status;
    takeBitmapSize(*image);
    return DWG_OK;
}

}  // namespace

bool QvImgBind(const std::string& directory) {
    // Once bound, the library stays, and a different directory in a later call is ignored.
    if (library) return true;
    auto filters = platform::Module::load(platform::joinPath(directory, imaging::kFilterModule));
    auto kernel = platform::Module::load(platform::joinPath(directory, imaging::kKernelModule));
    if (!filters || !kernel) return false;
    auto loaded = std::make_unique<Library>(*filters, *kernel);
    // The pointer is set only when every entry point was found. After a failure it stays null, and
    // a later call can try again.
    if (loaded->isComplete) library = loaded.release();
    return library != nullptr;
}

int QvImgIdentify(const std::string& path) {
    const QByteArray start = bytesOf(path, 0, kSignatureSize);
    // An empty or unreadable file gives 0, and so does every file before the library is bound.
    if (start.isEmpty() || !library) return 0;
    // PostScript is known by its first 60 bytes, but WMF and PDF by the extension alone. These
    // tests come before the library is asked, so its answer cannot claim such a file.
    if (start.contains("PS-Adobe-3.0") && start.contains("EPSF-3.0")) return -1;
    if (platform::endsWithNoCase(path, ".WMF") || platform::endsWithNoCase(path, ".PDF")) return -1;
    const std::optional<imaging::FileInfo> info = readInfo(path, kFirstPage);
    return info && info->memorySize > 0;
}

QvImgObject* QvImgLoad(const std::string& path, int* failure) {
    auto image = std::make_unique<QvImgObject>();
    image->path = platform::absolutePath(path);
    const int loaded = library ? loadPage(*image, kFirstPage) : imaging::kBadArgument;
    if (failure) *failure = loaded;
    if (loaded != imaging::kSuccess) return nullptr;
    // The count needs a query of its own. When that fails the first page is still shown, but the
    // count is 0 and QvImgSetPage refuses every page.
    const std::optional<imaging::FileInfo> counted = readInfo(path, imaging::kCountPages);
    image->pageCount = counted ? counted->pageCount : 0;
    qCDebug(imageLog, "Loaded Image %s, nPages = %d\n", path.c_str(), image->pageCount);
    return image.release();
}

int QvImgFree(QvImgObject* image) {
    if (!image) return DWG_ERR_ARGUMENT;
    // An image comes only from QvImgLoad, which gives none without a library, so the pointer is
    // set here.
    library->L_FreeBitmap(&image->bitmap);
    delete image;
    return DWG_OK;
}

MapRecord* QvImgGetMap(const QvImgObject* image) {
    return image ? image->map.get() : nullptr;
}

int QvImgGetInfo(const QvImgObject* image, imaging::FileInfo& info) {
    if (!image) return DWG_ERR_ARGUMENT;
    info = image->info;
    return DWG_OK;
}

int QvImgGetXResolution(const QvImgObject* image) {
    return image ? image->bitmap.xResolution : -1;
}

int QvImgGetFileName(const QvImgObject* image, std::string& name) {
    if (!image) return DWG_ERR_ARGUMENT;
    name = image->path;
    return DWG_OK;
}

int QvImgFirstPage(const QvImgObject* image) {
    return image ? kFirstPage : -1;
}

int QvImgPageCount(const QvImgObject* image) {
    return image ? image->pageCount : -1;
}

int QvImgCurrentPage(const QvImgObject* image) {
    return image ? image->currentPage : -1;
}

// With three pages, 1 to 3 are accepted. The page is decoded anew even when it is the current one,
// so earlier turns and inversions are lost.
int QvImgSetPage(QvImgObject* image, int page) {
    return image && page >= kFirstPage && page <= image->pageCount &&
           loadPage(*image, page) == imaging::kSuccess;
}

QvImgView* QvImgViewNew(QvImgObject* image, DevRecord* device, MapRecord* map) {
    // A null image is allowed and gives a view that has nothing to draw. The map is hung before
    // the view is allocated, so a failure here leaves nothing to free.
    if (image && mapSetSubmap(image->map.get(), map) != DWG_OK) return nullptr;
    auto* view = new QvImgView{};
    view->type = kImageType;
    view->data = image;
    view->map = map;
    view->dev = device;
    return view;
}

int QvImgViewFree(QvImgView* view) {
    if (!view) return DWG_ERR_ARGUMENT;
    // The view's map may go before the image does.
    if (QvImgObject* image = imageOf(view)) image->map->parent = nullptr;
    // Only the record is deleted; the image, the map and the device are left to the caller.
    delete view;
    return DWG_OK;
}

int QvImgViewDraw(QvImgView* view) {
    QvImgObject* image = imageOf(view);
    // The driver is checked because the device's local data is cast to devWIN2Local below.
    if (!image || devGetDriverID(view->dev) != DEV_DRIVER_WIN2) return DWG_ERR_ARGUMENT;
    mapUpdate(view->map);
    // Views may share an image, and another one may have drawn since, so the map is hung under
    // this view again.
    mapSetSubmap(image->map.get(), view->map);

    const Rect2 bounds = boundsOf(*image);
    Rect2 pixels{};
    mapRectToPix(view->map, &bounds, &pixels);
    const QRectF target(QPointF(pixels.x0, pixels.y0), QPointF(pixels.x1, pixels.y1));
    // isEmpty is also true for a negative width or height, so a target with swapped corners paints
    // nothing and still gives DWG_OK.
    if (target.isEmpty()) return DWG_OK;
    canvas::Surface* surface = static_cast<devWIN2Local*>(devGetLocal(view->dev))->drawingContext;
    library->L_PaintDC(surface, &image->bitmap, &target);
    return DWG_OK;
}

imaging::Palette QvImgCreatePalette(const QvImgView* view) {
    imaging::Palette palette;
    // Without an image the palette stays empty, which is also the answer for true colour.
    if (QvImgObject* image = imageOf(view)) library->L_CreatePaintPalette(&image->bitmap, &palette);
    return palette;
}

int QvImgRotate(QvImgView* view, int angle, int flags) {
    return changeBitmap(
        view, [=](auto* bitmap) { return library->L_RotateBitmap(bitmap, angle, flags); });
}

int QvImgReverse(QvImgView* view) {
    return changeBitmap(view, [](auto* bitmap) { return library->L_ReverseBitmap(bitmap); });
}

int QvImgFlip(QvImgView* view) {
    return changeBitmap(view, [](auto* bitmap) { return library->L_FlipBitmap(bitmap); });
}

int QvImgIsBitonal(const QvImgView* view) {
    const QvImgObject* image = imageOf(view);
    return image && image->bitmap.bitsPerPixel <= 1;
}

int QvImgInvert(QvImgView* view) {
    if (!imageOf(view)) return DWG_ERR_ARGUMENT;
    if (!QvImgIsBitonal(view)) return DWG_FAILED;
    // A bitonal image has two colours, so swapping them inverts the picture without touching a
    // pixel: what pixel value 0 showed, value 1 shows now. A second call restores the first state.
    return changeBitmap(view, [](auto* bitmap) {
        QRgb colors[2] = {};
        library->L_GetBitmapColors(bitmap, 0, std::size(colors), colors);
        std::swap(colors[0], colors[1]);
        return library->L_PutBitmapColors(bitmap, 0, std::size(colors), colors);
    });
}
