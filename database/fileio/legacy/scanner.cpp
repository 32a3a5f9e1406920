// The scanner's walk and its current entity. Making entities is in entity_maker.cpp.

#include "database/core/legacy/scanner.h"

#include <utility>

#include "database/core/database_impl.h"
#include "database/core/fatal.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/record_classes.h"

// What a nested use of the scanner must put aside. While it holds an open entity it answers for
// closing or deleting it, until scandrRestoreState takes the entity back. scandrSaveState fills
// the members by position, so their order matters there.
struct KxDbScanState {
    KxDbSavedEntityRecord record;
    KxDbLegacyScanRecord scanRecord;
    KxDbScanPosition position;
    KxDbObjectId currentId;
    KxDbEntity* openEntity;
    // A temporary entity is never closed. It is deleted if ownsTemporary is set, and otherwise
    // left to whoever passed it in.
    bool isTemporary;
    bool ownsTemporary;
};

namespace {

constexpr char kModule[] = "scandr";
// These are what scandrReadNext returns, so zero means that there is an entity and not that there
// is none.
constexpr int kEntityRead = 0;
constexpr int kEndOfWalk = 1;

using Walk = KxDbEntitySpaceIterator;

/// The walk of the list that holds the owner is put aside, not sought again afterwards, since only
/// so it can tell when damaged links lead it in a circle.
void enterSubEntities(KxDbScanner& scanner, KxDbObjectId owner) {
    // The filter state is saved before the walk is replaced. leaveSubEntities restores it once the
    // outer walk is back.
    if (scanner.keepsFilterState) scanner.walk.saveToScanStack(scanner);
    scanner.outerWalk = scanner.walk;
    scanner.walk.startInside(owner);
}

void leaveSubEntities(KxDbScanner& scanner) {
    const KxDbObjectId owner = scanner.walk.ownerId();
    // The walk that was put aside is used only if it still stands on the owner. Otherwise, as
    // after scandrReadEntityById has landed among sub-entities, the owner is sought afresh.
    if (scanner.outerWalk.current() == owner) {
        scanner.walk = scanner.outerWalk;
    } else {
        scanner.walk.seek(owner);
    }
    scanner.outerWalk = {};
    scanner.walk.restoreFromScanStack(scanner);
    // The owner was handed out before its sub-entities, so the walk has to go past it. Without
    // this step it would enter the same list again.
    scanner.walk.step();
}

// Moves the walk off an entity before that entity is handed out. After an end marker it goes back
// to the owner's list, or ends if the owner is no entity. An entity with a list of its own is
// entered, unless the walk is already among sub-entities: the walk goes one level deep.
void stepPast(KxDbScanner& scanner, KxDbObjectId id, bool mayEnter) {
    Walk& walk = scanner.walk;
    KxDbImpEntity* entity = kxdbPeekEntity(id);
    const bool isAmongSubEntities = kxdbPeekEntity(walk.ownerId()) != nullptr;
    if (walk.state() == Walk::kOnEndMarker) {
        if (isAmongSubEntities) return leaveSubEntities(scanner);
        walk = {};
    } else if (mayEnter && entity && entity->entitySpace() && !isAmongSubEntities) {
        enterSubEntities(scanner, id);
    } else {
        walk.step();
    }
}

/// Takes the walk on from a list that it has come to the end of. Null at the end of all.
KxDbObjectId nextInWalk(KxDbScanner& scanner, const KxDbLegacyState& legacy) {
    Walk& walk = scanner.walk;
    while (walk.done()) {
        // A walk that stopped on an error is noted but goes on as if its list had ended, so the
        // caller has to look at failure as well as at the result.
        if (walk.status() != Ozra::eOk) scanner.failure = walk.status();
        const KxDbObjectId ownerId = walk.ownerId();
        const KxDbObject* owner = kxdbPeek(ownerId);
        if (!owner || ownerId == legacy.paperSpaceId) return {};

        const KxDbImpEntity* end = kxdbPeekEntity(owner->imp()->endMarkerId());
        // The spaces are tested before the markers, so a marker of model space is not handed out
        // here.
        if (ownerId == legacy.modelSpaceId) {
            // The marker is believed only if it names this owner as its own, is a marker entity
            // and is not a block's begin.
            walk.startInside(legacy.paperSpaceId);
        } else if (end && end->ownerId() == ownerId && kxdbIsMarkerEntity(end->object()) &&
                   end->legacyType() != KxR12::kBlock) {
            walk.seek(end->objectId());
        } else if (owner->imp()->isEntity()) {
            leaveSubEntities(scanner);
        } else {
            return {};
        }
    }
    return walk.current();
}

Ozra::ErrorStatus readIntoRecord(KxDbLegacyContext& context, KxDbObjectId id) {
    KxDbScanner& scanner = context.scanner();
    // The scan record is about to be filled for another entity, so a fill still due for an earlier
    // one must not overwrite it later.
    scanner.scanRecordDue.setNull();
    const auto status = id->fillLegacyScanRecord(scanner.scanRecord, &scanner.openEntity, false);
    if (status != Ozra::eOk) {
        // The record would otherwise still hold the entity read before, and pass for this one.
        context.entityRecord().type = KxR12::kNoEntity;
        return status;
    }
    scanner.currentId = id;
    kxdbObjectToLegacy(context, scanner.openEntity);
    return Ozra::eOk;
}

// Frame vertices of a splined polyline count as hidden while the drawing's splframe is zero.
bool isHiddenSplineFrame(KxDbLegacyContext& context) {
    const KxDbEntityRecord& record = context.entityRecord();
    return record.type == KxR12::kVertex && (record.vertexFlags & KxR12::kSplineFrameVertex) &&
           !context.state().header.splframe;
}

// Acts only on an entity that lies in the opposite space of the two. One in a block, among
// sub-entities or already in the right space stays, and that counts as success.
Ozra::ErrorStatus moveToRecordSpace(KxDbLegacyContext& context, KxDbEntity& entity) {
    const KxDbLegacyState& legacy = context.state();
    const bool wantsPaper = context.entityRecord().paperSpace != 0;
    const KxDbObjectId from = wantsPaper ? legacy.modelSpaceId : legacy.paperSpaceId;
    const KxDbObject* target = kxdbPeek(wantsPaper ? legacy.paperSpaceId : legacy.modelSpaceId);
    if (!target || entity.ownerId() != from) return Ozra::eOk;

    const auto status = kxdbPeek(from)->imp()->entitySpace()->unlinkEntity(entity.objectId());
    // It is linked only once it is out of the old list, so that it is never in both.
    return status == Ozra::eOk ? target->imp()->entitySpace()->linkLast(&entity) : status;
}

}  // namespace

