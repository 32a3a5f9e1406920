#include "database/entities/complex_entity_impl.h"

#include "database/core/owned_object.h"
#include "database/core/peek.h"
#include "database/include/dwg_filer.h"
#include "database/include/opened.h"
#include "database/include/reactors.h"
#include "database/include/transactions.h"
#include "database/tables/entity_space_iterator.h"

namespace {

/// Beside the opcodes of the list.
enum UndoOpcode : int16_t { kUndoSequenceEnd = 4, kUndoUnlinkAll = 5 };

Ozra::ErrorStatus setThrough(KxTransaction& transaction, KxDbObjectId id,
                             const KxDbImpComplexEntity::Visitor& set) {
    KxDbObject* object = nullptr;
    if (const auto status = transaction.getObject(object, id, KxDb::kForWrite); status != Ozra::eOk)
        return status;
    KxDbEntity* entity = KxDbEntity::cast(object);
    if (!entity) return Ozra::eNotAnEntity;
    return entity->isWriteEnabled() ? set(*entity) : Ozra::eWasOpenForRead;
}

/// The layer of an owner decides whether it may change, not the layers of its members.
KxDbOpened<KxDbEntity> openOwned(KxDbObjectId id, KxDb::OpenMode mode, bool openErased) {
    KxDbOpened<KxDbEntity> member;
    member.openWith(
        [&](KxDbEntity*& entity) { return id->openEntity(entity, mode, openErased, true); });
    return member;
}

}  // namespace

// Members ---------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpComplexEntity::appendSubEntity(KxDbEntity* member) {
    assertWriteEnabled(false, false);
    KxDbObjectId id;
    return memberList().appendEntity(member, id);
}

Ozra::ErrorStatus KxDbImpComplexEntity::appendSubEntity(KxDbObjectId& id, KxDbEntity* member) {
    assertWriteEnabled(false, false);
    return stub() ? memberList().appendEntity(member, id) : Ozra::eNoDatabase;
}

Ozra::ErrorStatus KxDbImpComplexEntity::openMember(KxDbEntity*& member,
                                                   const KxRxClass* memberClass, KxDbObjectId id,
                                                   KxDb::OpenMode mode, bool openErased) const {
    if (!id) return Ozra::eNullObjectId;

    KxDbOpened<KxDbEntity> opened;
    m_isOpeningMember = true;
    opened.openWith([&](KxDbEntity*& entity) { return id->openEntity(entity, mode, openErased); });
    m_isOpeningMember = false;
    if (!opened) return opened.status();
    if (!opened->isKindOf(memberClass)) return Ozra::eNotThatKindOfClass;

    member = opened.release();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpComplexEntity::unlinkMemorySubEntity(KxDbEntity* member) {
    assertWriteEnabled(false, false);
    return memberList().unlinkMemoryEntity(member);
}

Ozra::ErrorStatus KxDbImpComplexEntity::unlinkSubEntity(KxDbObjectId id) {
    assertWriteEnabled(false, false);
    return memberList().unlinkEntity(id);
}

Ozra::ErrorStatus KxDbImpComplexEntity::forEachSubEntity(Walk walk, const Visitor& visit) const {
    const KxDbEntitySpace& list = subEntities();
    if (!list.isDatabaseResident()) {
        for (KxDbEntity* member = list.firstEntity(); member;
             member = member->imp()->nextEntity()) {
            if (const auto status = visit(*member); status != Ozra::eOk) return status;
        }
        return Ozra::eOk;
    }

    const bool withErased = walk == Walk::kWriteAll;
    const KxDb::OpenMode mode =
        withErased || walk == Walk::kWrite ? KxDb::kForWrite : KxDb::kForRead;
    KxDbEntitySpaceIterator position(list, !withErased);
    for (; !position.done(); position.step(false, !withErased)) {
        const KxDbOpened<KxDbEntity> member = openOwned(position.current(), mode, withErased);
        if (!member && walk == Walk::kReadWhatOpens) continue;
        const Ozra::ErrorStatus status = member ? visit(*member) : member.status();
        if (status != Ozra::eOk) return status;
    }
    return walk == Walk::kReadWhatOpens ? Ozra::eOk : position.status();
}

Ozra::ErrorStatus KxDbImpComplexEntity::handDown(const Visitor& set) {
    const KxDbEntitySpace& list = subEntities();
    if (!list.isDatabaseResident()) return forEachSubEntity(Walk::kWrite, set);
    KxDbEntitySpaceIterator position(list, true);
    if (position.done()) return Ozra::eOk;

    KxTransaction* transaction = kxdbTransactionManager()->startTransaction();
    if (!transaction) return Ozra::eNoTransaction;

    Ozra::ErrorStatus status = Ozra::eOk;
    for (; status == Ozra::eOk && !position.done(); position.step(false, true)) {
        status = setThrough(*transaction, position.current(), set);
    }
    if (status == Ozra::eOk) status = position.status();
    if (status == Ozra::eOk && m_sequenceEndId)
        status = setThrough(*transaction, m_sequenceEndId, set);

    const Ozra::ErrorStatus ended = kxdbTransactionManager()->endTransaction();
    return status == Ozra::eOk ? ended : status;
}

// The sequence end ------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpComplexEntity::openSequenceEnd(KxDbSequenceEnd*& sequenceEnd,
                                                        KxDb::OpenMode mode) {
    sequenceEnd = nullptr;
    if (stub() && m_isSequenceEndSuppressed) return Ozra::eNullObjectPointer;

    KxDbEntity* opened = nullptr;
    m_isOpeningMember = true;
    const auto status =
        kxdbOpenOrCreateOwnedObject(opened, m_sequenceEndId, *this, KxDbSequenceEnd::desc(), mode);
    m_isOpeningMember = false;
    sequenceEnd = static_cast<KxDbSequenceEnd*>(opened);
    return status;
}

