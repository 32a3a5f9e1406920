/*
 * Registers the pointer wrapper as creatable and compares wrappers by the address they hold.
 */
#include "database/runtime/classes/void_object.h"

KXRX_DEFINE_CLASS(KxRxGenVoid, KxRxObject, .create = kxrxNew<KxRxGenVoid>);

bool KxRxGenVoid::isEqualTo(const KxRxObject* other) const {
    const auto* otherVoid = dynamic_cast<const KxRxGenVoid*>(other);
    return otherVoid && otherVoid->m_value == m_value;
}
