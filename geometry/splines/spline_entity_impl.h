#pragma once

#include <optional>

#include "geometry/curves/curve_impl.h"
#include "geometry/splines/knot_vector.h"

/// Base of the implementations that are made of knots and control points.
class KxGeImpSplineEnt3d : public KxGeImpCurve3d {
public:
    using KxGeImpCurve3d::boundBlock;
    using KxGeImpCurve3d::getInterval;
    using KxGeImpCurve3d::getSamplePoints;

    KxGeImpSplineEnt3d* copy() const override = 0;
    virtual int degree() const = 0;
    virtual int order() const { return degree() + 1; }
    virtual bool hasFitData() const = 0;
    bool isRational() const { return m_isRational; }
    bool isEmpty() const { return m_splineKnots.isEmpty() || m_controlPoints.isEmpty(); }

    int numKnots() const { return m_splineKnots.length(); }
    const KxGeKnotVector& knots() const { return m_splineKnots; }
    double knotAt(int index) const { return m_splineKnots[index]; }
    void setKnotAt(int index, double value);
    virtual int continuityAtKnot(int index, const KxGeTol& tol = KxGeContext::gTol) const;
    int numControlPoints() const { return m_controlPoints.length(); }
    virtual KxGePoint3d controlPointAt(int index) const { return m_controlPoints[index]; }
    virtual KxGeImpSplineEnt3d& setControlPointAt(int index, KxGePoint3d point);

    /// The domain is where the knots define the spline; the interval may be less.
    virtual double startDomain() const;
    virtual double endDomain() const;
    KxGeInterval domain() const { return {startDomain(), endDomain()}; }
    virtual double startParam() const { return m_curveInterval.lowerBound(); }
    virtual double endParam() const { return m_curveInterval.upperBound(); }
    virtual KxGePoint3d startPoint() const { return evalPoint(startParam()); }
    virtual KxGePoint3d endPoint() const { return evalPoint(endParam()); }
    void getInterval(KxGeInterval& interval) const override { interval = m_curveInterval; }
    void getInterval(KxGeInterval& interval, KxGePoint3d& start, KxGePoint3d& end) const override;
    KxGeImpCurve3d& setInterval() override { return setInterval(domain()); }
    /// Any range but the domain makes the spline non-periodic.
    KxGeImpCurve3d& setInterval(const KxGeInterval& range) override;
    virtual void setNaturalInterval() { setInterval(domain()); }
    KxGeImpCurve3d& reverseParam() override;

    virtual KxGeImpSplineEnt3d& makePeriodic();
    virtual KxGeImpSplineEnt3d& makeNonPeriodic();
    bool isPeriodic(double& period) const override;
    bool isClosed(const KxGeTol& tol = KxGeContext::gTol) const override;
    /// A negative answer of these two is remembered until the control points change.
    bool isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isLinear(KxGeImpLinearEnt3d& line, const KxGeTol& tol = KxGeContext::gTol) const override;
    void resetLinFlags();
    /// (x, y) becomes (x, y, 0); the output has as many entries as the input.
    static void convertPntArr(const KxGePoint2dArray& points, KxGePoint3dArray& lifted);
    static void convertVecArr(const KxGeVector2dArray& vectors, KxGeVector3dArray& lifted);
    bool isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isDegenerate(KxGeImpEntity3d*& simpler,
                      const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;

    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    KxGeImpEntity3d* project(const KxGeImpPlanarEnt& plane, const KxGeVector3d& direction,
                             const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpBoundBlock3d boundBlock(int dimension, const KxGeInterval& range,
                                   bool oriented) const override;
    void getSamplePoints(double from, double to, double approxEps, KxGeImpPointOnCurve3d& walker,
                         KxGePoint3dArray& points, KxGeDoubleArray& params,
                         KxGeVector3dArray* firstDerivs,
                         KxGeVector3dArray* secondDerivs) const override;

protected:
    explicit KxGeImpSplineEnt3d(KxGe::EntityId kind) : KxGeImpCurve3d(kind) {}
    KxGeImpSplineEnt3d(const KxGeImpSplineEnt3d&) = default;
    /// The target keeps its interval.
    KxGeImpSplineEnt3d& operator=(const KxGeImpSplineEnt3d& other);

    /// Computes the knots from the other data, where the kind of spline has a rule for that.
    virtual void setKnots() { definitionChanged(); }
    /// Forgets what was derived from the knots and points, and tells the dependants.
    virtual void definitionChanged();
    virtual void transformDefinition(const KxGeMatrix3d& matrix);
    /// Without their weights.
    virtual KxGePoint3dArray cartesianPoints() const { return m_controlPoints; }
    KxGeImpBoundBlock3d controlBox() const;
    /// Whether the curve lies within the hull of its control points.
    virtual bool isInControlHull() const { return true; }
    /// The order with which spans are looked up in the knots.
    int searchOrder() const { return m_isPeriodic ? 1 : std::max(order(), 1); }

    KxGeKnotVector m_splineKnots;
    KxGePoint3dArray m_controlPoints;
    KxGeInterval m_curveInterval{0, 0};
    bool m_isPeriodic = false;
    bool m_isRational = false;

private:
    mutable bool m_isKnownNotLinear = false;
    mutable bool m_isKnownNotPlanar = false;
};

/// Whether two arrays of points, or of vectors, are equal element by element.
template <class T>
bool kxgeAllEqual(const KxGeArray<T>& first, const KxGeArray<T>& second, const KxGeTol& tol) {
    return std::ranges::equal(first, second,
                              [&](const T& a, const T& b) { return a.isEqualTo(b, tol); });
}
