#pragma once

#include "database/include/entity.h"

struct KxGiRequestScanLines;
struct KxGiSentScanLines;

/// The base of image entities, which other modules define.
///
/// A graphics receiver that was handed an image entity's raster image request asks it for pixels
/// with getScanLines and gives every answer back with freeScanLines.
class KxDbImage : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbImage, KxDbImpEntity);

    /// The pixels of the request's rectangle. Never null: a failure answers a record without a
    /// buffer whose failure flag is set. The record belongs to the caller until freeScanLines.
    virtual KxGiSentScanLines* getScanLines(const KxGiRequestScanLines& request) const = 0;
    /// Frees the record and its buffer; answers 1.
    virtual int freeScanLines(KxGiSentScanLines* scanLines) const = 0;

protected:
    KxDbImage() = default;
};
