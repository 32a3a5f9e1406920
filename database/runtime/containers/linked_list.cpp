/*
 * Links elements in both directions and walks them either way with an iterator that points
 * straight at an element. Insertions end in insertBetween and removals in removeAt, which keep the
 * head, the tail and the count right. An element's destructor closes the gap between its
 * neighbours but knows nothing of the list.
 */
#include "database/runtime/containers/linked_list.h"

#include "database/runtime/containers/members.h"

KXRX_DEFINE_CLASS(KxRxGenLinkedListElement, KxRxObject,
                  .create = kxrxNew<KxRxGenLinkedListElement>);
KXRX_DEFINE_CLASS(KxRxGenLinkedListIterator, KxRxIterator,
                  .create = kxrxNew<KxRxGenLinkedListIterator>);
KXRX_DEFINE_CLASS(KxRxGenLinkedList, KxRxObject, .create = kxrxNew<KxRxGenLinkedList>);

// The neighbours must still be alive here, as their links are written.
KxRxGenLinkedListElement::~KxRxGenLinkedListElement() {
    if (m_prev) m_prev->m_next = m_next;
    if (m_next) m_next->m_prev = m_prev;
}

bool KxRxGenLinkedListElement::isEqualTo(const KxRxObject* other) const {
    const auto* element = dynamic_cast<const KxRxGenLinkedListElement*>(other);
    return element && kxrxAreEqual(m_object, element->m_object);
}

bool KxRxGenLinkedListIterator::next() {
    if (m_current) m_current = m_forward ? m_current->m_next : m_current->m_prev;
    return !done();
}

bool KxRxGenLinkedListIterator::isEqualTo(const KxRxObject* other) const {
    const auto* iterator = dynamic_cast<const KxRxGenLinkedListIterator*>(other);
    // Direction is ignored, and two iterators that are done are equal even if they come from
    // different lists.
    return iterator && iterator->m_current == m_current;
}

KxRxGenLinkedList::~KxRxGenLinkedList() {
    while (m_head) removeHead();
}

bool KxRxGenLinkedList::isEqualTo(const KxRxObject* other) const {
    const auto* list = dynamic_cast<const KxRxGenLinkedList*>(other);
    if (!list || list->m_count != m_count) return false;

    auto theirs = list->initIterator();
    // The counts are equal, so `theirs` cannot run out before `ours`.
    for (auto ours = initIterator(); !ours.done(); ours.next()) {
        if (ours.object() != theirs.object()) return false;
        theirs.next();
    }
    return true;
}

KxRxGenLinkedListIterator KxRxGenLinkedList::initIterator(bool forward) const {
    return KxRxGenLinkedListIterator(forward ? m_head : m_tail, forward);
}

void KxRxGenLinkedList::insertAt(const KxRxGenLinkedListIterator& position, KxRxObject* object,
                                 bool before) {
    Element* current = position.m_current;
    if (!current) {
        position.m_forward ? append(object) : prepend(object);
    } else if (before == position.m_forward) {
        insertBetween(current->m_prev, current, object);
    } else {
        insertBetween(current, current->m_next, object);
    }
}

void KxRxGenLinkedList::insertBefore(const KxRxGenLinkedListIterator& position,
                                     KxRxObject* object) {
    insertAt(position, object, /*before=*/true);
}

bool KxRxGenLinkedList::removeHead() {
    auto head = initIterator();
    return removeAt(head);
}

bool KxRxGenLinkedList::removeAt(KxRxGenLinkedListIterator& position) {
    Element* removed = position.m_current;
    if (!removed) return false;

    // Steps on while the element still exists, as its links are read here and for the head and
    // tail below. Only this iterator is moved; another one on the same element must not be used
    // afterwards.
    position.next();
    if (removed == m_head) m_head = removed->m_next;
    if (removed == m_tail) m_tail = removed->m_prev;
    --m_count;
    delete removed;
    return true;
}

// `prev` and `next` must be adjacent. Null stands for an end of the list, where m_head or m_tail
// takes the link instead; in an empty list both do.
void KxRxGenLinkedList::insertBetween(Element* prev, Element* next, KxRxObject* object) {
    auto* element = new Element(object);
    element->m_prev = prev;
    element->m_next = next;
    (prev ? prev->m_next : m_head) = element;
    (next ? next->m_prev : m_tail) = element;
    ++m_count;
}
