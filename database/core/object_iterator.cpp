/*
 * Walks the entities of an owner in one of two modes, both kept in a single
 * KxDbEntitySpaceIterator. Positioning by entity starts the memory mode; stepping and reading then
 * ask isResident() which mode holds. A position is read as an id in resident mode and as a pointer
 * in memory mode, and the other accessor answers null.
 */
#include "database/include/object_iterator.h"

#include "database/core/object_impl.h"
#include "database/tables/entity_space_iterator.h"

KXRX_DEFINE_CLASS(KxDbObjectIterator, KxRxObject);

KxDbObjectIterator::KxDbObjectIterator(const KxDbObject* owner)
    : m_owner(owner), m_iterator(std::make_unique<KxDbEntitySpaceIterator>()) {
    start();
}

KxDbObjectIterator::~KxDbObjectIterator() = default;

void KxDbObjectIterator::start(bool atEnd) {
    m_iterator->startOnMember(m_owner->imp()->entitySpace(), atEnd, true);
}

void KxDbObjectIterator::step(bool backwards, bool skipErased) {
    if (m_iterator->isResident()) {
        m_iterator->step(backwards, skipErased);
    } else {
        // The memory walk takes no skipErased, so that argument has no effect here.
        m_iterator->stepMemory(backwards);
    }
}

void KxDbObjectIterator::setPosition(KxDbObjectId id) {
    m_iterator->seek(id);
}

void KxDbObjectIterator::setPosition(KxDbEntity* entity) {
    m_iterator->startMemory(entity);
}

bool KxDbObjectIterator::done() const {
    return m_iterator->done();
}

KxDbObjectId KxDbObjectIterator::objectId() const {
    return m_iterator->isResident() ? m_iterator->current() : KxDbObjectId();
}

KxDbEntity* KxDbObjectIterator::entity() const {
    return m_iterator->isResident() ? nullptr : m_iterator->currentMemory();
}
