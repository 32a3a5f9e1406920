/*
 * Finds the entities of a block that may meet a spatial filter, by one of three ways that is
 * settled when the iterator is made: a box query on the octree, a walk over all entities, or just
 * the ids that have no place in the tree. The filter's bounds are first carried into the block's
 * coordinates, then compared with the root's box to choose the way. The resulting box is also kept
 * in a stack shared by the whole process, where filters without a database find it. A query
 * registers with the index while it lives, which keeps the nodes it walks from being replaced or
 * deleted.
 */
#include "database/tables/indexes/spatial_index_iterator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "database/core/legacy_math.h"
#include "database/core/octree/index_tuning.h"
#include "database/include/block_reference.h"
#include "database/include/database.h"
#include "database/include/extents.h"
#include "database/tables/entity_space_iterator.h"
#include "database/tables/indexes/block_entity_walk.h"
#include "database/tables/indexes/spatial_filter_impl.h"
#include "database/tables/indexes/spatial_index_impl.h"

namespace {

constexpr int kAxes = KxDbImpSpatialIndex::kAxes;
constexpr int kCorners = 8;
/// With this many entities outside the tree, a query saves nothing.
constexpr size_t kManyUnindexed = 1000;
/// The estimate of an iterator that yields only the entities outside the tree.
constexpr double kUnindexedOnlyEstimate = 0.1;

/// The boxes that the iterators of nested walks query, in the coordinates of their blocks.
class KxDbWalkStack {
public:
    static constexpr int kLevels = 51;

    struct Level {
        std::vector<KxDbOpened<>> opened;
        std::optional<KxDbExtents> box;
    };

    static KxDbWalkStack& instance() {
        static KxDbWalkStack stack;
        return stack;
    }

    // Stays unset until queryBox stores a box for a filter that belongs to a database, and is
    // unset again by clear().
    std::optional<KxDbExtents>& current() { return m_current; }
    /// The box of the walk that encloses the current one, if any.
    const std::optional<KxDbExtents>* enclosing() const {
        // There are two ways to have no box: a null pointer without any level, and an empty
        // optional for a level without a box. Callers must test both.
        return m_levels.empty() ? nullptr : &m_levels.back().box;
    }

    /// Closes what the level opened, and goes back to the box of the level below.
    void pop() {
        if (m_levels.empty()) return;
        m_current = std::move(m_levels.back().box);
        m_levels.pop_back();
        if (!m_levels.empty()) m_current = m_levels.back().box;
    }

    void clear() {
        while (!m_levels.empty()) pop();
        // The last pop leaves the box of the level it removed as the current one, so that has to
        // be dropped separately.
        m_current.reset();
    }

private:
    // enclosing() points into this vector. Room for kLevels from the start means that the levels
    // do not move while there are no more than that.
    KxDbWalkStack() { m_levels.reserve(kLevels); }

