#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "database/include/object_id.h"

/// The members of a group, and those that were. A position counts all entries; an index counts
/// only the live ones.
class KxDbGroupEntries {
public:
    enum Mark : int16_t { kRemoved = 1, kErased = 2 };

    struct Entry {
        KxDbObjectId id;
        int16_t marks = 0;

        bool isLive() const { return (marks & (kRemoved | kErased)) == 0; }
        bool isRemoved() const { return (marks & kRemoved) != 0; }
    };

    /// A new entry, marked if its object is erased.
    static Entry entryOf(KxDbObjectId id) { return {id, int16_t(id.isErased() ? kErased : 0)}; }

    const std::vector<Entry>& all() const;
    size_t size() const { return all().size(); }
    std::vector<KxDbObjectId> liveIds() const;
    bool holds(size_t position, KxDbObjectId id) const {
        return position < size() && all()[position].id == id;
    }

    /// The position of an object's first entry, and of its first live one.
    std::optional<size_t> find(KxDbObjectId id) const;
    std::optional<size_t> findLive(KxDbObjectId id) const;
    /// The position of the first live entry at or after a position; size() when there is none.
    size_t nextLive(size_t position) const;
    std::optional<size_t> positionOf(uint32_t index) const;
    /// The position just behind that many live entries.
    std::optional<size_t> positionAfter(uint32_t liveCount) const;
    /// The number of live entries before a position.
    uint32_t indexOf(size_t position) const;

    void assign(std::vector<Entry> entries);
    void insert(size_t position, std::span<const Entry> entries);
    void erase(size_t position);
    void setId(size_t position, KxDbObjectId id);
    void setRemoved(size_t position, bool removed);

    // These act on every entry of an object, in constant time.
    void setErased(KxDbObjectId id, bool erased);
    void forget(KxDbObjectId id);

private:
    std::span<const size_t> positionsOf(KxDbObjectId id) const;
    void dropPositions() const;
    void dropForgotten() const;

    mutable std::vector<Entry> m_entries;
    /// In rising order. It covers the first m_indexed entries, and catches up when it is asked.
    mutable std::unordered_map<KxDbObjectId, std::vector<size_t>> m_positions;
    mutable size_t m_indexed = 0;
    /// Forgotten entries have the null id until somebody looks at the list.
    mutable bool m_hasForgotten = false;
};
