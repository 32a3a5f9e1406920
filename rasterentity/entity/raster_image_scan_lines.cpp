// The pixels that a graphics receiver asks of a raster image.

#include <memory>

#include "database/include/scan_lines.h"
#include "rasterentity/entity/raster_image_imp.h"

namespace {

/// The answer that carries no pixels.
KxGiSentScanLines* failureRecord(KxDbObjectId entity) {
    auto* record = new KxGiSentScanLines;
    record->entityId = entity;
    record->failed = 1;
    return record;
}

}  // namespace

KxGiSentScanLines* DefaultRasterImageImp::getScanLines(const KxGiRequestScanLines&) const {
    return failureRecord(self()->objectId());
}

int DefaultRasterImageImp::freeScanLines(KxGiSentScanLines* scanLines) const {
    if (scanLines != nullptr) {
        delete[] scanLines->buffer;
    }
    delete scanLines;
    return 1;
}
