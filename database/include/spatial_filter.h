#pragma once

#include "database/include/filter.h"

class KxDbBlockReference;
class KxDbExtents;
class KxDbImpSpatialFilter;

/// The clip boundary of a clipped block reference, which lives in the reference's extension
/// dictionary. The spatial index serves it.
class KxDbSpatialFilter : public KxDbFilter {
    KXDB_DECLARE_MEMBERS(KxDbSpatialFilter, KxDbImpSpatialFilter);

    /// Without a boundary.
    KxDbSpatialFilter();

    KxRxClass* indexClass() const override;

    /// The world box of the clipped volume as the reference places it. Without a boundary or a
    /// reference it is (0,0,0)-(1,1,1).
    virtual Ozra::ErrorStatus queryBounds(KxDbExtents& extents,
                                          const KxDbBlockReference* reference) const;
};
