// How the scanner puts new entities into the current drawing.

#include <algorithm>
#include <span>

#include "database/core/database_impl.h"
#include "database/core/legacy/scanner.h"
#include "database/core/legacy/xdata_cursor.h"
#include "database/core/peek.h"
#include "database/entities/complex_entity_impl.h"
#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/record_classes.h"
#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/face.h"
#include "database/include/line.h"
#include "database/include/opened.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/read_peek.h"
#include "database/runtime/host_hooks.h"

namespace {

enum Message {
    kSequenceNotEnded = 16141,
    kMisplacedEntity = 16143,
    kNoNewHandle = 16144,
    kStopping = 16145,
};

/// Answers whether the operation goes on.
bool report(KxDbLegacyContext& context, Message message, int type) {
    KxDbLegacyState& legacy = context.state();
    if (legacy.isRecovering) return true;

    const std::string text = kxdbFormat(kxdbString(message), kxdbLegacyTypeName(type));
    const bool isOldDrawing = legacy.header.unnamedShort1 < KxR12::kFirstWithChecksums;
    if (isOldDrawing || !context.scanner().stopsOnMessage) {
        kxdbPrintf("%s\n", text.c_str());
        return true;
    }
    kxdbNoteDamage(legacy, text + kxdbString(kStopping));
    return false;
}

/// Whether nothing that a read brings after an entity of the class (members of a sequence, the
/// contents of a block, a style) can change the extents that the entity has when it is appended.
bool isSelfContainedClass(const KxRxClass* type) {
    return type == KxDbLine::desc() || type == KxDbPoint::desc() || type == KxDbCircle::desc() ||
           type == KxDbArc::desc() || type == KxDbPolyline::desc() || type == KxDbFace::desc();
}

/// The same for the entity, whose class is known to be one of those or not: a dictionary that it
/// has could change them too.
bool hasExtentsOfItsOwn(const KxDbEntity& entity, bool isOfSelfContainedClass) {
    return isOfSelfContainedClass && !entity.imp()->extensionDictionary();
}

bool isHandleFailure(Ozra::ErrorStatus status) {
    return status >= Ozra::eHandleExists && status <= Ozra::eBrokenHandle;
}

/// One entity on its way into the drawing.
class Arrival {
public:
    Arrival(KxDbLegacyContext& context, KxDbEntityMaker& maker, KxDbEntity& entity, bool keepHandle)
        : m_context(context),
          m_maker(maker),
          m_entity(entity),
          m_type(std::abs(entity.imp()->legacyType())),
          m_keepHandle(keepHandle && !recordHandle().isNull()) {}

    Ozra::ErrorStatus place();

private:
    /// The record is asked for only where its handle counts, so that the append of an entity
    /// that has its id leaves a record that is still owed as it is.
    KxDbHandle& recordHandle() { return m_context.entityRecord().handle; }
    bool isMarker() const {
        return m_type == KxR12::kBlock || m_type == KxR12::kEndBlock ||
               m_type == KxR12::kSequenceEnd;
    }
    bool isProperlyNested() const;
    bool fitsTarget() const;
    bool abandonComplexEntity();
    Ozra::ErrorStatus append();
    Ozra::ErrorStatus appendAt(KxDbImpObject& target, const KxDbHandle& handle);
    Ozra::ErrorStatus appendWithNewHandle(KxDbImpObject& target);
    Ozra::ErrorStatus setAsMarker(KxDbObjectId targetId) const;
    void gatherExtents() const;
    void updateMaker();

