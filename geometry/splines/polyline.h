#pragma once

#include "geometry/splines/spline_entity.h"

class KxGeImpAugPolyline3d;
class KxGeImpPolyline3d;

/// Straight segments through a sequence of points, with one knot for each.
template <class Space>
class KxGePolylineIn : public Space::SplineEnt {
    using Base = typename Space::SplineEnt;

public:
    using Imp = KxGeImpPolyline3d;
    using Point = typename Space::Point;

    explicit KxGePolylineIn(KxGeBinding binding) : Base(binding) {}
    KxGePolylineIn();
    /// The parameter is the length along the polyline.
    explicit KxGePolylineIn(const KxGeArray<Point>& points);
    KxGePolylineIn(const KxGeKnotVector& knots, const KxGeArray<Point>& points);
    /// Samples of the curve, at the curve's parameters.
    KxGePolylineIn(const typename Space::Curve& curve, double approxEps);

    int numFitPoints() const;
    Point fitPointAt(int index) const;
    /// The knots stay as they are.
    Base& setFitPointAt(int index, const Point& point);
};

class KxGePolyline2d : public KxGePolylineIn<KxGeSpace2d> {
public:
    using KxGePolylineIn::KxGePolylineIn;
};

class KxGePolyline3d : public KxGePolylineIn<KxGeSpace3d> {
public:
    using KxGePolylineIn::KxGePolylineIn;
};

/// A polyline whose vertices carry first and second derivatives.
class KxGeAugPolyline3d : public KxGePolyline3d {
public:
    using Imp = KxGeImpAugPolyline3d;

    explicit KxGeAugPolyline3d(KxGeBinding binding) : KxGePolyline3d(binding) {}
    KxGeAugPolyline3d();
    KxGeAugPolyline3d(const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                      const KxGeVector3dArray& vectors);
    KxGeAugPolyline3d(const KxGePoint3dArray& points, const KxGeVector3dArray& vectors);
    KxGeAugPolyline3d(const KxGeCurve3d& curve, double from, double to, double approxEps);

    KxGePoint3d getPoint(int index) const;
    KxGeAugPolyline3d& setPoint(int index, const KxGePoint3d& point);
    void getPoints(KxGePoint3dArray& points) const;
    KxGeVector3d getVector(int index) const;
    KxGeAugPolyline3d& setVector(int index, const KxGeVector3d& vector);
    void getD1Vectors(KxGeVector3dArray& vectors) const;
    KxGeVector3d getD2Vector(int index) const;
    KxGeAugPolyline3d& setD2Vector(int index, const KxGeVector3d& vector);
    void getD2Vectors(KxGeVector3dArray& vectors) const;
    double approxTol() const;
    KxGeAugPolyline3d& setApproxTol(double tolerance);
};
