#pragma once

#include <array>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "database/core/stub.h"

class KxDbHandleTable;

/// The handles of a leaf of a handle table: so many neighbours share one.
inline constexpr uint64_t kKxDbHandleTableLeafSize = 64;
/// The stubs of kKxDbHandleTableLeafSize neighbouring handles, by their numbers.
using KxDbHandleTableLeaf = std::array<uint32_t, kKxDbHandleTableLeafSize>;

/// Where a walk of a handle table stands: the leaf of the stub it is on, in which the next step
/// looks first, and the count of the table's erased leaves when it was found, by which the walk
/// knows that the leaf is still there.
struct KxDbHandleTableWalkPlace {
    const KxDbHandleTableLeaf* leaf = nullptr;
    uint64_t key = 0;
    uint64_t leafErasures = 0;
};

/// Walks the stubs of a table by ascending handle. Stubs that are entered during the walk are
/// seen if they lie ahead.
class KxDbHandleTableIterator {
public:
    explicit KxDbHandleTableIterator(const KxDbHandleTable& table) : m_table(&table) { start(); }
    /// From the stub with the lowest handle above the one given.
    KxDbHandleTableIterator(const KxDbHandleTable& table, KxDbHandle after);

    void start();
    void next();
    bool done() const { return m_current == nullptr; }
    /// Null when the walk is over.
    KxDbStub* current() const { return m_current; }

    // For range-based loops over a table.
    KxDbStub* operator*() const { return m_current; }
    void operator++() { next(); }
    bool operator==(std::default_sentinel_t) const { return done(); }

private:
    const KxDbHandleTable* m_table;
    KxDbStub* m_current = nullptr;
    KxDbHandleTableWalkPlace m_place;
};

/// Makes the stubs of one database and finds them by handle. It owns the stubs, not the objects.
class KxDbHandleTable {
public:
    explicit KxDbHandleTable(KxDbDatabase* database = nullptr) : m_database(database) {}
    /// Frees the stubs' blocks; the objects are not touched.
    ~KxDbHandleTable();
    KxDbHandleTable(const KxDbHandleTable&) = delete;
    KxDbHandleTable& operator=(const KxDbHandleTable&) = delete;

    KxDbDatabase* database() const { return m_database; }
    int32_t count() const { return m_count; }

    /// Null for a handle that was never entered.
    KxDbStub* findStub(const KxDbHandle& handle) const {
        // A walk asks for the neighbours of the handle before, which the leaf found last holds.
        const uint64_t key = handle.value() / kLeafSize;
        if (m_cachedLeaf && m_cachedKey == key) {
            return stubOf((*m_cachedLeaf)[handle.value() % kLeafSize]);
        }
        return findStubInLeaves(handle);
    }
    /// Answers eNullHandle, eOutOfMemory, or eHandleExists together with the stub that the handle
    /// has.
    Ozra::ErrorStatus addStub(KxDbStub*& stub, const KxDbHandle& handle);
    Ozra::ErrorStatus findOrAddStub(KxDbObjectId& id, const KxDbHandle& handle);
    /// Gives the stub another handle, which must be free; the ids that lead to it stay valid.
    /// Answers eNullHandle, or eHandleExists and changes nothing.
    Ozra::ErrorStatus moveStub(KxDbStub* stub, const KxDbHandle& handle);

    /// The handle of one of this table's stubs whose handle takes more than 32 bits.
    KxDbHandle handleApartOf(const KxDbStub* stub) const;

    Ozra::ErrorStatus newIterator(std::unique_ptr<KxDbHandleTableIterator>& iterator) const;
    /// The stub with the highest handle below the one given, or null.
    KxDbStub* lastStubBelow(KxDbHandle handle) const;
    KxDbHandleTableIterator begin() const { return KxDbHandleTableIterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    friend class KxDbHandleTableIterator;

    // A leaf of 64 handles spends about 5 bytes on each stub of a drawing whose handles follow one
    // another, and at most 350 on a stub that is alone in its leaf.
    static constexpr uint64_t kLeafSize = kKxDbHandleTableLeafSize;
    /// Where a leaf holds no stub; any other number is one more than the stub's place in the order
    /// of making, which finds it in its block.
    static constexpr uint32_t kNoStub = 0;
    // A leaf's key is the handle divided by kLeafSize.

    /// The stubs that a block holds behind its head.
    static constexpr std::size_t kStubsPerBlock =
        (kKxDbStubBlockSize - sizeof(KxDbStubBlockHead)) / sizeof(KxDbStub);

    /// A fresh stub in the last block, or in a new one; null when there is no memory left.
    KxDbStub* makeStub(const KxDbHandle& handle);
    /// The stub of a number that a leaf holds, or null for kNoStub.
    KxDbStub* stubOf(uint32_t number) const {
        if (number == kNoStub) return nullptr;
        const std::size_t place = number - 1;
        auto* stubs = reinterpret_cast<KxDbStub*>(m_blocks[place / kStubsPerBlock] + 1);
        return stubs + place % kStubsPerBlock;
    }
    /// What `findStub` answers where the leaf found last is not the handle's.
    KxDbStub* findStubInLeaves(const KxDbHandle& handle) const;
    /// Keeps the handle in the stub, or here when it takes more than 32 bits: handles that large
    /// are rare in drawings, and those that the DXF reader gives for a while go before it ends.
    void giveHandle(KxDbStub& stub, const KxDbHandle& handle);
    const KxDbHandleTableLeaf* findLeaf(uint64_t key) const;
    KxDbHandleTableLeaf& allocateGroup(uint64_t key);
    /// The stub with the lowest handle above the given one, or null. The place is where a walk
    /// stands on the given handle, and where it stands on the stub answered after.
    KxDbStub* stubAfter(KxDbHandle handle, KxDbHandleTableWalkPlace& place) const;
    /// The last stub of the leaf before the given place in it, or null.
    KxDbStub* lastStubBefore(const KxDbHandleTableLeaf& leaf, uint64_t place) const;
    /// The first stub of the leaf from the given place in it on, or null.
    KxDbStub* firstStubFrom(const KxDbHandleTableLeaf& leaf, uint64_t place) const;
    /// The leaf of the lowest key above the given one, or null.
    const KxDbHandleTableLeaf* leafAfter(uint64_t key, uint64_t& nextKey) const;

    KxDbDatabase* const m_database;
    std::vector<KxDbStubBlockHead*> m_blocks;
    std::size_t m_stubsInLastBlock = 0;
    int32_t m_count = 0;
    std::unordered_map<uint64_t, KxDbHandleTableLeaf> m_leaves;
    std::unordered_map<const KxDbStub*, uint64_t> m_handlesApart;
    std::set<uint64_t> m_orderedKeys;
    /// How many leaves were erased, which tells a walk that the leaf it stands in may be gone.
    uint64_t m_leafErasures = 0;

    // Most lookups are for a neighbour of the handle before.
    mutable const KxDbHandleTableLeaf* m_cachedLeaf = nullptr;
    mutable uint64_t m_cachedKey = 0;
};
