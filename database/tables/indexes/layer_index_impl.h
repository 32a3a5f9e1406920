#pragma once

#include <string>
#include <vector>

#include "database/include/layer_index.h"
#include "database/tables/index_impl.h"

class KxDbBlockTableRecord;
class KxDbLayerTable;

/// For each layer of the drawing, in table order: its name, the id buffer that the index owns
/// with the ids of the block's entities on it, and their number at the last rebuild.
class KxDbImpLayerIndex : public KxDbImpIndex {
public:
    std::vector<std::string> layerNames;
    std::vector<KxDbObjectId> bufferIds;
    std::vector<int32_t> counts;

    /// Drops names and counts, and keeps the first buffers for a rebuild to reuse.
    void reset(int entries);
    /// Answers eWrongDatabase unless both are given and of one database.
    Ozra::ErrorStatus rebuild(const KxDbLayerTable* layers, const KxDbBlockTableRecord* block);

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
};
