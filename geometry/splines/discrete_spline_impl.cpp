#include "geometry/splines/discrete_spline_impl.h"

KxGeImpDiscreteSpline3d::KxGeImpDiscreteSpline3d(KxGeImpNurbCurve3d& curve, double deviation)
    : KxGeImpSplineEnt3d(KxGe::kDiscreteSpline3d) {
    set(curve, deviation);
}

KxGeImpDiscreteSpline3d::KxGeImpDiscreteSpline3d(int degree, const KxGeKnotVector& knots,
                                                 const KxGePoint3dArray& points, bool isPeriodic,
                                                 double deviation)
    : KxGeImpSplineEnt3d(KxGe::kDiscreteSpline3d) {
    KxGeImpNurbCurve3d curve(degree, knots, points, isPeriodic);
    set(curve, deviation);
}

KxGeImpDiscreteSpline3d::KxGeImpDiscreteSpline3d(int degree, const KxGeKnotVector& knots,
                                                 const KxGePoint3dArray& points,
                                                 const KxGeDoubleArray& weights, bool isPeriodic,
                                                 double deviation)
    : KxGeImpSplineEnt3d(KxGe::kDiscreteSpline3d) {
    KxGeImpNurbCurve3d curve(degree, knots, points, weights, isPeriodic);
    set(curve, deviation);
}

KxGeImpDiscreteSpline3d& KxGeImpDiscreteSpline3d::operator=(const KxGeImpDiscreteSpline3d& other) {
    KxGeImpSplineEnt3d::operator=(other);
    m_splineDegree = other.m_splineDegree;
    m_hasWeights = other.m_hasWeights;
    m_deviation = other.m_deviation;
    m_intervals = other.m_intervals;
    notifyModified();
    return *this;
}

void KxGeImpDiscreteSpline3d::set(KxGeImpNurbCurve3d& curve, double deviation) {
    m_deviation = deviation;
    m_splineDegree = curve.degree();
    m_hasWeights = curve.isRational();
    curve.setEvalMode(true);
    KxGeDoubleArray distinct;
    curve.knots().getDistinctKnots(distinct);
    for (const double knot : distinct) {
        if (!curve.domain().contains(knot)) continue;
        m_splineKnots.append(knot);
        m_controlPoints.append(curve.evalPoint(knot));
    }
    for (int i = 0; i + 1 < numKnots(); ++i) {
        const KxGeEvalDataNurbCrv& span = curve.powerBasisAt(knotAt(i));
        Interval& interval = m_intervals.emplace_back();
        interval.polynomial.assign(span.coefficients().begin(), span.coefficients().end());
        if (!m_hasWeights) interval.polynomial.front().weight = 1;
        interval.secondDerivBound = span.secondDerivativeBound(knotAt(i + 1) - knotAt(i));
        setGridOnInterval(i, deviation);
        evalForwardDiffValues(i);
    }
    setNaturalInterval();
}

void KxGeImpDiscreteSpline3d::setGridOnInterval(int interval, double deviation) {
    constexpr double kMostSteps = 1000;
    const double bound =
        (knotAt(interval + 1) - knotAt(interval)) * m_intervals[interval].secondDerivBound;
    const double steps = bound > deviation ? std::sqrt(bound / deviation) + 1 : 1;
    m_intervals[interval].steps = static_cast<int>(std::min(kMostSteps, steps));
}

void KxGeImpDiscreteSpline3d::evalForwardDiffValues(int interval) {
    Interval& each = m_intervals[interval];
    each.differences = kxgeForwardDifferences(
        each.polynomial, (knotAt(interval + 1) - knotAt(interval)) / each.steps);
}

void KxGeImpDiscreteSpline3d::setDeviation(double deviation) {
    if (deviation < m_deviation || deviation > 2 * m_deviation) {
        for (int i = 0; i < numIntervals(); ++i) {
            setGridOnInterval(i, deviation);
            evalForwardDiffValues(i);
        }
    }
    m_deviation = deviation;
    notifyModified();
}

int KxGeImpDiscreteSpline3d::numGridPointsAt(int first, int last) const {
    int count = isEmpty() ? 0 : 1;
    for (int i = first; i <= last; ++i) count += m_intervals[i].steps;
    return count;
}

int KxGeImpDiscreteSpline3d::evalPointArray(int first, int last, KxGePoint3d* points) const {
    if (isEmpty()) return 0;
    int count = 0;
    KxGeList<KxGeWeighted> values;
    for (int i = first; i <= last; ++i) {
        points[count++] = m_controlPoints[i];
        values = m_intervals[i].differences;
        for (int step = 1; step < m_intervals[i].steps; ++step) {
            for (int order = 0; order < m_splineDegree; ++order) values[order] += values[order + 1];
            points[count++] = values.front().point(m_hasWeights);
        }
    }
    points[count++] = m_controlPoints[last + 1];
    return count;
}

void KxGeImpDiscreteSpline3d::transformDefinition(const KxGeMatrix3d& matrix) {
    KxGeImpSplineEnt3d::transformDefinition(matrix);
    for (int i = 0; i < numIntervals(); ++i) {
        for (KxGeWeighted& term : m_intervals[i].polynomial)
            term.vector = matrix * term.vector + matrix.translation() * term.weight;
        evalForwardDiffValues(i);
    }
}
