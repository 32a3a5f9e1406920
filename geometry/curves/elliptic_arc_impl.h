#pragma once

#include "geometry/curves/curve_impl.h"

class KxGeImpLinearEnt3d;

/// The one implementation of circles, ellipses and their arcs.
class KxGeImpEllipArc3d : public KxGeImpCurve3d {
public:
    void getPlane(KxGeImpPlanarEnt& plane) const;
    bool intersectWithLine(const KxGeImpLinearEnt3d& line, int& count, KxGePoint3d& first,
                           KxGePoint3d& second, bool& tangent,
                           const KxGeTol& tol = KxGeContext::gTol) const;
};
