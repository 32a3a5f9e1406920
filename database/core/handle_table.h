#pragma once

#include <array>
#include <deque>
#include <memory>
#include <set>
#include <unordered_map>

#include "database/core/stub.h"

class KxDbHandleTable;

/// Walks the stubs of a table by ascending handle. Stubs that are entered during the walk are
/// seen if they lie ahead.
class KxDbHandleTableIterator {
public:
    explicit KxDbHandleTableIterator(const KxDbHandleTable& table) : m_table(&table) { start(); }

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
};

/// Makes the stubs of one database and finds them by handle. It owns the stubs, not the objects.
class KxDbHandleTable {
public:
    explicit KxDbHandleTable(KxDbDatabase* database = nullptr) : m_database(database) {}
    KxDbHandleTable(const KxDbHandleTable&) = delete;
    KxDbHandleTable& operator=(const KxDbHandleTable&) = delete;

    KxDbDatabase* database() const { return m_database; }
    int32_t count() const { return static_cast<int32_t>(m_stubs.size()); }

    /// Null for a handle that was never entered.
    KxDbStub* findStub(const KxDbHandle& handle) const;
    /// Answers eNullHandle, or eHandleExists together with the stub that the handle has.
    Ozra::ErrorStatus addStub(KxDbStub*& stub, const KxDbHandle& handle);
    Ozra::ErrorStatus findOrAddStub(KxDbObjectId& id, const KxDbHandle& handle);
    /// Gives the stub another handle, which must be free; the ids that lead to it stay valid.
    /// Answers eNullHandle, or eHandleExists and changes nothing.
    Ozra::ErrorStatus moveStub(KxDbStub* stub, const KxDbHandle& handle);

    Ozra::ErrorStatus newIterator(std::unique_ptr<KxDbHandleTableIterator>& iterator) const;
    KxDbHandleTableIterator begin() const { return KxDbHandleTableIterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    friend class KxDbHandleTableIterator;

    // A leaf of 64 handles spends about 9 bytes on each stub of a drawing whose handles follow one
    // another, and at most 600 on a stub that is alone in its leaf.
    static constexpr uint64_t kLeafSize = 64;
    /// The stubs of kLeafSize neighbouring handles. Its key is the handle divided by kLeafSize.
    using KxDbHandleTableLeaf = std::array<KxDbStub*, kLeafSize>;

    const KxDbHandleTableLeaf* findLeaf(uint64_t key) const;
    KxDbHandleTableLeaf& allocateGroup(uint64_t key);
    /// The stub with the lowest handle above the given one, or null.
    KxDbStub* stubAfter(KxDbHandle handle) const;

    KxDbDatabase* m_database;
    std::deque<KxDbStub> m_stubs;
    std::unordered_map<uint64_t, KxDbHandleTableLeaf> m_leaves;
    std::set<uint64_t> m_orderedKeys;

    // Most lookups are for a neighbour of the handle before.
    mutable const KxDbHandleTableLeaf* m_cachedLeaf = nullptr;
    mutable uint64_t m_cachedKey = 0;
};
