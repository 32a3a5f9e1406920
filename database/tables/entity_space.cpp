/*
 * Keeps the ordered entities of one owner as a doubly linked list in one of two forms. Outside a
 * database the members are linked by pointers and the list owns them. Once it is resident, the
 * members link to each other by object id, and the list keeps the first and last id. attachToOwner
 * turns the first form into the second through enterDatabase. Additions first ask accepts(), which
 * each kind of list defines, and then link the entity at the end. Changes to a resident list are
 * noted with the owner for undo, and applyUndo reverses them.
 */
#include "database/tables/entity_space.h"

#include "database/core/database_impl.h"
#include "database/core/fatal.h"
#include "database/core/filer_traits.h"
#include "database/core/id_ref_queue.h"
#include "database/core/peek.h"
#include "database/include/attribute.h"
#include "database/include/dwg_filer.h"
#include "database/include/face_record.h"
#include "database/include/id_mapping.h"
#include "database/include/opened.h"
#include "database/include/sequence_end.h"
#include "database/include/vertex.h"
#include "database/tables/entity_space_iterator.h"

namespace {

constexpr char kModule[] = "dbspace";

bool isKey(const KxDbIdMapping& mapping, KxDbObjectId id) {
    // Only the answer of compute counts here; what it fills in is dropped with the local pair.
    KxDbIdPair pair(id);
    return mapping.compute(pair);
}

/// The nearest member that is a key of the mapping, from `id` on.
KxDbObjectId nearestKey(const KxDbIdMapping& mapping, KxDbObjectId id, bool backward) {
    // With members A, B, C, D and keys B and C, the walk forward from A gives B and the walk
    // backward from D gives C. If it meets no key, the result is null.
    if (!id) return id;
    KxDbEntitySpaceIterator walk;
    walk.seek(id);
    while (id && !isKey(mapping, id)) id = walk.step(backward, true);
    return id;
}

/// A locked layer does not keep a list from looking after its members.
KxDbOpened<KxDbEntity> openMember(KxDbObjectId id) {
    KxDbOpened<KxDbEntity> member;
    member.openWith([&](KxDbEntity*& entity) {
        // A null id becomes a status here, since calling through it is not possible.
        return id ? id->openEntity(entity, KxDb::kForWrite, true, true) : Ozra::eNullObjectId;
    });
    return member;
}

void dropMemoryLinks(KxDbImpEntity& entity) {
    entity.setPrevEntity(nullptr);
    entity.setNextEntity(nullptr);
    // The cast selects the overload that takes a pointer; appendIds uses the one that takes an id.
    entity.setSpaceOwner(static_cast<KxDbObject*>(nullptr));
}

}  // namespace

// Deletes the members of a list in memory. The next pointer is read before its holder is deleted.
// Members that entered a database are not reached, because enterDatabase sets m_firstEntity to
// null.
KxDbEntitySpace::~KxDbEntitySpace() {
    while (m_firstEntity) delete std::exchange(m_firstEntity, m_firstEntity->imp()->nextEntity());
}

KxDbEntity* KxDbEntitySpace::ownerEntity() const {
    return !m_isResident && m_owner.isEntity() ? static_cast<KxDbEntity*>(m_owner.object())
                                               : nullptr;
}

// Forgets the two ends only. The links that the members hold are not touched.
void KxDbEntitySpace::clear() {
    m_state.first.setNull();
    m_state.last.setNull();
}

void KxDbEntitySpace::requireResident() const {
    if (!m_isResident) kxdbFatal(kModule, Ozra::eNoDatabase);
}

// Adding ----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbEntitySpace::appendEntity(KxDbEntity* entity, KxDbObjectId& id) {
    KxDbHandle handle;
    if (m_isResident) {
        if (!ownerDatabase()) return Ozra::eNoDatabase;
        // Only a resident member needs a handle. For a list in memory it stays unset and is not
        // used.
        ownerDatabase()->imp()->allocateHandle(handle);
    }
    return appendEntityWithHandle(entity, handle, id);
}

