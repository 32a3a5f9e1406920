#pragma once

#include "geometry/foundation/entity.h"

class KxGeImpCurve3d;

/// Base of every curve in space.
class KxGeCurve3d : public KxGeEntity3d {
public:
    using Imp = KxGeImpCurve3d;
    using KxGeEntity3d::KxGeEntity3d;
};

/// Base of every curve in the plane.
class KxGeCurve2d : public KxGeEntity2d {
public:
    using Imp = KxGeImpCurve3d;
    using KxGeEntity2d::KxGeEntity2d;
};
