#pragma once

#include "geometry/curves/linear_entity.h"

/// An unbounded line in space.
class KxGeLine3d : public KxGeBoundedAs<KxGeSpace3d, KxGeLine3d, false, false> {
public:
    using KxGeBoundedAs::KxGeBoundedAs;

    static const KxGeLine3d& kXAxis;
    static const KxGeLine3d& kYAxis;
    static const KxGeLine3d& kZAxis;
};

/// An unbounded line in the plane.
class KxGeLine2d : public KxGeBoundedAs<KxGeSpace2d, KxGeLine2d, false, false> {
public:
    using KxGeBoundedAs::KxGeBoundedAs;

    static const KxGeLine2d& kXAxis;
    static const KxGeLine2d& kYAxis;
};
