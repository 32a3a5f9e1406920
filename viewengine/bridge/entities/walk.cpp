/*
 * Walks the entities of a drawing's blocks in the order of an engine file, although the database
 * stores attributes and vertices inside their parents and has no records for block starts, block
 * ends or sequence ends. Pseudo ids stand for those three. The position lives in the drawing
 * record: current block and entity, the parent of the open sequence, its kind, and which layout
 * the entity section is passing through. A caller starts with a first or seek call and then steps,
 * and 0 means that there is nothing further. Fetching a record also updates this state.
 */
#include "viewengine/bridge/entities/walk.h"

#include "database/include/block_reference.h"
#include "database/include/extents.h"
#include "database/include/object_iterator.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "viewengine/bridge/bridge_state.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/entities/reading/reader.h"
#include "viewengine/bridge/entity_ids.h"

using namespace tarvos;

namespace {

// Both the places of the layouts in the block table and the values of paperSpacePass.
constexpr int kModelBlock = 0;
constexpr int kPaperBlock = 1;
constexpr int kNoLayout = -1;
constexpr uint16_t kDependentBlock = 0x10;

// The entity section covers both layouts, and paperSpacePass tells which one is meant now. Any
// pass other than model space, kNoLayout included, selects paper space; other block numbers pass
// through unchanged.
int tableIndexOf(const DwgRecord& dwg, int block) {
    if (block != DWG_ENTITY_SECTION) return block;
    return dwg.bridgeArea.paperSpacePass == kModelBlock ? kModelBlock : kPaperBlock;
}

/// A position among the entities of a block.
class BlockCursor {
public:
    // Opening may fail, which leaves the walk null. Test the cursor, or have a successful seek,
    // before calling step or entity.
    BlockCursor(DwgRecord& dwg, int block)
        : m_dwg(dwg),
          m_block(openBlockAt(dwg, tableIndexOf(dwg, block))),
          m_walk(m_block ? newEntityIterator(*m_block) : nullptr) {}

    explicit operator bool() const { return m_walk != nullptr; }

    bool seek(DwgEntId id) {
        const KxDbOpened<KxDbEntity> entity(objectIdOf(m_dwg, id), KxDb::kForRead, true);
        // The owner is compared so that an entity of another block, or a vertex owned by its
        // polyline, is refused before the iterator moves.
        return m_walk && entity && entity->ownerId().isSameObjectAs(m_block->objectId()) &&
               m_walk->seek(entity->objectId()) == Ozra::eOk;
    }

    void step() { m_walk->step(); }

