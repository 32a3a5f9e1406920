#pragma once

#include "geometry/curves/curve.h"
#include "geometry/foundation/constants.h"

class KxGeImpEllipArc3d;

/// What circular and elliptic arcs have in common. An arc runs counter-clockwise about its normal
/// from its start angle to its end angle, which is raised by whole turns when it is the lower.
/// `Self` is the class that derives from this one.
template <class Space, class Self>
class KxGeArcIn : public Space::Curve {
public:
    using Imp = KxGeImpEllipArc3d;
    using Point = typename Space::Point;

    explicit KxGeArcIn(KxGeBinding binding) : Space::Curve(binding) {}

    Point center() const;
    double startAng() const;
    double endAng() const;
    Point startPoint() const;
    Point endPoint() const;
    Self& setCenter(const Point& center);
    Self& setAngles(double startAngle, double endAngle);

    /// Strictly inside the full circle or ellipse, and in its plane.
    bool isInside(const Point& point, const KxGeTol& tol = KxGeContext::gTol) const;
    /// Of the two points, `count` are meaningful.
    bool intersectWith(const typename Space::LinearEnt& line, int& count, Point& first,
                       Point& second, const KxGeTol& tol = KxGeContext::gTol) const;

protected:
    Self& self();
};

/// What the arcs in space add.
template <class Self>
class KxGeSpatialArc : public KxGeArcIn<KxGeSpace3d, Self> {
    using Base = KxGeArcIn<KxGeSpace3d, Self>;

public:
    using Base::Base;
    using Base::intersectWith;

    KxGeVector3d normal() const;
    void getPlane(KxGePlane& plane) const;
    KxGePoint3d closestPointToPlane(const KxGePlanarEnt& plane, KxGePoint3d& pointOnPlane,
                                    const KxGeTol& tol = KxGeContext::gTol) const;
    /// An arc that lies in the plane does not count.
    bool intersectWith(const KxGePlanarEnt& plane, int& count, KxGePoint3d& first,
                       KxGePoint3d& second, const KxGeTol& tol = KxGeContext::gTol) const;
    /// Where the arc and the line meet when seen along the direction.
    bool projIntersectWith(const KxGeLinearEnt3d& line, const KxGeVector3d& direction, int& count,
                           KxGePoint3d& onArc1, KxGePoint3d& onArc2, KxGePoint3d& onLine1,
                           KxGePoint3d& onLine2, const KxGeTol& tol = KxGeContext::gTol) const;
};

/// What the arcs in the plane add.
template <class Self>
class KxGePlanarArc : public KxGeArcIn<KxGeSpace2d, Self> {
    using Base = KxGeArcIn<KxGeSpace2d, Self>;

public:
    using Base::Base;

    bool isClockWise() const;
};

/// The base of the arc class `Self` in a space.
template <class Space, class Self>
using KxGeArcBase =
    std::conditional_t<Space::kDimension == 3, KxGeSpatialArc<Self>, KxGePlanarArc<Self>>;