KxDbScanner& kxdbScanner() {
    return kxdbLegacyContext().scanner();
}

KxDbScanner& kxdbScannerOf(KxDbLegacyContext& context) {
    return context.scanner();
}

void scandrReset(KxDbLegacyContext& context) {
    // It has to come before the scanner is cleared, which would lose the pointer and leave the
    // entity open.
    scandrCloseEntity(context.scanner());
    context.scanner() = {};
    xdFree(context.entityXdata());
    context.entityRecord().sequenceOwner.setNull();
    context.state().pendingBlockId.setNull();
}

// Clears what the context holds of one database and leaves what belongs to others, so a scan in
// another drawing can go on.
void scandrForgetDatabase(KxDbLegacyContext& context, const KxDbDatabase* database) {
    KxDbScanner& scanner = context.scanner();
    const auto isOfIt = [&](KxDbObjectId id) { return id && id.database() == database; };
    const auto forget = [&](KxDbObjectId& id) {
        if (isOfIt(id)) id.setNull();
    };

    // A scan record still due is read now, while its entity can still be reached. It comes before
    // the close, so that an entity which is still open need not be opened again.
    if (isOfIt(scanner.scanRecordDue)) scandrScanRecord(scanner);
    if (isOfIt(scanner.currentId)) scandrCloseEntity(scanner);
    for (Walk* walk : {&scanner.walk, &scanner.outerWalk}) {
        if (isOfIt(walk->ownerId())) *walk = {};
    }
    for (KxDbEntityMaker* maker : {&scanner.spaceMaker, &scanner.blockMaker}) {
        forget(maker->owner);
        forget(maker->complexEntity);
    }
    forget(scanner.lastEntities.id);
    for (KxDbObjectId& id : scanner.lastEntities.earlierInModelSpace) forget(id);
    for (KxDbObjectId& id : scanner.lastEntities.earlierInPaperSpace) forget(id);
    forget(context.entityRecord().sequenceOwner);
    forget(context.state().pendingBlockId);

    KxDbXdCursor& xdata = context.entityXdata();
    if (isOfIt(xdata.sourceEntity) || (xdata.list && xdata.list->database() == database))
        xdFree(xdata);
}

