#include "database/core/octree/octree.h"

#include <new>

#include "database/core/octree/index_tuning.h"
#include "database/include/dwg_filer.h"
#include "database/include/filer_types.h"

namespace {

constexpr int kAxes = 3;
constexpr int kMinimum = 0;
constexpr int kMaximum = 3;
/// A loose child reaches this share of its parent's extent past the midpoint.
constexpr int kLooseShift = 4;
constexpr int kBitsPerByte = 8;
constexpr uint8_t kFirstLowerOctant = 8;
constexpr uint8_t kLastLowerOctant = 11;

/// The room that a new node's list makes for its ids, by the level at which it is made.
int initialBlock(int depth) {
    if (depth < 2) return kxdbIndexTuning().rootEntryBlock;
    if (depth < 4) return 10;
    if (depth < 6) return 40;
    return 64;
}

uint8_t axisBit(int axis) {
    return static_cast<uint8_t>(1u << axis);
}

int slabAxisPlusOne(uint8_t code) {
    return (code & KxDbOctreeNode::kSlabBits) >> KxDbOctreeNode::kSlabShift;
}

}  // namespace

bool kxdbOctreeBoxesMeet(const KxDbOctreeBox& a, const KxDbOctreeBox& b) {
    for (int axis = 0; axis < kAxes; ++axis) {
        if (a[kMinimum + axis] > b[kMaximum + axis]) return false;
        if (b[kMinimum + axis] > a[kMaximum + axis]) return false;
    }
    return true;
}

// The tree and its store.

KxDbOctree::KxDbOctree(std::unique_ptr<KxDbBitStream> store, KxDbDatabase* database)
    : m_store(std::move(store)), m_database(database) {
    if (!m_store) m_store = std::make_unique<KxDbBitStream>();
    if (m_store->byteSize() == 0) m_store->writeRaw<uint8_t>(kEndOfData);
    m_store->seek(0, KxDb::kSeekStart);
}

KxDbOctree::~KxDbOctree() = default;

void KxDbOctree::releasePageStore() {
    m_store.reset();
}

void KxDbOctree::startEmptyStore() {
    m_store = std::make_unique<KxDbBitStream>();
    m_store->writeRaw<uint8_t>(kEndOfData);
    m_store->seek(0, KxDb::kSeekStart);
    m_state = kIdle;
}

