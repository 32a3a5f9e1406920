#pragma once

#include "database/include/index.h"

class KxDbImpSpatialIndex;

/// Where the entities of one block lie, so that a walk through a clipped reference of the block
/// can pass over those outside the clip.
class KxDbSpatialIndex : public KxDbIndex {
    KXDB_DECLARE_MEMBERS(KxDbSpatialIndex, KxDbImpSpatialIndex);

    /// Empty until update.
    KxDbSpatialIndex();

    /// Answers eWrongObjectType when the index is not in a block's index dictionary, and
    /// eBufferTooSmall when too many entities have no place in the tree.
    Ozra::ErrorStatus update() override;
    /// Null unless the filter is a spatial filter.
    KxDbIndexIterator* newIterator(const KxDbFilter* filter) const override;
};