// Walking ---------------------------------------------------------------------------------------

bool scandrStart(KxDbLegacyContext& context) {
    KxDbScanner& scanner = context.scanner();
    Walk& walk = scanner.walk;
    walk = scanner.outerWalk = {};
    const KxDbLegacyState& legacy = context.state();
    // Model space comes first, as in nextInWalk. An empty one is passed over, and false means that
    // neither space holds an entity.
    for (const KxDbObjectId space : {legacy.modelSpaceId, legacy.paperSpaceId}) {
        if (space) walk.startInside(space);
        if (!walk.done()) return true;
    }
    return false;
}

int scandrReadNext(KxDbLegacyContext& context, bool withSplineFrames) {
    KxDbScanner& scanner = context.scanner();
    scanner.failure = Ozra::eOk;
    scandrCloseEntity(scanner);
    while (const KxDbObjectId id = nextInWalk(scanner, context.state())) {
        // The walk moves on before the entity is read, so it no longer depends on what the caller
        // does to the entity. An erased one is stepped over without entering its list.
        stepPast(scanner, id, !id.isErased());
        if (id.isErased()) continue;

        if (const auto status = readIntoRecord(context, id); status != Ozra::eOk) {
            scanner.failure = status;
            // During recovery an unreadable entity counts as read, with type kNoEntity in the
            // record and the reason in failure, so that the caller can go on to the next.
            // Otherwise it ends the scan.
            return context.state().isRecovering ? kEntityRead : kEndOfWalk;
        }
        if (withSplineFrames || !isHiddenSplineFrame(context)) return kEntityRead;
        // A hidden vertex has already been opened by the read, so it is closed before the next one
        // takes its place.
        scandrCloseEntity(scanner);
    }
    return kEndOfWalk;
}

Ozra::ErrorStatus scandrReadEntityById(KxDbLegacyContext& context, KxDbObjectId id) {
    KxDbScanner& scanner = context.scanner();
    // The former entity is closed even when the id turns out to be null or unreadable.
    scandrCloseEntity(scanner);
    if (!id) return Ozra::eNullObjectId;
    if (const auto status = readIntoRecord(context, id); status != Ozra::eOk) return status;

    // The walk is moved only after a successful read, and then past the entity, so that
    // scandrReadNext goes on with what follows it.
    scanner.walk.seek(id);
    stepPast(scanner, id, true);
    return Ozra::eOk;
}

void kxdbSetScanFilterStack(KxDbScanner& scanner, const KxDbFilterStack* stack) {
    scanner.walk.setScanner(&scanner);
    scanner.walk.setFilterStack(stack);
}

void kxdbSetScanIteratorFlag(KxDbScanner& scanner, bool keepsFilterState) {
    scanner.keepsFilterState = keepsFilterState;
}

// Three cases: the entity that the walk stands on; at the end of a list, the last entity with a
// tag that says after it; for a list with nothing to step back to, its owner. A walk without an
// owner gives a null id, which scandrRestorePosition takes as a fresh start.
KxDbScanPosition scandrSavePosition(const KxDbScanner& scanner) {
    const Walk& walk = scanner.walk;
    if (!walk.done()) return {walk.current()};

    // A copy steps back, so that the scanner's own walk stays at the end.
    Walk backward = walk;
    if (const KxDbObjectId last = backward.step(true))
        return {last, KxDbScanPosition::kAfterEntity};
    return {walk.ownerId(), KxDbScanPosition::kAtStartOfOwner};
}

void scandrRestorePosition(KxDbLegacyContext& context, const KxDbScanPosition& position) {
    Walk& walk = context.scanner().walk;
    if (!position.id) {
        scandrStart(context);
    } else if (position.tag == KxDbScanPosition::kAtStartOfOwner) {
        walk.startInside(position.id);
    } else {
        walk.seek(position.id);
        if (position.tag == KxDbScanPosition::kAfterEntity) walk.step();
    }
}

