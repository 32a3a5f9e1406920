#pragma once

#include "database/include/rx_object.h"

/// The test of the typed containers. One without an element class accepts every object.
inline bool kxrxIsOfElementClass(const KxRxObject* object, const KxRxClass* elementClass) {
    return object && (!elementClass || object->isKindOf(elementClass));
}

/// Equality of two members, either of which may be null.
inline bool kxrxAreEqual(const KxRxObject* first, const KxRxObject* second) {
    return first && second ? first->isEqualTo(second) : first == second;
}

/// What the copy of a container holds: a clone of an owned member, or else the member itself.
inline KxRxObject* kxrxCloneIfOwned(KxRxObject* object, bool owned) {
    return owned && object ? object->clone() : object;
}

/// Lets go of a member: an owned one is deleted, any other is handed back.
inline KxRxObject* kxrxDeleteIfOwned(KxRxObject* object, bool owned) {
    if (!owned) return object;
    delete object;
    return nullptr;
}
