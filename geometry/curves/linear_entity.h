#pragma once

#include "geometry/curves/curve.h"

class KxGeImpLinearEnt3d;

/// What lines, rays and segments can do: they are the points P + t d, for t in their interval.
template <class Space>
class KxGeLinearEntIn : public Space::Curve {
public:
    using Imp = KxGeImpLinearEnt3d;
    using LinearEnt = typename Space::LinearEnt;

    explicit KxGeLinearEntIn(KxGeBinding binding) : Space::Curve(binding) {}

    typename Space::Point pointOnLine() const;
    /// Of unit length.
    typename Space::Vector direction() const;
    void getLine(typename Space::Line& line) const;

    bool isParallelTo(const LinearEnt& other, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPerpendicularTo(const LinearEnt& other, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isColinearTo(const LinearEnt& other, const KxGeTol& tol = KxGeContext::gTol) const;
    /// In space, the crossing of the carriers is written also when the answer is false.
    bool intersectWith(const LinearEnt& other, typename Space::Point& point,
                       const KxGeTol& tol = KxGeContext::gTol) const;
    /// The result is null, or new and the caller's.
    bool overlap(const LinearEnt& other, LinearEnt*& result,
                 const KxGeTol& tol = KxGeContext::gTol) const;
};

/// Base of lines, rays and segments in space.
class KxGeLinearEnt3d : public KxGeLinearEntIn<KxGeSpace3d> {
public:
    using KxGeLinearEntIn::intersectWith;
    using KxGeLinearEntIn::isOn;
    using KxGeLinearEntIn::isParallelTo;
    using KxGeLinearEntIn::isPerpendicularTo;
    using KxGeLinearEntIn::KxGeLinearEntIn;

    bool isOn(const KxGePlane& plane, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isParallelTo(const KxGePlanarEnt& plane, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPerpendicularTo(const KxGePlanarEnt& plane,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    void getPerpPlane(const KxGePoint3d& point, KxGePlane& plane) const;
    bool intersectWith(const KxGePlanarEnt& plane, KxGePoint3d& point,
                       const KxGeTol& tol = KxGeContext::gTol) const;
    /// The two points that coincide when seen along the direction.
    bool projIntersectWith(const KxGeLinearEnt3d& other, const KxGeVector3d& direction,
                           KxGePoint3d& onThis, KxGePoint3d& onOther,
                           const KxGeTol& tol = KxGeContext::gTol) const;
};

/// Base of lines, rays and segments in the plane.
class KxGeLinearEnt2d : public KxGeLinearEntIn<KxGeSpace2d> {
public:
    using KxGeLinearEntIn::KxGeLinearEntIn;

    /// Its direction is a quarter turn to the left.
    void getPerpLine(const KxGePoint2d& point, KxGeLine2d& line) const;
};

/// The constructions that lines, rays and segments share; the three differ in their bounded ends.
/// By default they run from the origin along X. `Self` is the class that derives from this one.
template <class Space, class Self, bool kStartBounded, bool kEndBounded>
class KxGeBoundedAs : public Space::LinearEnt {
public:
    using Point = typename Space::Point;
    using Vector = typename Space::Vector;

    explicit KxGeBoundedAs(KxGeBinding binding) : Space::LinearEnt(binding) {}
    KxGeBoundedAs();
    /// The direction is kept at its length, which one unit of parameter spans.
    KxGeBoundedAs(const Point& point, const Vector& direction);
    KxGeBoundedAs(const Point& first, const Point& second);

    Self& set(const Point& point, const Vector& direction);
    Self& set(const Point& first, const Point& second);
};
