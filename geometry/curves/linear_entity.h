#pragma once

#include "geometry/curves/curve.h"

class KxGeImpLinearEnt3d;

/// Base of lines, rays and segments in space.
class KxGeLinearEnt3d : public KxGeCurve3d {
public:
    using Imp = KxGeImpLinearEnt3d;
    using KxGeCurve3d::KxGeCurve3d;

    KxGePoint3d pointOnLine() const;
    /// Of unit length.
    KxGeVector3d direction() const;
};

/// Base of lines, rays and segments in the plane.
class KxGeLinearEnt2d : public KxGeCurve2d {
public:
    using Imp = KxGeImpLinearEnt3d;
    using KxGeCurve2d::KxGeCurve2d;

    KxGePoint2d pointOnLine() const;
    /// Of unit length.
    KxGeVector2d direction() const;
};
