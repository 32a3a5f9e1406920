#pragma once

#include "database/include/curve.h"

class KxDbImpSpline;

/// A NURBS curve, which may remember the points that it was fitted through.
class KxDbSpline : public KxDbCurve {
    KXDB_DECLARE_MEMBERS(KxDbSpline, KxDbImpSpline);

    KxDbSpline();
    KxDbSpline(const KxGePoint3dArray& fitPoints, const KxGeVector3d& startTangent,
               const KxGeVector3d& endTangent, int order = 4, double fitTolerance = 0);
};
