#pragma once

#include "database/include/date.h"
#include "database/include/object.h"

class KxDbImpIndex;

/// Speeds up a filtered walk of the entities of the block that owns it.
class KxDbIndex : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbIndex, KxDbImpIndex);

    KxDbIndex();

    /// Rebuilds the index. One that fails is of no use.
    virtual Ozra::ErrorStatus update();

    virtual KxDbDate lastUpdated() const;
    virtual void setLastUpdated(const KxDbDate& date);

protected:
    explicit KxDbIndex(KxDbSystemInternals* internals) : KxDbObject(internals) {}
};
