#pragma once

#include "geometry/foundation/entity.h"

class KxGeImpPointEnt3d;
class KxGeImpPosition3d;

/// Base of the entities in space whose whole geometry is one point.
class KxGePointEnt3d : public KxGeEntity3d {
public:
    using Imp = KxGeImpPointEnt3d;
    using KxGeEntity3d::KxGeEntity3d;

    KxGePoint3d point3d() const;
    operator KxGePoint3d() const { return point3d(); }
};

/// Base of the entities in the plane whose whole geometry is one point.
class KxGePointEnt2d : public KxGeEntity2d {
public:
    using Imp = KxGeImpPointEnt3d;
    using KxGeEntity2d::KxGeEntity2d;

    KxGePoint2d point2d() const;
    operator KxGePoint2d() const { return point2d(); }
};

/// A free point in space, as an entity.
class KxGePosition3d : public KxGePointEnt3d {
public:
    using Imp = KxGeImpPosition3d;
    using KxGePointEnt3d::KxGePointEnt3d;

    KxGePosition3d(const KxGePoint3d& point = KxGePoint3d::kOrigin);
    KxGePosition3d(double x, double y, double z) : KxGePosition3d(KxGePoint3d(x, y, z)) {}

    KxGePosition3d& set(const KxGePoint3d& point);
    KxGePosition3d& set(double x, double y, double z) { return set({x, y, z}); }
};

/// A free point in the plane, as an entity.
class KxGePosition2d : public KxGePointEnt2d {
public:
    using Imp = KxGeImpPosition3d;
    using KxGePointEnt2d::KxGePointEnt2d;

    KxGePosition2d(const KxGePoint2d& point = KxGePoint2d::kOrigin);
    KxGePosition2d(double x, double y) : KxGePosition2d(KxGePoint2d(x, y)) {}

    KxGePosition2d& set(const KxGePoint2d& point);
    KxGePosition2d& set(double x, double y) { return set({x, y}); }
};