    /// 0 past the end.
    DwgEntId entity() const {
        KxDbObjectId id;
        return m_walk->getEntityId(id) == Ozra::eOk ? entityIdOf(m_dwg, id) : 0;
    }

private:
    DwgRecord& m_dwg;
    // Declared ahead of m_walk because members are built in order and the iterator is made from
    // the block; it also outlives the iterator on destruction.
    KxDbOpened<KxDbBlockTableRecord> m_block;
    std::unique_ptr<KxDbBlockTableRecordIterator> m_walk;
};

// Moves the position only. The sequence state stays, which lets the walk stand on a part or on a
// sequence end and still know the parent.
DwgEntId standOn(DwgRecord& dwg, int block, DwgEntId id) {
    dwg.curBlock = block;
    dwg.curEntity = id;
    return id;
}

// Closes any sequence and makes the entity itself the parent for the next one, so that
// dwg13SeqFirst can look for its parts.
DwgEntId standAtBlockLevel(DwgRecord& dwg, int block, DwgEntId id) {
    dwg.bridgeArea.sequenceKind = DWG13_SEQUENCE_NONE;
    dwg.bridgeArea.sequenceParent = id;
    dwg.bridgeArea.parentBlock = block;
    return standOn(dwg, block, id);
}

/// The layouts have no ENDBLK.
DwgEntId endOf(int block) {
    return block > kPaperBlock ? DWG13_ENDBLK_ID : 0;
}

// Compares exact classes, so a class derived from one of these, such as an array insert derived
// from a block reference, is not entered.
Dwg13Sequence sequenceOf(const KxDbEntity& entity) {
    const KxRxClass* type = entity.isA();
    if (type == KxDbBlockReference::desc()) return DWG13_SEQUENCE_ATTRIBUTES;
    if (type == KxDb2dPolyline::desc()) return DWG13_SEQUENCE_2D_POLYLINE;
    if (type == KxDb3dPolyline::desc()) return DWG13_SEQUENCE_3D_POLYLINE;
    if (type == KxDbPolyFaceMesh::desc()) return DWG13_SEQUENCE_POLYFACE;
    return type == KxDbPolygonMesh::desc() ? DWG13_SEQUENCE_MESH : DWG13_SEQUENCE_NONE;
}

/// Moves to the part of the sequence's parent that follows `previous`, or for null to its first.
DwgEntId stepToPart(DwgRecord& dwg, KxDbObjectId previous) {
    const KxDbOpened<KxDbEntity> parent(objectIdOf(dwg, dwg.bridgeArea.sequenceParent),
                                        KxDb::kForRead);
    if (!parent || sequenceOf(*parent) == DWG13_SEQUENCE_NONE) return 0;

    KxDbObjectIterator parts(parent.get());
    if (previous && !parts.done()) {
        const KxDbOpened<KxDbEntity> part(previous, KxDb::kForRead, true);
        // A part of some other parent cannot serve as a position here.
        if (!part || !part->ownerId().isSameObjectAs(parent->objectId())) return 0;
        parts.setPosition(previous);
        // setPosition lands on the previous part itself, so one more step reaches the next.
        if (!parts.done()) parts.step();
    }
    if (parts.done()) return 0;
    return standOn(dwg, dwg.bridgeArea.parentBlock, entityIdOf(dwg, parts.objectId()));
}

DwgEntId stepInBlock(DwgRecord& dwg) {
    const int block = dwg.curBlock;
    BlockCursor cursor(dwg, block);
    if (!cursor.seek(dwg.curEntity)) return 0;
    cursor.step();
    // Any entity found here is at block level, so it becomes the new sequence parent.
    if (const DwgEntId next = cursor.entity()) return standAtBlockLevel(dwg, block, next);

    int32_t& layout = dwg.bridgeArea.paperSpacePass;
    if (block != DWG_ENTITY_SECTION) {
        layout = kNoLayout;
        return standOn(dwg, block, endOf(block));
    }
    if (layout != kModelBlock) return 0;
    // Model space is used up, so the same block number now leads to paper space. At the end of
    // paper space the test above returns 0 and ends the section.
    layout = kPaperBlock;
    return dwg13BlockFirst(&dwg, block);
}

DwgEntId leaveSequence(DwgRecord& dwg) {
    dwg.bridgeArea.sequenceKind = DWG13_SEQUENCE_NONE;
    // Returning to the parent first matters, because the block's iterator knows nothing of the
    // parts; the step then goes past the parent.
    if (!dwg13EntGoto(&dwg, dwg.bridgeArea.parentBlock, dwg.bridgeArea.sequenceParent)) return 0;
    return stepInBlock(dwg);
}

DwgEntId enterSequence(DwgRecord& dwg, Dwg13Sequence kind) {
    standAtBlockLevel(dwg, dwg.curBlock, dwg.curEntity);
    const DwgEntId first = dwg13SeqFirst(&dwg);
    // The kind is set only once a part exists. A polyline without vertices therefore opens no
    // sequence and gets no sequence end.
    if (first) dwg.bridgeArea.sequenceKind = kind;
    return first;
}

/// Tries model space, and then paper space.
template <class Try>
DwgEntId inEitherLayout(DwgRecord& dwg, Try attempt) {
    for (const int layout : {kModelBlock, kPaperBlock}) {
        // Set before the attempt, which reads it through tableIndexOf. When both attempts fail it
        // stays on paper space.
        dwg.bridgeArea.paperSpacePass = layout;
        if (const DwgEntId id = attempt()) return id;
    }
    return 0;
}

// Fetching a record of one of these types leaves the open sequence as it is; fetching any other
// type closes it.
bool belongsToSequence(int type) {
    return type == DWG_ENT_ATTRIB || type == DWG_ENT_POLYLINE || type == DWG_ENT_VERTEX ||
           type == DWG_ENT_FACE_RECORD;
}

bool isPseudoId(DwgEntId id) {
    return id >= DWG13_BLOCK_ID && id <= DWG13_SEQEND_ID;
}

}  // namespace

