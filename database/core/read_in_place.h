#pragma once

// The check that a class may read in place: see kxdbMarkReadInPlace.

#include <type_traits>

#include "database/core/entity_impl.h"
#include "database/include/read_peek.h"

/// Whether `Object` is an entity's class and neither it nor its implementation `Imp` declares a
/// hook of its own for opening or closing, so that a read open and its close run the entity's base
/// hooks, which do nothing for a read.
template <class Object, class Imp>
constexpr bool kxdbKeepsBaseOpenHooks =
    std::is_base_of_v<KxDbEntity, Object>&& std::is_base_of_v<KxDbImpEntity, Imp>&& std::is_same_v<
        decltype(&Object::subOpen), Ozra::ErrorStatus (KxDbObject::*)(KxDb::OpenMode)>&&
        std::is_same_v<decltype(&Object::subClose), Ozra::ErrorStatus (KxDbObject::*)()>&&
            std::is_same_v<decltype(&Imp::subOpen),
                           Ozra::ErrorStatus (KxDbImpEntity::*)(KxDb::OpenMode)>&&
                std::is_same_v<decltype(&Imp::subClose), Ozra::ErrorStatus (KxDbImpEntity::*)()>;

/// Whether neither `Object` nor its implementation `Imp` declares a setting of the owner of its
/// own, so that the entity's setOwnerId is the one that setting its owner runs.
template <class Object, class Imp>
constexpr bool kxdbKeepsBaseOwnerHook = std::is_base_of_v<KxDbEntity, Object>&& std::is_base_of_v<
    KxDbImpEntity, Imp>&& std::is_same_v<decltype(&Object::setOwnerId),
                                         Ozra::ErrorStatus (KxDbObject::*)(KxDbObjectId)>&&
    std::is_same_v<decltype(&Imp::setOwnerId), Ozra::ErrorStatus (KxDbImpEntity::*)(KxDbObjectId)>;

/// Whether neither `Object` nor its implementation `Imp` declares a default setting of its own
/// (subSetDatabaseDefaults) or a making of its graphics cache, so that the entity's base steps,
/// which a read appending a run of such entities takes directly, are the ones that linking runs.
template <class Object, class Imp>
constexpr bool kxdbKeepsBaseLinkHooks = std::is_base_of_v<KxDbEntity, Object>&& std::is_base_of_v<
    KxDbImpEntity, Imp>&& std::is_same_v<decltype(&Object::subSetDatabaseDefaults),
                                         void (KxDbEntity::*)(KxDbDatabase*)>&&
    std::is_same_v<decltype(&Imp::subSetDatabaseDefaults), void (KxDbImpEntity::*)(KxDbDatabase*)>&&
        std::is_same_v<decltype(&Imp::createGraphicsCache), void (KxDbImpEntity::*)()>;
