#pragma once

#include "geometry/curves/linear_entity.h"

/// An unbounded line in space; by default the X axis.
class KxGeLine3d : public KxGeLinearEnt3d {
public:
    using KxGeLinearEnt3d::KxGeLinearEnt3d;

    KxGeLine3d();
    KxGeLine3d(const KxGePoint3d& point, const KxGeVector3d& direction);
    KxGeLine3d(const KxGePoint3d& first, const KxGePoint3d& second);

    KxGeLine3d& set(const KxGePoint3d& point, const KxGeVector3d& direction);
    KxGeLine3d& set(const KxGePoint3d& first, const KxGePoint3d& second);
};

/// An unbounded line in the plane; by default the X axis.
class KxGeLine2d : public KxGeLinearEnt2d {
public:
    using KxGeLinearEnt2d::KxGeLinearEnt2d;

    KxGeLine2d();
    KxGeLine2d(const KxGePoint2d& point, const KxGeVector2d& direction);
    KxGeLine2d(const KxGePoint2d& first, const KxGePoint2d& second);

    KxGeLine2d& set(const KxGePoint2d& point, const KxGeVector2d& direction);
    KxGeLine2d& set(const KxGePoint2d& first, const KxGePoint2d& second);
};