const DwgBlockEntry* dwg13LayoutBlockGet(const DwgRecord* dwg, int block) {
    const int index = tableIndexOf(*dwg, block);
    return dwg->blocks.has(index) ? &dwg->blocks[index] : nullptr;
}

DwgEntId dwg13BlockFirst(DwgRecord* dwg, int block) {
    if (!dwg13LayoutBlockGet(dwg, block)) return 0;
    const BlockCursor cursor(*dwg, block);
    if (!cursor) return 0;
    const DwgEntId first = cursor.entity();
    // An empty block 7 gives the block end at once, while an empty layout gives 0.
    return standAtBlockLevel(*dwg, block, first ? first : endOf(block));
}

DwgEntId dwg13EntFirst(DwgRecord* dwg, int block) {
    if (block == DWG_ENTITY_SECTION)
        return inEitherLayout(*dwg, [&] { return dwg13BlockFirst(dwg, block); });
    if (block == kModelBlock || block == kPaperBlock) return dwg13BlockFirst(dwg, block);
    // Other blocks begin with their header, and the step after it goes to the first entity.
    return standAtBlockLevel(*dwg, block, DWG13_BLOCK_ID);
}

// For a block holding one polyline with two vertices, the ids run: block start, polyline, vertex,
// vertex, sequence end, block end, then 0.
DwgEntId dwg13EntStep(DwgRecord* dwg) {
    if (!dwg->database || dwg->curEntity == DWG13_ENDBLK_ID) return 0;
    if (dwg->curEntity == DWG13_BLOCK_ID) return dwg13BlockFirst(dwg, dwg->curBlock);
    // Decided by the current id before sequenceKind is looked at, since dwg13SeqEndGet has cleared
    // the kind if the record was fetched.
    if (dwg->curEntity == DWG13_SEQEND_ID) return leaveSequence(*dwg);

    const bool skipsSequences = dwg->filters.filtersOn && dwg->filters.sequenceFilter;
    if (dwg->bridgeArea.sequenceKind != DWG13_SEQUENCE_NONE) {
        if (skipsSequences) return leaveSequence(*dwg);
        const DwgEntId next = dwg13SeqNext(dwg);
        // After the last part the kind stays set and the walk stands on the sequence end, which
        // the next step leaves.
        return next ? next : standOn(*dwg, dwg->curBlock, DWG13_SEQEND_ID);
    }
    if (skipsSequences) return stepInBlock(*dwg);

    const KxDbOpened<KxDbEntity> entity(objectIdOf(*dwg, dwg->curEntity), KxDb::kForRead, true);
    if (!entity) return 0;
    const Dwg13Sequence kind = sequenceOf(*entity);
    const DwgEntId firstPart = kind == DWG13_SEQUENCE_NONE ? 0 : enterSequence(*dwg, kind);
    // With no part to enter, the walk goes on to the next entity of the block.
    return firstPart ? firstPart : stepInBlock(*dwg);
}

DwgEntId dwg13EntNext(DwgRecord* dwg) {
    return dwg13EntStep(dwg);
}

DwgEntId dwg13EntNextDel(DwgRecord* dwg) {
    return dwg13EntStep(dwg);
}

DwgEntId dwg13SeqFirst(DwgRecord* dwg) {
    return stepToPart(*dwg, {});
}

DwgEntId dwg13SeqNext(DwgRecord* dwg) {
    const KxDbObjectId current = objectIdOf(*dwg, dwg->curEntity);
    // A null id must stop here, because stepToPart takes null as a request for the first part and
    // the walk would start over.
    return current ? stepToPart(*dwg, current) : 0;
}

DwgEntId dwg13EntSeek(DwgRecord* dwg, int block, DwgEntId id) {
    if (!dwg->database) return 0;
    // Pseudo ids have no entity to look up, so they are accepted unseen and the sequence state is
    // kept.
    if (isPseudoId(id)) return standOn(*dwg, block, id);
    return BlockCursor(*dwg, block).seek(id) ? standAtBlockLevel(*dwg, block, id) : 0;
}

DwgEntId dwg13EntGoto(DwgRecord* dwg, int block, DwgEntId id) {
    if (block != DWG_ENTITY_SECTION) return dwg13EntSeek(dwg, block, id);
    const int32_t layout = dwg->bridgeArea.paperSpacePass;
    const DwgEntId found = inEitherLayout(*dwg, [&] { return dwg13EntSeek(dwg, block, id); });
    // A failed search leaves the pass on paper space, so the earlier value is put back and the
    // walk can continue from where it was.
    if (!found) dwg->bridgeArea.paperSpacePass = layout;
    return found;
}

