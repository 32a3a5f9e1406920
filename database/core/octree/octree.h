#pragma once

// A loose octree over boxes of 16-bit coordinates, which files the ids of entities by where they
// lie. Nodes page out to a byte store, and that store is what an index files into a drawing.
//
// The store holds subtrees: a 1, the node's record, its children's subtrees, and a 2. A record is
// the octant code, the box (minimum x, maximum x, minimum y, maximum y, minimum z, maximum z) and
// the node's ids, as sections each led by its entry count, the last count being 0. A 0 byte marks
// where the data ends and the next record may begin.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/core/filers/bit_stream.h"
#include "database/core/handle_sort_list.h"
#include "database/fileio/dwg/object_map_section.h"
#include "database/include/object_id.h"

class KxDbDatabase;
class KxDbDwgFiler;
class KxDbOctreeNode;

/// Minimum x, y, z and maximum x, y, z in the 16-bit space of one index.
using KxDbOctreeBox = std::array<uint16_t, 6>;

/// Whether two boxes share a point; their bounds count as inside.
bool kxdbOctreeBoxesMeet(const KxDbOctreeBox& a, const KxDbOctreeBox& b);

/// Tells the tree where an entity lies when the tree moves the entity to another node.
class KxDbOctreeOwner {
public:
    virtual ~KxDbOctreeOwner() = default;
    virtual Ozra::ErrorStatus entityIndexExtents(KxDbObjectId id, KxDbOctreeBox& box) = 0;
};

/// The tree: its page store, and what insertion needs to know of the moment.
class KxDbOctree {
public:
    enum StoreState { kIdle = 0, kInRecord = 1, kFailed = 2 };
    enum Marker : uint8_t {
        kEndOfData = 0,
        kNodeFollows = 1,
        kEndOfChildren = 2,
        kReservedRecord = 3,  ///< never written; reading stops at it without failing the store
    };

    /// Marks the end of an empty store, and stands at the start.
    KxDbOctree(std::unique_ptr<KxDbBitStream> store, KxDbDatabase* database);
    KxDbOctree(const KxDbOctree&) = delete;
    KxDbOctree& operator=(const KxDbOctree&) = delete;
    ~KxDbOctree();

    /// The root with its four lower octants on z, and theirs. Answers eOutOfMemory.
    static Ozra::ErrorStatus createRoot(std::unique_ptr<KxDbOctreeNode>& root, KxDbOctree* tree,
                                        const KxDbOctreeBox& box);

    /// The number of bytes, then the bytes. A failed store answers eInvalidInput.
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    void releasePageStore();
    /// Starts the store afresh, for a tree that is wholly in memory and is to be saved anew.
    void startEmptyStore();

    KxDbDatabase* database() const { return m_database; }
    KxDbOctreeOwner* owner() const { return m_owner; }
    void setOwner(KxDbOctreeOwner* owner) { m_owner = owner; }
    StoreState state() const { return m_state; }
    const KxDbBitStream* store() const { return m_store.get(); }

    /// The level of the node that an insertion is deciding on; 0 between insertions.
    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }

    // The store's steps. Each answers eInvalidInput, and fails the store, out of turn.

    /// Over the end marker, which it replaces by the marker of a record.
    Ozra::ErrorStatus beginNodeRecord();
    /// Leaves an end marker after the record, and stands on it.
    Ozra::ErrorStatus endNodeRecord();
    Ozra::ErrorStatus endChildren();
    /// Reads the marker of a record. Answers eNotImplemented, and leaves the store sound, at a
    /// reserved record.
    Ozra::ErrorStatus beginReading();
    Ozra::ErrorStatus endReading();
    Ozra::ErrorStatus readBytes(void* bytes, size_t count);
    Ozra::ErrorStatus writeBytes(const void* bytes, size_t count);
    Ozra::ErrorStatus readByte(uint8_t& value);
    Ozra::ErrorStatus writeByte(uint8_t value);
    Ozra::ErrorStatus readUInt16(uint16_t& value);
    Ozra::ErrorStatus writeUInt16(uint16_t value);
    /// Reads the next marker and steps back over it.
    Ozra::ErrorStatus peekMarker(uint8_t& marker);
    /// From the marker of a record to the end of its subtree. eEndOfObject at an end of children.
    Ozra::ErrorStatus skipSubtree();

    int64_t tell() const { return m_store ? m_store->tell() : 0; }
    Ozra::ErrorStatus seek(int64_t position);