    std::vector<Level> m_levels;
    std::optional<KxDbExtents> m_current;
};

void clipTo(KxDbExtents& box, const KxGePoint3d& low, const KxGePoint3d& high) {
    KxGePoint3d minimum = box.minPoint();
    KxGePoint3d maximum = box.maxPoint();
    for (int axis = 0; axis < kAxes; ++axis) {
        minimum[axis] = std::max(minimum[axis], low[axis]);
        maximum[axis] = std::min(maximum[axis], high[axis]);
        // Keeps a box that lies outside from turning inside out: 0 to 10 clipped to 20 to 30 has a
        // minimum of 20 and a maximum of 10, which is raised to 20. The result has zero width on
        // that axis.
        maximum[axis] = std::max(maximum[axis], minimum[axis]);
    }
    box.set(minimum, maximum);
}

/// Where a block reference's world box lies in the block's own coordinates.
KxDbExtents intoBlock(const KxDbExtents& box, const KxDbBlockReference& reference,
                      const KxGePoint3d& blockOrigin) {
    // Undoes the reference's placement step by step: the position is subtracted, the offset is
    // projected on the axes of the reference's plane, turned back by the rotation, divided by the
    // scale, and moved by the block's origin.
    const KxGeVector3d normal = reference.normal();
    const KxGeVector3d xAxis = kxdbArbitraryXAxis(normal);
    const KxGeVector3d yAxis = normal.crossProduct(xAxis);
    const double cosine = std::cos(reference.rotation());
    const double sine = std::sin(reference.rotation());
    const KxGeScale3d scale = reference.scaleFactors();
    const double factors[kAxes] = {scale.sx, scale.sy, scale.sz};

    KxDbExtents carried;
    // All eight corners are needed, because after a rotation any of them may be the extreme one.
    // The bits of the number pick the sides: corner 5 is binary 101, so high x, low y and high z.
    for (int corner = 0; corner < kCorners; ++corner) {
        KxGePoint3d point;
        for (int axis = 0; axis < kAxes; ++axis) {
            const bool isHigh = corner & (1 << axis);
            point[axis] = isHigh ? box.maxPoint()[axis] : box.minPoint()[axis];
        }
        const KxGeVector3d offset = point - reference.position();
        const double x = offset.dotProduct(xAxis);
        const double y = offset.dotProduct(yAxis);
        // A turn by the negative rotation. For a normal along z, a position of (10, 0, 0), a
        // rotation of 90 degrees and a scale of 2, the world point (10, 4, 0) has the offset (0,
        // 4, 0), which turns to (4, 0, 0) and is divided to (2, 0, 0).
        double local[kAxes] = {x * cosine + y * sine, y * cosine - x * sine,
                               offset.dotProduct(normal)};
        for (int axis = 0; axis < kAxes; ++axis) {
            // A factor of zero cannot be undone, so that coordinate stays undivided.
            if (factors[axis] != 0) local[axis] /= factors[axis];
        }
        carried.addPoint(
            {local[0] + blockOrigin.x, local[1] + blockOrigin.y, local[2] + blockOrigin.z});
    }
    return carried;
}

}  // namespace

void kxdbClearSpatialQueryBoxes() {
    KxDbWalkStack::instance().clear();
}

struct KxDbImpSpatialIndexIterator {
    std::unique_ptr<KxDbOctreeBoxQuery> query;
    /// In the entities without a place in the tree, or -1.
    int position = -1;
    KxDbOpened<KxDbSpatialIndex> openedIndex;
    const KxDbSpatialIndex* index = nullptr;
    KxDbOpened<KxDbSpatialFilter> openedFilter;
    const KxDbSpatialFilter* filter = nullptr;
    std::unique_ptr<KxDbEntitySpaceIterator> walker;

    const KxDbImpSpatialIndex& imp() const { return *index->imp(); }
    const std::vector<KxDbObjectId>& unindexed() const { return imp().unindexedIds(); }
    bool isOnUnindexed() const {
        return position >= 0 && position < static_cast<int>(unindexed().size());
    }

    KxDbExtents queryBox();
    KxGePoint3d blockOrigin() const;
    void choose(const KxDbExtents& box);
    Ozra::ErrorStatus startWalker();
};

// For an external reference, the insertion base of the index's database takes the place of the
// block's own origin. A block that cannot be opened gives the default point.
KxGePoint3d KxDbImpSpatialIndexIterator::blockOrigin() const {
    const KxDbOpened<KxDbBlockTableRecord> block(index->indexedBlockId(), KxDb::kForRead);
    if (!block) return {};
    if (block->isFromExternalReference() && index->database()) return index->database()->insbase();
    return block->origin();
}

KxDbExtents KxDbImpSpatialIndexIterator::queryBox() {
    KxDbWalkStack& stack = KxDbWalkStack::instance();
    KxDbExtents box;
    if (!filter->objectId()) {
        // A filter of no database clips no reference: it has its own bounds only.
        if (stack.current()) return *stack.current();
        filter->queryBounds(box, nullptr);
        return box;
    }

    // The bounds come out in the coordinates in which the host reference lies, and are carried
    // into its block only at the end.
    const KxDbObjectId host = filter->imp()->hostBlockReferenceId();
    const KxDbOpened<KxDbBlockReference> reference(host, KxDb::kForRead);
    filter->queryBounds(box, reference.get());
    // The enclosing walk's box is in the coordinates of the block that holds the reference, so the
    // clip has to come before intoBlock.
    if (const auto* enclosing = stack.enclosing(); enclosing && *enclosing) {
        clipTo(box, (*enclosing)->minPoint(), (*enclosing)->maxPoint());
    }
    if (reference) box = intoBlock(box, *reference, blockOrigin());
    stack.current() = box;
    return box;
}