Ozra::ErrorStatus KxDbEntitySpace::appendEntityWithHandle(KxDbEntity* entity,
                                                          const KxDbHandle& handle,
                                                          KxDbObjectId& id) {
    id.setNull();
    if (!entity) return Ozra::eNullEntityPointer;
    if (entity->objectId()) return Ozra::eAlreadyInDb;
    if (!accepts(*entity)) return Ozra::eIllegalEntityType;
    if (!m_isResident) return linkLast(entity);
    if (!ownerDatabase()) return Ozra::eNoDatabase;

    KxDbImpDatabase& database = *ownerDatabase()->imp();
    // The entity must have its id before it is linked, because the links are ids.
    auto status = database.addObjectAtHandle(nullptr, entity, handle);
    if (status != Ozra::eOk) return status;

    status = linkLast(entity);
    // A failed link takes the binding back, and the id is read only after that, so the caller sees
    // the state the entity is left in.
    if (status != Ozra::eOk) database.unbindObjectAtHandle(handle);
    id = entity->objectId();
    return status;
}

Ozra::ErrorStatus KxDbEntitySpace::addEntity(KxDbEntity* entity, KxDbStub* stub) {
    if (!entity) return Ozra::eNullEntityPointer;
    if (!accepts(*entity)) return Ozra::eIllegalEntityType;
    // Binds the entity to a stub that already exists instead of making a new one. Without a stub,
    // a resident list needs an entity that has its id, or linkAfter answers eNullObjectId. A list
    // in memory ignores the stub.
    if (m_isResident && stub) {
        if (const auto status = entity->imp()->bindStub(stub, true); status != Ozra::eOk)
            return status;
    }
    return linkLast(entity);
}

// Linking ---------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbEntitySpace::linkLast(KxDbEntity* entity) {
    return m_isResident ? linkAfter(m_state.last, entity) : linkAfterInMemory(m_lastEntity, entity);
}

// A null `after` puts the entity at the front. The undo note is written only after the links are
// made, so a failed insertion leaves none.
Ozra::ErrorStatus KxDbEntitySpace::linkAfter(KxDbObjectId after, KxDbEntity* entity) {
    requireResident();
    if (!entity->objectId()) return Ozra::eNullObjectId;

    entity->imp()->setDatabaseDefaults(false);
    if (const auto status = insertAfter(after, *entity->imp()); status != Ozra::eOk) return status;
    noteChange(kUndoInserted, {}, entity->objectId());
    return entity->setOwnerId(m_ownerId);
}

Ozra::ErrorStatus KxDbEntitySpace::linkLastInDrawing(KxDbEntity* entity, KxDbDatabase* database) {
    if (!m_isResident) return linkAfterInMemory(m_lastEntity, entity);
    const Ozra::ErrorStatus status = insertLastInDrawing(*entity, database);
    if (status != Ozra::eOk) return status;
    return entity->setOwnerId(m_ownerId);
}

Ozra::ErrorStatus KxDbEntitySpace::linkLastOfBaseOwnerInDrawing(KxDbEntity* entity,
                                                                KxDbDatabase* database) {
    if (!m_isResident) return linkAfterInMemory(m_lastEntity, entity);
    const Ozra::ErrorStatus status = insertLastInDrawing(*entity, database);
    if (status != Ozra::eOk) return status;
    // The qualified call runs the version of KxDbImpEntity itself, past any override, whereas
    // linkLastInDrawing goes through the entity's own setOwnerId.
    return entity->imp()->KxDbImpEntity::setOwnerId(m_ownerId);
}

Ozra::ErrorStatus KxDbEntitySpace::linkLastOfPlainClassInDrawing(KxDbEntity* entity,
                                                                 const KxDbImpDatabase& drawing) {
    KxDbDatabase* database = drawing.database();
    if (!m_isResident) return linkAfterInMemory(m_lastEntity, entity);
    KxDbImpEntity& member = *entity->imp();
    if (!member.stub()) return Ozra::eNullObjectId;

    // The defaults and links change neither the undo state nor the last member, so each is asked
    // first; a list that a damaged file left otherwise, or an owner that may record the
    // insertion, takes the steps one by one.
    const KxDbObjectId after = m_state.last;
    KxDbImpEntity* previous = kxdbPeekEntity(after);
    // If `after` is set but cannot be found, this is false and the slower way answers
    // eNotAnEntity. With no last member, the list must have no first one either.
    const bool isNextNull = previous ? previous->hasNoNextLink() : !after && !m_state.first;
    if (!isNextNull || drawing.isUndoRecording()) {
        return linkLastOfBaseOwnerInDrawing(entity, database);
    }

    // Does the defaults, the links and the graphics cache in one call, which is why the conditions
    // above had to be settled beforehand.
    member.joinAsPlainLast(*database, previous, after, m_state.graphicsCached);
    const KxDbObjectId id = member.objectId();
    if (!previous) m_state.first = id;
    m_state.last = id;
    // The undo note of an owner that records none.
    if (m_ownerId) m_ownerId->clear(KxDbStub::kFileState);
    member.takePlainOwner(m_ownerId);
    return Ozra::eOk;
}

