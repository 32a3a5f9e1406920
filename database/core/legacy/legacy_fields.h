#pragma once

// Tables that say which member of an object goes with which variable of the legacy engine.

#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/table_index.h"

/// One row of such a table, made by one of the functions below. An empty row is passed over.
template <class Object>
struct KxDbLegacyFieldDesc {
    std::function<Ozra::ErrorStatus(const Object&)> toLegacy;
    std::function<Ozra::ErrorStatus(Object&)> fromLegacy;
};

template <class Object>
using KxDbLegacyFieldTable = std::span<const KxDbLegacyFieldDesc<std::type_identity_t<Object>>>;

/// A number, point, date, colour or handle. An integer is cut to the width of its variable.
template <class Object, class Member, class Variable>
KxDbLegacyFieldDesc<Object> kxdbPlainField(Member Object::*member, Variable& variable) {
    const auto toLegacy = [member, &variable](const Object& object) {
        variable = static_cast<Variable>(object.*member);
        return Ozra::eOk;
    };
    const auto fromLegacy = [member, &variable](Object& object) {
        object.*member = static_cast<Member>(variable);
        return Ozra::eOk;
    };
    return {toLegacy, fromLegacy};
}

/// A text, of which the engine holds at most `maxLength` characters.
template <class Object>
KxDbLegacyFieldDesc<Object> kxdbTextField(std::string Object::*member, std::string& variable,
                                          size_t maxLength) {
    KxDbLegacyFieldDesc<Object> field = kxdbPlainField(member, variable);
    field.toLegacy = [member, &variable, maxLength](const Object& object) {
        variable = (object.*member).substr(0, maxLength);
        return Ozra::eOk;
    };
    return field;
}

/// A table record, which the engine knows by its index in the tables of the drawing. An index
/// without a record gives the null id.
template <class Object>
KxDbLegacyFieldDesc<Object> kxdbIndexField(KxDbObjectId Object::*member, int32_t& index,
                                           KxDb::LegacyIndexKind kind, KxDbDatabase* drawing) {
    const auto toLegacy = [member, &index, kind](const Object& object) {
        return kxdbLookupIndexFromId(index, object.*member, kind);
    };
    const auto fromLegacy = [member, &index, kind, drawing](Object& object) {
        KxDbObjectId id;
        const Ozra::ErrorStatus status = kxdbLookupIdFromIndex(id, index, kind, drawing);
        if (status != Ozra::eOk && status != Ozra::eInvalidIndex) return status;

        object.*member = id;
        return Ozra::eOk;
    };
    return {toLegacy, fromLegacy};
}

/// Copies row by row, as far as the first failure.
template <class Object>
Ozra::ErrorStatus kxdbFieldsToLegacy(const Object& object, KxDbLegacyFieldTable<Object> fields) {
    for (const auto& field : fields) {
        const Ozra::ErrorStatus status = field.toLegacy ? field.toLegacy(object) : Ozra::eOk;
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

template <class Object>
Ozra::ErrorStatus kxdbFieldsFromLegacy(Object& object, KxDbLegacyFieldTable<Object> fields) {
    for (const auto& field : fields) {
        const Ozra::ErrorStatus status = field.fromLegacy ? field.fromLegacy(object) : Ozra::eOk;
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}
