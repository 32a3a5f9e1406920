#pragma once

#include "geometry/curves/linear_entity.h"

/// A straight segment, over the parameters 0 to 1.
template <class Space>
class KxGeLineSegIn : public KxGeBoundedAs<Space, typename Space::LineSeg, true, true> {
    using Base = KxGeBoundedAs<Space, typename Space::LineSeg, true, true>;

public:
    using Point = typename Space::Point;
    using Curve = typename Space::Curve;
    using LineSeg = typename Space::LineSeg;
    using Base::Base;
    using Base::length;
    using Base::set;

    /// Tangent to both curves as they look along Z. The parameters are where the search starts,
    /// and then where the segment touches.
    LineSeg& set(const Curve& curve1, const Curve& curve2, double& param1, double& param2,
                 bool& success);
    /// From the point to where it touches a planar curve, near the parameter.
    LineSeg& set(const Curve& curve, const Point& point, double& param, bool& success);

    Point startPoint() const;
    Point midPoint() const;
    Point endPoint() const;
    /// The start for the weight 0, the end for 1.
    Point baryComb(double weight) const;
    double length() const;
};

class KxGeLineSeg3d : public KxGeLineSegIn<KxGeSpace3d> {
public:
    using KxGeLineSegIn::KxGeLineSegIn;

    void getBisector(KxGePlane& plane) const { getPerpPlane(midPoint(), plane); }
};

class KxGeLineSeg2d : public KxGeLineSegIn<KxGeSpace2d> {
public:
    using KxGeLineSegIn::KxGeLineSegIn;

    void getBisector(KxGeLine2d& line) const { getPerpLine(midPoint(), line); }
};
