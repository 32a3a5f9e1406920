#pragma once

#include "geometry/curves/curve_impl.h"

// The intersection of curves that have no closed form: both are cut into ever smaller pieces, until
// the pieces' blocks are apart or a local solver can settle them. Both reset the record.

bool kxgeIntersectCurves(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                         const KxGeInterval& range1, const KxGeInterval& range2,
                         const KxGeVector3d& normal, KxGeCurveIntData& record, const KxGeTol& tol);
bool kxgeIntersectCurveSelf(const KxGeImpCurve3d& curve, const KxGeInterval& range,
                            const KxGeVector3d& normal, KxGeCurveIntData& record,
                            const KxGeTol& tol);
