#pragma once

#include "database/include/circular_curve.h"

/// A full circle. Its parameter runs from 0 to 2 pi, and others are reduced to that range.
class KxDbCircle : public KxDbCircularCurve {
    KXDB_DECLARE_MEMBERS(KxDbCircle, KxDbImpCircle);

    KxDbCircle();
    KxDbCircle(const KxGePoint3d& center, const KxGeVector3d& normal, double radius);

    bool isClosed() const override { return true; }
    bool isPeriodic() const override { return true; }
    Ozra::ErrorStatus getParamAtDist(double distance, double& param) const override;
};
