#pragma once

#include "geometry/splines/nurb_curve_impl.h"

/// The knots are the distinct knots of a B-spline, and the control points its points there.
class KxGeImpDiscreteSpline3d : public KxGeImpSplineEnt3d {
public:
    using KxGeImpSplineEnt3d::evalPoint;

    /// Leaves the curve evaluating in the power basis.
    KxGeImpDiscreteSpline3d(KxGeImpNurbCurve3d& curve, double deviation);
    KxGeImpDiscreteSpline3d(int degree, const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                            bool isPeriodic, double deviation);
    KxGeImpDiscreteSpline3d(int degree, const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                            const KxGeDoubleArray& weights, bool isPeriodic, double deviation);
    KxGeImpDiscreteSpline3d(const KxGeImpDiscreteSpline3d&) = default;
    KxGeImpDiscreteSpline3d& operator=(const KxGeImpDiscreteSpline3d& other);
    KxGeImpDiscreteSpline3d* copy() const override { return new KxGeImpDiscreteSpline3d(*this); }

    double deviation() const { return m_deviation; }
    /// A grid that is at most twice too fine stays.
    void setDeviation(double deviation);
    int numFitPoints() const { return numControlPoints(); }
    KxGePoint3d fitPointAt(int index) const { return controlPointAt(index); }
    int numIntervals() const { return static_cast<int>(m_gridCounts.size()); }
    int numGridPointsAt(int interval) const { return numGridPointsAt(interval, interval); }
    /// The intervals first to last; 0 for a range that the spline does not have.
    int numGridPointsAt(int first, int last) const;
    int numGridPoints() const { return numGridPointsAt(0, numIntervals() - 1); }
    int evalPointArray(KxGePoint3d* points) const {
        return evalPointArray(0, numIntervals() - 1, points);
    }
    int evalPointArray(int first, int last, KxGePoint3d* points) const;

    int degree() const override { return m_splineDegree; }
    bool hasFitData() const override { return true; }
    double startDomain() const override { return isEmpty() ? 0 : m_splineKnots.startParam(); }
    double endDomain() const override { return isEmpty() ? 0 : m_splineKnots.endParam(); }
    KxGePoint3d startPoint() const override {
        return isEmpty() ? KxGePoint3d() : m_controlPoints.first();
    }
    KxGePoint3d endPoint() const override {
        return isEmpty() ? KxGePoint3d() : m_controlPoints.last();
    }

    // There are only the grid points: nothing can be evaluated or split at a parameter.
    KxGePoint3d evalPoint(double) const override { return KxGePoint3d::kOrigin; }
    void evaluate(int, KxGePointOnCurve3dData&, bool) const override {}
    void getSplitCurves(double, KxGeImpCurve3d*&, KxGeImpCurve3d*&) const override {}

protected:
    /// The knots stay the source's: this only tells the dependants.
    void setKnots() override { notifyModified(); }
    /// The differences follow the fit points.
    void transformDefinition(const KxGeMatrix3d& matrix) override;

private:
    /// At most so many steps an interval, however small the deviation.
    static constexpr int kMostSteps = 1000;

    void set(KxGeImpNurbCurve3d& curve, double deviation);
    /// Whether intervals first .. last exist; first may be last + 1, for the one fit point.
    bool isRange(int first, int last) const;
    void setGridOnInterval(int interval, double deviation);
    void evalForwardDiffValues(int interval);
    int tableSize() const { return m_dimension * m_splineDegree * (m_splineDegree + 1) / 2; }
    /// The unit-step table of the interval, coordinate by coordinate and level by level.
    double* diffTable(int interval) { return &m_diffTables[interval * tableSize()]; }
    /// Emits the points of one interval but its last.
    void evalInterval(int interval, KxGePoint3d*& points) const;

    int m_splineDegree = 0;
    int m_fitPointCount = 0;
    /// 3, or 4 for a rational source, whose fourth coordinate is the weight.
    int m_dimension = 3;
    double m_deviation = 0;
    KxGeList<int16_t> m_gridCounts;
    /// Of the fit points, for a rational source.
    KxGeList<double> m_weights;
    KxGeList<double> m_secondDerivBounds;
    /// For each interval, the differences of levels 1 .. degree for its step.
    KxGeList<KxGeVector3d> m_diffVectors;
    KxGeList<double> m_weightDiffs;
    KxGeList<double> m_diffTables;
    mutable KxGeList<KxGeVector3d> m_scratchVectors;
    mutable KxGeList<double> m_scratchWeights;
};
