#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/include/block_table.h"
#include "viewengine/include/basics.h"

struct DwgBlockEntry;

// The order in which a block's entities are drawn: that of its sort table, or else of the
// database. A block's table is read when the block is first drawn, and never again.

struct DrawOrderKey {
    uint64_t key;
    uint64_t handle;
};

/// -1, 0 or 1. Null is equal to anything.
int drawOrderKeyCompare(const DrawOrderKey* first, const DrawOrderKey* second);

class DrawOrderKeyList {
public:
    void add(uint64_t key, uint64_t handle) { m_entries.push_back({key, handle}); }
    /// -1 for an index outside the list.
    int get(int index, DrawOrderKey* entry) const;
    int count() const { return static_cast<int>(m_entries.size()); }
    void sort();

private:
    std::vector<DrawOrderKey> m_entries;
};

/// Empty for a block without a sort table. Only the first list is walked.
struct DrawOrderListSet {
    std::vector<DrawOrderKeyList> lists;

    DrawOrderKeyList& add() { return lists.emplace_back(); }
    const DrawOrderKeyList* get(size_t index) const {
        return index < lists.size() ? &lists[index] : nullptr;
    }
};

/// The engine's entry of a block, found by its id or else by its name; null for one it does not
/// know.
DwgBlockEntry* drawOrderEntryOf(DwgRecord* dwg, const KxDbBlockTableRecord& block);

/// -1 for a block that the engine does not know, or whose sort table is none.
int drawOrderBuild(DwgRecord* dwg, const KxDbBlockTableRecord* block);
/// The same, for a block whose entry is found already (null for one the engine does not know).
int drawOrderBuild(const KxDbBlockTableRecord& block, DwgBlockEntry* entry);
int drawOrderFree(DwgRecord* dwg);

class DrawOrderIterator {
public:
    /// The block stays open while it is walked.
    DrawOrderIterator(DwgRecord* dwg, const KxDbBlockTableRecord* block);
    /// The same, for a block whose entry is found already (null for one the engine does not know).
    DrawOrderIterator(DwgRecord* dwg, const KxDbBlockTableRecord& block,
                      const DwgBlockEntry* entry);
    DrawOrderIterator(const DrawOrderIterator&) = delete;
    DrawOrderIterator& operator=(const DrawOrderIterator&) = delete;
    ~DrawOrderIterator();

    bool done() const { return m_list ? m_position >= m_list->count() : m_isDatabaseOrderDone; }
    /// The null id where the entity is gone.
    KxDbObjectId entityId() const { return m_list ? listEntityId() : m_databaseOrderId; }
    void step();

private:
    KxDbObjectId listEntityId() const;
    /// Keeps where the database's walk stands, from its answer `status`: nothing but its own steps
    /// moves it, so what it stands on is asked once a step.
    void keepDatabaseOrderPlace(Ozra::ErrorStatus status);

    DwgRecord* m_dwg;
    const DrawOrderKeyList* m_list = nullptr;
    int m_position = 0;
    std::unique_ptr<KxDbBlockTableRecordIterator> m_databaseOrder;
    KxDbObjectId m_databaseOrderId;
    bool m_isDatabaseOrderDone = true;
};
