// The small bitmaps of images that previews show.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "raster/filters/conversion.h"
#include "raster/filters/filter.h"
#include "raster/filters/palette_map.h"
#include "raster/filters/scale.h"
#include "raster/image/dib.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/image.h"
#include "rasterentity/include/raster_image_def.h"

namespace {

/// A thumbnail reads the quarter-size copy when it is no larger than a quarter of the image.
constexpr double kReducedShare = 0.25;
constexpr int kFirstTurnedOrientation = 4;
constexpr std::int32_t kAllBands = -1;
/// Drawn downwards, as read.
constexpr std::int32_t kRowsDownwards = 1;
/// The palette index that the thumbnail's palette map keeps for transparency.
constexpr unsigned char kThumbnailTransparentIndex = 255;
constexpr std::uint8_t kOpaque = 255;

/// Puts the filter made over the chain's top on top of it. A factory that answered null left its
/// input to the chain; one that answered its input changed nothing.
bool stack(std::unique_ptr<Lmf>& chain, Lmf* made) {
    if (made == nullptr) return false;
    // The new filter now owns the old top, so the chain must release it before taking the new one.
    // A plain reset would delete the input that the new filter reads from.
    if (made != chain.get()) {
        chain.release();
        chain.reset(made);
    }
    return true;
}

// Rounds and keeps the result within 1 to 65535. A side of 0.1 pixels rounds to 0 and comes out as
// 1, so a very flat image still gets a row.
unsigned short atLeastOne(double pixels) {
    const long rounded = std::lround(pixels);
    return static_cast<unsigned short>(std::clamp<long>(rounded, 1, 0xFFFF));
}

}  // namespace

// An image in memory goes before the file. Only the file's path can set an orientation other than
// 0, which tells loadThumbnail to turn the rows itself.
Ozra::ErrorStatus RasterImageDefStdImp::thumbnailSource(unsigned short width, unsigned short height,
                                                        std::unique_ptr<Lmf>& source,
                                                        int& orientation) {
    orientation = 0;
    if (m_image != nullptr && m_image->isValid()) {
        const KxGeVector2d size = this->size();
        // Both sides must be small enough: 800 x 600 out of 4000 x 3000 gives 0.2 twice and takes
        // the copy, while 800 x 900 gives 0.3 for the height and reads the full image.
        const bool small = width / size.x <= kReducedShare && height / size.y <= kReducedShare;
        const LmImg* reduced = small ? reducedImage() : nullptr;
        const LmImg& image = reduced != nullptr ? *reduced : *m_image;
        source.reset(image->newReader(image->size(), lmOffsetOrigin, 0, kAllBands));
        return source ? Ozra::eOk : Ozra::eOutOfMemory;
    }
    if (!hasValidFile()) {
        const Ozra::ErrorStatus opened = openFile(m_activeFileName.c_str());
        if (opened != Ozra::eOk) return opened;
    }
    // The filter gets the wanted size, but loadThumbnail asks it for its real size and scales from
    // that.
    source.reset(m_file->makeFilter(LmSize(width, height)));
    orientation = storedOrientation();
    return source ? Ozra::eOk : Ozra::eOutOfMemory;
}

