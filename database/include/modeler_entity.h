#pragma once

#include "database/include/entity.h"
#include "database/include/subent_path.h"

namespace KxDb {
enum BoolOperType { kBoolUnion = 0, kBoolIntersection = 1, kBoolDifference = 2 };
}

/// Stands in the public section of an entity whose shape is a body of the modeler. The entity owns
/// the body that it accepts.
#define KXDB_DECLARE_MODELER_ENTITY()                        \
    bool isNull() const;                                     \
    void* body() const;                                      \
    Ozra::ErrorStatus setBody(const void* body);             \
    KxDbSubentId internalSubentId(void* kernelEntity) const; \
    void* internalSubentPtr(const KxDbSubentId& id) const;   \
    uint32_t numChanges() const