Ozra::ErrorStatus KxDbOctree::createRoot(std::unique_ptr<KxDbOctreeNode>& root, KxDbOctree* tree,
                                         const KxDbOctreeBox& box) {
    root.reset(new (std::nothrow) KxDbOctreeNode(tree, false, box, 0));
    if (!root) return Ozra::eOutOfMemory;
    for (uint8_t code = kFirstLowerOctant; code <= kLastLowerOctant; ++code) {
        KxDbOctreeNode* child = root->createChild(code);
        if (!child) return Ozra::eOutOfMemory;
        for (uint8_t inner = kFirstLowerOctant; inner <= kLastLowerOctant; ++inner) {
            if (!child->createChild(inner)) return Ozra::eOutOfMemory;
        }
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbOctree::dwgOutFields(KxDbDwgFiler* filer) {
    if (m_state == kFailed || !m_store) return Ozra::eInvalidInput;
    seek(0);
    const auto length = static_cast<uint32_t>(m_store->byteSize());
    if (filer->writeUInt32(length) != Ozra::eOk) return filer->filerStatus();
    if (length > 0) return m_store->dwgOut(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbOctree::dwgInFields(KxDbDwgFiler* filer) {
    if (m_state == kFailed || !m_store) return Ozra::eInvalidInput;
    seek(0);
    uint32_t length = 0;
    if (filer->readUInt32(&length) != Ozra::eOk) return filer->filerStatus();
    if (length > 0) {
        if (const auto status = m_store->dwgIn(filer, length); status != Ozra::eOk) return status;
    }
    return seek(0);
}

Ozra::ErrorStatus KxDbOctree::fail() {
    m_state = kFailed;
    return Ozra::eInvalidInput;
}

Ozra::ErrorStatus KxDbOctree::checkState(StoreState wanted) {
    if (!m_store || m_state != wanted || m_store->status() != Ozra::eOk) return fail();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbOctree::seek(int64_t position) {
    if (!m_store || m_state == kFailed) return Ozra::eInvalidInput;
    return m_store->seek(position, KxDb::kSeekStart) == Ozra::eOk ? Ozra::eOk : fail();
}

Ozra::ErrorStatus KxDbOctree::readBytes(void* bytes, size_t count) {
    if (!m_store || m_state == kFailed) return fail();
    return m_store->readBytes(bytes, count) == Ozra::eOk ? Ozra::eOk : fail();
}

Ozra::ErrorStatus KxDbOctree::writeBytes(const void* bytes, size_t count) {
    if (!m_store || m_state == kFailed) return fail();
    return m_store->writeBytes(bytes, count) == Ozra::eOk ? Ozra::eOk : fail();
}

Ozra::ErrorStatus KxDbOctree::readByte(uint8_t& value) {
    return readBytes(&value, 1);
}

Ozra::ErrorStatus KxDbOctree::writeByte(uint8_t value) {
    return writeBytes(&value, 1);
}

Ozra::ErrorStatus KxDbOctree::readUInt16(uint16_t& value) {
    uint8_t bytes[2] = {};
    const auto status = readBytes(bytes, sizeof bytes);
    value = static_cast<uint16_t>(bytes[0] | bytes[1] << kBitsPerByte);
    return status;
}

Ozra::ErrorStatus KxDbOctree::writeUInt16(uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value),
                              static_cast<uint8_t>(value >> kBitsPerByte)};
    return writeBytes(bytes, sizeof bytes);
}

Ozra::ErrorStatus KxDbOctree::peekMarker(uint8_t& marker) {
    if (const auto status = checkState(kIdle); status != Ozra::eOk) return status;
    const int64_t position = tell();
    if (const auto status = readByte(marker); status != Ozra::eOk) return status;
    return seek(position);
}

Ozra::ErrorStatus KxDbOctree::beginNodeRecord() {
    uint8_t marker = kEndOfData;
    if (const auto status = peekMarker(marker); status != Ozra::eOk) return status;
    if (marker != kEndOfData) return fail();
    if (const auto status = writeByte(kNodeFollows); status != Ozra::eOk) return status;
    m_state = kInRecord;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbOctree::endNodeRecord() {
    if (const auto status = checkState(kInRecord); status != Ozra::eOk) return status;
    const int64_t position = tell();
    if (const auto status = writeByte(kEndOfData); status != Ozra::eOk) return status;
    m_state = kIdle;
    return seek(position);
}

Ozra::ErrorStatus KxDbOctree::endChildren() {
    if (const auto status = checkState(kIdle); status != Ozra::eOk) return status;
    if (const auto status = writeByte(kEndOfChildren); status != Ozra::eOk) return status;
    const int64_t position = tell();
    if (const auto status = writeByte(kEndOfData); status != Ozra::eOk) return status;
    return seek(position);
}

Ozra::ErrorStatus KxDbOctree::beginReading() {
    if (const auto status = checkState(kIdle); status != Ozra::eOk) return status;
    uint8_t marker = kEndOfData;
    if (const auto status = readByte(marker); status != Ozra::eOk) return status;
    if (marker == kReservedRecord) return Ozra::eNotImplemented;
    if (marker != kNodeFollows) return fail();
    m_state = kInRecord;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbOctree::endReading() {
    if (const auto status = checkState(kInRecord); status != Ozra::eOk) return status;
    m_state = kIdle;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbOctree::skipRecord() {
    uint8_t code = 0;
    KxDbOctreeBox box = {};
    if (const auto status = readByte(code); status != Ozra::eOk) return status;
    if (const auto status = readBytes(box.data(), sizeof box); status != Ozra::eOk) return status;
    KxDbOctreeIdStore ids(this, 0);
    return ids.skip();
}

Ozra::ErrorStatus KxDbOctree::skipSubtree() {
    uint8_t marker = kEndOfData;
    if (const auto status = peekMarker(marker); status != Ozra::eOk) return status;
    if (marker == kEndOfChildren) return Ozra::eEndOfObject;
    if (marker != kNodeFollows) return fail();

    int open = 0;
    do {
        if (const auto status = readByte(marker); status != Ozra::eOk) return status;
        if (marker == kNodeFollows) {
            ++open;
            if (const auto status = skipRecord(); status != Ozra::eOk) return status;
        } else if (marker == kEndOfChildren) {
            --open;
        } else {
            return fail();
        }
    } while (open > 0);
    return Ozra::eOk;
}

// Nodes.

KxDbOctreeNode::KxDbOctreeNode(KxDbOctree* tree, bool bind, const KxDbOctreeBox& box, uint8_t code)
    : m_tree(tree), m_ids(tree, initialBlock(tree->depth())), m_code(code), m_box(box) {
    if (bind) bindToPage(tree->tell());
}

KxDbOctreeNode::~KxDbOctreeNode() {
    // Long sibling chains would otherwise unwind through the stack one by one.
    while (m_nextSibling) m_nextSibling = std::move(m_nextSibling->m_nextSibling);
}

uint8_t KxDbOctreeNode::octantCode(const KxDbOctreeBox& box, const KxDbOctreeBox& within) {
    int lower = 0;
    int upper = 0;
    for (int axis = 0; axis < kAxes; ++axis) {
        const int low = within[kMinimum + axis];
        const int high = within[kMaximum + axis];
        const int mid = (low + high) >> 1;
        const int bit = axisBit(axis);
        if (mid < box[kMinimum + axis]) lower |= bit;
        if (mid < box[kMaximum + axis]) upper |= bit;
        if (((lower ^ upper) & bit) == 0) continue;

        // A box that crosses the midpoint by little still fits a loose child.
        const int overlap = (high - low) >> kLooseShift;
        if (box[kMinimum + axis] >= mid - overlap) {
            lower |= bit;
        } else if (mid + overlap >= box[kMaximum + axis]) {
            upper &= ~bit;
        }
        lower |= kLooseBit;
        upper |= kLooseBit;
    }

    const int differing = lower ^ upper;
    int code = kNoChild;
    if (differing == 0) {
        code = lower;
    } else if (differing == 1 || differing == 2 || differing == 4) {
        const int slabAxis = __builtin_ctz(differing) + 1;
        code = (lower & ~differing) | slabAxis << kSlabShift;
    }
    return code > kxdbIndexTuning().highestOctantCode ? kNoChild : static_cast<uint8_t>(code);
}

KxDbOctreeBox KxDbOctreeNode::childBox(const KxDbOctreeBox& parent, uint8_t code) {
    KxDbOctreeBox child = parent;
    const int slabAxis = slabAxisPlusOne(code) - 1;
    for (int axis = 0; axis < kAxes; ++axis) {
        if (axis == slabAxis) continue;
        const int low = parent[kMinimum + axis];
        const int high = parent[kMaximum + axis];
        const int overlap = (code & kLooseBit) ? (high - low) >> kLooseShift : 0;
        const int mid = (low + high) >> 1;
        if (code & axisBit(axis)) {
            child[kMinimum + axis] = static_cast<uint16_t>(mid - overlap);
        } else {
            child[kMaximum + axis] = static_cast<uint16_t>(mid + overlap);
        }
    }
    return child;
}

KxDbOctreeNode* KxDbOctreeNode::createChild(uint8_t code) {
    auto child = std::unique_ptr<KxDbOctreeNode>(
        new (std::nothrow) KxDbOctreeNode(m_tree, false, childBox(m_box, code), code));
    if (!child) return nullptr;
    child->m_parent = this;

    std::unique_ptr<KxDbOctreeNode>* place = &m_firstChild;
    while (*place && (*place)->m_code < code) place = &(*place)->m_nextSibling;
    child->m_nextSibling = std::move(*place);
    *place = std::move(child);
    return place->get();
}

KxDbOctreeNode* KxDbOctreeNode::findChild(uint8_t code) {
    if (ensureLoaded() != Ozra::eOk) return nullptr;
    for (KxDbOctreeNode* child = firstChild(); child; child = child->nextSibling()) {
        const uint8_t own = child->m_code;
        if (own == code || (own & ~kLooseBit) == code) return child;
        const int slabAxis = slabAxisPlusOne(own);
        const uint8_t lowBits = kLooseBit | kUpperBits;
        if (slabAxis != 0 && (own & lowBits) == (code & ~axisBit(slabAxis - 1))) return child;
    }
    return nullptr;
}

KxDbOctreeNode* KxDbOctreeNode::findOrCreateChild(uint8_t code) {
    KxDbOctreeNode* child = findChild(code);
    return child ? child : createChild(code | kLooseBit);
}

Ozra::ErrorStatus KxDbOctreeNode::insert(KxDbStub* stub, const KxDbOctreeBox& box) {
    const int level = m_tree->depth() + 1;
    m_tree->setDepth(level);

    Ozra::ErrorStatus status = ensureLoaded();
    if (status == Ozra::eOk) {
        const uint8_t code = octantCode(box, m_box);
        if (code == kNoChild) {
            status = m_ids.add(stub);
        } else if (hasChildren() || level < kxdbIndexTuning().descentLevel) {
            KxDbOctreeNode* child = findOrCreateChild(code);
            status = child ? descendAndInsert(child, stub, box) : Ozra::eOutOfMemory;
        } else {
            status = insertInLeaf(stub, box, code);
        }
    }
    m_tree->setDepth(level - 1);
    return status;
}

Ozra::ErrorStatus KxDbOctreeNode::descendAndInsert(KxDbOctreeNode* child, KxDbStub* stub,
                                                   const KxDbOctreeBox& box) {
    const int level = m_tree->depth();
    Ozra::ErrorStatus status = Ozra::eOk;
    int nodeLevel = level + 1;
    for (KxDbOctreeNode* node = child;; ++nodeLevel) {
        m_tree->setDepth(nodeLevel);
        status = node->ensureLoaded();
        if (status != Ozra::eOk) break;
        const uint8_t code = octantCode(box, node->m_box);
        if (code == kNoChild) {
            status = node->m_ids.add(stub);
            break;
        }
        KxDbOctreeNode* next = node->findChild(code);
        if (!next) {
            m_tree->setDepth(nodeLevel - 1);
            status = node->insert(stub, box);
            break;
        }
        node = next;
    }
    m_tree->setDepth(level);
    return status;
}

Ozra::ErrorStatus KxDbOctreeNode::insertInLeaf(KxDbStub* stub, const KxDbOctreeBox& box,
                                               uint8_t code) {
    const KxDbIndexTuning& tuning = kxdbIndexTuning();
    const int level = m_tree->depth();
    const int entries = m_ids.newEntryCount();
    if (tuning.leafCapacityBase + 2 * level >= entries + 1) return m_ids.add(stub);
    // Without an owner nobody can say where the ids that a split would move lie.
    if (level < tuning.splitLevel && m_tree->owner()) return split(stub);
    if (code > kUpperBits || level < tuning.splitLevel) return m_ids.add(stub);

    KxDbOctreeNode* child = createChild(code);
    return child ? child->insert(stub, box) : Ozra::eOutOfMemory;
}

Ozra::ErrorStatus KxDbOctreeNode::split(KxDbStub* stub) {
    const int entries = m_ids.newEntryCount();
    const std::unique_ptr<KxDbHandleSortList> moving = m_ids.takeNewEntries(entries / 2);
    moving->append(KxDbHandleSortEntry(stub, 0));
    moving->sortByHandle();

    for (const KxDbHandleSortEntry& entry : moving->entries()) {
        KxDbOctreeBox box = {};
        auto status = m_tree->owner()->entityIndexExtents(KxDbObjectId(entry.stub), box);
        if (status == Ozra::eOk) status = place(entry.stub, box);
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbOctreeNode::place(KxDbStub* stub, const KxDbOctreeBox& box) {
    const uint8_t code = octantCode(box, m_box);
    if (code == kNoChild) return m_ids.add(stub);
    KxDbOctreeNode* child = findOrCreateChild(code);
    if (!child) return Ozra::eOutOfMemory;

    const uint8_t innerCode = octantCode(box, child->m_box);
    if (innerCode == kNoChild) return child->m_ids.add(stub);
    KxDbOctreeNode* grandchild = child->findOrCreateChild(innerCode);
    if (!grandchild) return Ozra::eOutOfMemory;

    const int level = m_tree->depth();
    m_tree->setDepth(level + 1);
    const auto status = grandchild->insert(stub, box);
    m_tree->setDepth(level);
    return status;
}

Ozra::ErrorStatus KxDbOctreeNode::save() {
    if (m_state == kPagedOut) {
        const auto status = m_tree->seek(m_pagePosition);
        return status == Ozra::eOk ? m_tree->skipSubtree() : status;
    }
    Ozra::ErrorStatus status = m_tree->beginNodeRecord();
    if (status == Ozra::eOk) status = m_tree->writeByte(m_code);
    for (int axis = 0; axis < kAxes && status == Ozra::eOk; ++axis) {
        status = m_tree->writeUInt16(m_box[kMinimum + axis]);
        if (status == Ozra::eOk) status = m_tree->writeUInt16(m_box[kMaximum + axis]);
    }
    if (status == Ozra::eOk) status = m_ids.save();
    if (status == Ozra::eOk) status = m_tree->endNodeRecord();
    for (KxDbOctreeNode* child = firstChild(); child && status == Ozra::eOk;
         child = child->nextSibling()) {
        status = child->save();
    }
    return status == Ozra::eOk ? m_tree->endChildren() : status;
}

Ozra::ErrorStatus KxDbOctreeNode::bindToPage(int64_t position) {
    const int64_t back = m_tree->tell();
    Ozra::ErrorStatus status = m_tree->seek(position);
    if (status == Ozra::eOk) status = m_tree->beginReading();
    if (status == Ozra::eOk) status = m_tree->readByte(m_code);
    for (int axis = 0; axis < kAxes && status == Ozra::eOk; ++axis) {
        status = m_tree->readUInt16(m_box[kMinimum + axis]);
        if (status == Ozra::eOk) status = m_tree->readUInt16(m_box[kMaximum + axis]);
    }
    if (status == Ozra::eOk) status = m_ids.skip();
    if (status == Ozra::eOk) status = m_tree->endReading();
    if (status == Ozra::eOk) status = m_tree->seek(back);
    freeChildren();
    m_ids.reset();
    m_state = kPagedOut;
    m_pagePosition = position;
    return status;
}

Ozra::ErrorStatus KxDbOctreeNode::load() {
    if (m_state != kPagedOut) return Ozra::eWrongObjectType;
    Ozra::ErrorStatus status = m_tree->seek(m_pagePosition);
    if (status == Ozra::eOk) status = m_tree->beginReading();
    if (status == Ozra::eOk) status = m_tree->readByte(m_code);
    for (int axis = 0; axis < kAxes && status == Ozra::eOk; ++axis) {
        status = m_tree->readUInt16(m_box[kMinimum + axis]);
        if (status == Ozra::eOk) status = m_tree->readUInt16(m_box[kMaximum + axis]);
    }
    if (status == Ozra::eOk) status = m_ids.load(true);
    if (status == Ozra::eOk) status = m_tree->endReading();
    if (status != Ozra::eOk) return status;
    m_state = kInMemory;
    return loadChildren();
}

Ozra::ErrorStatus KxDbOctreeNode::loadChildren() {
    std::unique_ptr<KxDbOctreeNode>* last = &m_firstChild;
    for (;;) {
        const int64_t position = m_tree->tell();
        const Ozra::ErrorStatus skipped = m_tree->skipSubtree();
        if (skipped == Ozra::eEndOfObject) return Ozra::eOk;
        if (skipped != Ozra::eOk) return skipped;

        auto child = std::unique_ptr<KxDbOctreeNode>(new (std::nothrow)
                                                         KxDbOctreeNode(m_tree, false, {}, 0));
        if (!child) return Ozra::eOutOfMemory;
        child->m_parent = this;
        if (const auto status = child->bindToPage(position); status != Ozra::eOk) return status;
        *last = std::move(child);
        last = &(*last)->m_nextSibling;
    }
}

Ozra::ErrorStatus KxDbOctreeNode::ensureLoaded() {
    if (m_state == kInMemory) return Ozra::eOk;
    const int64_t back = m_tree->tell();
    const Ozra::ErrorStatus status = load();
    const Ozra::ErrorStatus returned = m_tree->seek(back);
    return status == Ozra::eOk ? returned : status;
}

Ozra::ErrorStatus KxDbOctreeNode::loadAll() {
    Ozra::ErrorStatus status = ensureLoaded();
    if (status == Ozra::eOk) status = m_ids.ensureLoaded();
    if (status == Ozra::eOk) status = m_ids.pack();
    for (KxDbOctreeNode* child = firstChild(); child && status == Ozra::eOk;
         child = child->nextSibling()) {
        status = child->loadAll();
    }
    return status;
}

void KxDbOctreeNode::freeChildren() {
    m_firstChild.reset();
}