int dwg13GetInSequence(const DwgRecord* dwg) {
    return dwg->bridgeArea.sequenceKind;
}

int dwg13SetInSequence(DwgRecord* dwg, int kind) {
    dwg->bridgeArea.sequenceKind = kind;
    return DWG_OK;
}

int dwg13BlockHeaderGet(DwgRecord* dwg, int index, DwgEntRecord* record) {
    // Done before the block is opened, so the caller holds a valid default record even on failure.
    dwgEntDefault(record, DWG_ENT_BLOCK);
    const auto block = openBlockAt(*dwg, tableIndexOf(*dwg, index));
    if (!block) return DWG_FAILED;

    DwgBlockBegin& begin = record->block;
    begin.base = toVec(block->origin());
    setText(begin.name, nameOf(*block));
    setText(begin.storedName, textOf(begin.name));
    if (block->isAnonymous()) begin.flags |= DWG_BLOCK_ANONYMOUS;
    if (block->hasAttributeDefinitions()) begin.flags |= DWG_BLOCK_HAS_ATTDEFS;
    if (block->isDependent()) begin.flags |= kDependentBlock;
    if (block->isFromExternalReference()) {
        begin.flags |= DWG_BLOCK_XREF;
        setText(begin.xrefPath, pathOf(*block));
    }
    return DWG_OK;
}

int dwg13EndBlkGet(DwgEntRecord* record) {
    return dwgEntDefault(record, DWG_ENT_ENDBLK);
}

int dwg13SeqEndGet(DwgRecord* dwg, DwgEntRecord* record) {
    dwgEntDefault(record, DWG_ENT_SEQEND);
    KxDbHandle& handle = bridgeState().lastHandle;
    // The sum is stored back, so the result depends on what was read last: after a vertex with
    // handle 2A this gives 2B, and a second call gives 2C.
    handle = handle + 1;
    handle.copyToOldType(record->header.handle);
    dwg->bridgeArea.sequenceKind = DWG13_SEQUENCE_NONE;
    return DWG_OK;
}

int dwg13EntRecordCopy(DwgEntRecord* copy, const DwgEntRecord* record) {
    return dwgEntCopy(copy, record);
}

int dwg13EntGet(DwgRecord* dwg, DwgEntId id, DwgEntRecord* record) {
    if (id == DWG13_BLOCK_ID) return dwg13BlockHeaderGet(dwg, dwg->curBlock, record);
    if (id == DWG13_ENDBLK_ID) return dwg13EndBlkGet(record);
    if (id == DWG13_SEQEND_ID) return dwg13SeqEndGet(dwg, record);

    dwgEntDefault(record, DWG_ENT_NONE);
    const KxDbOpened<KxDbEntity> entity(objectIdOf(*dwg, id), KxDb::kForRead);
    if (!entity) return DWG_FAILED;
    const std::unique_ptr<DwgEntReader> reader = dwg13EntReaderNew(dwg, entity.get());
    if (!reader) return DWG_ERR_MEMORY;
    // The reader owns its record and dies on return, so the caller needs a copy. The position
    // moves only after the copy has succeeded.
    if (const int status = dwg13EntRecordCopy(record, &reader->record())) return status;

    if (!belongsToSequence(record->header.type)) dwg->bridgeArea.sequenceKind = DWG13_SEQUENCE_NONE;
    dwg->curEntity = id;
    return DWG_OK;
}

int dwg13EntExtents(DwgRecord* dwg, DwgEntId id, Vec3* minimum, Vec3* maximum) {
    // Pseudo entities have no geometry: the call succeeds and leaves both corners untouched, so
    // callers should set them beforehand.
    if (isPseudoId(id)) return DWG_OK;
    const KxDbOpened<KxDbEntity> entity(objectIdOf(*dwg, id), KxDb::kForRead);
    if (!entity) return DWG_FAILED;

    KxDbExtents extents;
    entity->getGeomExtents(extents);
    *minimum = toVec(extents.minPoint());
    *maximum = toVec(extents.maxPoint());
    return DWG_OK;
}
