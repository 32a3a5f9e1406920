/*
 * Builds an octree of a block's entities, with their extents reduced to 16-bit codes on each axis,
 * and files it to DWG and back. A rebuild fixes origin and scale from the entities, makes a new
 * tree and root, then inserts the entities' boxes; an entity whose box cannot be had goes to a
 * list of unindexed ids, unless it has no extents at all. Codes compare only within one origin and
 * scale, so these must not change while a filled tree is in use. The root points to the tree, so
 * the two are replaced together, and the count of active queries decides whether saving or
 * destruction may take them away.
 */
#include <algorithm>
#include <cmath>

#include "database/core/database_impl.h"
#include "database/core/graphics_cache.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/style_fonts.h"
#include "database/core/octree/index_tuning.h"
#include "database/core/services.h"
#include "database/core/stub.h"
#include "database/include/block_reference.h"
#include "database/include/current_drawing.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/extents.h"
#include "database/runtime/extents_grid.h"
#include "database/tables/indexes/block_entity_walk.h"
#include "database/tables/indexes/spatial_index_impl.h"

namespace {

constexpr char kClassName[] = "KxDbSpatialIndex";
constexpr int kAxes = KxDbImpSpatialIndex::kAxes;
constexpr double kLargestCode = 4294967295.0;
constexpr int kHalfCodeBits = 16;
constexpr double kHalfCodeSpan = 65536.0;
// An axis no wider than this counts as flat and takes kFlatScale, because dividing by a range of
// zero would give no usable scale.
constexpr double kFlatRange = 1e-10;
constexpr double kFlatScale = 1e10;
constexpr double kUnsetBound = 1e20;
// The lower half of a grid code. Clearing these bits goes down to the start of a cell, setting
// them goes up to its end.
constexpr int32_t kCellBits = 0xFFFF;
// Stands in the first of the high codes, at index kAxes, when there are no packed extents.
constexpr int kNoGridExtents = -1;
constexpr int kPaddingModulus = 256;
constexpr KxDbOctreeBox kUnitBox = {0, 0, 0, 1, 1, 1};

/// A box of world coordinates that the entities of a block widen.
struct WorldBox {
    // The unit box is what a block without any measurable entity gets. While isSet is false, add()
    // replaces these bounds instead of widening them.
    std::array<double, kAxes> low = {0, 0, 0};
    std::array<double, kAxes> high = {1, 1, 1};
    bool isSet = false;

    /// Set, but with nothing in it, so that the first box added is the whole.
    void startEmpty() {
        low.fill(kUnsetBound);
        high.fill(-kUnsetBound);
        isSet = true;
    }

    void add(const KxGePoint3d& minimum, const KxGePoint3d& maximum) {
        for (int axis = 0; axis < kAxes; ++axis) {
            low[axis] = isSet ? std::min(low[axis], minimum[axis]) : minimum[axis];
            high[axis] = isSet ? std::max(high[axis], maximum[axis]) : maximum[axis];
        }
        isSet = true;
    }
};

/// Switches the legacy text-style caching on while it lives, in the engine context where the
/// texts of the drawing are measured: the one that it is current in, else the one in use.
class StyleCaching {
public:
    explicit StyleCaching(const KxDbDatabase* drawing) : m_state(stateOf(drawing)) {
        smioBeginStyleCaching(m_state);
    }
    // A copy would end the caching a second time, on the same state.
    StyleCaching(const StyleCaching&) = delete;
    StyleCaching& operator=(const StyleCaching&) = delete;
    ~StyleCaching() { smioEndStyleCaching(m_state); }

private:
    static KxDbLegacyState& stateOf(const KxDbDatabase* drawing) {
        KxDbLegacyState* own = drawing ? drawing->imp()->ownLegacyState() : nullptr;
        return own ? *own : kxdbLegacy();
    }

