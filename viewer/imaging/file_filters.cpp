// Reads whatever Qt has an image plug-in for.

#include <tiffio.h>

#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <memory>

#include "viewer/imaging/imaging.h"

using namespace imaging;

namespace {

/// A scan of the largest sheets fits, and a damaged header does not take all memory.
constexpr int kMemoryLimitMegabytes = 2048;
constexpr double kMetresPerInch = 0.0254;
/// What libtiff asks for the text of its reason.
constexpr int kTiffReasonSize = 1024;

PageOptions currentOptions;

class PageReader : public QImageReader {
public:
    explicit PageReader(const char* path) : QImageReader(QString::fromUtf8(path)) {
        setAllocationLimit(kMemoryLimitMegabytes);
        setDecideFormatFromContent(true);
        setAutoTransform(true);
        if (canRead()) return;
        // Some formats have no signature.
        setDecideFormatFromContent(false);
        setFileName(QString::fromUtf8(path));
    }

    /// The frames of an animation are no pages.
    int pageCount() const { return supportsAnimation() ? 1 : std::max(1, imageCount()); }

    bool goToChosenPage() {
        if (!canRead()) return false;
        const int page = currentOptions.page;
        if (page <= 1 || page == kCountPages) return true;
        return page <= pageCount() && jumpToImage(page - 1);
    }
};

int ignoreTiffMessage(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

/// A sound TIFF whose pixels are of a kind that no reader here turns into colours, such as CMYK
/// in 16 bits a sample, or a coding that libtiff was built without.
bool isTiffOfKindNotRead(const char* path) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    const std::unique_ptr<TIFF, TiffClose> tiff(TIFFOpenExt(path, "r", options));
    TIFFOpenOptionsFree(options);
    if (!tiff) return false;
    // The check alone lets some kinds through that no reading of pixels then takes.
    char reason[kTiffReasonSize];
    TIFFRGBAImage pixels;
    if (TIFFRGBAImageBegin(&pixels, tiff.get(), 0, reason) == 0) return true;
    TIFFRGBAImageEnd(&pixels);
    return false;
}

/// Qt's TIFF reader leaves libtiff's own messages on standard error, where they only puzzle a
/// user: the viewer says itself why an image is not shown.
void silenceLibtiff() {
    static const bool isSilenced = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)isSilenced;
}

Status failureOf(const PageReader& reader, const char* path) {
    if (reader.error() == QImageReader::UnsupportedFormatError) return kKindNotRead;
    // The reader does not always name the format that it found in the content.
    if (isTiffOfKindNotRead(path)) return kKindNotRead;
    return kUnreadable;
}

/// Qt gives an image without a resolution that of the screen.
int resolutionOf(int dotsPerMetre, int defaultDotsPerMetre) {
    return dotsPerMetre == defaultDotsPerMetre ? 0 : std::lround(dotsPerMetre * kMetresPerInch);
}

}  // namespace

int L_SetExtFileOption(const PageOptions* options) {
    if (!options) return kBadArgument;
    currentOptions = *options;
    return kSuccess;
}

int L_FileInfo(const char* path, FileInfo* info) {
    if (!path || !info) return kBadArgument;
    silenceLibtiff();
    PageReader reader(path);
    if (!reader.goToChosenPage()) return kUnreadable;
    const QSize size = reader.size();
    if (size.isEmpty()) return kUnreadable;

    const QImage::Format format = reader.imageFormat();
    const bool isFormatKnown = format != QImage::Format_Invalid;
    info->width = size.width();
    info->height = size.height();
    info->bitsPerPixel =
        QImage::toPixelFormat(isFormatKnown ? format : QImage::Format_RGB32).bitsPerPixel();
    const qint64 rowSize = (qint64(info->width) * info->bitsPerPixel + 7) / 8;
    info->memorySize = std::min<qint64>(rowSize, INT_MAX) * info->height;
    info->formatName = reader.format();
    // A reader that has begun on a page cannot count any more.
    info->pageCount = currentOptions.page == kCountPages ? PageReader(path).pageCount() : 0;
    return kSuccess;
}

int L_LoadBitmap(const char* path, Bitmap* bitmap) {
    if (!path || !bitmap) return kBadArgument;
    silenceLibtiff();
    PageReader reader(path);
    if (!reader.goToChosenPage()) return kUnreadable;
    const QImage pixels = reader.read();
    if (pixels.isNull()) return failureOf(reader, path);

    const QImage blank(1, 1, QImage::Format_Mono);
    *bitmap = {.width = pixels.width(),
               .height = pixels.height(),
               .bitsPerPixel = pixels.depth(),
               .xResolution = resolutionOf(pixels.dotsPerMeterX(), blank.dotsPerMeterX()),
               .yResolution = resolutionOf(pixels.dotsPerMeterY(), blank.dotsPerMeterY()),
               .pixels = pixels,
               .reductions = {}};
    return kSuccess;
}
