#pragma once

#include "database/include/index.h"

class KxDbImpLayerIndex;

/// The entities of one block by layer: for each layer of the drawing, a buffer of their ids.
class KxDbLayerIndex : public KxDbIndex {
    KXDB_DECLARE_MEMBERS(KxDbLayerIndex, KxDbImpLayerIndex);

    /// Empty until update.
    KxDbLayerIndex();

    /// Answers eWrongObjectType when the index is not in a block's index dictionary, and
    /// eEndOfObject for an entity on a layer that is not in the layer table.
    Ozra::ErrorStatus update() override;
    /// Null unless the filter is a layer filter.
    KxDbIndexIterator* newIterator(const KxDbFilter* filter) const override;
};
