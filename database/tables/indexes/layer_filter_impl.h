/*
 * Holds the names a layer filter selects by, with the filing overrides that carry them.
 */
#pragma once

#include <string>
#include <vector>

#include "database/include/layer_filter.h"
#include "database/tables/filters/filter_impl.h"

class KxDbImpLayerFilter : public KxDbImpFilter {
public:
    // Kept in the order given, duplicates included, which is also the order an iterator visits the
    // layers.
    std::vector<std::string> layerNames;
    /// Nothing sets it; KxDbLayerFilter::hasReservedMark reports it.
    int32_t reservedWord = 0;

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
};
