#pragma once

#include <string>
#include <vector>

#include "database/include/filter.h"

class KxDbImpLayerFilter;

/// Names the layers whose entities a filtered walk of a block yields. The layer index serves it.
class KxDbLayerFilter : public KxDbFilter {
    KXDB_DECLARE_MEMBERS(KxDbLayerFilter, KxDbImpLayerFilter);

    KxDbLayerFilter();

    KxRxClass* indexClass() const override;

    /// In the order given; names are compared exactly, letter case included.
    const std::vector<std::string>& layerNames() const;
    void setLayerNames(std::vector<std::string> names);

    /// Whether a word of the filter that nothing sets is other than 0.
    virtual int hasReservedMark() const;
};