private:
    Ozra::ErrorStatus fail();
    Ozra::ErrorStatus checkState(StoreState wanted);
    Ozra::ErrorStatus skipRecord();

    std::unique_ptr<KxDbBitStream> m_store;
    StoreState m_state = kIdle;
    KxDbDatabase* m_database;
    int m_depth = 0;
    KxDbOctreeOwner* m_owner = nullptr;
};

/// The ids of one node: new ones unsorted, older ones packed by handle into small sections.
class KxDbOctreeIdStore {
public:
    enum Flag : uint8_t { kOnPage = 1, kLoaded = 2 };

    KxDbOctreeIdStore(KxDbOctree* tree, int initialBlock);

    /// Loads the ids first when they are paged out.
    Ozra::ErrorStatus add(KxDbStub* stub, uint8_t value = 0);
    int count();
    /// Reads from the start of the section that holds the entry.
    Ozra::ErrorStatus entryAt(int index, KxDbObjectId& id, uint8_t& value);
    /// The entry after the one that entryAt or readNext gave last.
    Ozra::ErrorStatus readNext(int& index, KxDbObjectId& id);

    Ozra::ErrorStatus pack();
    /// Writes the sections and their end into the store, and leaves the ids there.
    Ozra::ErrorStatus save();
    /// From the page, or from where the store stands when `atPosition` is false.
    Ozra::ErrorStatus load(bool atPosition = false);
    /// Steps over the sections where the store stands.
    Ozra::ErrorStatus skip();
    void reset();

    int newEntryCount() const { return static_cast<int>(m_newEntries->entries().size()); }
    /// Hands out the unsorted ids, and starts an empty list.
    std::unique_ptr<KxDbHandleSortList> takeNewEntries(int initialBlock);
    /// The index of the entry that the sequential reading gave last, or -1.
    int readIndex() const { return m_readIndex; }
    int numSections() const { return static_cast<int>(m_sections.size()); }
    uint8_t flags() const { return m_flags; }
    /// Brings paged-out ids back.
    Ozra::ErrorStatus ensureLoaded();

private:
    struct Section {
        explicit Section(int capacity);
        std::vector<char> buffer;
        KxDbObjectMapSection bytes;
        int32_t count = 0;
    };

    Ozra::ErrorStatus readSections();
    Ozra::ErrorStatus idOf(const KxDbHandle& handle, KxDbObjectId& id) const;
    Ozra::ErrorStatus readAt(int section, int entry, KxDbObjectId& id, uint8_t& value);

    KxDbOctree* m_tree;
    int64_t m_pagePosition = 0;
    std::unique_ptr<KxDbHandleSortList> m_newEntries;
    std::vector<std::unique_ptr<Section>> m_sections;
    uint8_t m_flags = kLoaded;
    // Where the sequential reading stands: a section, and the entries of it already read.
    int m_readSection = -1;
    int m_readEntry = 0;
    int m_readIndex = -1;
};

/// A node: a box, the ids that fit no child, and loose or half-slab children sorted by code.
class KxDbOctreeNode {
public:
    enum State { kPagedOut = 1, kInMemory = 2 };

    static constexpr uint8_t kUpperBits = 0x07;
    static constexpr uint8_t kLooseBit = 0x08;
    static constexpr int kSlabShift = 4;
    static constexpr uint8_t kSlabBits = 0x30;
    /// A box that fits no child.
    static constexpr uint8_t kNoChild = 255;

    /// With `bind`, the node stands for the record where the store stands.
    KxDbOctreeNode(KxDbOctree* tree, bool bind, const KxDbOctreeBox& box, uint8_t code);
    KxDbOctreeNode(const KxDbOctreeNode&) = delete;
    KxDbOctreeNode& operator=(const KxDbOctreeNode&) = delete;
    ~KxDbOctreeNode();

    /// The code of the child of a node with box `within` that would take `box`.
    static uint8_t octantCode(const KxDbOctreeBox& box, const KxDbOctreeBox& within);
    static KxDbOctreeBox childBox(const KxDbOctreeBox& parent, uint8_t code);