// Width and height come in as the box to fill and go out as the size of the thumbnail within it,
// with one of them reduced to keep the proportions. They are written before any pixels are made,
// so a later failure leaves them changed.
Ozra::ErrorStatus RasterImageDefStdImp::loadThumbnail(unsigned short& width, unsigned short& height,
                                                      unsigned char* palette, int paletteSize) {
    self()->assertWriteEnabled(false, false);
    if (width == 0 || height == 0) return Ozra::eInvalidInput;
    std::unique_ptr<Lmf> source;
    int orientation = 0;
    const Ozra::ErrorStatus found = thumbnailSource(width, height, source, orientation);
    if (found != Ozra::eOk) return found;
    if (source->isValid() == 0) return Ozra::eOutOfMemory;

    const bool turned = orientation >= kFirstTurnedOrientation;
    const LmSize stored = source->size();
    // From here fw and fh are the sides as shown: stored rows of 400 x 300 with orientation 5 give
    // 300 and 400.
    const double fw = turned ? stored.height : stored.width;
    const double fh = turned ? stored.width : stored.height;
    double aspect = 1;
    // Pixels that are not square stretch the height: a pixel 1 wide and 2 high gives an aspect of
    // 2. Without units or a positive pixel width they count as square.
    if (m_resolutionUnits != KxDbRasterImageDef::kNone && m_pixelSize.x > 0)
        aspect = m_pixelSize.y / m_pixelSize.x;
    const double sx = width / fw;
    const double sy = height / (fh * aspect);
    double scale = sx;
    // The smaller scale wins, so that both sides fit. For 400 x 200 square pixels in a box of 100
    // x 100, sx is 0.25 and sy 0.5, and the height becomes 50. For 200 x 400 the other branch
    // makes the width 50.
    if (sy >= sx) {
        height = atLeastOne(sx * fh * aspect);
    } else {
        scale = sy;
        width = atLeastOne(sy * fw);
    }
    // Scaling comes before turning, so for a turned image the aspect goes to the stored x axis,
    // which becomes the height only afterwards.
    const double xScale = turned ? scale * aspect : scale;
    const double yScale = turned ? scale : scale * aspect;
    if (!stack(source, newLmfScale(source.get(), xScale, yScale, Lmf::QualityNearest)) ||
        source->isValid() == 0)
        return Ozra::eOutOfMemory;

    // A caller with a palette gets the source's own colours, to be mapped through the palette map
    // made below. Without one, everything but bitonal images becomes RGB.
    const bool keepColours = paletteSize > 0 || source->pixTyp() == LmPixTyp::Bitonal;
    const LmPixTyp type = keepColours ? source->pixTyp() : LmPixTyp(LmPixTyp::Rgb);
    const CsSpace space = keepColours ? source->colorSpace() : csRgb;
    // The old thumbnail goes before the new one is made, so a failure after this leaves none.
    m_thumbnail.reset();
    const LmSize size(width, height);
    auto thumbnail = std::make_unique<LmDIB>(lmDIBRepConstructor2(size, type, space));
    if (!stack(source, newLmfConvert(source.get(), space, type, lmPixelNull)))
        return Ozra::eOutOfMemory;
    Lmf* converted = source.get();
    if (orientation == 0) {
        if (thumbnail->isValid())
            (*thumbnail)
                ->write(converted, lmOffsetOrigin, kAllBands, nullptr, 0, lmPixelNull,
                        kRowsDownwards);
        else
            thumbnail = std::make_unique<LmDIB>(lmDIBRepConstructor3(converted, 0));
    } else {
        // Only an image can hand out its rows turned, so the scaled rows are gathered in one
        // first. Its size is already that of the thumbnail, which keeps this step cheap.
        const LmImg upright(lmImgRepConstructor3(converted, lmSizeAny));
        if (!upright.isValid() || !thumbnail->isValid()) return Ozra::eOutOfMemory;
        const std::unique_ptr<Lmf> turnedReader(
            upright->newReader(upright->size(), lmOffsetOrigin, orientation, kAllBands));
        if (!turnedReader) return Ozra::eOutOfMemory;
        (*thumbnail)
            ->write(turnedReader.get(), lmOffsetOrigin, kAllBands, nullptr, 0, lmPixelNull,
                    kRowsDownwards);
    }
    if (!thumbnail->isValid()) return Ozra::eOutOfMemory;
    m_thumbnail = std::move(thumbnail);

    // The old map belonged to the old thumbnail's palette and must not outlive it, even when no
    // new palette is given.
    m_thumbnailPaletteMap.reset();
    if (palette == nullptr || paletteSize <= 0) return Ozra::eOk;
    std::vector<CsRgb8> colours(static_cast<std::size_t>(paletteSize));
    // Each entry takes three bytes, so entry 2 starts at byte 6 and the palette must hold 3 *
    // paletteSize bytes.
    for (int i = 0; i < paletteSize; ++i)
        colours[static_cast<std::size_t>(i)] =
            CsRgb8(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], kOpaque);
    const CsSpace paletteSpace(
        csSpaceRepConstructor1(csRgb, paletteSize, 0, colours.data(), "thumbnail"));
    if (paletteSpace.isNull()) return Ozra::eOutOfMemory;
    m_thumbnailPaletteMap.reset(newLmPaletteMapTable(paletteSpace, kThumbnailTransparentIndex));
    // A failure to make the map is reported, but the thumbnail set above stays until
    // unloadThumbnail or the next load.
    return m_thumbnailPaletteMap != nullptr ? Ozra::eOk : Ozra::eOutOfMemory;
}

Ozra::ErrorStatus RasterImageDefStdImp::unloadThumbnail() {
    self()->assertWriteEnabled(false, false);
    // Without a thumbnail there is nothing to unload, and the caller learns so from the status. A
    // second call in a row therefore does not answer eOk.
    if (m_thumbnail == nullptr) return Ozra::eNotOpenForRead;
    m_thumbnail.reset();
    m_thumbnailPaletteMap.reset();
    return Ozra::eOk;
}

void* RasterImageDefStdImp::createThumbnailBitmap(LmBitmapInfo*&, unsigned char, unsigned char,
                                                  unsigned char) {
    return nullptr;
}

Ozra::ErrorStatus KxDbRasterImageDef::loadThumbnail(unsigned short& width, unsigned short& height,
                                                    unsigned char* palette, int paletteSize) {
    return m_imp->loadThumbnail(width, height, palette, paletteSize);
}

Ozra::ErrorStatus KxDbRasterImageDef::unloadThumbnail() {
    return m_imp->unloadThumbnail();
}

void* KxDbRasterImageDef::createThumbnailBitmap(LmBitmapInfo*& info, unsigned char red,
                                                unsigned char green, unsigned char blue) {
    return m_imp->createThumbnailBitmap(info, red, green, blue);
}
