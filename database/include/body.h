#pragma once

#include "database/include/modeler_entity.h"

class KxDbImpBody;

/// Any body of the modeler.
class KxDbBody : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbBody, KxDbImpBody);

    KxDbBody();

    /// Writes the regions, solids and bodies among the entities to a file of modeler text.
    static Ozra::ErrorStatus acisOut(const char* fileName, const KxDbVoidPtrArray& entities);
    /// Appends new entities, which belong to the caller.
    static Ozra::ErrorStatus acisIn(const char* fileName, KxDbVoidPtrArray& entities);

    KXDB_DECLARE_MODELER_ENTITY();
};