    KxDbLegacyState& m_state;
};

bool isModelSpaceOfCurrentDrawing(const KxDbBlockTableRecord& block) {
    const KxDbDatabase* drawing = block.database();
    return kxdbIsCurrentSomewhere(drawing) &&
           drawing->imp()->modelSpaceBlockId() == block.objectId();
}

/// The extents that the graphics cache keeps in the extents grid, if any.
const KxDbGraphicsCache* gridExtentsOf(KxDbObjectId id) {
    const KxDbGraphicsCache* cache = id ? id.stub()->graphicsCache() : nullptr;
    if (!cache || cache->extents()[kAxes] == kNoGridExtents) return nullptr;
    return cache;
}

double gridToWorld(int axis, int32_t code) {
    const KxDbExtentsGrid& grid = kxdbExtentsGrid();
    // A scale of zero means that the axis has no width, so each code lies at the origin and
    // nothing is divided.
    return grid.scale[axis] == 0 ? grid.origin[axis] : code / grid.scale[axis] + grid.origin[axis];
}

/// References to external blocks have no extents that the drawing knows of.
Ozra::ErrorStatus checkNotExternal(const KxDbEntity& entity) {
    const KxDbBlockReference* reference = KxDbBlockReference::cast(&entity);
    if (!reference) return Ozra::eOk;
    const KxDbOpened<KxDbBlockTableRecord> block(reference->blockTableRecord(), KxDb::kForRead);
    if (!block) return Ozra::eNotThatKindOfClass;
    const bool isExternal = block->isFromExternalReference() || block->isFromOverlayReference();
    return isExternal ? Ozra::eInvalidExtents : Ozra::eOk;
}

/// Widens a box to whole cells of the extents grid.
void widenToGridCells(WorldBox& box) {
    KxDbExtents extents;
    extents.set({box.low[0], box.low[1], box.low[2]}, {box.high[0], box.high[1], box.high[2]});
    int32_t packed[2 * kAxes] = {};
    kxdbExtentsToGrid(extents, packed);
    if (packed[kAxes] == kNoGridExtents) return;
    for (int axis = 0; axis < kAxes; ++axis) {
        // With a low code of 0x00012345 and a high code of 0x00023456, the cells run from
        // 0x00010000 to 0x0002FFFF. The min and max below keep the box from shrinking where the
        // round trip through the grid loses precision.
        const double low = gridToWorld(axis, packed[axis] & ~kCellBits);
        const double high = gridToWorld(axis, packed[kAxes + axis] | kCellBits);
        box.low[axis] = std::min(box.low[axis], low);
        box.high[axis] = std::max(box.high[axis], high);
    }
}

/// The bytes that a soft pointer takes in the record: one, and the handle's own.
int filedSize(KxDbObjectId id) {
    uint8_t count = 0;
    uint8_t bytes[KxDbHandle::kMaxBytes] = {};
    // A null id leaves count at 0 and so takes a single byte.
    if (id) id.handle().getValueBytes(&count, bytes);
    return 1 + count;
}

}  // namespace

KXRX_DEFINE_CLASS(KxDbSpatialIndex, KxDbIndex, .create = kxrxNew<KxDbSpatialIndex>,
                  .dxfName = "SPATIAL_INDEX", .appName = KxDb::kAppOzra);

KxDbSpatialIndex::KxDbSpatialIndex() : KxDbIndex(KxDbServices::newImp<KxDbImpSpatialIndex>()) {}

Ozra::ErrorStatus KxDbSpatialIndex::update() {
    return imp()->rebuild();
}

KxDbImpSpatialIndex::KxDbImpSpatialIndex() {
    clear();
}

KxDbImpSpatialIndex::~KxDbImpSpatialIndex() {
    // An iterator that still walks the tree keeps it.
    if (m_activeQueries != 0) {
        // Giving up ownership deletes neither object. Both must go together, since the root holds
        // a plain pointer to the tree.
        m_root.release();
        m_tree.release();
    }
}

// Values outside the frame are clamped to its first or last code. With origin 0 and a range of 100
// the scale is 42949672.95, so 50 becomes 2147483647, whose upper half is 32767.
uint16_t KxDbImpSpatialIndex::code16(int axis, double value) const {
    double code = std::trunc((value - m_origin[axis]) * m_scale[axis]);
    // Written as a negation so that a NaN becomes 0 too, as converting it to an integer would be
    // undefined.
    if (!(code > 0)) code = 0;
    code = std::min(code, kLargestCode);
    return static_cast<uint16_t>(static_cast<uint32_t>(code) >> kHalfCodeBits);
}

// Answers the lower edge of the code's cell, so a round trip through code16 can lose up to one
// cell: with origin 0 and a range of 100, 50 has the code 32767 and comes back as about 49.9985.
double KxDbImpSpatialIndex::worldOf(int axis, uint16_t code) const {
    return code * kHalfCodeSpan / m_scale[axis] + m_origin[axis];
}