// For a state that is dropped without being restored: its entity is closed, or deleted if it is an
// owned temporary. After a restore the pointer is null and only the state itself goes.
void KxDbScanStateDeleter::operator()(KxDbScanState* state) const {
    if (state->openEntity && !state->isTemporary) state->openEntity->close();
    if (state->ownsTemporary) delete state->openEntity;
    delete state;
}

KxDbScanStatePtr scandrSaveState(KxDbLegacyContext& context) {
    KxDbScanner& scanner = context.scanner();
    // Braces evaluate their values from left to right. All of them are read before
    // scandrForgetCurrent clears the scanner, and a scan record still due is filled here while its
    // entity is current.
    KxDbScanStatePtr state(new KxDbScanState{
        kxdbSaveEntityRecord(context), scandrScanRecord(scanner), scandrSavePosition(scanner),
        scanner.currentId, scanner.openEntity, scanner.isTemporary, scanner.ownsTemporary});
    // Forgotten and not closed, because the state now holds the open entity.
    scandrForgetCurrent(scanner);
    context.entityRecord().type = KxR12::kNoEntity;
    return state;
}

void scandrRestoreState(KxDbLegacyContext& context, KxDbScanStatePtr state) {
    KxDbScanner& scanner = context.scanner();
    // Whatever the nested use left open is closed before the saved entity takes its place.
    scandrCloseEntity(scanner);
    scandrRestorePosition(context, state->position);
    kxdbRestoreEntityRecord(context, std::move(state->record));
    scanner.scanRecord = state->scanRecord;
    scanner.scanRecordDue.setNull();
    scanner.currentId = state->currentId;
    // The state lets go of the entity, or its deleter would close it at the end of this call.
    scanner.openEntity = std::exchange(state->openEntity, nullptr);
    scanner.isOpenEntityReadInPlace = false;
    scanner.isTemporary = state->isTemporary;
    scanner.ownsTemporary = state->ownsTemporary;
}

// The current entity ----------------------------------------------------------------------------

KxDbObjectId scandrCurrentId(const KxDbScanner& scanner) {
    return scanner.currentId;
}

const KxDbLegacyScanRecord& scandrScanRecord(KxDbScanner& scanner) {
    // The fill is put off until somebody asks. The id is cleared as it is taken, so the record is
    // filled once however often it is asked for.
    const KxDbObjectId id = std::exchange(scanner.scanRecordDue, {});
    if (!id) return scanner.scanRecord;

    // One that is no longer current is opened for the while; one that cannot be leaves the record
    // as it was.
    const bool isOpen = id == scanner.currentId && scanner.openEntity && !scanner.isTemporary;
    id->fillLegacyScanRecord(scanner.scanRecord, nullptr, isOpen);
    return scanner.scanRecord;
}

// Clears the scanner's hold without closing or deleting anything. Callers that still need the
// entity or its flags copy them first.
void scandrForgetCurrent(KxDbScanner& scanner) {
    scanner.openEntity = nullptr;
    scanner.isOpenEntityReadInPlace = false;
    scanner.currentId.setNull();
    scanner.isTemporary = false;
    scanner.ownsTemporary = false;
    scanner.isSetByCaller = false;
}

void scandrCloseEntity(KxDbScanner& scanner) {
    if (scanner.isTemporary) return scandrReleaseEntity(scanner);

    KxDbEntity* entity = scanner.openEntity;
    // Both values are copied out because scandrForgetCurrent clears them. The scanner has already
    // let go of the entity when it is closed.
    const bool isReadInPlace = scanner.isOpenEntityReadInPlace;
    scandrForgetCurrent(scanner);
    if (!entity) return;
    // Where the entity is open for read alone, its close would do no more than this.
    if (isReadInPlace && entity->imp()->endReadInPlace()) return;
    kxdbRequire(kModule, entity->close());
}

void scandrReleaseEntity(KxDbScanner& scanner) {
    // Takes the pointer before it is cleared. An owned entity is deleted on return, when the
    // scanner no longer points to it, and one that is not owned is left alone.
    const std::unique_ptr<KxDbEntity> owned(scanner.ownsTemporary ? scanner.openEntity : nullptr);
    scandrForgetCurrent(scanner);
}

