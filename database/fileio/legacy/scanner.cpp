// The scanner's walk and its current entity. Making entities is in entity_maker.cpp.

#include "database/core/legacy/scanner.h"

#include <utility>

#include "database/core/fatal.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/record_classes.h"

struct KxDbScanState {
    KxDbSavedEntityRecord record;
    KxDbLegacyScanRecord scanRecord;
    KxDbScanPosition position;
    KxDbObjectId currentId;
    KxDbEntity* openEntity;
    bool isTemporary;
    bool ownsTemporary;
};

namespace {

constexpr char kModule[] = "scandr";
constexpr int kEntityRead = 0;
constexpr int kEndOfWalk = 1;

using Walk = KxDbEntitySpaceIterator;

/// The walk of the list that holds the owner is put aside, not sought again afterwards, since only
/// so it can tell when damaged links lead it in a circle.
void enterSubEntities(KxDbScanner& scanner, KxDbObjectId owner) {
    if (scanner.keepsFilterState) scanner.walk.saveToScanStack(scanner);
    scanner.outerWalk = scanner.walk;
    scanner.walk.startInside(owner);
}

void leaveSubEntities(KxDbScanner& scanner) {
    const KxDbObjectId owner = scanner.walk.ownerId();
    if (scanner.outerWalk.current() == owner) {
        scanner.walk = scanner.outerWalk;
    } else {
        scanner.walk.seek(owner);
    }
    scanner.outerWalk = {};
    scanner.walk.restoreFromScanStack(scanner);
    scanner.walk.step();
}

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
KxDbObjectId nextInWalk(KxDbScanner& scanner) {
    Walk& walk = scanner.walk;
    const KxDbLegacyState& legacy = kxdbLegacy();
    while (walk.done()) {
        if (walk.status() != Ozra::eOk) scanner.failure = walk.status();
        const KxDbObjectId ownerId = walk.ownerId();
        const KxDbObject* owner = kxdbPeek(ownerId);
        if (!owner || ownerId == legacy.paperSpaceId) return {};

        const KxDbImpEntity* end = kxdbPeekEntity(owner->imp()->endMarkerId());
        if (ownerId == legacy.modelSpaceId) {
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

Ozra::ErrorStatus readIntoRecord(KxDbScanner& scanner, KxDbObjectId id) {
    scanner.scanRecordDue.setNull();
    const auto status = id->fillLegacyScanRecord(scanner.scanRecord, &scanner.openEntity, false);
    if (status != Ozra::eOk) {
        kxdbEntityRecord().type = KxR12::kNoEntity;
        return status;
    }
    scanner.currentId = id;
    kxdbObjectToLegacy(scanner.openEntity);
    return Ozra::eOk;
}

bool isHiddenSplineFrame(const KxDbEntityRecord& record) {
    return record.type == KxR12::kVertex && (record.vertexFlags & KxR12::kSplineFrameVertex) &&
           !kxdbLegacy().header.splframe;
}

Ozra::ErrorStatus moveToRecordSpace(KxDbEntity& entity) {
    const KxDbLegacyState& legacy = kxdbLegacy();
    const bool wantsPaper = kxdbEntityRecord().paperSpace != 0;
    const KxDbObjectId from = wantsPaper ? legacy.modelSpaceId : legacy.paperSpaceId;
    const KxDbObject* target = kxdbPeek(wantsPaper ? legacy.paperSpaceId : legacy.modelSpaceId);
    if (!target || entity.ownerId() != from) return Ozra::eOk;

    const auto status = kxdbPeek(from)->imp()->entitySpace()->unlinkEntity(entity.objectId());
    return status == Ozra::eOk ? target->imp()->entitySpace()->linkLast(&entity) : status;
}

}  // namespace

KxDbScanner& kxdbScanner() {
    return kxdbLegacyContext().scanner();
}

void scandrReset() {
    scandrCloseEntity();
    kxdbScanner() = {};
    xdFree(kxdbCurrentEntityXdata());
    kxdbEntityRecord().sequenceOwner.setNull();
    kxdbLegacy().pendingBlockId.setNull();
}

void scandrForgetDatabase(const KxDbDatabase* database) {
    KxDbScanner& scanner = kxdbScanner();
    const auto isOfIt = [&](KxDbObjectId id) { return id && id.database() == database; };
    const auto forget = [&](KxDbObjectId& id) {
        if (isOfIt(id)) id.setNull();
    };

    if (isOfIt(scanner.scanRecordDue)) scandrScanRecord();
    if (isOfIt(scanner.currentId)) scandrCloseEntity();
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
    forget(kxdbEntityRecord().sequenceOwner);
    forget(kxdbLegacy().pendingBlockId);

    KxDbXdCursor& xdata = kxdbCurrentEntityXdata();
    if (isOfIt(xdata.sourceEntity) || (xdata.list && xdata.list->database() == database))
        xdFree(xdata);
}

// Walking ---------------------------------------------------------------------------------------

bool scandrStart() {
    Walk& walk = kxdbScanner().walk;
    walk = kxdbScanner().outerWalk = {};
    for (const KxDbObjectId space : {kxdbLegacy().modelSpaceId, kxdbLegacy().paperSpaceId}) {
        if (space) walk.startInside(space);
        if (!walk.done()) return true;
    }
    return false;
}

int scandrReadNext(bool withSplineFrames) {
    KxDbScanner& scanner = kxdbScanner();
    scanner.failure = Ozra::eOk;
    scandrCloseEntity();
    while (const KxDbObjectId id = nextInWalk(scanner)) {
        stepPast(scanner, id, !id.isErased());
        if (id.isErased()) continue;

        if (const auto status = readIntoRecord(scanner, id); status != Ozra::eOk) {
            scanner.failure = status;
            return kxdbLegacy().isRecovering ? kEntityRead : kEndOfWalk;
        }
        if (withSplineFrames || !isHiddenSplineFrame(kxdbEntityRecord())) return kEntityRead;
        scandrCloseEntity();
    }
    return kEndOfWalk;
}

Ozra::ErrorStatus scandrReadEntityById(KxDbObjectId id) {
    KxDbScanner& scanner = kxdbScanner();
    scandrCloseEntity();
    if (!id) return Ozra::eNullObjectId;
    if (const auto status = readIntoRecord(scanner, id); status != Ozra::eOk) return status;

    scanner.walk.seek(id);
    stepPast(scanner, id, true);
    return Ozra::eOk;
}

void kxdbSetScanFilterStack(const KxDbFilterStack* stack) {
    KxDbScanner& scanner = kxdbScanner();
    scanner.walk.setScanner(&scanner);
    scanner.walk.setFilterStack(stack);
}

void kxdbSetScanIteratorFlag(bool keepsFilterState) {
    kxdbScanner().keepsFilterState = keepsFilterState;
}

KxDbScanPosition scandrSavePosition() {
    const Walk& walk = kxdbScanner().walk;
    if (!walk.done()) return {walk.current()};

    Walk backward = walk;
    if (const KxDbObjectId last = backward.step(true))
        return {last, KxDbScanPosition::kAfterEntity};
    return {walk.ownerId(), KxDbScanPosition::kAtStartOfOwner};
}

void scandrRestorePosition(const KxDbScanPosition& position) {
    Walk& walk = kxdbScanner().walk;
    if (!position.id) {
        scandrStart();
    } else if (position.tag == KxDbScanPosition::kAtStartOfOwner) {
        walk.startInside(position.id);
    } else {
        walk.seek(position.id);
        if (position.tag == KxDbScanPosition::kAfterEntity) walk.step();
    }
}

void KxDbScanStateDeleter::operator()(KxDbScanState* state) const {
    if (state->openEntity && !state->isTemporary) state->openEntity->close();
    if (state->ownsTemporary) delete state->openEntity;
    delete state;
}

KxDbScanStatePtr scandrSaveState() {
    KxDbScanner& scanner = kxdbScanner();
    KxDbScanStatePtr state(new KxDbScanState{
        kxdbSaveEntityRecord(), scandrScanRecord(), scandrSavePosition(), scanner.currentId,
        scanner.openEntity, scanner.isTemporary, scanner.ownsTemporary});
    scandrForgetCurrent();
    kxdbEntityRecord().type = KxR12::kNoEntity;
    return state;
}

void scandrRestoreState(KxDbScanStatePtr state) {
    KxDbScanner& scanner = kxdbScanner();
    scandrCloseEntity();
    scandrRestorePosition(state->position);
    kxdbRestoreEntityRecord(std::move(state->record));
    scanner.scanRecord = state->scanRecord;
    scanner.scanRecordDue.setNull();
    scanner.currentId = state->currentId;
    scanner.openEntity = std::exchange(state->openEntity, nullptr);
    scanner.isTemporary = state->isTemporary;
    scanner.ownsTemporary = state->ownsTemporary;
}

// The current entity ----------------------------------------------------------------------------

KxDbObjectId scandrCurrentId() {
    return kxdbScanner().currentId;
}

const KxDbLegacyScanRecord& scandrScanRecord() {
    KxDbScanner& scanner = kxdbScanner();
    const KxDbObjectId id = std::exchange(scanner.scanRecordDue, {});
    if (!id) return scanner.scanRecord;

    // One that is no longer current is opened for the while; one that cannot be leaves the record
    // as it was.
    const bool isOpen = id == scanner.currentId && scanner.openEntity && !scanner.isTemporary;
    id->fillLegacyScanRecord(scanner.scanRecord, nullptr, isOpen);
    return scanner.scanRecord;
}

void scandrForgetCurrent() {
    KxDbScanner& scanner = kxdbScanner();
    scanner.openEntity = nullptr;
    scanner.currentId.setNull();
    scanner.isTemporary = false;
    scanner.ownsTemporary = false;
    scanner.isSetByCaller = false;
}

void scandrCloseEntity() {
    const KxDbScanner& scanner = kxdbScanner();
    if (scanner.isTemporary) return scandrReleaseEntity();

    KxDbEntity* entity = scanner.openEntity;
    scandrForgetCurrent();
    if (entity) kxdbRequire(kModule, entity->close());
}

void scandrReleaseEntity() {
    const KxDbScanner& scanner = kxdbScanner();
    const std::unique_ptr<KxDbEntity> owned(scanner.ownsTemporary ? scanner.openEntity : nullptr);
    scandrForgetCurrent();
}

void scandrSetCurrentEntity(KxDbEntity* entity, const KxDbLegacyScanRecord& scanRecord) {
    KxDbScanner& scanner = kxdbScanner();
    if (!scanner.isSetByCaller) scandrCloseEntity();
    scanner.openEntity = entity;
    scanner.currentId = entity->objectId();
    scanner.scanRecord = scanRecord;
    scanner.scanRecordDue.setNull();
    scanner.isSetByCaller = true;
    if (scanner.currentId) scanner.walk.seek(scanner.currentId);
    kxdbEntityRecord().type = KxR12::kNoEntity;
}

bool scandrLoadEntity(KxDbEntity* entity, bool owns) {
    KxDbScanner& scanner = kxdbScanner();
    scandrCloseEntity();
    kxdbObjectToLegacy(entity);
    scanner.openEntity = entity;
    scanner.currentId = entity->objectId();
    scanner.isTemporary = true;
    scanner.ownsTemporary = owns;
    return owns;
}

Ozra::ErrorStatus scandrUpgradeCurrent() {
    const KxDbEntity* entity = kxdbScanner().openEntity;
    return entity ? entity->imp()->upgradeOpen(true) : Ozra::eNullEntityPointer;
}

Ozra::ErrorStatus scandrDowngradeCurrent() {
    const KxDbEntity* entity = kxdbScanner().openEntity;
    if (!entity) return Ozra::eNullEntityPointer;
    entity->imp()->xDataFromLegacy();
    return entity->imp()->downgradeOpen();
}

Ozra::ErrorStatus scandrWriteEntity(bool moveAllowed) {
    KxDbScanner& scanner = kxdbScanner();
    Ozra::ErrorStatus status = scandrUpgradeCurrent();
    if (status != Ozra::eOk) return status;

    KxDbObject* object = scanner.openEntity;
    status = kxdbUpdateEntityFromLegacy(object);
    KxDbEntity* entity = scanner.openEntity = static_cast<KxDbEntity*>(object);
    if (status == Ozra::eOk && moveAllowed) status = moveToRecordSpace(*entity);

    entity->recordGraphicsModified(false);
    kxdbRequire(kModule, entity->downgradeOpen());
    return status;
}

void kxdbFromLegacyInDatabase(KxDbEntity* entity, KxDbDatabase* database) {
    KxDbDatabase* const current = std::exchange(kxdbLegacy().currentDrawing, database);
    entity->imp()->fromLegacy();
    kxdbLegacy().currentDrawing = current;
}

void scandrStubExtents(KxDbStub* stub, int32_t extents[6]) {
    stub->getCachedExtents(extents);
}
