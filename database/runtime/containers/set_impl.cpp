/*
 * Keeps members in a linked list in the order of their arrival and finds them by walking it with
 * their own isEqualTo. Additions go through addUnchecked and removals through removeAt, both
 * virtual, so the typed set can filter by class and delete owned members without repeating the
 * other methods. Null is never stored, so a search for it ends without a match.
 */
#include "database/runtime/containers/set_impl.h"

#include <memory>

#include "database/runtime/containers/members.h"

KXRX_DEFINE_CLASS(KxRxSet, KxRxObject);
KXRX_DEFINE_CLASS(KxRxImpSetIterator, KxRxIterator);
KXRX_DEFINE_CLASS(KxRxImpSet, KxRxSet, .create = kxrxNew<KxRxImpSet>);
KXRX_DEFINE_CLASS(KxRxGenTypedSet, KxRxImpSet, .create = kxrxNew<KxRxGenTypedSet>);

bool KxRxImpSetIterator::isEqualTo(const KxRxObject* other) const {
    const auto* iterator = dynamic_cast<const KxRxImpSetIterator*>(other);
    return iterator && m_position.isEqualTo(&iterator->m_position);
}

KxRxObject* KxRxImpSet::clone() const {
    auto* copy = new KxRxImpSet;
    // The members are shared with the copy, and need no search for equals as they come from a set.
    for (auto it = initIterator(); !it.done(); it.next()) copy->addUnchecked(it.object());
    return copy;
}

bool KxRxImpSet::isEqualTo(const KxRxObject* other) const {
    const auto* set = dynamic_cast<const KxRxImpSet*>(other);
    if (!set || set->count() != count()) return false;
    // With equal counts and distinct members, looking in one direction is enough.
    for (auto it = initIterator(); !it.done(); it.next()) {
        if (!set->contains(it.object())) return false;
    }
    return true;
}

void KxRxImpSet::add(KxRxObject* object) {
    if (!contains(object)) addUnchecked(object);
}

void KxRxImpSet::remove(const KxRxObject* object) {
    // Finds an equal member, which need not be the same object. Without one the iterator is done
    // and removeAt does nothing.
    auto position = find(object);
    removeAt(position);
}

void KxRxImpSet::removeAll() {
    // With no other set nothing is retained, and each member leaves through the virtual removeAt.
    retainAll(nullptr);
}

void KxRxImpSet::retainAll(const KxRxSet* other) {
    for (auto it = initIterator(); !it.done();) {
        if (other && other->contains(it.object())) {
            it.next();
        } else {
            removeAt(it);
        }
    }
}

void KxRxImpSet::addAll(const KxRxSet* other) {
    if (!other) return;
    for (std::unique_ptr<KxRxIterator> it(other->makeIterator()); !it->done(); it->next()) {
        add(it->object());
    }
}

void KxRxImpSet::addUnchecked(KxRxObject* object) {
    if (object) m_members.append(object);
}

void KxRxImpSet::removeAt(KxRxImpSetIterator& position) {
    m_members.removeAt(position.m_position);
}

KxRxImpSetIterator KxRxImpSet::find(const KxRxObject* object) const {
    auto it = initIterator();
    while (!it.done() && !kxrxAreEqual(object, it.object())) it.next();
    return it;
}

// Must happen in this destructor: in the base class's, the call to removeAt would no longer reach
// the override that deletes owned members.
KxRxGenTypedSet::~KxRxGenTypedSet() {
    removeAll();
}

KxRxObject* KxRxGenTypedSet::clone() const {
    auto* copy = new KxRxGenTypedSet(m_ownsMembers, m_elementClass);
    for (auto it = initIterator(); !it.done(); it.next()) {
        copy->addUnchecked(kxrxCloneIfOwned(it.object(), m_ownsMembers));
    }
    return copy;
}

bool KxRxGenTypedSet::isEqualTo(const KxRxObject* other) const {
    const auto* set = dynamic_cast<const KxRxGenTypedSet*>(other);
    return set && set->m_ownsMembers == m_ownsMembers && set->m_elementClass == m_elementClass &&
           KxRxImpSet::isEqualTo(other);
}

void KxRxGenTypedSet::addAll(const KxRxSet* other) {
    const auto* source = dynamic_cast<const KxRxImpSet*>(other);
    if (!source) return;

    const auto* typedSource = dynamic_cast<const KxRxGenTypedSet*>(source);
    // Only when both sets own is a member cloned, or two owners would delete it. Otherwise the
    // pointer is shared, and an owning set takes over what it gets from one that does not own.
    const bool bothOwn = m_ownsMembers && typedSource && typedSource->m_ownsMembers;
    for (auto it = source->initIterator(); !it.done(); it.next()) {
        // Tested before cloning, because addUnchecked would drop a refused clone without deleting
        // it.
        if (contains(it.object()) || !acceptsObject(it.object())) continue;
        addUnchecked(kxrxCloneIfOwned(it.object(), bothOwn));
    }
}

void KxRxGenTypedSet::addUnchecked(KxRxObject* object) {
    if (acceptsObject(object)) KxRxImpSet::addUnchecked(object);
}

void KxRxGenTypedSet::removeAt(KxRxImpSetIterator& position) {
    // Read first, since the base call moves the iterator on. The member is deleted only once the
    // list has let go of it.
    KxRxObject* member = position.object();
    KxRxImpSet::removeAt(position);
    kxrxDeleteIfOwned(member, m_ownsMembers);
}

bool KxRxGenTypedSet::acceptsObject(const KxRxObject* object) const {
    return kxrxIsOfElementClass(object, m_elementClass);
}