    KxDbLegacyContext& m_context;
    KxDbEntityMaker& m_maker;
    KxDbEntity& m_entity;
    int m_type;
    bool m_keepHandle;
};

bool Arrival::isProperlyNested() const {
    // A DXF file defines the two spaces as blocks, so only the block maker may end one.
    if (m_type == KxR12::kEndBlock && &m_maker == &m_context.scanner().spaceMaker) return false;
    return (m_type == KxR12::kBlock) == m_maker.owner.isNull();
}

/// The lists check their own members.
bool Arrival::fitsTarget() const {
    return !isMarker() || (m_type == KxR12::kSequenceEnd) != m_maker.complexEntity.isNull();
}

/// Ends a sequence whose end did not come. Answers whether the operation goes on.
bool Arrival::abandonComplexEntity() {
    const KxDbObjectId id = std::exchange(m_maker.complexEntity, {});
    KxDbImpEntity* owner = kxdbPeekEntity(id);
    // Closing it gives it a sequence end.
    KxDbOpened<> writer;
    writer.openWith(
        [&](KxDbObject*& object) { return id->openObject(object, KxDb::kForWrite, true, true); });
    if (writer && !owner->endMarkerId()) owner->setEndMarker({});
    return report(m_context, kSequenceNotEnded, m_type);
}

Ozra::ErrorStatus Arrival::appendAt(KxDbImpObject& target, const KxDbHandle& handle) {
    if (isMarker()) return target.databaseImp()->addObjectAtHandle(nullptr, &m_entity, handle);
    KxDbObjectId id;
    return target.entitySpace()->appendEntityWithHandle(&m_entity, handle, id);
}

Ozra::ErrorStatus Arrival::appendWithNewHandle(KxDbImpObject& target) {
    KxDbHandle handle;
    target.databaseImp()->allocateHandle(handle);
    const Ozra::ErrorStatus status = appendAt(target, handle);
    if (status == Ozra::eOk) recordHandle() = handle;

    const bool triesOwnHandle = isHandleFailure(status) && report(m_context, kNoNewHandle, m_type);
    return triesOwnHandle ? appendAt(target, recordHandle()) : status;
}

Ozra::ErrorStatus Arrival::setAsMarker(KxDbObjectId targetId) const {
    KxDbOpened<> target;
    target.openWith([&](KxDbObject*& object) {
        return targetId->openObject(object, KxDb::kForWrite, true, true);
    });
    if (!target) return target.status();

    const KxDbObjectId id = m_entity.objectId();
    return m_type == KxR12::kBlock ? target->imp()->setBeginMarker(id)
                                   : target->imp()->setEndMarker(id);
}

Ozra::ErrorStatus Arrival::append() {
    const KxDbObjectId targetId = m_maker.complexEntity ? m_maker.complexEntity : m_maker.owner;
    const KxDbObject* target = kxdbPeek(targetId);
    KxDbEntitySpace* space = target ? target->imp()->entitySpace() : nullptr;
    if (!space) return Ozra::eNoInternalSpace;
    if (!fitsTarget()) return Ozra::eIllegalEntityType;

    Ozra::ErrorStatus status = Ozra::eOk;
    if (m_entity.objectId()) {
        if (!isMarker()) status = space->addEntity(&m_entity);
    } else if (m_keepHandle) {
        status = appendAt(*target->imp(), recordHandle());
    } else {
        status = appendWithNewHandle(*target->imp());
    }
    return status == Ozra::eOk && isMarker() ? setAsMarker(targetId) : status;
}

/// The extents of a new entity of the model space, which the read gathers, for an entity whose
/// class is known to have extents of its own or not.
void gatherExtentsOf(const KxDbEntity& entity, KxDbKeptExtents& kept, bool isOfSelfContainedClass) {
    if (!kept.isGathering() || entity.imp()->isErased()) return;
    if (!hasExtentsOfItsOwn(entity, isOfSelfContainedClass)) return kept.giveUp();
    KxDbExtents extents;
    if (entity.getGeomExtents(extents) == Ozra::eOk) kept.gather(extents);
}

void gatherExtentsOf(const KxDbEntity& entity, KxDbKeptExtents& kept) {
    gatherExtentsOf(entity, kept, isSelfContainedClass(entity.isA()));
}

/// A read that fills a drawing measures its model space as it appends to it.
void Arrival::gatherExtents() const {
    if (isMarker() || m_maker.complexEntity) return;
    KxDbImpDatabase* database = m_entity.imp()->databaseImp();
    if (!database || m_entity.ownerId() != database->modelSpaceBlockId()) return;
    gatherExtentsOf(m_entity, database->keptExtents());
}

/// The scanner keeps the last entities appended to either space.
void noteLastEntity(KxDbLegacyContext& context, const KxDbEntityMaker& maker, KxDbObjectId id) {
    const KxDbLegacyState& legacy = context.state();
    const bool toPaperSpace = maker.owner == legacy.paperSpaceId;
    if (!maker.complexEntity && (toPaperSpace || maker.owner == legacy.modelSpaceId)) {
        context.scanner().lastEntities.note(id, toPaperSpace);
    }
}

void Arrival::updateMaker() {
    const KxDbObjectId id = m_entity.objectId();
    noteLastEntity(m_context, m_maker, id);

    if (m_type == KxR12::kSequenceEnd) m_maker.complexEntity.setNull();
    if (m_type == KxR12::kEndBlock) m_maker.owner.setNull();
    if (!m_entity.imp()->entitySpace()) return;

    m_maker.complexEntity = id;
    auto& owner = static_cast<KxDbImpComplexEntity&>(*m_entity.imp());
    // Its sequence end is still to come, so closing it must not make one.
    if (!owner.endMarkerId()) owner.suppressSequenceEnd();
}

Ozra::ErrorStatus Arrival::place() {
    if (!isProperlyNested()) {
        report(m_context, kMisplacedEntity, m_type);
        return Ozra::eIllegalEntityType;
    }
    if (m_type == KxR12::kBlock) {
        m_maker = {std::exchange(m_context.state().pendingBlockId, {}), {}};
    }

    Ozra::ErrorStatus status = append();
    if (status == Ozra::eIllegalEntityType && m_maker.complexEntity) {
        if (!abandonComplexEntity()) return status;
        status = append();
    }
    if (status == Ozra::eIllegalEntityType) report(m_context, kMisplacedEntity, m_type);
    if (status != Ozra::eOk) return status;
    gatherExtents();
    updateMaker();
    return status;
}

void discard(KxDbEntity* entity) {
    entity->imp()->notifyGoodbye();
    if (entity->objectId()) entity->cancel();
    if (entity->objectId()) entity->imp()->unbindStub();
    delete entity;
}

/// The walk moves past the new entity of that space of that owner. One that was appended last to
/// a list of a space or block leaves an unfiltered walk at the list's end, which needs no look at
/// the list.
void walkPastIn(KxDbScanner& scanner, KxDbObjectId id, const KxDbEntitySpace* space,
                KxDbObjectId ownerId) {
    KxDbEntitySpaceIterator& walk = scanner.walk;
    if (space && space->lastEntityId() == id && !walk.filterStack()) {
        walk.standPastEndOf(ownerId);
        return;
    }
    walk.seek(id);
    walk.step();
}

void walkPast(KxDbScanner& scanner, const KxDbEntity& entity) {
    const KxDbObjectId ownerId = entity.ownerId();
    const KxDbObject* owner = kxdbPeek(ownerId);
    const KxDbEntitySpace* space = owner ? owner->imp()->entitySpace() : nullptr;
    walkPastIn(scanner, entity.objectId(), space, ownerId);
}

/// The new entity, which the walk has passed, is told that its graphics are new and becomes the
/// current one, open for read. A drawing given is the entity's own, which the caller has found.
Ozra::ErrorStatus becomeCurrent(KxDbScanner& scanner, KxDbEntity* entity, bool isPlainLegacyClass,
                                const KxDbImpDatabase* database = nullptr) {
    KxDbImpEntity& imp = *entity->imp();
    const KxDbObjectId id = imp.objectId();
    imp.recordGraphicsModified(false);
    Ozra::ErrorStatus status = Ozra::eOk;
    if (!isPlainLegacyClass) {
        status = entity->downgradeOpen();
    } else if (database) {
        status = imp.downgradeNewObjectUnheard(*database);
    } else {
        status = imp.downgradeNewObjectUnheard();
    }
    if (status != Ozra::eOk) return status;
    scanner.openEntity = entity;
    scanner.isOpenEntityReadInPlace = false;
    scanner.currentId = id;
    // Describing every new entity would cost a read a good part of its time, and seldom is the
    // description asked for.
    scanner.scanRecordDue = id;
    return Ozra::eOk;
}

Ozra::ErrorStatus makeCurrentEntity(KxDbScanner& scanner, KxDbEntity* entity) {
    walkPast(scanner, *entity);
    return becomeCurrent(scanner, entity, kxdbIsPlainLegacyClass(entity->isA()));
}

int finish(KxDbScanner& scanner, Ozra::ErrorStatus status) {
    scanner.failure = status;
    return status == Ozra::eOk ? 0 : -1;
}

int admit(KxDbLegacyContext& context, KxDbEntityMaker& maker, KxDbEntity* entity, bool keepHandle) {
    KxDbScanner& scanner = context.scanner();
    const Ozra::ErrorStatus status = Arrival(context, maker, *entity, keepHandle).place();
    if (status != Ozra::eOk) {
        discard(entity);
        return finish(scanner, status);
    }
    kxdbSetDrawingChanged(true);
    return finish(scanner, makeCurrentEntity(scanner, entity));
}

/// An entity without a release-12 form is the open one, or a copy of that.
Ozra::ErrorStatus takeOpenEntity(KxDbLegacyContext& context, KxDbEntity*& entity) {
    KxDbScanner& scanner = context.scanner();
    entity = scanner.openEntity;
    if (!entity) return Ozra::eNullEntityPointer;
    if (!entity->objectId()) {
        scandrForgetCurrent(scanner);
        return Ozra::eOk;
    }

    entity = static_cast<KxDbEntity*>(entity->clone());
    scandrCloseEntity(scanner);
    if (!entity) return Ozra::eOutOfMemory;
    entity->imp()->fromLegacy(context);
    return Ozra::eOk;
}

int makeFromRecord(KxDbLegacyContext& context, KxDbEntityMaker& maker, bool keepHandle) {
    KxDbEntityRecord& record = context.entityRecord();
    KxDbXdCursor& xdata = context.entityXdata();
    KxDbScanner& scanner = context.scanner();
    record.commonWords = {};
    // The new entity gets the extended data even if that is still another entity's.
    xdList(xdata, context.state().currentDrawing);
    xdata.written = true;

    KxDbEntity* entity = nullptr;
    const bool hasOwnForm = record.type != KxR12::kOtherEntity;
    if (hasOwnForm) scandrCloseEntity(scanner);
    const auto status =
        hasOwnForm ? kxdbNewEntityForLegacyType(context, entity) : takeOpenEntity(context, entity);
    return status == Ozra::eOk ? admit(context, maker, entity, keepHandle)
                               : finish(scanner, status);
}

int addMadeEntity(KxDbLegacyContext& context, KxDbEntityMaker& maker, KxDbEntity* entity,
                  KxDbRecordFill fill) {
    KxDbScanner& scanner = context.scanner();
    if (!entity) return finish(scanner, Ozra::eNullEntityPointer);
    scandrCloseEntity(scanner);
    const int result = admit(context, maker, entity, false);
    if (result != 0) return result;
    if (fill == KxDbRecordFill::kWhenAsked) {
        context.deferRecord(*entity);
    } else {
        kxdbObjectToLegacy(context, entity);
    }
    return result;
}

KxDbEntityMaker& spaceMaker(KxDbLegacyContext& context, bool paperSpace) {
    const KxDbLegacyState& legacy = context.state();
    KxDbEntityMaker& maker = context.scanner().spaceMaker;
    maker.owner = paperSpace ? legacy.paperSpaceId : legacy.modelSpaceId;
    // A sequence that an earlier drawing left open is none of this one's.
    if (maker.complexEntity && maker.complexEntity.database() != legacy.currentDrawing) {
        maker.complexEntity.setNull();
    }
    return maker;
}

int displayed(const KxDbScanner& scanner, int result, bool display) {
    if (result == 0 && display) kxdbDisplayNewEntity(scanner.openEntity);
    return result;
}

/// The answers that the run keeps for the class, or null where the whole road has not taken an
/// entity of that class into the run's space since the run began.
const KxDbRunClass* findRunClass(const KxDbAppendRun& run, const KxRxClass* type) {
    const auto kept = std::span(run.classes).first(run.classCount);
    const auto found = std::ranges::find(kept, type, &KxDbRunClass::type);
    return found == kept.end() ? nullptr : &*found;
}

/// Where the entity joins the run, the answers of its class: it is of a class that the run has
/// taken and of the run's drawing, it goes to the end of the run's space, and no sequence is open.
/// Null where it does not join.
const KxDbRunClass* runClassOf(const KxDbAppendRun& run, const KxDbEntityMaker& maker,
                               const KxDbEntity& entity) {
    const KxDbImpEntity& member = *entity.imp();
    const bool fits = run.owner && run.owner == maker.owner && !maker.complexEntity &&
                      member.stub() && member.database() == run.database->database() &&
                      run.ownerObject->imp()->entitySpace() == run.space;
    return fits ? findRunClass(run, entity.isA()) : nullptr;
}

/// The answers for a class of entities appended to the run's space.
KxDbRunClass answersFor(const KxRxClass* type, const KxDbAppendRun& run) {
    KxDbRunClass answers;
    answers.type = type;
    answers.isPlainLegacyClass = kxdbIsPlainLegacyClass(type);
    answers.isSelfContainedClass = isSelfContainedClass(type);
    answers.isReadInPlaceClass = kxdbReadsInPlace(type);
    const bool isOwnerInDrawing = run.ownerObject->imp()->databaseImp() == run.database;
    answers.isLinkedInOnePass = answers.isReadInPlaceClass && isOwnerInDrawing;
    return answers;
}

/// Whether the entity that the whole road just took opened a sequence, went into one or ended one:
/// it is not at the end of the maker's space, but the space stays as the run knows it, and the
/// run refuses every entity while the sequence is open.
bool isOfSequence(const KxDbEntityMaker& maker, const KxDbEntity& entity) {
    if (maker.complexEntity) return true;
    const KxDbObject* owner = kxdbPeek(entity.ownerId());
    return owner && owner->imp()->entitySpace() && owner->ownerId() == maker.owner &&
           entity.ownerId() != maker.owner;
}

/// After the whole road appended the entity to the end of its space, the run goes on with the
/// entity's class where it is the run's space and drawing, and else starts again at the entity.
/// An entity of a sequence leaves the run as it is, so that the classes it kept join it again
/// once the sequence has ended. It stops where the entity is not at the end of a space.
void takeIntoRun(KxDbAppendRun& run, const KxDbEntityMaker& maker, const KxDbEntity& entity) {
    const KxDbObject* owner = kxdbPeek(maker.owner);
    KxDbEntitySpace* space = owner ? owner->imp()->entitySpace() : nullptr;
    KxDbImpDatabase* database = entity.imp()->databaseImp();
    if (!space || !database) {
        run = {};
        return;
    }
    if (isOfSequence(maker, entity)) {
        const bool isRunsSpace = run.owner == maker.owner && run.space == space;
        if (!isRunsSpace) run = {};
        return;
    }
    if (entity.ownerId() != maker.owner) {
        run = {};
        return;
    }

    const bool goesOn = run.owner == maker.owner && run.ownerObject == owner &&
                        run.space == space && run.database == database;
    if (!goesOn || run.classCount == KxDbAppendRun::kMostClasses) {
        run = {};
        run.owner = maker.owner;
        run.ownerObject = owner;
        run.space = space;
        run.database = database;
        const bool isModelSpace = maker.owner == database->modelSpaceBlockId();
        run.keptExtents = isModelSpace ? &database->keptExtents() : nullptr;
    }
    const KxRxClass* type = entity.isA();
    if (findRunClass(run, type)) return;
    run.classes[run.classCount] = answersFor(type, run);
    ++run.classCount;
}

/// A class that reads in place keeps the entity's own defaults, graphics cache and setting of the
/// owner, which the link then takes directly.
Ozra::ErrorStatus linkToRun(KxDbEntity& entity, const KxDbAppendRun& run,
                            const KxDbRunClass& runClass) {
    if (runClass.isLinkedInOnePass) {
        return run.space->linkLastOfPlainClassInDrawing(&entity, *run.database);
    }
    KxDbDatabase* database = run.database->database();
    if (runClass.isReadInPlaceClass) {
        return run.space->linkLastOfBaseOwnerInDrawing(&entity, database);
    }
    return run.space->linkLastInDrawing(&entity, database);
}

/// What admit does, for an entity that fits the run: the space took the first of its class.
int admitToRun(KxDbLegacyContext& context, const KxDbEntityMaker& maker, KxDbEntity* entity,
               KxDbAppendRun& run, const KxDbRunClass& runClass) {
    KxDbScanner& scanner = context.scanner();
    const Ozra::ErrorStatus status = linkToRun(*entity, run, runClass);
    if (status != Ozra::eOk) {
        run = {};
        discard(entity);
        return finish(scanner, status);
    }
    if (run.keptExtents) {
        gatherExtentsOf(*entity, *run.keptExtents, runClass.isSelfContainedClass);
    }
    const KxDbObjectId id = entity->imp()->objectId();
    noteLastEntity(context, maker, id);
    kxdbSetDrawingChanged(true);
    walkPastIn(scanner, id, run.space, run.owner);
    const Ozra::ErrorStatus current =
        becomeCurrent(scanner, entity, runClass.isPlainLegacyClass, run.database);
    if (current == Ozra::eOk) scanner.isOpenEntityReadInPlace = runClass.isReadInPlaceClass;
    return finish(scanner, current);
}

}  // namespace

