#pragma once

#include "geometry/curves/linear_entity.h"

/// A straight segment in space, over the parameters 0 to 1; by default from the origin along X.
class KxGeLineSeg3d : public KxGeLinearEnt3d {
public:
    using KxGeLinearEnt3d::KxGeLinearEnt3d;

    KxGeLineSeg3d();
    KxGeLineSeg3d(const KxGePoint3d& start, const KxGePoint3d& end);

    KxGePoint3d startPoint() const;
    KxGePoint3d endPoint() const;
};
