/*
 * Serves as a stack on a linked list whose head is the top.
 */
#include "database/runtime/containers/stack_impl.h"

KXRX_DEFINE_CLASS(KxRxStack, KxRxObject);
KXRX_DEFINE_CLASS(KxRxImpStack, KxRxStack, .create = kxrxNew<KxRxImpStack>);

bool KxRxImpStack::isEqualTo(const KxRxObject* other) const {
    const auto* stack = dynamic_cast<const KxRxImpStack*>(other);
    return stack && m_elements.isEqualTo(&stack->m_elements);
}

KxRxObject* KxRxImpStack::pop() {
    // On an empty stack this is null and removeHead does nothing.
    KxRxObject* top = m_elements.headObject();
    m_elements.removeHead();
    return top;
}
