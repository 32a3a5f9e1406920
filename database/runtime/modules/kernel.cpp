#include "database/runtime/modules/kernel.h"

#include "database/runtime/containers/dictionary_impl.h"
#include "database/runtime/containers/set_impl.h"
#include "database/runtime/containers/stack_impl.h"

KXRX_DEFINE_CLASS(KxRxKernel, KxRxService);
KXRX_DEFINE_CLASS(KxRxImpKernel, KxRxKernel, .create = kxrxNew<KxRxImpKernel>);

KxRxDictionary* KxRxImpKernel::newTypedDictionary(KxRxClass* elementClass) const {
    return new KxRxGenTypedDictionary(elementClass);
}

KxRxDictionary* KxRxImpKernel::newDictionary(std::uint32_t initialCapacity, bool ownsObjects,
                                             bool sorted) const {
    return new KxRxImpDictionary(initialCapacity, ownsObjects, sorted);
}

KxRxDictionary* KxRxImpKernel::newPlainDictionary(bool sorted) const {
    return newDictionary(0, /*ownsObjects=*/false, sorted);
}

KxRxSet* KxRxImpKernel::newTypedSet(bool ownsMembers, KxRxClass* elementClass) const {
    return new KxRxGenTypedSet(ownsMembers, elementClass);
}

KxRxSet* KxRxImpKernel::newObjectSet(bool ownsMembers) const {
    return newTypedSet(ownsMembers, KxRxObject::desc());
}

KxRxSet* KxRxImpKernel::newSet() const {
    return new KxRxImpSet;
}

KxRxStack* KxRxImpKernel::newStack() const {
    return new KxRxImpStack;
}