// Sets either query or walker, or neither, and expects index to be set. It compares the volume of
// the queried box with that of the root, both in codes, and leaves out the axes on which either
// has no span.
void KxDbImpSpatialIndexIterator::choose(const KxDbExtents& worldBox) {
    const KxDbImpSpatialIndex& spatial = imp();
    KxDbOctreeNode* root = spatial.root();
    if (!root) return;

    const KxDbOctreeBox& rootCodes = root->box();
    KxGePoint3d rootLow;
    KxGePoint3d rootHigh;
    for (int axis = 0; axis < kAxes; ++axis) {
        rootLow[axis] = spatial.worldOf(axis, rootCodes[axis]);
        rootHigh[axis] = spatial.worldOf(axis, rootCodes[kAxes + axis]);
    }
    KxDbExtents box = worldBox;
    // A box outside the root collapses to zero width here, and so counts as flat on that axis
    // below.
    clipTo(box, rootLow, rootHigh);

    const KxDbIndexTuning& tuning = kxdbIndexTuning();
    KxDbOctreeBox queried = {};
    double queriedProduct = 1;
    double rootProduct = 1;
    double threshold = 1;
    int flatAxes = 0;
    for (int axis = 0; axis < kAxes; ++axis) {
        queried[axis] = spatial.code16(axis, box.minPoint()[axis]);
        queried[kAxes + axis] = spatial.code16(axis, box.maxPoint()[axis]);
        const int queriedSpan = queried[kAxes + axis] - queried[axis];
        const int rootSpan = rootCodes[kAxes + axis] - rootCodes[axis];
        if (queriedSpan == 0) ++flatAxes;
        if (rootSpan > 0 && queriedSpan > 0) {
            // The factor is applied once for each axis that counts, so the threshold fits the
            // number of dimensions. If it were 0.9, spans of 60000 in a root of 65535 on three
            // axes would give 0.767 against 0.729, and the block would be walked in full.
            threshold *= tuning.fullWalkFactor;
            queriedProduct *= queriedSpan;
            rootProduct *= rootSpan;
        }
    }
    // One flat axis is normal, as in a planar drawing, and leaves an area to query. With two, at
    // most a line is left, and a product of zero rules out the tree query below.
    if (flatAxes >= 2) queriedProduct = 0;

    const bool hasExtentAlongX = rootCodes[kAxes] > rootCodes[0];
    if (hasExtentAlongX && queriedProduct / rootProduct >= threshold) {
        startWalker();
    } else if (hasExtentAlongX && queriedProduct != 0) {
        query = std::make_unique<KxDbOctreeBoxQuery>(root, queried);
        // Balanced by the iterator's destructor. While the count is not zero, saveTree keeps the
        // root, and the index's destructor does not delete the tree.
        spatial.addActiveQuery(1);
    }
    // A walk over the whole block meets the unindexed entities by itself, and yielding them here
    // too would repeat them. If startWalker failed, walker is null and they are all that is left.
    if (!walker && !unindexed().empty()) position = 0;
}

// Makes a new walker each time, which is how start() goes back to the first entity. A block that
// cannot be opened leaves no walker.
Ozra::ErrorStatus KxDbImpSpatialIndexIterator::startWalker() {
    const KxDbOpened<KxDbBlockTableRecord> block(index->indexedBlockId(), KxDb::kForRead);
    if (!block) {
        walker.reset();
        return Ozra::eNotThatKindOfClass;
    }
    walker = std::make_unique<KxDbEntitySpaceIterator>(block->imp()->entities(), true);
    return Ozra::eOk;
}