Ozra::ErrorStatus KxDbImpComplexEntity::setEndMarker(KxDbObjectId id) {
    if (id) {
        KxDbImpEntity* marker = kxdbPeekEntity(id);
        if (!marker) return Ozra::eNotAnEntity;
        if (const auto status = marker->setOwnerId(objectId()); status != Ozra::eOk) return status;
        if (graphicsCache()) marker->createGraphicsCache();
    }
    m_sequenceEndId = id;
    m_isSequenceEndSuppressed = false;
    if (stub()) stub()->clear(KxDbStub::kFileState);
    return Ozra::eOk;
}

void KxDbImpComplexEntity::suppressSequenceEnd() {
    setEndMarker({});
    m_isSequenceEndSuppressed = true;
}

// Hooks -----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpComplexEntity::bindStub(KxDbStub* stub, bool relink) {
    if (const auto status = KxDbImpEntity::bindStub(stub, relink); status != Ozra::eOk)
        return status;
    stub->setOwnsSubEntities(true);
    return memberList().attachToOwner(stub);
}

Ozra::ErrorStatus KxDbImpComplexEntity::subClose() {
    if (stub() && isWriteEnabled() && isReallyClosing()) {
        if (!m_sequenceEndId && !m_isSequenceEndSuppressed) {
            const auto status =
                kxdbCreateOwnedObject(m_sequenceEndId, *this, KxDbSequenceEnd::desc());
            if (status != Ozra::eOk) return status;
        }
        if (hasState(kEraseToggled)) {
            if (const auto status = loadMembers(); status != Ozra::eOk) return status;
        }
    }
    return KxDbImpEntity::subClose();
}

/// A save leaves an erased entity out, so its members must not stay behind in the file alone.
Ozra::ErrorStatus KxDbImpComplexEntity::loadMembers() const {
    for (KxDbEntitySpaceIterator position(subEntities()); !position.done(); position.step()) {
        kxdbPeekEntity(position.current());
    }
    // One that a damaged file has lost must not keep the entity open for ever.
    if (!kxdbPeekEntity(m_sequenceEndId)) return Ozra::eOk;
    return openOwned(m_sequenceEndId, KxDb::kForRead, true) ? Ozra::eOk : Ozra::eOtherObjectsBusy;
}

Ozra::ErrorStatus KxDbImpComplexEntity::subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                                      bool swapExtensionDictionary) {
    auto status = KxDbImpEntity::subSwapIdWith(otherId, swapXData, swapExtensionDictionary);
    if (status == Ozra::eOk) status = passMembersTo(otherId);

    auto* other = dynamic_cast<KxDbImpComplexEntity*>(kxdbPeekEntity(otherId));
    return status == Ozra::eOk && other ? other->passMembersTo(objectId()) : status;
}

