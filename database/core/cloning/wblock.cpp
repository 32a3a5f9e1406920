// Making a new drawing out of some entities, a block, or a whole drawing.

#include "database/core/cloning/members.h"
#include "database/core/cloning/placement.h"
#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/peek.h"
#include "database/entities/viewport_impl.h"
#include "database/include/dictionary.h"
#include "database/include/editor.h"
#include "database/include/id_mapping.h"
#include "database/include/viewport.h"
#include "database/tables/block_record_impl.h"

namespace {

/// Takes the entities of a block out of sight for as long as it lives.
class HiddenEntities {
public:
    // While the space has an empty state, cloning its block record brings no entities along. The
    // destructor puts the saved state back over whatever is there, so nothing may be added to the
    // space in the meantime.
    explicit HiddenEntities(KxDbEntitySpace& space) : m_space(space), m_state(space.state()) {
        space.setState({});
    }
    HiddenEntities(const HiddenEntities&) = delete;
    HiddenEntities& operator=(const HiddenEntities&) = delete;
    ~HiddenEntities() { m_space.setState(m_state); }

private:
    KxDbEntitySpace& m_space;
    KxDbEntitySpace::State m_state;
};

// Only the direction of x is kept as given; y is rebuilt at a right angle to it. With x (1,0,0)
// and y (1,1,0), z becomes (0,0,1) and y becomes (0,1,0). The inverse then takes world coordinates
// to the UCS: with the origin at (10,0,0), that point lands on zero.
KxGeMatrix3d worldToUcs(const KxGePoint3d& origin, const KxGeVector3d& x, const KxGeVector3d& y) {
    const KxGeVector3d z = x.crossProduct(y).normal();
    // Parallel or zero axes span no plane. The identity is returned, and the origin is disregarded
    // too.
    if (z.isZeroLength()) return {};
    return KxGeMatrix3d()
        .setCoordSystem(origin, x.normal(), z.crossProduct(x.normal()), z)
        .inverse();
}

KxGeMatrix3d worldToModelUcs(const KxDbDatabase& database) {
    return worldToUcs(database.ucsorg(), database.ucsxdir(), database.ucsydir());
}

/// One wblock. After a failure its steps do nothing.
class Wblock {
public:
    Wblock(KxDbDatabase& source, KxDbDatabase*& output) : m_source(source), m_output(output) {}

    bool wblockBegin(bool isWhole);
    void cloneIntoModelSpace(std::span<const KxDbObjectId> ids);
    Ozra::ErrorStatus wblockEnd(const KxGeMatrix3d& toNewWorld, const KxGePoint3d& basePoint);
    Ozra::ErrorStatus status() const { return m_status; }

private:
    bool isOk() const { return m_status == Ozra::eOk; }
    KxDbImpHeader& sourceHeader() const { return m_source.imp()->header(); }
    // Valid only once wblockBegin() has made the output drawing.
    KxDbImpHeader& header() const { return m_output->imp()->header(); }

    KxDbObjectId cloneId(KxDbObjectId id);
    void cloneBlockTableWithoutEntities();
    void cloneStandardObjects();
    void cloneHeader(bool isWhole);
    void cloneStandardMlineStyle();
    void cloneWholeDrawingRecords();
    Ozra::ErrorStatus cloneEntity(KxDbObjectId id, KxDbObject& space);
    void resetUcs(const KxGePoint3d& basePoint);

