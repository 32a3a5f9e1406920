// What a definition keeps for drawing its image: the quarter-size copy for distant views and the
// map of colours to a receiver's palette, and the scan lines made from them.

#include <memory>

#include "database/include/scan_lines.h"
#include "raster/filters/filter.h"
#include "raster/filters/palette_map.h"
#include "raster/filters/scale.h"
#include "rasterentity/definition/scan_line_maker.h"
#include "rasterentity/imaging/break_hook_scope.h"
#include "rasterentity/include/raster_image_def.h"

namespace {

// The scale holds for each axis, so 4000 x 2000 pixels become 1000 x 500, a sixteenth of the area.
constexpr double kReducedScale = 0.25;
/// Making the copy reads the image once and writes a sixteenth of it.
constexpr double kReducedWorkFactor = 1.0625;
constexpr std::int32_t kAllBands = -1;
constexpr std::uint8_t kOpaque = 255;

}  // namespace

// The copy is made on the first call and kept, and the pointer stays the definition's own. Code
// that puts another image into the definition must reset the copy, as undoIn and handOverIn do, or
// later calls answer with the old picture. Null means that there is no copy, and thumbnailSource
// then reads the full image.
const LmImg* RasterImageDefStdImp::reducedImage() {
    if (m_reducedImage != nullptr) return m_reducedImage.get();
    if (m_imageOpen || m_image == nullptr || !m_image->isValid()) return nullptr;
    const LmSize size = (*m_image)->size();
    Lmf* reader = (*m_image)->newReader(size, lmOffsetOrigin, 0, kAllBands);
    if (reader == nullptr) return nullptr;
    const std::unique_ptr<Lmf> scaled(
        newLmfScale(reader, kReducedScale, kReducedScale, Lmf::QualityNearest));
    // A scale filter that was made owns the reader under it. Without one the reader still belongs
    // to this method and must be deleted here.
    if (!scaled) {
        delete reader;
        return nullptr;
    }
    BreakHookScope hook =
        BreakHookScope::forWork(static_cast<double>(size.width) * size.height * kReducedWorkFactor);
    auto reduced = std::make_unique<LmImg>(lmImgRepConstructor3(scaled.get(), lmSizeAny));
    // The break is asked first, so the hook is restored even when the copy came out invalid. A
    // broken or invalid copy is not kept, and the next call starts over.
    if (hook.restoreAndAskBreak() || !reduced->isValid()) return nullptr;
    m_reducedImage = std::move(reduced);
    return m_reducedImage.get();
}

// The map is reused while the palette id stays the same. An id of -1 matches nothing and makes a
// new map on every call, and a changed transparent index counts only when transparency is asked
// for.
const LmPaletteMapTable* RasterImageDefStdImp::displayPaletteMap(
    const KxGiRequestScanLines& request, bool transparency) {
    const std::uint8_t transparentIndex = request.transparentColor.bytes[0];
    const bool stale =
        m_displayPaletteMap == nullptr || request.paletteId == -1 ||
        request.paletteId != m_displayPaletteId ||
        (transparency && m_displayPaletteMap->transparentIndex() != transparentIndex);
    if (!stale) return m_displayPaletteMap.get();
    // Dropping the old map first makes a failure below leave null, which the next call takes as
    // stale whatever id is stored.
    m_displayPaletteMap.reset();
    // A depth of 8 gives 256 entries, for which paletteData must hold 768 bytes, three for each
    // entry.
    const int entries = 1 << request.colorDepth;
    std::vector<CsRgb8> colours(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const std::uint8_t* triple = request.paletteData + 3 * i;
        colours[static_cast<std::size_t>(i)] = CsRgb8(triple[0], triple[1], triple[2], kOpaque);
    }
    const CsSpace palette(csSpaceRepConstructor1(csRgb, entries, 0, colours.data(), "display"));
    if (palette.isNull()) return nullptr;
    m_displayPaletteMap.reset(newLmPaletteMapTable(palette, transparentIndex));
    m_displayPaletteId = request.paletteId;
    return m_displayPaletteMap.get();
}

KxGiSentScanLines* RasterImageDefStdImp::makeScanLines(const KxGiRequestScanLines* request,
                                                       const KxGeMatrix2d& pixelToBuffer,
                                                       KxGePoint2dArray* clipPoints, int draft,
                                                       int transparency, double brightness,
                                                       double contrast, double fade) {
    self()->assertReadEnabled();
    // A singular matrix has no inverse, so no buffer pixel could be traced back to an image pixel.
    if (request == nullptr || pixelToBuffer.isSingular()) return nullptr;
    if (imageInMemory() == nullptr) return nullptr;
    const ScanLineMaker::Options options{draft != 0, transparency != 0, brightness, contrast, fade};
    ScanLineMaker maker(*this, *request, pixelToBuffer, options);
    return maker.make(clipPoints);
}

KxGiSentScanLines* KxDbRasterImageDef::makeScanLines(const KxGiRequestScanLines* request,
                                                     const KxGeMatrix2d& pixelToBuffer,
                                                     KxGePoint2dArray* clipPoints, int draft,
                                                     int transparency, double brightness,
                                                     double contrast, double fade) {
    return m_imp->makeScanLines(request, pixelToBuffer, clipPoints, draft, transparency, brightness,
                                contrast, fade);
}
