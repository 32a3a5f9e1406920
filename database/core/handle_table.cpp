#include "database/core/handle_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <new>
#include <type_traits>

#include "database/core/entity_impl.h"

// A table frees its blocks without a word to the stubs in them.
static_assert(std::is_trivially_destructible_v<KxDbStub>);
static_assert(sizeof(KxDbStubBlockHead) % alignof(KxDbStub) == 0);
// The handle's low word, the flags and the readers share a word beside the target.
static_assert(sizeof(KxDbStub) == 16);

namespace {

/// The entity that is bound to this very stub, if it is in memory.
KxDbImpEntity* entityBoundTo(KxDbStub* stub) {
    KxDbObject* object = stub && !stub->isForwarded() ? stub->residentObject() : nullptr;
    if (!object || !object->imp()->isEntity()) return nullptr;
    KxDbImpEntity* entity = static_cast<KxDbEntity*>(object)->imp();
    return entity->stub() == stub ? entity : nullptr;
}

/// An entity's link to the stub beside its own goes by handle. A stub that moves takes the links
/// of its own entity and of the entities beside both of its places as ids, and has them kept again
/// once it stands at its new place.
class LinksAcrossMove {
public:
    LinksAcrossMove(const KxDbHandleTable& table, KxDbStub* moved, KxDbHandle to) {
        const uint64_t from = moved->ownHandle().value();
        const std::array<KxDbStub*, kHeld> stubs = {
            moved,
            table.findStub(KxDbHandle(from - 1)),
            table.findStub(KxDbHandle(from + 1)),
            table.findStub(KxDbHandle(to.value() - 1)),
            table.findStub(KxDbHandle(to.value() + 1)),
        };
        for (size_t index = 0; index < kHeld; ++index) {
            m_entities[index] = entityBoundTo(stubs[index]);
            if (m_entities[index]) m_links[index] = m_entities[index]->links();
        }
    }

    void keepAgain() const {
        for (size_t index = 0; index < kHeld; ++index) {
            if (m_entities[index]) m_entities[index]->keepLinks(m_links[index]);
        }
    }

private:
    static constexpr size_t kHeld = 5;

    std::array<KxDbImpEntity*, kHeld> m_entities = {};
    std::array<KxDbImpEntity::Links, kHeld> m_links = {};
};

}  // namespace

void KxDbHandleTableIterator::start() {
    m_place = {};
    m_current = m_table->stubAfter(kNullHandle, m_place);
}

KxDbHandleTableIterator::KxDbHandleTableIterator(const KxDbHandleTable& table, KxDbHandle after)
    : m_table(&table) {
    m_current = m_table->stubAfter(after, m_place);
}

void KxDbHandleTableIterator::next() {
    if (m_current) m_current = m_table->stubAfter(m_current->ownHandle(), m_place);
}

KxDbHandleTable::~KxDbHandleTable() {
    for (KxDbStubBlockHead* block : m_blocks) std::free(block);
}

KxDbStub* KxDbHandleTable::makeStub(const KxDbHandle& handle) {
    // The count is also the number of the last stub, which a leaf must be able to hold.
    if (m_count == std::numeric_limits<int32_t>::max()) return nullptr;
    if (m_blocks.empty() || m_stubsInLastBlock == kStubsPerBlock) {
        void* memory = std::aligned_alloc(kKxDbStubBlockSize, kKxDbStubBlockSize);
        if (!memory) return nullptr;
        m_blocks.push_back(new (memory) KxDbStubBlockHead{this, m_database});
        m_stubsInLastBlock = 0;
    }
    auto* stubs = reinterpret_cast<KxDbStub*>(m_blocks.back() + 1);
    KxDbStub* stub = new (stubs + m_stubsInLastBlock) KxDbStub();
    giveHandle(*stub, handle);
    ++m_stubsInLastBlock;
    ++m_count;
    return stub;
}

void KxDbHandleTable::giveHandle(KxDbStub& stub, const KxDbHandle& handle) {
    const bool fits = handle.value() <= std::numeric_limits<uint32_t>::max();
    if (fits) {
        if (stub.m_isHandleApart) m_handlesApart.erase(&stub);
        stub.m_handleLow = static_cast<uint32_t>(handle.value());
    } else {
        m_handlesApart[&stub] = handle.value();
        stub.m_handleLow = 0;
    }
    stub.m_isHandleApart = !fits;
}

KxDbHandle KxDbHandleTable::handleApartOf(const KxDbStub* stub) const {
    return KxDbHandle(m_handlesApart.at(stub));
}

KxDbStub* KxDbHandleTable::findStubInLeaves(const KxDbHandle& handle) const {
    const KxDbHandleTableLeaf* leaf = findLeaf(handle.value() / kLeafSize);
    return leaf ? stubOf((*leaf)[handle.value() % kLeafSize]) : nullptr;
}

