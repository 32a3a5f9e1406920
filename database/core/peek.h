#pragma once

// Reaches an object without opening it, so whatever its open state is. For the library's own
// bookkeeping: an object that is in memory stays there until its database goes.

#include "database/core/entity_impl.h"

/// Reads the object from the file if need be. Null when there is none, or it is no T.
template <class T = KxDbObject>
T* kxdbPeek(KxDbObjectId id) {
    KxDbObject* object = nullptr;
    if (!id || id->fetchObject(object) != Ozra::eOk) return nullptr;
    return T::cast(object);
}

/// The same for the implementation of an entity, and quicker.
inline KxDbImpEntity* kxdbPeekEntity(KxDbObjectId id) {
    KxDbObject* object = nullptr;
    if (!id || id->fetchObject(object) != Ozra::eOk || !object) return nullptr;
    return object->imp()->isEntity() ? static_cast<KxDbEntity*>(object)->imp() : nullptr;
}
