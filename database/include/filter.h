#pragma once

#include "database/include/object.h"

class KxDbImpFilter;

/// The base of the objects that restrict a walk over the entities of a block.
class KxDbFilter : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbFilter, KxDbImpFilter);

    KxDbFilter();

    /// The class of the index that serves this kind of filter. Fatal unless it is overridden.
    virtual KxRxClass* indexClass() const;

protected:
    explicit KxDbFilter(KxDbSystemInternals* internals) : KxDbObject(internals) {}
};
