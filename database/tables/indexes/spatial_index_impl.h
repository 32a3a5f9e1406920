#pragma once

#include <array>
#include <memory>
#include <vector>

#include "database/core/octree/octree.h"
#include "database/include/spatial_index.h"
#include "database/tables/index_impl.h"

class KxDbBlockTableRecord;
class KxDbEntity;

/// Maps the extents of a block's entities into an octree over 16-bit codes. Each axis runs from
/// `origin` over 32-bit codes of which the tree keeps the upper half.
class KxDbImpSpatialIndex : public KxDbImpIndex, public KxDbOctreeOwner {
public:
    static constexpr int kAxes = 3;

    KxDbImpSpatialIndex();
    ~KxDbImpSpatialIndex() override;

    /// The rebuild behind update.
    Ozra::ErrorStatus rebuild();
    /// Sets origin and scale from the block's entities, and answers the box of the root.
    Ozra::ErrorStatus computeFrame(const KxDbBlockTableRecord& block, KxDbOctreeBox& rootBox);
    /// The box of an entity, which is opened when it is not given. eInvalidExtents for a reference
    /// to an external block, eNotThatKindOfClass for something that is no entity.
    Ozra::ErrorStatus entityIndexExtents(KxDbObjectId id, const KxDbEntity* entity,
                                         KxDbOctreeBox& box) const;
    Ozra::ErrorStatus entityIndexExtents(KxDbObjectId id, KxDbOctreeBox& box) override;

    /// An empty tree over (0,0,0)-(1,1,1), and no entity without a place.
    Ozra::ErrorStatus clear();
    Ozra::ErrorStatus newTree();
    Ozra::ErrorStatus newEmptyRoot();

    uint16_t code16(int axis, double value) const;
    double worldOf(int axis, uint16_t code) const;

    const std::array<double, kAxes>& scale() const { return m_scale; }
    const KxGePoint3d& origin() const { return m_origin; }
    KxDbOctreeNode* root() const { return m_root.get(); }
    const std::vector<KxDbObjectId>& unindexedIds() const { return m_unindexedIds; }
    /// Iterators that query the tree count themselves here while they live.
    void addActiveQuery(int change) const { m_activeQueries += change; }

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    Ozra::ErrorStatus fillTree(const KxDbBlockTableRecord& block);
    /// Leaves the tree in the store and the root bound to it, ready to be filed.
    Ozra::ErrorStatus saveTree() const;
    Ozra::ErrorStatus bindRootToStore() const;
    void dropTree() const;

    std::array<double, kAxes> m_scale = {1, 1, 1};
    KxGePoint3d m_origin;
    // Filing pages the tree out, which a const save may do too.
    mutable std::unique_ptr<KxDbOctree> m_tree;
    mutable std::unique_ptr<KxDbOctreeNode> m_root;
    mutable int m_activeQueries = 0;
    std::vector<KxDbObjectId> m_unindexedIds;
};