Ozra::ErrorStatus KxDbImpComplexEntity::passMembersTo(KxDbObjectId ownerId) {
    const Ozra::ErrorStatus status = memberList().setOwnerOfAll(ownerId);
    if (status != Ozra::eOk || !m_sequenceEndId) return status;

    const KxDbOpened<KxDbEntity> sequenceEnd = openOwned(m_sequenceEndId, KxDb::kForWrite, true);
    ownerId->setOwnsSubEntities(true);
    return sequenceEnd ? sequenceEnd->setOwnerId(ownerId) : sequenceEnd.status();
}

Ozra::ErrorStatus KxDbImpComplexEntity::applyPartialUndo(KxDbDwgFiler* filer,
                                                         KxRxClass* recordClass) {
    const bool isOfList = recordClass == object()->isA();
    if (!isOfList) return KxDbImpEntity::applyPartialUndo(filer, recordClass);

    switch (const auto opcode = filer->next<int16_t>()) {
        case kUndoSequenceEnd:
            return setEndMarker(filer->next<KxDbSoftPointerId>());
        case kUndoUnlinkAll:
            return memberList().unlinkAll();
        default:
            return memberList().applyUndo(opcode, filer);
    }
}

void KxDbImpComplexEntity::recvPropagateModify(const KxDbObject* subObject) {
    notifyReactors(
        [&](KxDbObjectReactor& reactor) { reactor.subObjModified(object(), subObject); });
}

void KxDbImpComplexEntity::createGraphicsCache() {
    KxDbImpEntity::createGraphicsCache();
    if (subEntities().isDatabaseResident()) memberList().setGraphicsCached(true, true);
    KxDbImpEntity* sequenceEnd = kxdbPeekEntity(m_sequenceEndId);
    if (sequenceEnd && sequenceEnd->ownerId() == objectId() &&
        kxdbIsMarkerEntity(sequenceEnd->object())) {
        sequenceEnd->createGraphicsCache();
    }
}

void KxDbImpComplexEntity::deleteGraphicsCache() {
    KxDbImpEntity::deleteGraphicsCache();
    memberList().setGraphicsCached(false, true);
    if (auto* sequenceEnd = kxdbPeek<KxDbSequenceEnd>(m_sequenceEndId)) {
        sequenceEnd->KxDbEntity::imp()->deleteGraphicsCache();
    }
}

// Filing ----------------------------------------------------------------------------------------

void KxDbImpComplexEntity::copyFrom(const KxRxObject* other) {
    const KxDbEntitySpace::State members = subEntities().state();
    const KxDbObjectId sequenceEndId = m_sequenceEndId;
    KxDbImpEntity::copyFrom(other);
    memberList().setState(members);
    m_sequenceEndId = sequenceEndId;
}

void KxDbImpComplexEntity::dwgInSequenceEndId(KxDbDwgFiler* filer) {
    if (filer->filerType() != KxDb::kFilerAddress) {
        filer->readHardOwner(m_sequenceEndId);
        return;
    }
    void* address = nullptr;
    filer->readAddress(&address);
    filer->read(m_isSequenceEndSuppressed);
    m_sequenceEndId = static_cast<KxDbStub*>(address);
}

void KxDbImpComplexEntity::dwgOutSequenceEndId(KxDbDwgFiler* filer) const {
    if (filer->filerType() != KxDb::kFilerAddress) {
        filer->writeHardOwner(m_sequenceEndId);
        return;
    }
    filer->writeAddress(m_sequenceEndId.stub());
    filer->write(m_isSequenceEndSuppressed);
}

Ozra::ErrorStatus KxDbImpComplexEntity::dwgInSubEntities(KxDbDwgFiler* filer) {
    memberList().dwgInFields(filer);
    dwgInSequenceEndId(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpComplexEntity::dwgOutSubEntities(KxDbDwgFiler* filer) const {
    if (!subEntities().isDatabaseResident() && filer->filerType() == KxDb::kFilerCopy) {
        // A copy takes no members anyway, so it does not matter that these have no ids.
        filer->writeSoftPointer({});
        filer->writeSoftPointer({});
    } else {
        subEntities().dwgOutFields(filer);
    }
    dwgOutSequenceEndId(filer);
    return filer->filerStatus();
}