/// The steps of linkLastInDrawing before the owner is set: the defaults, the links and the undo
/// note of the insertion.
Ozra::ErrorStatus KxDbEntitySpace::insertLastInDrawing(KxDbEntity& entity, KxDbDatabase* database) {
    if (!entity.objectId()) return Ozra::eNullObjectId;

    KxDbImpEntity& member = *entity.imp();
    member.setDatabaseDefaults(database, false);
    if (const auto status = insertLast(member); status != Ozra::eOk) return status;
    noteChange(kUndoInserted, {}, entity.objectId());
    return Ozra::eOk;
}

/// insertAfter of the last member, where that links on to nothing, as the last one of a sound
/// list does; a list that a damaged file left otherwise takes the whole insertAfter.
Ozra::ErrorStatus KxDbEntitySpace::insertLast(KxDbImpEntity& entity) {
    const KxDbObjectId after = m_state.last;
    KxDbImpEntity* previous = kxdbPeekEntity(after);
    if (after && !previous) return Ozra::eNotAnEntity;
    const bool isNextNull = previous ? previous->hasNoNextLink() : !m_state.first;
    if (!isNextNull) return insertAfter(after, entity);

    const KxDbObjectId id = entity.objectId();
    if (previous) {
        entity.storeLinksAsLastAfter(*previous, after);
    } else {
        m_state.first = id;
        // `after` is null here, since an id without an entity was turned away above. The entity
        // becomes both first and last.
        entity.storeLinksAsLast(after);
    }
    m_state.last = id;
    linkGraphicsCache(entity);
    return Ozra::eOk;
}

void KxDbEntitySpace::linkGraphicsCache(KxDbImpEntity& entity) const {
    if (m_state.graphicsCached && !entity.graphicsCache()) entity.createGraphicsCache();
}

