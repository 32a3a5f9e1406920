#pragma once

// What one comparison keeps while it runs: its progress and cancel state, the table indexes of
// the source drawings translated into the result's, the names of the result's blocks, and the
// blocks that are being walked.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "viewengine/include/tarvos.h"

class CompareSession {
public:
    /// Becomes the session of the comparison into `result`, unless one runs already.
    explicit CompareSession(DwgRecord* result);
    ~CompareSession();
    CompareSession(const CompareSession&) = delete;
    CompareSession& operator=(const CompareSession&) = delete;

    /// The session that runs, or null.
    static CompareSession* current();

    DwgRecord* result() const { return m_result; }

    /// Counts a step, and every 25 steps looks for the user's cancel.
    void step();
    bool isCancelled() const { return m_cancelled; }
    void clearCancel() { m_cancelled = false; }

    /// The result's linetype of the same name as the source's; -1 when the result has none.
    int linetype(DwgRecord* source, int sourceIndex);
    /// The linetype of a source layer.
    static int layerLinetype(DwgRecord* source, int layer);
    /// The result's styles of the same names; DWG_NO_DIMSTYLE (text and dimension styles) or -1
    /// (multiline styles) when it has none.
    int textStyle(DwgRecord* source, int sourceIndex);
    int dimStyle(DwgRecord* source, int sourceIndex);
    int mlineStyle(DwgRecord* source, int sourceIndex);

    /// The result's block of that name, in any case; -1 when there is none.
    int findBlock(const char* name);
    void noteBlock(const char* name, int index);

    /// False when the block is being walked already: a block that holds itself.
    bool enterBlock(const DwgRecord* drawing, int block);
    void leaveBlock(const DwgRecord* drawing, int block);

private:
    enum Table { kLinetypes, kTextStyles, kDimStyles, kMlineStyles, kTableCount };
    using Key = std::pair<const DwgRecord*, int>;

    int translate(Table table, DwgRecord* source, int sourceIndex);
    int lookUp(Table table, DwgRecord* source, int sourceIndex) const;

    DwgRecord* m_result;
    bool m_isCurrent = false;
    std::uint32_t m_steps = 0;
    bool m_cancelled = false;
    std::unordered_map<const DwgRecord*, std::vector<int>> m_maps[kTableCount];
    std::unordered_map<std::string, int> m_blocks;
    bool m_blocksRead = false;
    std::set<Key> m_walkedBlocks;
};

/// Reads an entity into a record that it frees again. A record that cannot be read has type 0.
class EntityBuffer {
public:
    EntityBuffer() = default;
    ~EntityBuffer() { release(); }
    EntityBuffer(const EntityBuffer&) = delete;
    EntityBuffer& operator=(const EntityBuffer&) = delete;

    /// False, with type 0, when the entity cannot be read.
    bool read(DwgRecord* drawing, DwgEntId id);
    void release();

    int type() const { return record.header.type; }

    DwgEntRecord record{};

private:
    bool m_isFilled = false;
};

/// Notes a drawing's walk, and returns to it when it goes.
class SavedWalk {
public:
    explicit SavedWalk(DwgRecord* drawing);
    ~SavedWalk();
    SavedWalk(const SavedWalk&) = delete;
    SavedWalk& operator=(const SavedWalk&) = delete;

private:
    DwgRecord* m_drawing;
    int m_block = DWG_ENTITY_SECTION;
    DwgEntId m_id = 0;
};

/// True for a POLYLINE, and for an INSERT that its attributes follow.
bool QvIsComplexEntity(const DwgEntRecord& record);
