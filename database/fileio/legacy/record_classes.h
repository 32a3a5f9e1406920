#pragma once

// Between objects and the legacy engine's entity record.

#include "database/include/object.h"

class KxDbEntity;

/// The class that the record's type and flags call for, or null.
KxRxClass* kxdbClassForLegacyType();

/// The new entity is the caller's. A record without a class gives eIllegalEntityType.
Ozra::ErrorStatus kxdbNewEntityForLegacyType(KxDbEntity*& entity);

/// Fills an object that is open for write. When the record calls for another class, a new object
/// takes the place of the old one, which is deleted.
Ozra::ErrorStatus kxdbUpdateEntityFromLegacy(KxDbObject*& object);

void kxdbObjectToLegacy(const KxDbObject* object);

inline void kxdbDeleteObject(KxDbObject* object) {
    delete object;
}

/// Whether the entities of a class add nothing of their own to being opened and closed, and tell
/// nobody of their changes by themselves: the plain kinds of a release-12 record.
bool kxdbIsPlainLegacyClass(const KxRxClass* entityClass);
