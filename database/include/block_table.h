#pragma once

#include <memory>

#include "database/include/symbol_table.h"
#include "geometry/foundation/point3d.h"

class KxDbBlockBegin;
class KxDbBlockEnd;
class KxDbBlockReference;
class KxDbBlockTableRecord;
class KxDbEntity;
class KxDbIdBuffer;
class KxDbImpBlockTable;
class KxDbImpBlockTableRecord;
class KxDbImpBlockTableRecordIterator;

namespace KxDb {

enum XrefStatus {
    kXrfNotAnXref = 0,
    kXrfResolved = 1,
    kXrfUnloaded = 2,
    kXrfUnreferenced = 3,
    kXrfFileNotFound = 4,
    kXrfUnresolved = 5,
};

}  // namespace KxDb

/// Walks the entities of a block in list order, whatever their draw order. The caller deletes it.
class KxDbBlockTableRecordIterator {
public:
    virtual ~KxDbBlockTableRecordIterator();

    void start(bool atBeginning = true, bool skipDeleted = true);
    /// Walks `block` instead, which stays open while it is walked: the iterator then stands and
    /// steps as a new one from `block.newIterator` would.
    void reset(const KxDbBlockTableRecord& block, bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);

    /// Both answer eIteratorDone past either end.
    Ozra::ErrorStatus getEntityId(KxDbObjectId& id) const;
    /// Steps as `step` does, then answers as `getEntityId` does: one call for each entity of a walk
    /// that takes the ids one after another.
    Ozra::ErrorStatus stepToEntityId(KxDbObjectId& id, bool forward = true,
                                     bool skipDeleted = true);
    Ozra::ErrorStatus getEntity(KxDbEntity*& entity, KxDb::OpenMode mode,
                                bool openErased = false) const;

    const KxDbBlockTableRecord* blockTableRecord() const;

    /// Answers eNotInBlock for an entity of another block.
    Ozra::ErrorStatus seek(KxDbObjectId id);
    Ozra::ErrorStatus seek(const KxDbEntity* entity);

private:
    friend class KxDbBlockTableRecord;
    explicit KxDbBlockTableRecordIterator(const KxDbBlockTableRecord& block);

    std::unique_ptr<KxDbImpBlockTableRecordIterator> m_walk;
};

/// Walks the recorded references to a block that are not erased. The caller deletes it, before the
/// block is closed.
class KxDbBlockReferenceIdIterator {
public:
    KxDbBlockReferenceIdIterator(const KxDbBlockReferenceIdIterator&) = delete;
    KxDbBlockReferenceIdIterator& operator=(const KxDbBlockReferenceIdIterator&) = delete;
    ~KxDbBlockReferenceIdIterator();

    bool done() const;
    void step() { ++m_position; }

    /// Each answers eIteratorDone past the end.
    Ozra::ErrorStatus getBlockReferenceId(KxDbObjectId& id) const;
    Ozra::ErrorStatus getDatabase(KxDbDatabase*& database) const;
    Ozra::ErrorStatus getBlockReference(KxDbBlockReference*& reference, KxDb::OpenMode mode,
                                        bool openErased = false) const;

    /// Answers eKeyNotFound, and stays where it is, for an id that is not among the references.
    Ozra::ErrorStatus seek(KxDbObjectId id);

private:
    friend class KxDbBlockTableRecord;
    KxDbBlockReferenceIdIterator(const KxDbBlockTableRecord& block, KxDbIdBuffer* buffer);

    mutable int m_position = 0;  ///< counts through the buffer, then through the block's own ids
    int m_bufferCount;
    KxDbIdBuffer* m_buffer;  ///< open for read, or null
    const KxDbBlockTableRecord& m_block;
};

/// A container of entities: model space, paper space, a block definition or an external reference.
/// An anonymous block ("*U") reports its name with its table index appended ("*U12").
class KxDbBlockTableRecord : public KxDbSymbolTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbBlockTableRecord, KxDbImpBlockTableRecord);

    KxDbBlockTableRecord();

    /// Gives the entity to the block and its database; the caller then closes it. Vertices,
    /// attributes and markers are refused with eIllegalEntityType.
    Ozra::ErrorStatus appendKxDbEntity(KxDbEntity* entity);
    Ozra::ErrorStatus appendKxDbEntity(KxDbObjectId& id, KxDbEntity* entity);

    Ozra::ErrorStatus newIterator(KxDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    Ozra::ErrorStatus newBlockReferenceIdIterator(KxDbBlockReferenceIdIterator*& iterator) const;

    /// The markers that frame the entities. One that is missing is made.
    Ozra::ErrorStatus openBlockBegin(KxDbBlockBegin*& begin, KxDb::OpenMode mode);
    Ozra::ErrorStatus openBlockEnd(KxDbBlockEnd*& end, KxDb::OpenMode mode);

    KxGePoint3d origin() const;
    Ozra::ErrorStatus setOrigin(const KxGePoint3d& origin);

    /// The flag as it was set: it is stored unchanged.
    int isAnonymous() const;
    void setIsAnonymous(int isAnonymous);
    bool hasAttributeDefinitions() const;
    void setHasAttributeDefinitions(bool hasDefinitions);

    bool isFromExternalReference() const;
    void setIsFromExternalReference(bool isExternal);
    bool isFromOverlayReference() const;
    void setIsFromOverlayReference(bool isOverlay);

    /// Gives a copy of the external reference's path for `delString`; null when there is none.
    Ozra::ErrorStatus pathName(char*& path) const;
    Ozra::ErrorStatus setPathName(const char* path);

    KxDb::XrefStatus xrefStatus() const;
    /// The drawing whose entities an external reference shows, or null.
    KxDbDatabase* xrefDatabase(bool includeUnresolved = false) const;

    bool isUnloaded() const;
    /// Only for a block of the current drawing.
    Ozra::ErrorStatus setIsUnloaded(bool isUnloaded);
};

class KxDbBlockTableIterator : public KxDbTypedTableIterator<KxDbBlockTableRecord> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// Names that begin with "*" may be shared.
class KxDbBlockTable : public KxDbTypedSymbolTable<KxDbBlockTableRecord, KxDbBlockTableIterator> {
    KXDB_DECLARE_MEMBERS(KxDbBlockTable, KxDbImpBlockTable);

    KxDbBlockTable();
};