    KxDbDatabase& m_source;
    KxDbDatabase*& m_output;
    KxDbIdMapping m_mapping;
    Ozra::ErrorStatus m_status = Ozra::eOk;
};

Ozra::ErrorStatus kxdbWblockCloneId(KxDbDatabase* output, KxDbIdMapping& mapping, KxDbObjectId id) {
    // Makes repeated requests harmless: an object that already has a clone keeps it, so callers
    // may pass overlapping lists of ids.
    if (kxdbMappedId(mapping, id)) return Ozra::eOk;
    const KxDbOpened<> original(id, KxDb::kForRead, true);
    if (!original) return original.status();

    KxDbObject* clone = nullptr;
    const Ozra::ErrorStatus status = original->wblockClone(output, clone, mapping, false);
    if (clone) clone->close();
    return status;
}

// A null id counts as a failure and stops the steps that follow. The lookup is made even after a
// failure, so an id cloned earlier still gives its clone.
KxDbObjectId Wblock::cloneId(KxDbObjectId id) {
    if (isOk()) m_status = id ? kxdbWblockCloneId(m_output, m_mapping, id) : Ozra::eNullObjectId;
    return kxdbMappedId(m_mapping, id);
}

// Has to run before the other standard objects are cloned. It enters the block table and both
// spaces in the mapping while their entities are hidden; later requests for the same ids find them
// mapped and do not clone them again with their contents.
void Wblock::cloneBlockTableWithoutEntities() {
    const auto* model = kxdbPeek<KxDbBlockTableRecord>(m_source.imp()->modelSpaceBlockId());
    const auto* paper = kxdbPeek<KxDbBlockTableRecord>(m_source.imp()->paperSpaceBlockId());
    if (!model || !paper) {
        m_status = Ozra::eNullObjectId;
        return;
    }

    // Both guards must outlive the loop below. On return the source has its entities back, which
    // cloneIntoModelSpace() needs later.
    const HiddenEntities hiddenModel(*model->imp()->entitySpace());
    const HiddenEntities hiddenPaper(*paper->imp()->entitySpace());
    for (const KxDbObjectId id : {m_source.blockTableId(), model->objectId(), paper->objectId()})
        cloneId(id);
}

void Wblock::cloneStandardObjects() {
    const KxDbTableIds& tables = sourceHeader().tableIds();
    const KxDbStandardRecordIds& records = sourceHeader().standardRecords();
    // None of these may be missing from the source: a single null id fails the whole operation
    // with eNullObjectId.
    for (const KxDbObjectId id :
         {tables.block, tables.layer, tables.textStyle, tables.linetype, tables.view, tables.ucs,
          tables.viewport, tables.regApp, tables.dimStyle, tables.vx, m_source.groupDictionaryId(),
          m_source.mLStyleDictionaryId(), m_source.namedObjectsDictionaryId(), records.modelSpace,
          records.paperSpace, records.continuousLinetype, records.byLayerLinetype,
          records.byBlockLinetype}) {
        cloneId(id);
    }
}

void Wblock::cloneHeader(bool isWhole) {
    // The engine holds the current records of a source current in some context, in use or not.
    if (isOk() && m_source.imp()->isCurrentSomewhere())
        m_status = sourceHeader().captureLegacyGlobals();
    if (!isOk()) return;

    // The copy overwrites the handle seed with that of the source. The new drawing gives out
    // handles of its own, so its seed is kept and put back.
    const KxDbHandle nextHandle = header().handseed();
    m_status = header().copyFrom(sourceHeader());
    header().setHandseed(nextHandle);

    const KxDbObjectId viewport = sourceHeader().currentViewportId();
    // After the copy the header still holds ids of the source. Each is exchanged for the id of its
    // clone, which is made here if there is none yet. In a partial copy the current viewport is
    // cleared instead, as its record is not brought along.
    header().forEachId([&](KxDbObjectId& id) {
        if (id) id = (id == viewport && !isWhole) ? KxDbObjectId() : cloneId(id);
    });
    // A partial copy has its entities in model space, so that is where it must open.
    if (!isWhole) header().setTilemode(true);
}

void Wblock::cloneStandardMlineStyle() {
    if (!isOk()) return;
    KxDbObjectId id;
    const auto* styles = kxdbPeek<KxDbDictionary>(m_source.mLStyleDictionaryId());
    m_status = styles ? styles->getAt("STANDARD", id) : Ozra::eNotThatKindOfClass;
    // If the style was not found the status is already a failure, and the null id is not looked
    // into.
    cloneId(id);
}

void Wblock::cloneWholeDrawingRecords() {
    if (isOk() && m_source.visretain()) {
        for (const KxDbObjectId id : kxdbLiveRecordsOf(m_source.layerTableId())) {
            // The status is dropped on purpose of the whole: a dependent layer that cannot be
            // cloned does not fail the operation.
            const auto* layer = kxdbPeek<KxDbSymbolTableRecord>(id);
            if (layer && layer->imp()->isDependent()) kxdbWblockCloneId(m_output, m_mapping, id);
        }
    }

    const std::vector<KxDbObjectId> viewports = kxdbLiveRecordsOf(sourceHeader().vxTableId());
    if (!viewports.empty()) cloneId(viewports.front());
}

// The order matters. The mapping must be started before anything is cloned, and the header comes
// after the standard objects so that most of its ids are already mapped. The output pointer is the
// caller's own variable, so after a failure here the caller still holds the unfinished drawing.
bool Wblock::wblockBegin(bool isWhole) {
    KxDbImpDatabase& source = *m_source.imp();
    source.updateIndexes();
    source.setWblockCopyForced(false);
    kxedEditor()->wblockStep(&m_source);

    m_output = new KxDbDatabase(false);
    KxDbImpDatabase& output = *m_output->imp();
    m_status = output.beginDeepClone(m_mapping, KxDb::kCloneWblock, &m_source, m_output);
    output.makeHandleTable();
    output.classDictionary() = source.classDictionary();

    if (!isWhole) cloneBlockTableWithoutEntities();
    cloneStandardObjects();
    cloneHeader(isWhole);
    cloneStandardMlineStyle();
    if (isWhole) cloneWholeDrawingRecords();
    return isOk();
}

Ozra::ErrorStatus Wblock::cloneEntity(KxDbObjectId id, KxDbObject& space) {
    const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
    if (!entity) return entity.status();

    // The copy of a viewport gets a VX record of its own.
    const KxDbViewport* viewport = KxDbViewport::cast(entity.get());
    const KxDbObjectId vxRecord = viewport ? viewport->imp()->vxRecordId() : KxDbObjectId();
    // The source viewport gives up its VX id while it is cloned, for which it must be open for
    // write. The id is put back before the result is looked at, so a failed clone leaves the
    // source as it was.
    if (vxRecord) {
        if (const auto status = entity->imp()->upgradeOpen(true); status != Ozra::eOk)
            return status;
        viewport->imp()->setVXTableRecordId({});
    }

    KxDbObject* clone = nullptr;
    const Ozra::ErrorStatus status = entity->wblockClone(&space, clone, m_mapping, true);
    if (vxRecord) viewport->imp()->setVXTableRecordId(vxRecord);

    // Closes the clone on return.
    const KxDbOpened<> opened(clone);
    // A clone without an owner would belong to nothing in the new drawing, so it counts as a
    // failure whatever the status says.
    return clone && !clone->ownerId() ? Ozra::eOwnerNotCloned : status;
}

void Wblock::cloneIntoModelSpace(std::span<const KxDbObjectId> ids) {
    const KxDbOpened<> space(m_output->imp()->modelSpaceBlockId(), KxDb::kForWrite);
    m_status = space.status();
    // If the space did not open, the status keeps the loop from using it. The first entity that
    // fails ends the cloning.
    for (const KxDbObjectId id : ids) {
        if (isOk()) m_status = cloneEntity(id, *space);
    }
}

// The entities have been moved so that the old UCS is the new world; keeping the UCS as well would
// apply it twice.
void Wblock::resetUcs(const KxGePoint3d& basePoint) {
    header().setUcsorg({});
    header().setUcsxdir({1, 0, 0});
    header().setUcsydir({0, 1, 0});
    header().setPucsorg({});
    header().setPucsxdir({1, 0, 0});
    header().setPucsydir({0, 1, 0});
    header().setInsbase(basePoint);
}

Ozra::ErrorStatus Wblock::wblockEnd(const KxGeMatrix3d& toNewWorld, const KxGePoint3d& basePoint) {
    if (!isOk()) return m_status;

    kxedEditor()->wblockCloned(m_output, m_mapping, &m_source);
    // Until this is done the clones may still refer to objects of the source, so it comes before
    // the engine loads them.
    m_status = m_output->imp()->translateClonedIds(m_mapping, true);
    if (isOk()) {
        m_status = kxdbInsertTransformEntities(
            m_output, kxdbLiveEntitiesOf(m_output->imp()->modelSpaceBlockId()), toNewWorld);
        // Done even if some entity refused the transform; that failure is still returned.
        resetUcs(basePoint);
    }
    kxedEditor()->wblockEnded(m_output);
    return m_status;
}

}  // namespace