KxDbSpatialIndexIterator::KxDbSpatialIndexIterator(const KxDbSpatialIndex* index,
                                                   const KxDbSpatialFilter* filter)
    : m_imp(std::make_unique<KxDbImpSpatialIndexIterator>()) {
    m_imp->index = index;
    // An index or filter without an object id cannot be opened, so the caller has to keep it alive
    // as long as the iterator.
    if (index->objectId()) m_imp->openedIndex.open(index->objectId(), KxDb::kForRead);
    m_imp->filter = filter;
    if (filter->objectId()) m_imp->openedFilter.open(filter->objectId(), KxDb::kForRead);
    // Comes last, because both calls read index and filter.
    m_imp->choose(m_imp->queryBox());
}

KxDbSpatialIndexIterator::~KxDbSpatialIndexIterator() {
    if (m_imp->query) m_imp->imp().addActiveQuery(-1);
}

// Repeats the way chosen at construction and does not look at the filter again, so a changed
// filter needs a new iterator.
Ozra::ErrorStatus KxDbSpatialIndexIterator::start() {
    KxDbImpSpatialIndexIterator& it = *m_imp;
    it.position = -1;
    const bool hasUnindexed = !it.unindexed().empty();
    if (it.query) {
        if (hasUnindexed) it.position = 0;
        return it.query->restart();
    }
    if (it.walker) return it.startWalker();
    if (hasUnindexed) it.position = 0;
    return Ozra::eOk;
}

// With the unindexed ids a and b, start() stands on a, the first call answers b, and the second
// leaves the list and goes over to the tree. Further calls then advance the query.
KxDbObjectId KxDbSpatialIndexIterator::next() {
    KxDbImpSpatialIndexIterator& it = *m_imp;
    if (it.position >= 0) {
        ++it.position;
        if (it.isOnUnindexed()) return it.unindexed()[it.position];
        it.position = -1;
        // The query's current id is taken without advancing, or its present entry would be
        // skipped. Without a query the null id marks the end.
        return it.query ? it.query->currentId() : KxDbObjectId();
    }
    if (it.query) return it.query->nextId();
    if (it.walker) return it.walker->step(false, true);
    return {};
}

KxDbObjectId KxDbSpatialIndexIterator::id() const {
    const KxDbImpSpatialIndexIterator& it = *m_imp;
    if (it.isOnUnindexed()) return it.unindexed()[it.position];
    if (it.query) return it.query->currentId();
    if (it.walker) return it.walker->current();
    return {};
}

Ozra::ErrorStatus KxDbSpatialIndexIterator::seek(KxDbObjectId id) {
    KxDbImpSpatialIndexIterator& it = *m_imp;
    if (it.query) {
        if (it.position < 0) return it.query->seek(id);
        const std::vector<KxDbObjectId>& ids = it.unindexed();
        for (int index = std::min<int>(it.position, static_cast<int>(ids.size()) - 1); index >= 0;
             --index) {
            if (ids[index] == id) {
                it.position = index;
                return Ozra::eOk;
            }
        }
        it.position = -1;
        return Ozra::eKeyNotFound;
    }
    if (it.walker) {
        it.walker->seek(id);
        // The walker may come to stand on an erased entity, so it moves on as next() does.
        if (it.walker->current().isErased()) it.walker->step(false, true);
        return Ozra::eOk;
    }
    return Ozra::eKeyNotFound;
}

// A full walk counts as 1.0, and so does a query whose coverage exceeds the cap: with a cap of
// 0.5, a coverage of 0.6 is reported as 1.0.
double KxDbSpatialIndexIterator::estimatedHitFraction() const {
    const KxDbImpSpatialIndexIterator& it = *m_imp;
    if (it.unindexed().size() >= kManyUnindexed) return 1.0;
    if (!it.query) return it.walker ? 1.0 : kUnindexedOnlyEstimate;
    const double coverage = it.query->coverage();
    return coverage > kxdbIndexTuning().spatialEstimateCap ? 1.0 : coverage;
}

// The caller owns the iterator. A filter that is not spatial gives null.
KxDbIndexIterator* KxDbSpatialIndex::newIterator(const KxDbFilter* filter) const {
    const auto* spatialFilter = KxDbSpatialFilter::cast(filter);
    return spatialFilter ? new KxDbSpatialIndexIterator(this, spatialFilter) : nullptr;
}
