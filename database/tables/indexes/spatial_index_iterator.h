#pragma once

#include <memory>

#include "database/include/index.h"

class KxDbSpatialIndex;
class KxDbSpatialFilter;
struct KxDbImpSpatialIndexIterator;

/// The entities of a block that may lie inside a spatial filter's clip: those without a place in
/// the tree first, then those of the tree's nodes that meet the clip. A clip that covers most of
/// the block walks all of the block's entities instead.
class KxDbSpatialIndexIterator : public KxDbIndexIterator {
public:
    /// Keeps the index, and the filter, open for read while it lives.
    KxDbSpatialIndexIterator(const KxDbSpatialIndex* index, const KxDbSpatialFilter* filter);
    ~KxDbSpatialIndexIterator() override;

    Ozra::ErrorStatus start() override;
    KxDbObjectId next() override;
    KxDbObjectId id() const override;
    Ozra::ErrorStatus seek(KxDbObjectId id) override;
    double estimatedHitFraction() const override;
    bool accepts(KxDbObjectId /*id*/) const override { return true; }

private:
    std::unique_ptr<KxDbImpSpatialIndexIterator> m_imp;
};

/// Drops the boxes that the spatial index iterators of nested walks query. Filtering that is
/// given up does so.
void kxdbClearSpatialQueryBoxes();
