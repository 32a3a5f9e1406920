#pragma once

#include "database/include/rx_iterator.h"

class KxRxGenLinkedListElement : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxGenLinkedListElement);

    explicit KxRxGenLinkedListElement(KxRxObject* object = nullptr) : m_object(object) {}
    KxRxGenLinkedListElement(const KxRxGenLinkedListElement&) = delete;
    KxRxGenLinkedListElement& operator=(const KxRxGenLinkedListElement&) = delete;
    /// Joins its neighbours.
    ~KxRxGenLinkedListElement() override;

    bool isEqualTo(const KxRxObject* other) const override;

private:
    friend class KxRxGenLinkedList;
    friend class KxRxGenLinkedListIterator;

    KxRxGenLinkedListElement* m_next = nullptr;
    KxRxGenLinkedListElement* m_prev = nullptr;
    KxRxObject* m_object;
};

class KxRxGenLinkedListIterator : public KxRxIterator {
public:
    KXRX_DECLARE_CLASS(KxRxGenLinkedListIterator);

    explicit KxRxGenLinkedListIterator(KxRxGenLinkedListElement* start = nullptr,
                                       bool forward = true)
        : m_current(start), m_forward(forward) {}

    bool done() const override { return !m_current; }
    bool next() override;
    KxRxObject* object() const override { return m_current ? m_current->m_object : nullptr; }
    /// True for a list iterator on the same element.
    bool isEqualTo(const KxRxObject* other) const override;

private:
    friend class KxRxGenLinkedList;

    KxRxGenLinkedListElement* m_current;
    bool m_forward;
};

/// A doubly linked list of objects, which it does not own.
class KxRxGenLinkedList : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxGenLinkedList);

    KxRxGenLinkedList() = default;
    KxRxGenLinkedList(const KxRxGenLinkedList&) = delete;
    KxRxGenLinkedList& operator=(const KxRxGenLinkedList&) = delete;
    ~KxRxGenLinkedList() override;

    /// True for a list of the very same objects in the same order.
    bool isEqualTo(const KxRxObject* other) const override;

    int count() const { return m_count; }
    KxRxObject* headObject() const { return initIterator().object(); }
    KxRxGenLinkedListIterator initIterator(bool forward = true) const;

    void prepend(KxRxObject* object) { insertBetween(nullptr, m_head, object); }
    void append(KxRxObject* object) { insertBetween(m_tail, nullptr, object); }
    /// Before or after the iterator's element, as the iterator sees it; at the end of its walk if
    /// it is done.
    void insertAt(const KxRxGenLinkedListIterator& position, KxRxObject* object, bool before);
    void insertBefore(const KxRxGenLinkedListIterator& position, KxRxObject* object);

    bool removeHead();
    /// Moves the iterator on, so a loop must not call `next` as well. False if it is done.
    bool removeAt(KxRxGenLinkedListIterator& position);

private:
    using Element = KxRxGenLinkedListElement;

    void insertBetween(Element* prev, Element* next, KxRxObject* object);

    Element* m_head = nullptr;
    Element* m_tail = nullptr;
    int m_count = 0;
};
