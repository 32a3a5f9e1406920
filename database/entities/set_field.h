#pragma once

#include <type_traits>

#include "database/core/entity_impl.h"

/// The whole of a setter that accepts any value for a field of the entity.
template <class Field>
Ozra::ErrorStatus kxdbSetField(KxDbImpEntity* entity, Field& field,
                               const std::type_identity_t<Field>& value) {
    entity->recordModified();
    field = value;
    return Ozra::eOk;
}

/// The same for some bits of a field.
template <class Field>
Ozra::ErrorStatus kxdbSetBits(KxDbImpEntity* entity, Field& field, int bits, bool on) {
    return kxdbSetField(entity, field, static_cast<Field>(on ? field | bits : field & ~bits));
}
