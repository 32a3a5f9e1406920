#pragma once

#include "database/include/entity.h"

class KxDbImpVertex;

/// The base of the points that polylines and meshes own.
class KxDbVertex : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbVertex, KxDbImpVertex);

    KxDbVertex();

protected:
    explicit KxDbVertex(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};