void KxDbLastEntities::note(KxDbObjectId appended, bool toPaperSpace) {
    if (id && toPaperSpace != isInPaperSpace) {
        Earlier& earlier = isInPaperSpace ? earlierInPaperSpace : earlierInModelSpace;
        auto place = std::ranges::find(earlier, KxDbObjectId());
        if (place == earlier.end()) place = std::shift_left(earlier.begin(), earlier.end(), 1);
        *place = id;
    }
    id = appended;
    isInPaperSpace = toPaperSpace;
}

int scandrMakeInCurrentSpace(KxDbLegacyContext& context, bool keepHandle, bool display) {
    KxDbEntityMaker& maker = spaceMaker(context, context.entityRecord().paperSpace != 0);
    return displayed(context.scanner(), makeFromRecord(context, maker, keepHandle), display);
}

int scandrMakeInBlock(KxDbLegacyContext& context, bool keepHandle) {
    return makeFromRecord(context, context.scanner().blockMaker, keepHandle);
}

int scandrAddEntity(KxDbLegacyContext& context, KxDbEntity* entity, KxDbRecordFill fill) {
    return addMadeEntity(context, context.scanner().blockMaker, entity, fill);
}

int scandrAddEntityToSpace(KxDbLegacyContext& context, KxDbEntity* entity, bool paperSpace,
                           bool display, KxDbRecordFill fill) {
    KxDbEntityMaker& maker = spaceMaker(context, paperSpace);
    return displayed(context.scanner(), addMadeEntity(context, maker, entity, fill), display);
}

int scandrAppendToRun(KxDbLegacyContext& context, KxDbEntity* entity, bool paperSpace,
                      KxDbAppendRun& run, KxDbRecordFill fill) {
    KxDbEntityMaker& maker = spaceMaker(context, paperSpace);
    const KxDbRunClass* runClass = entity ? runClassOf(run, maker, *entity) : nullptr;
    if (!runClass) {
        const int result = addMadeEntity(context, maker, entity, fill);
        if (result == 0) {
            takeIntoRun(run, maker, *entity);
        } else {
            run = {};
        }
        return result;
    }
    // The answers stay where the run's admission ends it.
    const KxRxClass* type = runClass->type;
    scandrCloseEntity(context.scanner());
    const int result = admitToRun(context, maker, entity, run, *runClass);
    if (result != 0) return result;
    if (fill == KxDbRecordFill::kWhenAsked) {
        context.deferRecord(*entity, type);
    } else {
        kxdbObjectToLegacy(context, entity);
    }
    return result;
}
