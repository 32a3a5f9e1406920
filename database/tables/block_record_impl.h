#pragma once

#include <memory>
#include <optional>
#include <unordered_set>

#include "database/include/block_table.h"
#include "database/include/opened.h"
#include "database/tables/entity_space_iterator.h"
#include "database/tables/symbol_table_record_impl.h"

class KxDbDictionary;
class KxDbIndex;
class KxDbXrefGraphNode;

/// One block: its entities and markers, its external-reference state, and its indexes.
class KxDbImpBlockTableRecord : public KxDbImpSymbolTableRecord {
public:
    static constexpr char kAnonymousMark = '*';

    enum BlockState : uint16_t {
        kOpeningMarker = 0x01,
        kHasNestedXref = 0x04,
        kXrefFileNotFound = 0x10,
        kWorthAnIndex = 0x20,
        kContentsChanged = 0x40,
        kContentsChecked = 0x80,
    };

    /// The bits of DXF group 70 of a block begin, and of a release-12 entry.
    enum BlockFlag : int {
        kAnonymousFlag = 0x01,
        kHasAttributeDefinitionsFlag = 0x02,
        kExternalReferenceFlag = 0x04,
        kOverlayFlag = 0x08,
    };

    int isAnonymous = 0;  ///< as it was set
    bool hasAttributeDefinitions = false;
    bool isFromExternalReference = false;
    bool isFromOverlayReference = false;
    KxGePoint3d origin;
    std::optional<std::string> pathName;

    int blockFlags() const;
    void setBlockFlags(int flags);
    bool hasBlockState(uint16_t bits) const { return (m_blockState & bits) != 0; }
    void setBlockState(uint16_t bits, bool on = true);

    const std::string& name() const override;
    Ozra::ErrorStatus setName(const char* name) override;
    Ozra::ErrorStatus postRead() override;

    // Entities.

    KxDbEntitySpace* entitySpace() override { return &m_entities; }
    const KxDbBlockEntitySpace& entities() const { return m_entities; }
    Ozra::ErrorStatus appendEntity(KxDbObjectId& id, KxDbEntity* entity);
    /// For an entity that has its id already.
    Ozra::ErrorStatus linkEntity(KxDbEntity* entity);
    Ozra::ErrorStatus unlinkEntity(KxDbObjectId id);
    /// Takes over another block's entities. Null empties the list.
    Ozra::ErrorStatus setEntityListState(const KxDbEntitySpace::State* state);

    // Markers. Closing the block makes those that are missing, unless they are awaited.

    KxDbObjectId beginMarkerId() const override { return m_begin.id; }
    KxDbObjectId endMarkerId() const override { return m_end.id; }
    Ozra::ErrorStatus setBeginMarker(KxDbObjectId id) override { return setMarker(m_begin, id); }
    Ozra::ErrorStatus setEndMarker(KxDbObjectId id) override { return setMarker(m_end, id); }
    /// Drops both markers, and notes that the reader of a file will supply them.
    void awaitMarkers();
    bool awaitsBeginMarker() const { return m_begin.isAwaited; }
    bool awaitsEndMarker() const { return m_end.isAwaited; }
    Ozra::ErrorStatus openBlockBegin(KxDbBlockBegin*& begin, KxDb::OpenMode mode);
    Ozra::ErrorStatus openBlockEnd(KxDbBlockEnd*& end, KxDb::OpenMode mode);

    // The references to the block: in its extension dictionary for the current drawing, and in an
    // array of its own otherwise.

    Ozra::ErrorStatus addBlockReferenceId(KxDbObjectId id);
    Ozra::ErrorStatus removeBlockReferenceId(KxDbObjectId id);
    /// The block's own array; null when there is none.
    const KxDbObjectIdArray* blockReferenceIds() const;
    bool hasLiveReferences() const;
    /// Opens "OZRA_GHOSTS" or "OZRA_BLKREFS". In the current drawing, writing makes a missing one.
    Ozra::ErrorStatus openReferenceBuffer(KxDbIdBuffer*& buffer, bool ghosts, KxDb::OpenMode mode);
    /// Moves the references of the current drawing out of the block's own array. A null id among
    /// them marks the block as unloaded.
    Ozra::ErrorStatus fixXrefReferences();

    // External references.