Ozra::ErrorStatus KxDbDatabase::wblock(KxDbDatabase*& output) {
    kxdbClearCloneOwnerCache();
    Wblock operation(*this, output);
    if (!operation.wblockBegin(true)) return operation.status();
    kxedEditor()->wblockBegin3(output, this);

    const KxGeMatrix3d toUcs = worldToModelUcs(*this);
    // The model space was cloned together with its entities, so none are added here. The insertion
    // base moves with them: with the UCS origin at (10,0,0) and world axes, a base of (15,0,0)
    // becomes (5,0,0).
    return operation.wblockEnd(toUcs, toUcs * insbase());
}

Ozra::ErrorStatus KxDbDatabase::wblock(KxDbDatabase*& output, KxDbObjectId blockId) {
    Wblock operation(*this, output);
    if (!operation.wblockBegin(false)) return operation.status();
    kxedEditor()->wblockBegin2(output, this, blockId);

    KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
    if (!block) return block.status();
    const KxGePoint3d origin = block->origin();
    // Only the origin is needed, so the block is closed before its entities are cloned.
    block.close();

    operation.cloneIntoModelSpace(kxdbLiveEntitiesOf(blockId));
    // The identity leaves the entities in the coordinates of the block, and the origin of the
    // block becomes the insertion base.
    return operation.wblockEnd({}, origin);
}

Ozra::ErrorStatus KxDbDatabase::wblock(KxDbDatabase*& output, const KxDbObjectIdArray& ids,
                                       const KxGePoint3d& basePoint) {
    Wblock operation(*this, output);
    if (!operation.wblockBegin(false)) return operation.status();
    kxedEditor()->wblockBegin1(output, this, basePoint);

    operation.cloneIntoModelSpace({ids.begin(), ids.end()});
    // Paper space has a UCS of its own in the header. It is used only if this drawing is current
    // and new entities would go to paper.
    const bool isOnPaper = imp()->isCurrent() && kxdbWorksInPaperSpace(*this);
    const KxDbImpHeader& header = imp()->header();
    return operation.wblockEnd(
        isOnPaper ? worldToUcs(header.pucsorg(), header.pucsxdir(), header.pucsydir())
                  : worldToModelUcs(*this),
        basePoint);
}
