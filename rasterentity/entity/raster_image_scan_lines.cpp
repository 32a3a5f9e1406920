// The pixels that a graphics receiver asks of a raster image: the request turned into one call of
// the definition's makeScanLines.

#include <cmath>
#include <memory>

#include "database/include/opened.h"
#include "database/include/scan_lines.h"
#include "geometry/foundation/matrix2d.h"
#include "rasterentity/entity/raster_image_imp.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_variables.h"

namespace {

/// The shortest edge of a view rectangle that a buffer can cover.
constexpr double kShortestViewEdge = 1e-7;
/// Entries of the pixel-to-buffer matrix this close to 0 count as 0.
constexpr double kZeroEntry = 1e-7;

/// The answer that carries no pixels.
KxGiSentScanLines* failureRecord(KxDbObjectId entity) {
    auto* record = new KxGiSentScanLines;
    record->entityId = entity;
    record->failed = 1;
    return record;
}

int32_t pixelSpan(int32_t from, int32_t to) {
    return static_cast<int32_t>(std::llabs(static_cast<int64_t>(to) - from) + 1);
}

/// Whether the matrix turns the image by a multiple of a quarter turn.
bool turnsByQuarters(const KxGeMatrix2d& matrix) {
    const bool diagonal =
        std::fabs(matrix.entry[0][1]) <= kZeroEntry && std::fabs(matrix.entry[1][0]) <= kZeroEntry;
    const bool antiDiagonal =
        std::fabs(matrix.entry[0][0]) <= kZeroEntry && std::fabs(matrix.entry[1][1]) <= kZeroEntry;
    return diagonal || antiDiagonal;
}

/// The buffer asked for at 1/r of its size in each direction, and the matrix that maps into it.
void applyReduction(KxGiRequestScanLines& request, KxGeMatrix2d& pixelToBuffer) {
    const int r = request.reductionFactor;
    // A factor below 1 would divide by nothing or turn the buffer inside out: it asks for none.
    if (r <= 1) {
        request.reductionFactor = 1;
        return;
    }
    const int32_t width = (pixelSpan(request.x0, request.x1) + r - 1) / r;
    const int32_t height = (pixelSpan(request.y0, request.y1) + r - 1) / r;
    request.x1 = request.x0 + width - 1;
    request.y1 = request.y0 + height - 1;
    request.reductionFactor = 1;
    KxGeMatrix2d reduction = KxGeMatrix2d::scaling(1.0 / r);
    const double shift = 1.0 / (2.0 * r) - 0.5;
    reduction.setTranslation(KxGeVector2d(shift, shift));
    pixelToBuffer.preMultBy(reduction);
}

}  // namespace

KxGiSentScanLines* DefaultRasterImageImp::getScanLines(const KxGiRequestScanLines& request) const {
    const KxDbObjectId entity = self()->objectId();
    KxGiRequestScanLines copy = request;
    const int32_t width = pixelSpan(copy.x0, copy.x1);
    const int32_t height = pixelSpan(copy.y0, copy.y1);
    const bool clipped = isSetDisplayOpt(KxDbRasterImage::kImageClip);
    const bool polygonClip = clipped && clipBoundaryType() == kClipPolygon;

    KxDbOpened<KxDbRasterImageDef> definition(m_imageDefId, KxDb::kForRead);
    if (!definition || definition->isLoaded() == 0) return failureRecord(entity);
    const KxGeVector2d imageSize = definition->size();

    const KxGePoint2d& low = copy.lowerLeft;
    const KxGePoint2d& high = copy.upperRight;
    const KxGeVector2d across(high.x - low.x, 0);
    const KxGeVector2d down(0, low.y - high.y);
    if (!(across.length() >= kShortestViewEdge && down.length() >= kShortestViewEdge))
        return failureRecord(entity);
    KxGeMatrix2d pixelToBuffer =
        KxGeMatrix2d::alignCoordSys(KxGePoint2d(low.x, high.y), across, down,
                                    KxGePoint2d(-0.5, -0.5), KxGeVector2d(width, 0),
                                    KxGeVector2d(0, height)) *
        copy.pixelToView;
    applyReduction(copy, pixelToBuffer);

    std::unique_ptr<KxGePoint2dArray> clipPoints;
    if (polygonClip || !turnsByQuarters(pixelToBuffer)) {
        if (clipped) {
            clipPoints = std::make_unique<KxGePoint2dArray>(m_clipBoundary.points());
        } else {
            ClipBndy whole;
            whole.setRectangle(KxGePoint2d(-0.5, -0.5),
                               KxGePoint2d(imageSize.x - 0.5, imageSize.y - 0.5));
            clipPoints = std::make_unique<KxGePoint2dArray>(whole.points());
        }
    }
    const bool draft = copy.draftAllowed != 0 &&
                       rasterImageQuality(self()->database()) == KxDbRasterVariables::kQualityDraft;
    KxGiSentScanLines* sent =
        definition->makeScanLines(&copy, pixelToBuffer, clipPoints.get(), draft ? 1 : 0,
                                  isSetDisplayOpt(KxDbRasterImage::kImageTransparent) ? 1 : 0,
                                  m_brightness, m_contrast, m_fade);
    if (sent == nullptr) return failureRecord(entity);
    sent->entityId = entity;
    return sent;
}

int DefaultRasterImageImp::freeScanLines(KxGiSentScanLines* scanLines) const {
    if (scanLines != nullptr) delete[] scanLines->buffer;
    delete scanLines;
    return 1;
}
