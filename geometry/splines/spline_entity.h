#pragma once

#include "geometry/curves/curve.h"
#include "geometry/splines/knot_vector.h"

class KxGeImpSplineEnt3d;

/// Base of the curves that are made of knots and control points. Indices are not checked.
template <class Space>
class KxGeSplineEntIn : public Space::Curve {
public:
    using Imp = KxGeImpSplineEnt3d;
    using Point = typename Space::Point;
    using SplineEnt = typename Space::SplineEnt;

    explicit KxGeSplineEntIn(KxGeBinding binding) : Space::Curve(binding) {}

    bool isRational() const;
    int degree() const;
    int order() const;
    bool hasFitData() const;

    int numKnots() const;
    const KxGeKnotVector& knots() const;
    double knotAt(int index) const;
    SplineEnt& setKnotAt(int index, double value);
    /// How many derivatives the knot's multiplicity leaves continuous; -1 if not even the point.
    int continuityAtKnot(int index, const KxGeTol& tol = KxGeContext::gTol) const;

    int numControlPoints() const;
    Point controlPointAt(int index) const;
    SplineEnt& setControlPointAt(int index, const Point& point);

    double startParam() const;
    double endParam() const;
    Point startPoint() const;
    Point endPoint() const;
};

class KxGeSplineEnt2d : public KxGeSplineEntIn<KxGeSpace2d> {
public:
    using KxGeSplineEntIn::KxGeSplineEntIn;
};

class KxGeSplineEnt3d : public KxGeSplineEntIn<KxGeSpace3d> {
public:
    using KxGeSplineEntIn::KxGeSplineEntIn;
};