    /// Null when it cannot be made.
    KxDbOctreeNode* createChild(uint8_t code);
    /// A child of that code, of it made loose, or a half-slab that holds it.
    KxDbOctreeNode* findChild(uint8_t code);
    Ozra::ErrorStatus insert(KxDbStub* stub, const KxDbOctreeBox& box);

    Ozra::ErrorStatus save();
    Ozra::ErrorStatus load();
    Ozra::ErrorStatus bindToPage(int64_t position);
    /// Loads, and leaves the store where it stood.
    Ozra::ErrorStatus ensureLoaded();
    /// Brings the whole subtree into memory.
    Ozra::ErrorStatus loadAll();
    void freeChildren();

    KxDbOctreeNode* parent() const { return m_parent; }
    KxDbOctreeNode* nextSibling() const { return m_nextSibling.get(); }
    KxDbOctreeNode* firstChild() const { return m_firstChild.get(); }
    const KxDbOctreeBox& box() const { return m_box; }
    uint8_t code() const { return m_code; }
    State state() const { return m_state; }
    KxDbOctreeIdStore& ids() { return m_ids; }

private:
    bool hasChildren() const { return m_firstChild != nullptr; }
    KxDbOctreeNode* findOrCreateChild(uint8_t code);
    Ozra::ErrorStatus descendAndInsert(KxDbOctreeNode* child, KxDbStub* stub,
                                       const KxDbOctreeBox& box);
    Ozra::ErrorStatus insertInLeaf(KxDbStub* stub, const KxDbOctreeBox& box, uint8_t code);
    Ozra::ErrorStatus split(KxDbStub* stub);
    Ozra::ErrorStatus place(KxDbStub* stub, const KxDbOctreeBox& box);
    Ozra::ErrorStatus loadChildren();

    KxDbOctreeNode* m_parent = nullptr;
    std::unique_ptr<KxDbOctreeNode> m_nextSibling;
    KxDbOctree* m_tree;
    KxDbOctreeIdStore m_ids;
    State m_state = kInMemory;
    uint8_t m_code;
    KxDbOctreeBox m_box;
    std::unique_ptr<KxDbOctreeNode> m_firstChild;
    int64_t m_pagePosition = 0;
};

/// A cursor over the ids of one node.
class KxDbOctreeIdCursor {
public:
    explicit KxDbOctreeIdCursor(KxDbOctreeIdStore* store) : m_store(store) {}

    /// -1 or the count empties the cursor with eEndOfObject; further out is eInvalidInput.
    Ozra::ErrorStatus moveTo(int index);
    Ozra::ErrorStatus next() { return moveTo(m_index + 1); }
    /// Looks at the cached entries first, then at every entry. Answers eKeyNotFound.
    Ozra::ErrorStatus seek(KxDbObjectId id);

    int index() const { return m_index; }
    /// Null for an empty cursor.
    KxDbObjectId currentId() const { return m_index < 0 ? KxDbObjectId() : m_id; }

private:
    struct Cached {
        int index = -1;
        KxDbObjectId id;
    };

    void remember(int index, KxDbObjectId id);

    KxDbOctreeIdStore* m_store;
    std::array<Cached, 2> m_cached;
    int m_lastCached = 0;
    int m_index = -1;
    KxDbObjectId m_id;
};

/// The ids of the nodes whose boxes meet a box, children before their parent.
class KxDbOctreeBoxQuery {
public:
    /// Stands on the first id.
    KxDbOctreeBoxQuery(KxDbOctreeNode* start, const KxDbOctreeBox& box);

    /// Stands on the first id again.
    Ozra::ErrorStatus restart();
    /// Moves on, and answers the new current id; null at the end.
    KxDbObjectId nextId();
    KxDbObjectId currentId() const;
    /// Answers eKeyNotFound for an id of neither this node nor the one before.
    Ozra::ErrorStatus seek(KxDbObjectId id);
    void release();
    /// The share of the start node's box that the query box covers, at most 1.
    double coverage() const;

private:
    KxDbOctreeNode* descend(KxDbOctreeNode* from) const;
    KxDbOctreeNode* following(KxDbOctreeNode* node) const;
    void enter(KxDbOctreeNode* node);

    KxDbOctreeBox m_box;
    KxDbOctreeNode* m_start;
    KxDbOctreeNode* m_current = nullptr;
    std::unique_ptr<KxDbOctreeIdCursor> m_cursor;
    KxDbOctreeNode* m_saved = nullptr;
};
