#pragma once

#include "geometry/splines/polyline.h"

class KxGeImpNurbCurve3d;

/// A B-spline, rational if it has weights. A definition whose counts do not fit together gives an
/// empty curve: it has no knots and no samples, and every point of it is the origin.
template <class Space>
class KxGeNurbCurveIn : public Space::SplineEnt {
    using Base = typename Space::SplineEnt;

public:
    using Imp = KxGeImpNurbCurve3d;
    using Point = typename Space::Point;
    using Vector = typename Space::Vector;
    using Points = KxGeArray<Point>;
    using NurbCurve = typename Space::NurbCurve;

    explicit KxGeNurbCurveIn(KxGeBinding binding) : Base(binding) {}
    /// The unit segment along X.
    KxGeNurbCurveIn();
    /// There are degree + 1 more knots than points; a periodic curve may also have as many.
    KxGeNurbCurveIn(int degree, const KxGeKnotVector& knots, const Points& controlPoints,
                    bool isPeriodic = false);
    KxGeNurbCurveIn(int degree, const KxGeKnotVector& knots, const Points& controlPoints,
                    const KxGeDoubleArray& weights, bool isPeriodic = false);
    /// Through the polyline's points, at its parameters.
    KxGeNurbCurveIn(int degree, const typename Space::Polyline& fitPolyline,
                    bool isPeriodic = false);
    /// These three make a cubic that keeps its fit data.
    KxGeNurbCurveIn(const Points& fitPoints, const Vector& startTangent, const Vector& endTangent,
                    bool useStartTangent = true, bool useEndTangent = true,
                    const KxGeTol& fitTolerance = KxGeContext::gTol);
    explicit KxGeNurbCurveIn(const Points& fitPoints,
                             const KxGeTol& fitTolerance = KxGeContext::gTol);
    KxGeNurbCurveIn(const Points& fitPoints, const KxGeArray<Vector>& fitTangents,
                    const KxGeTol& fitTolerance = KxGeContext::gTol, bool isPeriodic = false);
    explicit KxGeNurbCurveIn(const typename Space::EllipArc& arc);
    explicit KxGeNurbCurveIn(const typename Space::LineSeg& segment);

    /// Always in the form with degree + 1 more knots than points, which are not weighted.
    void getDefinitionData(int& degree, bool& rational, bool& periodic, KxGeKnotVector& knots,
                           Points& controlPoints, KxGeDoubleArray& weights) const;
    int numWeights() const;
    double weightAt(int index) const;
    /// Of a rational curve.
    Base& setWeightAt(int index, double weight);
    /// Set, points are evaluated in the power basis, which pays for many in one span.
    bool evalMode() const;
    NurbCurve& setEvalMode(bool powerBasis);

    NurbCurve& insertKnot(double param);
    /// Unless it is a knot already.
    NurbCurve& addKnot(double param);
    NurbCurve& makeRational(double weight = 1);
    NurbCurve& makeClosed();
    NurbCurve& makePeriodic();
    NurbCurve& makeNonPeriodic();
    NurbCurve& makeOpen();
    NurbCurve& elevateDegree(int by);
    /// The other curve is expected to start where this one ends.
    NurbCurve& joinWith(const NurbCurve& other);
    NurbCurve& hardTrimByParams(double from, double to);

    // These answer false when there is no fit data. Every change fits the curve anew.
    int numFitPoints() const;
    bool getFitPointAt(int index, Point& point) const;
    bool setFitPointAt(int index, const Point& point);
    bool addFitPointAt(int index, const Point& point);
    bool deleteFitPointAt(int index);
    bool getFitTolerance(KxGeTol& tolerance) const;
    bool setFitTolerance(const KxGeTol& tolerance);
    bool getFitTangents(Vector& start, Vector& end) const;
    bool setFitTangents(const Vector& start, const Vector& end);
    bool getFitData(Points& points, KxGeTol& tolerance, bool& hasTangents, Vector& start,
                    Vector& end) const;
    /// The curve keeps its shape.
    bool purgeFitData();
    NurbCurve& setFitData(const Points& points, const Vector& start, const Vector& end,
                          const KxGeTol& tolerance = KxGeContext::gTol);
    NurbCurve& setFitData(const KxGeKnotVector& knots, const Points& points, const Vector& start,
                          const Vector& end, const KxGeTol& tolerance = KxGeContext::gTol,
                          bool isPeriodic = false);
    /// The result is a cubic whatever the degree.
    NurbCurve& setFitData(int degree, const Points& points,
                          const KxGeTol& tolerance = KxGeContext::gTol);

    bool getParamsOfC1Discontinuity(KxGeDoubleArray& params,
                                    const KxGeTol& tol = KxGeContext::gTol) const;
    bool getParamsOfG1Discontinuity(KxGeDoubleArray& params,
                                    const KxGeTol& tol = KxGeContext::gTol) const;
};

class KxGeNurbCurve2d : public KxGeNurbCurveIn<KxGeSpace2d> {
public:
    using KxGeNurbCurveIn::KxGeNurbCurveIn;
};

class KxGeNurbCurve3d : public KxGeNurbCurveIn<KxGeSpace3d> {
public:
    using KxGeNurbCurveIn::KxGeNurbCurveIn;
};
