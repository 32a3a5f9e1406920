/*
 * Walks the entities of a block and the references to it. The public entity iterator forwards to
 * an implementation object, which wraps a walk over the entity space and turns its state into
 * status codes. The reference iterator treats two lists as one, first the ids in a buffer object
 * and then those that the block itself holds, and passes over null and erased ids as it looks. It
 * keeps the buffer open for as long as it lives. Both iterators hold on to the block they were
 * given, so the block has to outlive them.
 */
#include "database/core/peek.h"
#include "database/include/block_reference.h"
#include "database/include/id_buffer.h"
#include "database/tables/block_record_impl.h"

// The entities of a block -----------------------------------------------------------------------

// Entities that are in no database yet have no ids to hand out, so their block looks empty.
void KxDbImpBlockTableRecordIterator::start(bool atBeginning, bool skipErased) {
    const KxDbEntitySpace& entities = m_block->imp()->entities();
    // The inner walk takes a flag for backward where the interface here speaks of forward and the
    // beginning, hence the negation here and in step.
    m_walk.startOnMember(entities.isDatabaseResident() ? &entities : nullptr, !atBeginning,
                         skipErased);
}

void KxDbImpBlockTableRecordIterator::reset(const KxDbBlockTableRecord& block, bool atBeginning,
                                            bool skipErased) {
    m_block = &block;
    // A fresh walk is put in place first, so that no position in the former block carries over.
    m_walk = KxDbEntitySpaceIterator();
    start(atBeginning, skipErased);
}

void KxDbImpBlockTableRecordIterator::step(bool forward, bool skipErased) {
    m_walk.step(!forward, skipErased);
}

Ozra::ErrorStatus KxDbImpBlockTableRecordIterator::getEntityId(KxDbObjectId& id) const {
    // The id is written even when the walk is done, so a caller has to go by the status.
    id = m_walk.current();
    return done() ? Ozra::eIteratorDone : Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpBlockTableRecordIterator::stepToEntityId(KxDbObjectId& id, bool forward,
                                                                  bool skipErased) {
    // Steps first and reads afterwards. The entity at the starting place is not returned by this
    // call; getEntityId gives that one.
    step(forward, skipErased);
    return getEntityId(id);
}

Ozra::ErrorStatus KxDbImpBlockTableRecordIterator::getEntity(KxDbEntity*& entity,
                                                             KxDb::OpenMode mode,
                                                             bool openErased) const {
    // Cleared first, so that the caller gets a null and no stale pointer when the walk is done.
    entity = nullptr;
    return done() ? Ozra::eIteratorDone
                  : kxdbOpenObject(entity, m_walk.current(), mode, openErased);
}

Ozra::ErrorStatus KxDbImpBlockTableRecordIterator::seek(KxDbObjectId id) {
    // The entity is opened only so that its owner can be compared. If it does not open, that
    // status is returned and the walk keeps its place.
    const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
    return entity ? seek(entity.get()) : entity.status();
}

Ozra::ErrorStatus KxDbImpBlockTableRecordIterator::seek(const KxDbEntity* entity) {
    if (!entity) return Ozra::eNullEntityPointer;
    // An entity without an id is in no database, and one with another owner is in another block.
    // In both cases the walk stays where it was.
    if (!entity->objectId() || entity->ownerId() != m_block->objectId()) return Ozra::eNotInBlock;
    m_walk.seek(entity->objectId());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbBlockTableRecord::newIterator(KxDbBlockTableRecordIterator*& iterator,
                                                    bool atBeginning, bool skipDeleted) const {
    // The iterator belongs to the caller, who has to delete it.
    iterator = new KxDbBlockTableRecordIterator(*this);
    iterator->start(atBeginning, skipDeleted);
    return Ozra::eOk;
}

KxDbBlockTableRecordIterator::KxDbBlockTableRecordIterator(const KxDbBlockTableRecord& block)
    : m_walk(KxDbServices::newImp<KxDbImpBlockTableRecordIterator>(block)) {}

KxDbBlockTableRecordIterator::~KxDbBlockTableRecordIterator() = default;

void KxDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
    m_walk->start(atBeginning, skipDeleted);
}

void KxDbBlockTableRecordIterator::reset(const KxDbBlockTableRecord& block, bool atBeginning,
                                         bool skipDeleted) {
    m_walk->reset(block, atBeginning, skipDeleted);
}

bool KxDbBlockTableRecordIterator::done() const {
    return m_walk->done();
}

void KxDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
    m_walk->step(forward, skipDeleted);
}

Ozra::ErrorStatus KxDbBlockTableRecordIterator::getEntityId(KxDbObjectId& id) const {
    return m_walk->getEntityId(id);
}

Ozra::ErrorStatus KxDbBlockTableRecordIterator::stepToEntityId(KxDbObjectId& id, bool forward,
                                                               bool skipDeleted) {
    return m_walk->stepToEntityId(id, forward, skipDeleted);
}

