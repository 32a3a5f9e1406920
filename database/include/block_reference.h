#pragma once

#include "database/include/entity.h"

class KxDbImpBlockReference;

/// Places a block into a space or into another block.
class KxDbBlockReference : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbBlockReference, KxDbImpBlockReference);

    KxDbBlockReference();

    KxDbObjectId blockTableRecord() const;
    /// From the coordinates of the block to those around the reference.
    KxGeMatrix3d blockTransform() const;
};