// Collects the world box of the entities first and only then sets origin and scale, so a failing
// walk leaves the old frame as it was.
Ozra::ErrorStatus KxDbImpSpatialIndex::computeFrame(const KxDbBlockTableRecord& block,
                                                    KxDbOctreeBox& rootBox) {
    const bool isCurrentModel = isModelSpaceOfCurrentDrawing(block);
    WorldBox box;
    if (isCurrentModel) box.startEmpty();

    const auto status = kxdbForEachBlockEntity(block, [&](KxDbObjectId id,
                                                          const KxDbEntity& entity) {
        // Entities with extents in the grid are not measured here. entityIndexExtents takes their
        // box from the same cache later.
        if (isCurrentModel && gridExtentsOf(id)) return Ozra::eOk;
        KxDbExtents extents;
        // An entity that cannot be measured is passed over instead of ending the walk; fillTree
        // decides what becomes of it.
        if (checkNotExternal(entity) == Ozra::eOk && entity.getGeomExtents(extents) == Ozra::eOk) {
            box.add(extents.minPoint(), extents.maxPoint());
        }
        return Ozra::eOk;
    });
    if (status != Ozra::eOk) return status;
    if (!box.isSet) box = WorldBox();
    if (isCurrentModel) widenToGridCells(box);

    for (int axis = 0; axis < kAxes; ++axis) {
        const double range = box.high[axis] - box.low[axis];
        m_origin[axis] = box.low[axis];
        // A flat axis gets 1e10, and as its range is at most 1e-10, both of its ends have the code
        // 0. The root then has no span on that axis, which the iterator's choice of a strategy
        // takes into account.
        m_scale[axis] = std::fabs(range) > kFlatRange ? kLargestCode / range : kFlatScale;
    }
    for (int axis = 0; axis < kAxes; ++axis) {
        // code16 reads m_origin and m_scale, so both must be set by now. The low end gives 0, and
        // an axis that is not flat reaches 65535.
        rootBox[axis] = code16(axis, box.low[axis]);
        rootBox[kAxes + axis] = code16(axis, box.high[axis]);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSpatialIndex::entityIndexExtents(KxDbObjectId id, KxDbOctreeBox& box) {
    return entityIndexExtents(id, nullptr, box);
}

// Prefers the packed extents of the graphics cache to measuring the entity, and turns either into
// codes of the current frame. The box may be partly written when this fails, so callers must use
// it only after eOk.
Ozra::ErrorStatus KxDbImpSpatialIndex::entityIndexExtents(KxDbObjectId id, const KxDbEntity* entity,
                                                          KxDbOctreeBox& box) const {
    // Declared out here so that an entity opened below stays open until the function returns.
    KxDbOpened<KxDbEntity> opened;
    if (!entity) {
        if (opened.open(id, KxDb::kForRead) != Ozra::eOk) return Ozra::eNotThatKindOfClass;
        entity = opened.get();
    }
    if (const auto status = checkNotExternal(*entity); status != Ozra::eOk) return status;

    KxGePoint3d low;
    KxGePoint3d high;
    if (const KxDbGraphicsCache* cache = gridExtentsOf(id)) {
        const KxDbGraphicsCache::Extents packed = cache->extents();
        for (int axis = 0; axis < kAxes; ++axis) {
            // Nothing in the tree lies below the origin, so cached coordinates are raised to it.
            // An entity wholly below it on an axis shrinks to zero width there and stays valid.
            low[axis] = std::max(gridToWorld(axis, packed[axis]), m_origin[axis]);
            high[axis] = std::max(gridToWorld(axis, packed[kAxes + axis]), m_origin[axis]);
        }
    } else {
        KxDbExtents extents;
        if (const auto status = entity->getGeomExtents(extents); status != Ozra::eOk) return status;
        low = extents.minPoint();
        high = extents.maxPoint();
    }
    for (int axis = 0; axis < kAxes; ++axis) {
        // An inverted box would give a low code above the high one, which the tree could not
        // place.
        if (high[axis] < low[axis]) return Ozra::eInvalidExtents;
        box[axis] = code16(axis, low[axis]);
        box[kAxes + axis] = code16(axis, high[axis]);
    }
    return Ozra::eOk;
}

// The old root goes first because it points to the old tree. Afterwards there is no root until
// newEmptyRoot, createRoot or bindRootToStore supplies one, each of which needs m_tree.
Ozra::ErrorStatus KxDbImpSpatialIndex::newTree() {
    m_root.reset();
    m_tree.reset(new (std::nothrow) KxDbOctree(std::make_unique<KxDbBitStream>(), database()));
    return m_tree ? Ozra::eOk : Ozra::eOutOfMemory;
}

Ozra::ErrorStatus KxDbImpSpatialIndex::newEmptyRoot() {
    m_root.reset(new (std::nothrow) KxDbOctreeNode(m_tree.get(), false, kUnitBox, 0));
    return m_root ? Ozra::eOk : Ozra::eOutOfMemory;
}

// The scale returns to 1 together with the unit box of the new root, so that no scale of an
// earlier block remains.
Ozra::ErrorStatus KxDbImpSpatialIndex::clear() {
    Ozra::ErrorStatus status = newTree();
    if (status == Ozra::eOk) status = newEmptyRoot();
    m_scale = {1, 1, 1};
    m_unindexedIds.clear();
    return status;
}

void KxDbImpSpatialIndex::dropTree() const {
    m_root.reset();
    m_tree.reset();
}

// The steps depend on one another: the frame gives the codes of the root box, the root needs the
// tree, and the inserts need the root. Without an indexed block, or when it cannot be opened, the
// index keeps its former tree.
Ozra::ErrorStatus KxDbImpSpatialIndex::rebuild() {
    assertWriteEnabled();
    // Must live through both walks below, as each may measure texts.
    const StyleCaching caching(database());
    const KxDbObjectId blockId = static_cast<const KxDbIndex*>(object())->indexedBlockId();
    if (!blockId) return Ozra::eWrongObjectType;
    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
    if (!block) return block.status();

    m_unindexedIds.clear();
    KxDbOctreeBox rootBox = {};
    Ozra::ErrorStatus status = computeFrame(*block, rootBox);
    if (status == Ozra::eOk) status = newTree();
    if (status == Ozra::eOk) status = KxDbOctree::createRoot(m_root, m_tree.get(), rootBox);
    if (status == Ozra::eOk) status = fillTree(*block);
    // A half-filled tree would silently miss entities. With no root, an iterator makes no query,
    // and saveTree starts over with an empty tree.
    if (status != Ozra::eOk) dropTree();
    return status;
}

Ozra::ErrorStatus KxDbImpSpatialIndex::fillTree(const KxDbBlockTableRecord& block) {
    // The tree can ask its owner for the box of an id through the two-argument entityIndexExtents.
    // It is set for the length of the walk only, and taken back whether the walk succeeds or not.
    m_tree->setOwner(this);
    const int mostUnindexed = kxdbIndexTuning().mostUnindexed;
    const auto status =
        kxdbForEachBlockEntity(block, [&](KxDbObjectId id, const KxDbEntity& entity) {
            KxDbOctreeBox box = {};
            const Ozra::ErrorStatus found = entityIndexExtents(id, &entity, box);
            if (found == Ozra::eOk) return m_root->insert(id.stub(), box);
            // What has no extents at all lies nowhere, and no filter can keep it.
            if (found == Ozra::eNoExtents) return Ozra::eOk;
            m_unindexedIds.push_back(id);
            // If the limit were 100, the 101st id would give eBufferTooSmall. Any status but eOk
            // from here makes rebuild drop the tree.
            const bool isTooMany = static_cast<int>(m_unindexedIds.size()) > mostUnindexed;
            return isTooMany ? Ozra::eBufferTooSmall : Ozra::eOk;
        });
    m_tree->setOwner(nullptr);
    return status;
}

// An index without a tree gets an empty one first, so there is always something to file. When the
// store is filled already and the root is in memory, the whole tree is written again.
Ozra::ErrorStatus KxDbImpSpatialIndex::saveTree() const {
    if (!m_root || !m_tree) {
        if (const auto status = const_cast<KxDbImpSpatialIndex*>(this)->clear();
            status != Ozra::eOk) {
            return status;
        }
    }
    // A store that holds a tree already cannot take a changed copy of it in place.
    uint8_t marker = KxDbOctree::kEndOfData;
    m_tree->seek(0);
    if (m_tree->peekMarker(marker) != Ozra::eOk)
        return m_tree->state() == KxDbOctree::kFailed ? Ozra::eInvalidInput : Ozra::eOk;
    if (marker != KxDbOctree::kEndOfData && m_root->state() == KxDbOctreeNode::kInMemory) {
        // All nodes must be in memory before the store is emptied, or those that still lie only in
        // the store would be lost.
        if (const auto status = m_root->loadAll(); status != Ozra::eOk) return status;
        m_tree->startEmptyStore();
    }
    if (const auto status = m_root->save(); status != Ozra::eOk) return status;
    // The queries of live iterators walk the nodes in memory; those read their ids from the new
    // store, so the root stays until no query holds it.
    if (m_activeQueries != 0) return Ozra::eOk;
    return bindRootToStore();
}

// Replaces the root by one that reads from the store, or by an empty one when the store holds no
// tree. The old root is deleted, so no query may be walking it.
Ozra::ErrorStatus KxDbImpSpatialIndex::bindRootToStore() const {
    // The marker of the root is at the very start of the store, so the position must be set back
    // before peeking.
    if (m_tree->state() != KxDbOctree::kFailed) m_tree->seek(0);
    uint8_t marker = KxDbOctree::kEndOfData;
    const auto peeked = m_tree->peekMarker(marker);
    if (peeked != Ozra::eOk) return peeked;
    if (marker == KxDbOctree::kEndOfData) {
        return const_cast<KxDbImpSpatialIndex*>(this)->newEmptyRoot();
    }
    // The second argument ties the node to the store; newEmptyRoot passes false for a root that
    // has nothing to read.
    m_root.reset(new (std::nothrow) KxDbOctreeNode(m_tree.get(), true, kUnitBox, 0));
    if (!m_root) return Ozra::eOutOfMemory;
    return m_tree->state() == KxDbOctree::kFailed ? Ozra::eInvalidInput : Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSpatialIndex::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpIndex::dwgOutFields(filer); status != Ozra::eOk) return status;
    // Filers other than those for files carry the base fields only, and dwgInFields stops at the
    // same point, so the two stay in step.
    if (filer->filerType() != KxDb::kFilerFile) return filer->filerStatus();
    // Has to come before the scale is written: for an index without a tree it calls clear(), which
    // sets the scale back to 1.
    if (const auto status = saveTree(); status != Ozra::eOk) return status;

    for (int axis = 0; axis < kAxes; ++axis) filer->write(m_scale[axis], m_origin[axis]);
    if (const auto status = m_tree->dwgOutFields(filer); status != Ozra::eOk) return status;

    filer->writeUInt32(static_cast<uint32_t>(m_unindexedIds.size()));
    // The padding ends the record on a whole page of the file.
    int64_t filed = filer->tell();
    for (const KxDbObjectId id : m_unindexedIds) {
        filer->writeSoftPointer(id);
        filed += filedSize(id);
    }
    // The byte that holds the padding's length counts too, hence the 1 taken off. If 1000 bytes
    // are filed, 1000 % 256 is 232 and the padding 23, and 1000 + 1 + 23 is 1024, four whole
    // pages.
    const auto padding = static_cast<uint8_t>(kPaddingModulus - 1 - filed % kPaddingModulus);
    filer->writeUInt8(padding);
    if (padding != 0) {
        const std::vector<uint8_t> bytes(padding, 0);
        filer->writeBytes(bytes.data(), bytes.size());
    }
    return filer->filerStatus();
}

// Reads in the order in which dwgOutFields writes: scale and origin, tree, unindexed ids, padding.
// The root is missing from newTree on until the last line, so a read that fails in between leaves
// the index without one.
Ozra::ErrorStatus KxDbImpSpatialIndex::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const auto status = KxDbImpIndex::dwgInFields(filer); status != Ozra::eOk) return status;
    if (filer->filerType() != KxDb::kFilerFile) return filer->filerStatus();

    for (int axis = 0; axis < kAxes; ++axis) filer->read(m_scale[axis], m_origin[axis]);
    if (filer->filerStatus() != Ozra::eOk) return filer->filerStatus();
    if (const auto status = newTree(); status != Ozra::eOk) return status;
    if (const auto status = m_tree->dwgInFields(filer); status != Ozra::eOk) return status;

    m_unindexedIds.clear();
    const int32_t count = filer->readCount<uint32_t>();
    for (int32_t index = 0; index < count && filer->isOk(); ++index) {
        KxDbObjectId id;
        // Null ids are dropped, so the list may end up shorter than the filed count.
        if (filer->readSoftPointer(id) == Ozra::eOk && id) m_unindexedIds.push_back(id);
    }
    uint8_t padding = 0;
    filer->readUInt8(&padding);
    // The length is one byte, so at most 255 bytes are skipped.
    std::vector<uint8_t> skipped(padding);
    if (padding != 0) filer->readBytes(skipped.data(), skipped.size());
    if (filer->filerStatus() != Ozra::eOk) return filer->filerStatus();
    return bindRootToStore();
}

Ozra::ErrorStatus KxDbImpSpatialIndex::dxfOutFields(KxDbDxfFiler* filer) const {
    if (const auto status = KxDbImpIndex::dxfOutFields(filer); status != Ozra::eOk) return status;
    filer->write(KxDb::kDxfSubclass, kClassName);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSpatialIndex::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const auto status = KxDbImpIndex::dxfInFields(filer); status != Ozra::eOk) return status;
    if (!filer->atSubclassData(kClassName)) return filer->filerStatus();

    // The tree is not in the groups: the index is empty until it is rebuilt.
    const auto status = clear();
    resbuf group;
    // Consumes the remaining groups even if clear() failed, and reports that failure only
    // afterwards.
    while (filer->nextGroup(group)) {
    }
    return status == Ozra::eOk ? filer->filerStatus() : status;
}
