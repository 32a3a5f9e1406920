#pragma once

#include "database/include/flat_quadrilateral.h"

class KxDbImpSolid;

/// A filled quadrilateral or triangle. Unlike a trace, it can be transformed by any matrix.
class KxDbSolid : public KxDbFlatQuadrilateral {
    KXDB_DECLARE_MEMBERS(KxDbSolid, KxDbImpSolid);

    KxDbSolid();
    /// The third corner is repeated as the fourth.
    KxDbSolid(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third);
    KxDbSolid(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third,
              const KxGePoint3d& fourth);
};