void scandrSetCurrentEntity(KxDbLegacyContext& context, KxDbEntity* entity,
                            const KxDbLegacyScanRecord& scanRecord) {
    KxDbScanner& scanner = context.scanner();
    // An entity that an earlier call here put in is not closed when the next replaces it. One that
    // the scanner opened itself is.
    if (!scanner.isSetByCaller) scandrCloseEntity(scanner);
    scanner.openEntity = entity;
    scanner.isOpenEntityReadInPlace = false;
    scanner.currentId = entity->objectId();
    scanner.scanRecord = scanRecord;
    scanner.scanRecordDue.setNull();
    scanner.isSetByCaller = true;
    // An entity that is not in a database has a null id, and the walk then stays where it was.
    if (scanner.currentId) scanner.walk.seek(scanner.currentId);
    // The entity's data has not been written to the record, so the record must not pass for it.
    context.entityRecord().type = KxR12::kNoEntity;
}

bool scandrLoadEntity(KxDbLegacyContext& context, KxDbEntity* entity, bool owns) {
    KxDbScanner& scanner = context.scanner();
    scandrCloseEntity(scanner);
    // The record is filled after the former entity is closed and before the scanner takes the new
    // one. The walk is not moved.
    kxdbObjectToLegacy(context, entity);
    scanner.openEntity = entity;
    scanner.isOpenEntityReadInPlace = false;
    scanner.currentId = entity->objectId();
    scanner.isTemporary = true;
    scanner.ownsTemporary = owns;
    return owns;
}

Ozra::ErrorStatus scandrUpgradeCurrent(const KxDbScanner& scanner) {
    const KxDbEntity* entity = scanner.openEntity;
    return entity ? entity->imp()->upgradeOpen(true) : Ozra::eNullEntityPointer;
}

Ozra::ErrorStatus scandrDowngradeCurrent(KxDbLegacyContext& context) {
    const KxDbEntity* entity = context.scanner().openEntity;
    if (!entity) return Ozra::eNullEntityPointer;
    // The extended data is taken over while the entity is still open for write, so this has to
    // come before the downgrade.
    entity->imp()->xDataFromLegacy(context);
    return entity->imp()->downgradeOpen();
}

Ozra::ErrorStatus scandrWriteEntity(KxDbLegacyContext& context, bool moveAllowed) {
    KxDbScanner& scanner = context.scanner();
    Ozra::ErrorStatus status = scandrUpgradeCurrent(scanner);
    if (status != Ozra::eOk) return status;

    KxDbObject* object = scanner.openEntity;
    status = kxdbUpdateEntityFromLegacy(context, object);
    // The update may have deleted the entity and put one of another class in its place, so the
    // scanner's pointer is renewed whatever the status, and the old one must not be used again.
    KxDbEntity* entity = scanner.openEntity = static_cast<KxDbEntity*>(object);
    scanner.isOpenEntityReadInPlace = false;
    if (status == Ozra::eOk && moveAllowed) status = moveToRecordSpace(context, *entity);

    entity->recordGraphicsModified(false);
    // A failed update or move is downgraded too, so the entity does not stay open for write. The
    // status returned is still that of the update or move.
    kxdbRequire(kModule, entity->downgradeOpen());
    return status;
}

void kxdbFromLegacyInDatabase(KxDbLegacyContext& context, KxDbEntity* entity,
                              KxDbDatabase* database) {
    KxDbLegacyState& legacy = context.state();
    // The engine's current drawing is the given database for the length of the read alone, and is
    // put back after it.
    KxDbDatabase* const current = std::exchange(legacy.currentDrawing, database);
    entity->imp()->fromLegacy(context);
    legacy.currentDrawing = current;
}

void scandrStubExtents(KxDbStub* stub, int32_t extents[6]) {
    stub->getCachedExtents(extents);
}

// The forms on the context in use -----------------------------------------------------------------

void scandrForgetDatabase(const KxDbDatabase* database) {
    scandrForgetDatabase(kxdbLegacyContext(), database);
}

KxDbScanStatePtr scandrSaveState() {
    return scandrSaveState(kxdbLegacyContext());
}

void scandrRestoreState(KxDbScanStatePtr state) {
    scandrRestoreState(kxdbLegacyContext(), std::move(state));
}

void scandrCloseEntityOf(const KxDbDatabase* drawing) {
    KxDbLegacyContext* context = drawing ? drawing->imp()->legacyContext() : nullptr;
    // Without a drawing, or with one that is current in no context, the entity of the context in
    // use is closed.
    scandrCloseEntity(context ? context->scanner() : kxdbScanner());
}