Ozra::ErrorStatus KxDbBlockTableRecordIterator::getEntity(KxDbEntity*& entity, KxDb::OpenMode mode,
                                                          bool openErased) const {
    return m_walk->getEntity(entity, mode, openErased);
}

const KxDbBlockTableRecord* KxDbBlockTableRecordIterator::blockTableRecord() const {
    return &m_walk->block();
}

Ozra::ErrorStatus KxDbBlockTableRecordIterator::seek(KxDbObjectId id) {
    return m_walk->seek(id);
}

Ozra::ErrorStatus KxDbBlockTableRecordIterator::seek(const KxDbEntity* entity) {
    return m_walk->seek(entity);
}

// The references to a block ---------------------------------------------------------------------

Ozra::ErrorStatus KxDbBlockTableRecord::newBlockReferenceIdIterator(
    KxDbBlockReferenceIdIterator*& iterator) const {
    iterator = nullptr;
    KxDbIdBuffer* buffer = nullptr;
    const auto status = imp()->openReferenceBuffer(buffer, false, KxDb::kForRead);
    // eKeyNotFound is no failure here: the buffer stays null, and the iterator covers only the ids
    // that the block itself holds.
    if (status != Ozra::eOk && status != Ozra::eKeyNotFound) return status;

    iterator = new KxDbBlockReferenceIdIterator(*this, buffer);
    return Ozra::eOk;
}

// The count of the buffer is taken once, while the length of the block's own list is asked for at
// each look, so ids added to that list during the walk are still reached.
KxDbBlockReferenceIdIterator::KxDbBlockReferenceIdIterator(const KxDbBlockTableRecord& block,
                                                           KxDbIdBuffer* buffer)
    : m_bufferCount(buffer ? buffer->numIds() : 0), m_buffer(buffer), m_block(block) {}

// The buffer was opened for this iterator in newBlockReferenceIdIterator, so it is closed here.
KxDbBlockReferenceIdIterator::~KxDbBlockReferenceIdIterator() {
    if (m_buffer) m_buffer->close();
}

// Looking for the id moves the position past null and erased entries, even though the method is
// const. A list with nothing but such entries left counts as done.
bool KxDbBlockReferenceIdIterator::done() const {
    KxDbObjectId id;
    return getBlockReferenceId(id) != Ozra::eOk;
}

Ozra::ErrorStatus KxDbBlockReferenceIdIterator::getBlockReferenceId(KxDbObjectId& id) const {
    const KxDbObjectIdArray* own = m_block.imp()->blockReferenceIds();
    // The loop starts from the current position and stops on the entry found, so repeated calls
    // give the same id until step() is called. With 3 ids in the buffer and 2 in the block's own
    // list, end is 5 and position 4 reads own->at(1).
    for (const int end = m_bufferCount + (own ? own->length() : 0); m_position < end;
         ++m_position) {
        id = m_position < m_bufferCount ? m_buffer->id(m_position)
                                        : own->at(m_position - m_bufferCount);
        if (id && !id.isErased()) return Ozra::eOk;
    }
    // The last id looked at may be an erased one, so it is cleared before the end is reported.
    id.setNull();
    return Ozra::eIteratorDone;
}

Ozra::ErrorStatus KxDbBlockReferenceIdIterator::getDatabase(KxDbDatabase*& database) const {
    KxDbObjectId id;
    const auto status = getBlockReferenceId(id);
    database = id.database();
    return status;
}

Ozra::ErrorStatus KxDbBlockReferenceIdIterator::getBlockReference(KxDbBlockReference*& reference,
                                                                  KxDb::OpenMode mode,
                                                                  bool openErased) const {
    KxDbObjectId id;
    KxDbObject* opened = nullptr;
    auto status = getBlockReferenceId(id);
    if (status == Ozra::eOk) {
        status = kxdbOpenObjectOfClass(opened, KxDbBlockReference::desc(), id, mode, openErased);
    }
    // The cast relies on the class asked for in the call above. With no current reference nothing
    // is opened, and the caller gets a null.
    reference = static_cast<KxDbBlockReference*>(opened);
    return status;
}

Ozra::ErrorStatus KxDbBlockReferenceIdIterator::seek(KxDbObjectId id) {
    // The search covers the whole list from its start, wherever the iterator stood. On success it
    // stays on the id found; otherwise the old position is put back.
    const int oldPosition = std::exchange(m_position, 0);
    for (KxDbObjectId found; getBlockReferenceId(found) == Ozra::eOk; step()) {
        // An erased reference is not found even if its id is in the list, as getBlockReferenceId
        // passes over it.
        if (found.isSameObjectAs(id)) return Ozra::eOk;
    }
    m_position = oldPosition;
    return Ozra::eKeyNotFound;
}
