/*
 * Walks the live entries of a group by position and holds the entry list weakly, so an iterator
 * that outlives the list reports that it is done.
 */
#include "database/tables/group_iterator.h"

#include "database/tables/group_impl.h"

KXRX_DEFINE_CLASS(KxDbGroupIterator, KxRxObject);
KXRX_DEFINE_CLASS(KxDbImpGroupIterator, KxDbGroupIterator);

// The group keeps no pointer to the iterator, so the caller owns it.
KxDbGroupIterator* KxDbImpGroup::newIterator() const {
    return new KxDbImpGroupIterator(m_entries);
}

KxDbImpGroupIterator::KxDbImpGroupIterator(const std::shared_ptr<const KxDbGroupEntries>& entries)
    : m_entries(entries), m_position(entries->nextLive(0)) {}

Ozra::ErrorStatus KxDbImpGroupIterator::getObject(KxDbObject*& object, KxDb::OpenMode mode) {
    object = nullptr;
    if (m_entries.expired()) return Ozra::eNullObjectPointer;

    const KxDbObjectId id = objectId();
    return id ? kxdbOpenKxDbObjectIgnoreLock(object, id, mode) : Ozra::eInvalidIndex;
}

KxDbObjectId KxDbImpGroupIterator::objectId() const {
    const auto entries = m_entries.lock();
    return entries && m_position < entries->size() ? entries->all()[m_position].id : KxDbObjectId();
}

bool KxDbImpGroupIterator::done() const {
    const auto entries = m_entries.lock();
    // Looks from the current position on, so an entry that has stopped being live since the last
    // step does not count.
    return !entries || entries->nextLive(m_position) == entries->size();
}

bool KxDbImpGroupIterator::next() {
    // With A live, B removed and C live, the position goes 0, 2, 3; 3 is the size, so the walk is
    // done.
    if (const auto entries = m_entries.lock()) m_position = entries->nextLive(m_position + 1);
    return !done();
}
