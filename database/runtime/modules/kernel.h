#pragma once

#include "database/include/rx_service.h"

class KxRxImpKernel : public KxRxKernel {
public:
    KXRX_DECLARE_CLASS(KxRxImpKernel);

    KxRxDictionary* newTypedDictionary(KxRxClass* elementClass) const override;
    KxRxDictionary* newDictionary(std::uint32_t initialCapacity, bool ownsObjects,
                                  bool sorted) const override;
    KxRxDictionary* newPlainDictionary(bool sorted) const override;
    KxRxSet* newTypedSet(bool ownsMembers, KxRxClass* elementClass) const override;
    KxRxSet* newObjectSet(bool ownsMembers) const override;
    KxRxSet* newSet() const override;
    KxRxStack* newStack() const override;
};