Ozra::ErrorStatus KxDbEntitySpace::insertAfter(KxDbObjectId after, KxDbImpEntity& entity) {
    // Both neighbours are looked up before any link is written, so eNotAnEntity leaves the list as
    // it was.
    KxDbImpEntity* previous = kxdbPeekEntity(after);
    if (after && !previous) return Ozra::eNotAnEntity;
    // The one before holds the link to the one after it, so `after` is not looked up again.
    KxDbObjectId nextId = m_state.first;
    if (previous) previous->nextEntityId(nextId);
    KxDbImpEntity* next = kxdbPeekEntity(nextId);
    if (nextId && !next) return Ozra::eNotAnEntity;

    // Putting B between A and C sets four links: A to B, C back to B, and B to both. The ends stay
    // as they are.
    const KxDbObjectId id = entity.objectId();
    if (previous) previous->setNextEntityId(id);
    if (next) next->setPrevEntityId(id);
    if (!previous) m_state.first = id;
    // In an empty list `after` and the last id are both null, so the new member becomes the last
    // as well as the first.
    if (after == m_state.last) m_state.last = id;
    entity.setPrevEntityId(after);
    entity.setNextEntityId(nextId);
    linkGraphicsCache(entity);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbEntitySpace::linkAfterInMemory(KxDbEntity* after, KxDbEntity* entity) {
    if (m_isResident) kxdbFatal(kModule, Ozra::eWrongDatabase);

    // The next entity has to be read first, because the first join overwrites the link that leads
    // to it.
    KxDbEntity* next = after ? after->imp()->nextEntity() : m_firstEntity;
    joinInMemory(after, entity);
    joinInMemory(entity, next);
    entity->imp()->setSpaceOwner(ownerEntity());
    return Ozra::eOk;
}

// Null on either side stands for an end of the list: without a previous entity the next one
// becomes first, and without a next one the previous becomes last. Two nulls leave the list empty.
void KxDbEntitySpace::joinInMemory(KxDbEntity* previous, KxDbEntity* next) {
    if (previous) previous->imp()->setNextEntity(next);
    if (next) next->imp()->setPrevEntity(previous);
    if (!previous) m_firstEntity = next;
    if (!next) m_lastEntity = previous;
}

// Links entities that already have ids. It stops at the first failure, and the ones before it stay
// linked and noted.
Ozra::ErrorStatus KxDbEntitySpace::appendIds(std::span<const KxDbObjectId> ids) {
    requireResident();
    for (const KxDbObjectId id : ids) {
        KxDbImpEntity* entity = kxdbPeekEntity(id);
        if (!entity) return Ozra::eNotAnEntity;
        if (const auto status = insertAfter(m_state.last, *entity); status != Ozra::eOk)
            return status;
        entity->setSpaceOwner(m_ownerId);
        noteChange(kUndoInserted, {}, id);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbEntitySpace::unlinkEntity(KxDbObjectId id) {
    requireResident();
    KxDbImpEntity* entity = kxdbPeekEntity(id);
    if (!entity) return Ozra::eNotAnEntity;

    const KxDbObjectId previousId = kxdbLinkedEntity(id, true);
    const KxDbObjectId nextId = kxdbLinkedEntity(id, false);
    KxDbImpEntity* previous = kxdbPeekEntity(previousId);
    KxDbImpEntity* next = kxdbPeekEntity(nextId);
    if ((previousId && !previous) || (nextId && !next)) return Ozra::eNotAnEntity;

    entity->recordGraphicsModified(false);
    // The note keeps the neighbour before, so that undo can restore the place: taking B out of A,
    // B, C notes A and B, and undo links B after A. A null neighbour means the front.
    noteChange(kUndoRemoved, previousId, id);
    if (previous) previous->setNextEntityId(nextId);
    if (next) next->setPrevEntityId(previousId);
    if (id == m_state.first) m_state.first = nextId;
    if (id == m_state.last) m_state.last = previousId;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbEntitySpace::unlinkMemoryEntity(KxDbEntity* entity) {
    if (m_isResident) kxdbFatal(kModule, Ozra::eWrongDatabase);
    // Joining the two neighbours takes the entity out. The destructor no longer reaches it, so it
    // is the caller's to delete.
    joinInMemory(entity->imp()->prevEntity(), entity->imp()->nextEntity());
    dropMemoryLinks(*entity->imp());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbEntitySpace::unlinkAll() {
    requireResident();
    // The ids are gathered first because unlinking changes the links that the walk follows.
    std::vector<KxDbObjectId> members;
    for (KxDbEntitySpaceIterator walk(*this); !walk.done(); walk.step()) {
        members.push_back(walk.current());
    }
    // Going from the back, each note names a neighbour that is still in the list. Undone in
    // reverse, A returns to the front, then B after A, then C after B.
    for (; !members.empty(); members.pop_back()) unlinkEntity(members.back());
    clear();
    return Ozra::eOk;
}

// The owner -------------------------------------------------------------------------------------

void KxDbEntitySpace::noteChange(UndoOpcode opcode, KxDbObjectId previous, KxDbObjectId id) {
    // This happens even if the owner records no undo.
    if (m_ownerId) m_ownerId->clear(KxDbStub::kFileState);
    if (!m_owner.isUndoRecording()) return;

    KxDbOpened<> writer;
    // An owner that is not open for write is opened just for the note, and `writer` holds it until
    // the method ends. If it cannot be opened, no undo note is written.
    if (!m_owner.isWriteEnabled()) {
        writer.openWith([&](KxDbObject*& owner) {
            return kxdbOpenKxDbObjectIgnoreLock(owner, m_owner.objectId(), KxDb::kForWrite, true);
        });
        if (!writer) return;
    }
    m_owner.KxDbImpObject::recordModified(false);
    KxDbDwgFiler* undo = m_owner.beginPartialUndo(m_owner.object()->isA(), opcode);
    if (!undo) return;
    // A removal files two ids and an insertion one. applyUndo has to read them in the same layout.
    if (opcode == kUndoRemoved) undo->writeSoftPointer(previous);
    undo->writeSoftPointer(id);
}

Ozra::ErrorStatus KxDbEntitySpace::applyUndo(int16_t opcode, KxDbDwgFiler* filer) {
    // Other opcodes are not for the list. They are answered with eOk, and nothing is read from the
    // filer.
    if (opcode != kUndoRemoved && opcode != kUndoInserted) return Ozra::eOk;

    KxDbObjectId previous;
    KxDbObjectId id;
    if (opcode == kUndoRemoved) filer->readSoftPointer(previous);
    filer->readSoftPointer(id);
    // Unlinking and linking both pass through noteChange, so the undo step is noted in its turn
    // where the owner records.
    if (opcode == kUndoInserted) return unlinkEntity(id);

    const KxDbOpened<KxDbEntity> member = openMember(id);
    return member ? linkAfter(previous, member.get()) : member.status();
}

Ozra::ErrorStatus KxDbEntitySpace::attachToOwner(KxDbObjectId ownerId) {
    if (!m_isResident) return enterDatabase(ownerId);
    if (ownerId == m_ownerId) return Ozra::eOk;
    // A resident list takes a new owner only in another database; a different owner in the same
    // one is refused. The members are not touched here, which is left to setOwnerOfAll.
    if (ownerId.database() == ownerDatabase()) return Ozra::eWrongDatabase;
    m_ownerId = ownerId;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbEntitySpace::enterDatabase(KxDbObjectId ownerId) {
    KxDbDatabase* database = ownerId.database();
    // An empty list may enter without a database, since there is no member to add to one.
    if (!ownerId || (m_firstEntity && !database)) return Ozra::eNoDatabase;

    // All members get their ids before any link changes, so that a failure is easy to take back.
    std::vector<KxDbEntity*> members;
    for (KxDbEntity* member = m_firstEntity; member; member = member->imp()->nextEntity()) {
        if (const auto status = database->addKxDbObject(member); status != Ozra::eOk) {
            withdrawMembersBefore(member);
            return status;
        }
        members.push_back(member);
    }

    m_isResident = true;
    m_ownerId = ownerId;
    // The members now belong to the database, so the destructor must no longer find them. The
    // vector keeps their order while the pointers between them are dropped.
    m_firstEntity = m_lastEntity = nullptr;
    for (KxDbEntity* member : members) {
        dropMemoryLinks(*member->imp());
        member->setOwnerId(ownerId);
        insertAfter(m_state.last, *member->imp());
    }
    // The members are closed in a loop of their own, after all links are made, because linking one
    // also writes to the one before it.
    for (KxDbEntity* member : members) {
        member->setDatabaseDefaults();
        member->close();
    }
    return Ozra::eOk;
}

void KxDbEntitySpace::withdrawMembersBefore(const KxDbEntity* end) {
    // Walks back from the member that failed, which itself got no id. This relies on the pointer
    // links, so it must run before they are dropped. Each member says goodbye while it still has
    // its id.
    for (KxDbEntity* member = end->imp()->prevEntity(); member;
         member = member->imp()->prevEntity()) {
        member->imp()->notifyGoodbye();
        member->imp()->unbindStub();
    }
}

Ozra::ErrorStatus KxDbEntitySpace::setOwnerOfAll(KxDbObjectId ownerId) {
    if (!m_isResident) return Ozra::eNoDatabase;

    // The list takes the new owner before its members do. A member that fails to open or close
    // ends the walk, and those before it keep the new owner.
    m_ownerId = ownerId;
    KxDbEntitySpaceIterator walk(*this);
    for (; !walk.done(); walk.step()) {
        KxDbOpened<KxDbEntity> member = openMember(walk.current());
        if (!member) return member.status();
        member->assertWriteEnabled();
        member->setOwnerId(ownerId);
        if (const auto status = member.close(); status != Ozra::eOk) return status;
    }
    return walk.status();
}

void KxDbEntitySpace::setGraphicsCached(bool on, bool applyToMembers) {
    if (on) requireResident();
    if (on == m_state.graphicsCached) return;

    m_state.graphicsCached = on;
    if (m_ownerId) m_ownerId->clear(KxDbStub::kFileState);
    const KxDbImpEntity* first = applyToMembers ? kxdbPeekEntity(m_state.first) : nullptr;
    // The first member stands for all: if it has another owner than the list, no member's cache is
    // changed, though the flag of the list is already set.
    if (!first || first->ownerId() != m_ownerId) return;

    for (KxDbEntitySpaceIterator walk(*this, true); !walk.done(); walk.step(false, true)) {
        if (KxDbImpEntity* member = kxdbPeekEntity(walk.current())) {
            on ? member->createGraphicsCache() : member->deleteGraphicsCache();
        }
    }
}

void KxDbEntitySpace::restrictToMapping(const KxDbIdMapping& mapping) {
    // Acts only when the first member is of another database than the owner, as after
    // attachToOwner has moved a resident list.
    if (!m_state.first || m_state.first.database() == ownerDatabase()) return;
    m_state.first = nearestKey(mapping, m_state.first, false);
    // With members A, B, C, D and keys B and C, the ends become B and C. If no member is a key,
    // both ends are null and the second search is spared.
    m_state.last = m_state.first ? nearestKey(mapping, m_state.last, true) : KxDbObjectId();
}

// Filing ----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbEntitySpace::dwgOutFields(KxDbDwgFiler* filer) const {
    if (!m_isResident) return filer->fail(Ozra::eNoDatabase);

    const KxDb::FilerType type = filer->filerType();
    // Address, undo and id-translation filers get just the two ends, the first of them with the
    // cache flag in front. Any other filer also gets a reference to each member walked.
    if (type == KxDb::kFilerAddress) {
        filer->write(m_state.graphicsCached);
    } else if (type != KxDb::kFilerUndo && type != KxDb::kFilerIdTranslate) {
        return dwgOutMembers(filer);
    }
    filer->writeSoftPointer(m_state.first);
    filer->writeSoftPointer(m_state.last);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbEntitySpace::dwgOutMembers(KxDbDwgFiler* filer) const {
    const bool isFile = filer->filerType() == KxDb::kFilerFile && ownerDatabase();
    // The mapping matters only for a file filer; without one, the ends written are those of the
    // walk.
    const KxDbIdMapping* mapping = isFile ? ownerDatabase()->imp()->wblockMapping() : nullptr;

    KxDbIdRefQueue members;
    KxDbObjectId first;
    KxDbObjectId last;
    for (KxDbEntitySpaceIterator walk(*this, true); !walk.done(); walk.step(false, true)) {
        const KxDbObjectId id = walk.current();
        const auto status = members.append(id, KxDb::kHardOwnershipRef);
        if (status != Ozra::eOk) return filer->fail(status);
        // A member that is not a key is still referenced but cannot be an end. For A, B, C with B
        // as the only key, all three are referenced and B is written as both first and last.
        if (mapping && !isKey(*mapping, id)) continue;
        if (!first) first = id;
        last = id;
    }
    filer->writeSoftPointer(first);
    filer->writeSoftPointer(last);
    return filer->isOk() ? filer->addReferences(members) : filer->filerStatus();
}

Ozra::ErrorStatus KxDbEntitySpace::dwgInFields(KxDbDwgFiler* filer) {
    // The flag comes first and only with this filer, as in dwgOutFields. Whatever the filer, the
    // two ends follow, and the members are reached through their own links.
    if (filer->filerType() == KxDb::kFilerAddress) filer->read(m_state.graphicsCached);
    filer->readSoftPointer(m_state.first);
    filer->readSoftPointer(m_state.last);
    return filer->filerStatus();
}

// The kinds of list -----------------------------------------------------------------------------

bool KxDbBlockEntitySpace::accepts(const KxDbEntity& entity) const {
    // Turns away the parts of other entities, such as vertices and attributes, and the markers of
    // the block. A vertex or an attribute has a kind of list of its own below.
    return !entity.imp()->hasState(KxDbImpObject::kBlockMarker) && !KxDbVertex::cast(&entity) &&
           !KxDbFaceRecord::cast(&entity) && !KxDbAttribute::cast(&entity) &&
           !KxDbSequenceEnd::cast(&entity);
}

Ozra::ErrorStatus KxDbBlockEntitySpace::attachToOwner(KxDbObjectId newOwnerId) {
    // The old owner must be saved before the base class replaces it. A first attachment has none
    // and saves nothing.
    if (ownerId() && newOwnerId.database() != ownerDatabase()) m_state.sourceBlockId = ownerId();
    return KxDbEntitySpace::attachToOwner(newOwnerId);
}

Ozra::ErrorStatus KxDbBlockEntitySpace::dwgOutFields(KxDbDwgFiler* filer) const {
    const auto status = KxDbEntitySpace::dwgOutFields(filer);
    if (status != Ozra::eOk || !kxdbFilesMemoryState(filer)) return status;
    return filer->writeSoftPointer(m_state.sourceBlockId);
}

Ozra::ErrorStatus KxDbBlockEntitySpace::dwgInFields(KxDbDwgFiler* filer) {
    KxDbEntitySpace::dwgInFields(filer);
    if (kxdbFilesMemoryState(filer)) filer->readSoftPointer(m_state.sourceBlockId);
    // The id is cleared only after the read, so the filer has moved past it where it was filed.
    if (filer->filerType() == KxDb::kFilerIdTranslate) m_state.sourceBlockId.setNull();
    return filer->filerStatus();
}

bool KxDbVertexSpace::accepts(const KxDbEntity& entity) const {
    // A vertex may be of a derived class, but a face record must be of exactly that class.
    return KxDbVertex::cast(&entity) || entity.isA() == KxDbFaceRecord::desc();
}

bool KxDbAttributeSpace::accepts(const KxDbEntity& entity) const {
    return KxDbAttribute::cast(&entity);
}