Ozra::ErrorStatus KxDbHandleTable::addStub(KxDbStub*& stub, const KxDbHandle& handle) {
    stub = nullptr;
    if (handle.isNull()) return Ozra::eNullHandle;

    // The leaf is looked for once: a drawing's handles mostly come one after another, into the
    // leaf of the handle before.
    const uint64_t key = handle.value() / kLeafSize;
    const uint64_t place = handle.value() % kLeafSize;
    const KxDbHandleTableLeaf* leaf = findLeaf(key);
    if (leaf && (*leaf)[place] != kNoStub) {
        stub = stubOf((*leaf)[place]);
        return Ozra::eHandleExists;
    }
    // The stub is made first, so that no leaf is ever left empty.
    KxDbStub* made = makeStub(handle);
    if (!made) return Ozra::eOutOfMemory;
    // A leaf that was found is one of this table's own, which are not const.
    KxDbHandleTableLeaf& filled =
        leaf ? const_cast<KxDbHandleTableLeaf&>(*leaf) : allocateGroup(key);
    filled[place] = uint32_t(m_count);
    stub = made;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbHandleTable::findOrAddStub(KxDbObjectId& id, const KxDbHandle& handle) {
    KxDbStub* stub = nullptr;
    const Ozra::ErrorStatus status = addStub(stub, handle);
    id = stub;
    return stub ? Ozra::eOk : status;
}

Ozra::ErrorStatus KxDbHandleTable::moveStub(KxDbStub* stub, const KxDbHandle& handle) {
    if (handle.isNull()) return Ozra::eNullHandle;
    if (findStub(handle)) return Ozra::eHandleExists;

    const LinksAcrossMove links(*this, stub, handle);
    const uint64_t oldHandle = stub->ownHandle().value();
    const uint64_t oldKey = oldHandle / kLeafSize;
    const auto leaf = m_leaves.find(oldKey);
    uint32_t& oldSlot = leaf->second[oldHandle % kLeafSize];
    const uint32_t number = oldSlot;
    oldSlot = kNoStub;
    // No leaf is left empty.
    if (std::ranges::all_of(leaf->second, [](uint32_t other) { return other == kNoStub; })) {
        m_leaves.erase(leaf);
        m_orderedKeys.erase(oldKey);
        m_cachedLeaf = nullptr;
        ++m_leafErasures;
    }
    giveHandle(*stub, handle);
    allocateGroup(handle.value() / kLeafSize)[handle.value() % kLeafSize] = number;
    links.keepAgain();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbHandleTable::newIterator(
    std::unique_ptr<KxDbHandleTableIterator>& iterator) const {
    iterator = std::make_unique<KxDbHandleTableIterator>(*this);
    return Ozra::eOk;
}

const KxDbHandleTableLeaf* KxDbHandleTable::findLeaf(uint64_t key) const {
    if (m_cachedLeaf && m_cachedKey == key) return m_cachedLeaf;

    const auto found = m_leaves.find(key);
    if (found == m_leaves.end()) return nullptr;
    m_cachedKey = key;
    m_cachedLeaf = &found->second;
    return m_cachedLeaf;
}

KxDbHandleTableLeaf& KxDbHandleTable::allocateGroup(uint64_t key) {
    // The cache only ever points into this table's own leaves, which are not const.
    if (m_cachedLeaf && m_cachedKey == key) return const_cast<KxDbHandleTableLeaf&>(*m_cachedLeaf);

    const auto [position, isNew] = m_leaves.try_emplace(key);
    if (isNew) m_orderedKeys.insert(m_orderedKeys.end(), key);
    m_cachedKey = key;
    m_cachedLeaf = &position->second;
    return position->second;
}

KxDbStub* KxDbHandleTable::lastStubBelow(KxDbHandle handle) const {
    const uint64_t key = handle.value() / kLeafSize;
    if (const KxDbHandleTableLeaf* leaf = findLeaf(key)) {
        if (KxDbStub* stub = lastStubBefore(*leaf, handle.value() % kLeafSize)) return stub;
    }
    // No leaf is empty, so the one of the highest key below has the answer.
    const auto below = m_orderedKeys.lower_bound(key);
    if (below == m_orderedKeys.begin()) return nullptr;
    return lastStubBefore(*findLeaf(*std::prev(below)), kLeafSize);
}

KxDbStub* KxDbHandleTable::lastStubBefore(const KxDbHandleTableLeaf& leaf, uint64_t place) const {
    const auto before = std::make_reverse_iterator(leaf.begin() + place);
    const auto found =
        std::find_if(before, leaf.rend(), [](uint32_t number) { return number != kNoStub; });
    return found == leaf.rend() ? nullptr : stubOf(*found);
}

KxDbStub* KxDbHandleTable::firstStubFrom(const KxDbHandleTableLeaf& leaf, uint64_t place) const {
    const auto found = std::find_if(leaf.begin() + place, leaf.end(),
                                    [](uint32_t number) { return number != kNoStub; });
    return found == leaf.end() ? nullptr : stubOf(*found);
}

const KxDbHandleTableLeaf* KxDbHandleTable::leafAfter(uint64_t key, uint64_t& nextKey) const {
    // The leaves of a drawing's handles mostly lie side by side.
    if (const KxDbHandleTableLeaf* beside = findLeaf(key + 1)) {
        nextKey = key + 1;
        return beside;
    }
    const auto after = m_orderedKeys.upper_bound(key);
    if (after == m_orderedKeys.end()) return nullptr;
    nextKey = *after;
    return findLeaf(nextKey);
}

KxDbStub* KxDbHandleTable::stubAfter(KxDbHandle handle, KxDbHandleTableWalkPlace& place) const {
    const uint64_t key = handle.value() / kLeafSize;
    const bool isPlaceKnown =
        place.leaf && place.key == key && place.leafErasures == m_leafErasures;
    if (const KxDbHandleTableLeaf* leaf = isPlaceKnown ? place.leaf : findLeaf(key)) {
        if (KxDbStub* stub = firstStubFrom(*leaf, handle.value() % kLeafSize + 1)) {
            place = {leaf, key, m_leafErasures};
            return stub;
        }
    }
    // No leaf is empty, so the next one has the answer.
    uint64_t nextKey = 0;
    const KxDbHandleTableLeaf* next = leafAfter(key, nextKey);
    if (!next) return nullptr;
    place = {next, nextKey, m_leafErasures};
    return firstStubFrom(*next, 0);
}