    /// Takes the path and base point of another block, and empties the list.
    virtual Ozra::ErrorStatus copyXrefFrom(const KxDbBlockTableRecord* other);
    KxDb::XrefStatus xrefStatus() const;
    KxDbDatabase* xrefDatabase(bool includeUnresolved) const;
    bool isUnloaded() const;
    Ozra::ErrorStatus setIsUnloaded(bool unloaded);
    /// Adds the edges from the block's node to the external references nested in it.
    Ozra::ErrorStatus addXrefEdges(KxDbXrefGraphNode* node, bool createMissing);

    // Indexes. The caller closes those that it gets; null stands for none.

    /// Works out kContentsChanged, kHasNestedXref and kWorthAnIndex, also for the nested blocks.
    Ozra::ErrorStatus checkContentsModified();
    void clearContentFlags();
    int numIndexes() const;
    KxDbIndex* indexAt(int position, KxDb::OpenMode mode) const;
    KxDbIndex* getIndex(const KxRxClass* indexClass, KxDb::OpenMode mode) const;
    /// Replaces the index of the same class, if there is one. The index stays open.
    Ozra::ErrorStatus addIndex(KxDbIndex* index);
    Ozra::ErrorStatus removeIndex(const KxRxClass* indexClass);
    KxDbOpened<KxDbDictionary> openIndexDictionary(KxDb::OpenMode mode) const;

    Ozra::ErrorStatus bindStub(KxDbStub* stub, bool relink = false) override;
    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                    bool swapExtensionDictionary) override;
    void recvPropagateModify(const KxDbObject* subObject) override;
    Ozra::ErrorStatus translateIds(KxDbIdMapping& mapping, bool isPrimary, bool translateXData,
                                   bool isOwnerTranslated) override;
    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* undoClass) override;
    void toLegacyEntry(KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    struct Marker {
        KxDbObjectId id;
        bool isAwaited = false;

        bool isMissing() const { return !id && !isAwaited; }
    };

    struct ReferenceList {
        KxDbObjectIdArray ids;
        std::unordered_set<KxDbObjectId> members;
    };

    bool hasDxfFlags() const override { return false; }
    Ozra::ErrorStatus checkStarName(std::string& name);
    void noteAttributeDefinition(const KxDbEntity* entity);
    Ozra::ErrorStatus setMarker(Marker& marker, KxDbObjectId id);
    Ozra::ErrorStatus openMarker(KxDbEntity*& entity, Marker& marker, const KxRxClass* markerClass,
                                 KxDb::OpenMode mode);
    Ozra::ErrorStatus makeMissingMarkers();
    Ozra::ErrorStatus handContentsTo(KxDbObjectId ownerId);
    bool filesEntities(const KxDbDwgFiler* filer) const;
    void dwgInMemoryFields(KxDbDwgFiler* filer);
    void dwgOutMemoryFields(KxDbDwgFiler* filer) const;

    bool mayUseReferenceBuffer() const;
    Ozra::ErrorStatus addOwnReference(KxDbObjectId id);
    Ozra::ErrorStatus makeIndexDictionary(KxDbOpened<KxDbDictionary>& indexes);

    uint16_t m_blockState = 0;
    Marker m_begin;
    KxDbBlockEntitySpace m_entities{*this};
    Marker m_end;
    mutable std::string m_numberedName;
    std::string m_auxiliaryText;
    std::unique_ptr<ReferenceList> m_references;
};

/// What KxDbBlockTableRecordIterator forwards to.
class KxDbImpBlockTableRecordIterator {
public:
    explicit KxDbImpBlockTableRecordIterator(const KxDbBlockTableRecord& block) : m_block(&block) {}

    void start(bool atBeginning, bool skipErased);
    /// Forgets the walk so far, and starts one of `block` as a new iterator would.
    void reset(const KxDbBlockTableRecord& block, bool atBeginning, bool skipErased);
    void step(bool forward, bool skipErased);
    bool done() const { return m_walk.done(); }
    const KxDbBlockTableRecord& block() const { return *m_block; }

    Ozra::ErrorStatus getEntityId(KxDbObjectId& id) const;
    Ozra::ErrorStatus stepToEntityId(KxDbObjectId& id, bool forward, bool skipErased);
    Ozra::ErrorStatus getEntity(KxDbEntity*& entity, KxDb::OpenMode mode, bool openErased) const;
    Ozra::ErrorStatus seek(KxDbObjectId id);
    Ozra::ErrorStatus seek(const KxDbEntity* entity);

private:
    const KxDbBlockTableRecord* m_block;
    KxDbEntitySpaceIterator m_walk;
};

/// Settles the reference lists of the external references of a drawing after its DXF read. The
/// drawing is the current one.
Ozra::ErrorStatus kxdbDxfFixXrefBlocks(KxDbDatabase& database);
