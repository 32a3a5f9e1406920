#pragma once

#include "database/include/flat_quadrilateral.h"

/// A filled stretch of a wide line.
class KxDbTrace : public KxDbFlatQuadrilateral {
    KXDB_DECLARE_MEMBERS(KxDbTrace, KxDbImpTrace);

    KxDbTrace();
    KxDbTrace(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third,
              const KxGePoint3d& fourth);
};
