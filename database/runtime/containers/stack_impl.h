/*
 * Keeps a stack as a linked list whose head is the top, so a push prepends and the count comes
 * straight from the list.
 */
#pragma once

#include "database/include/rx_stack.h"
#include "database/runtime/containers/linked_list.h"

class KxRxImpStack : public KxRxStack {
public:
    KXRX_DECLARE_CLASS(KxRxImpStack);

    bool isEqualTo(const KxRxObject* other) const override;

    void push(KxRxObject* object) override { m_elements.prepend(object); }
    KxRxObject* pop() override;
    bool isEmpty() const override { return count() == 0; }
    int count() const override { return m_elements.count(); }

private:
    KxRxGenLinkedList m_elements;  // the top first
};
