/*
 * Holds what a curve is fitted from and reworks it before fitting. Points and knots live in the
 * polyline base; the tangents sit here in one list, and two flags tell whether its first and last
 * entries belong to the ends. Building from a curve runs HermiteWalk, which chooses the
 * parameters, and stores a knot, a point and a tangent at each stop. Closing the data and pulling
 * its points towards a cubic change the lists in place and call setKnots last, so that the knots
 * follow the points.
 */
#include "geometry/splines/fit_data.h"

#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/splines/nurb_curve_impl.h"

namespace {

double fourthRoot(double value) {
    return std::sqrt(std::sqrt(value));
}

/// Walks along a curve in steps over which a cubic through the ends, with their tangents, stays
/// near it. The error of such a cubic grows with the fourth power of the step.
class HermiteWalk {
public:
    HermiteWalk(const KxGeImpCurve3d& curve, double epsilon) : m_walker(curve), m_epsilon(epsilon) {
        curve.interval().getBounds(m_param, m_end);
        // A floor of a millionth of the range bounds the walk to about a million steps, even where
        // the error never gets down to epsilon.
        m_shortestStep = (m_end - m_param) * kShortestShare;
        m_step = firstStep();
    }

    double param() const { return m_param; }
    KxGePoint3d point() { return m_walker.point(m_param); }
    KxGeVector3d tangent() { return m_walker.deriv(1, m_param); }

    // Moves to the next parameter, or returns false at the end and for an empty range. The error
    // of the previous step decides whether the next trial is longer; the trial is then shortened
    // until it fits.
    bool advance() {
        constexpr double kMuchTooFine = 0.02;
        constexpr double kTooFine = 1.0 / 6;
        if (!(m_param < m_end)) return false;
        if (m_error < kMuchTooFine * m_epsilon) {
            m_step *= 2;
        } else if (m_error < kTooFine * m_epsilon) {
            m_step *= fourthRoot(2 * m_epsilon / m_error);
        }
        m_step = std::min(std::max(m_shortestStep, m_step), m_end - m_param);
        // Halving a step divides its error by about 16. An error of 8 epsilon thus gives the
        // factor fourthRoot(1/16) = 1/2 and an expected error of epsilon / 2. At the shortest step
        // the error is accepted as it is.
        for (m_error = errorOfStep(); m_error > m_epsilon && m_step > m_shortestStep;
             m_error = errorOfStep())
            m_step = std::max(m_shortestStep, m_step * fourthRoot(m_epsilon / m_error / 2));
        // A step that is lost in rounding, or that reaches the end, lands on m_end itself. Without
        // this the walk could stand still, or miss the end parameter by a rounding error.
        const double next = m_param + m_step;
        m_param = next > m_param && m_step < m_end - m_param ? next : m_end;
        return true;
    }

private:
    static constexpr double kShortestShare = 1e-6;

    double firstStep() {
        constexpr double kProbeShare = 0.01;
        constexpr double kErrorDivisor = 24;
        const double probe = (m_end - m_param) * kProbeShare;
        const KxGeVector3d middle = m_walker.deriv(1, m_param + probe);
        // The second difference of the first derivative estimates the third derivative times probe
        // squared. The same factor is in allowed, so it cancels in the quotient below.
        const double change =
            (m_walker.deriv(1, m_param + 2 * probe) - 2 * middle + tangent()).length();
        const double allowed = m_epsilon * probe * probe;
        const double step = allowed > change ? m_end - m_param - probe
                                             : fourthRoot(kErrorDivisor * allowed / change);
        // Lost numbers give no measure of the error: one step, not a million of the shortest.
        return std::isfinite(step) ? step : m_end - m_param;
    }

    // Compares the curve with the cubic at the middle of the step only. There the cubic is the
    // mean of the two ends plus an eighth of the step times the difference of the tangents.
    double errorOfStep() {
        const KxGePoint3d from = point();
        const KxGePoint3d to = m_walker.point(m_param + m_step);
        const KxGeVector3d turn = tangent() - m_walker.deriv(1, m_param + m_step);
        const KxGePoint3d middle = from + (to - from) / 2 + turn * (m_step / 8);
        return m_walker.point(m_param + m_step / 2).distanceTo(middle);
    }

    KxGeImpPointOnCurve3d m_walker;
    double m_epsilon;
    double m_param = 0;
    double m_end = 0;
    double m_step = 0;
    double m_shortestStep = 0;
    // No step has been measured at first. With an epsilon of up to 6, a value of 1 makes the first
    // advance try firstStep() unstretched.
    double m_error = 1;
};

}  // namespace

KxGeImpFitData3d::KxGeImpFitData3d(const KxGePoint3dArray& points, const KxGeVector3d& startTangent,
                                   const KxGeVector3d& endTangent, bool useStart, bool useEnd,
                                   const KxGeTol& tolerance)
    : KxGeImpFitData3d(points, tolerance) {
    if (useStart) setTangentAtStart(startTangent);
    if (useEnd) setTangentAtEnd(endTangent);
}

KxGeImpFitData3d::KxGeImpFitData3d(const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                                   const KxGeVector3dArray& tangents, const KxGeTol& tolerance,
                                   bool isPeriodic)
    : KxGeImpPolyline3d(knots, points),
      m_fitTolerance(tolerance),
      m_fitTangents(tangents),
      m_hasTangentAtStart(!tangents.isEmpty()),
      m_hasTangentAtEnd(!tangents.isEmpty()) {
    m_isPeriodic = isPeriodic;
}

KxGeImpFitData3d::KxGeImpFitData3d(const KxGeImpCurve3d& curve, double epsilon)
    : m_hasTangentAtStart(true), m_hasTangentAtEnd(true) {
    HermiteWalk walk(curve, epsilon);
    // The start is sampled before the first test, so even an empty range yields one entry in each
    // list.
    do {
        m_splineKnots.append(walk.param());
        m_controlPoints.append(walk.point());
        m_fitTangents.append(walk.tangent());
    } while (walk.advance());
    m_curveInterval = domain();

    double period = 0;
    m_isPeriodic = curve.isPeriodic(period);
    if (!m_isPeriodic) return;
    // Evaluation at the two ends may differ by rounding; the copies make the seam exact.
    m_controlPoints.last() = m_controlPoints.first();
    m_fitTangents.last() = m_fitTangents.first();
}

void KxGeImpFitData3d::set(const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                           const KxGeTol& tolerance, bool isPeriodic) {
    m_fitTolerance = tolerance;
    m_isPeriodic = isPeriodic;
    setVertices(knots, points);
}

void KxGeImpFitData3d::set(const KxGePoint3dArray& points, const KxGeVector3dArray& tangents,
                           const KxGeTol& tolerance, bool isPeriodic) {
    set(points, tolerance, isPeriodic);
    m_fitTangents = tangents;
    if (tangents.isEmpty()) m_hasTangentAtStart = m_hasTangentAtEnd = false;
}

// Needs an inner point to move, hence more than two points. It is false after adjustFitPoints,
// which sets the tolerance to 0.
bool KxGeImpFitData3d::hasApproximationData() const {
    return m_fitTolerance.equalPoint() > KxGeContext::gTol.equalPoint() && numFitPoints() > 2;
}

bool KxGeImpFitData3d::getTangentAtStart(KxGeVector3d& tangent) const {
    // The flag must be asked first: with an end tangent alone, first() would return that one.
    // Without a start tangent the argument stays unchanged.
    if (m_hasTangentAtStart) tangent = m_fitTangents.first();
    return m_hasTangentAtStart;
}

bool KxGeImpFitData3d::getTangentAtEnd(KxGeVector3d& tangent) const {
    if (m_hasTangentAtEnd) tangent = m_fitTangents.last();
    return m_hasTangentAtEnd;
}

void KxGeImpFitData3d::setTangentAtStart(const KxGeVector3d& tangent) {
    // The exchange raises the flag and tells whether a start tangent was there. If the list holds
    // only the end tangent E, setting S gives S, E; without the insertion S would overwrite E.
    if (!std::exchange(m_hasTangentAtStart, true)) m_fitTangents.insertAt(0, tangent);
    m_fitTangents.first() = tangent;
}

void KxGeImpFitData3d::setTangentAtEnd(const KxGeVector3d& tangent) {
    if (!std::exchange(m_hasTangentAtEnd, true)) m_fitTangents.append(tangent);
    m_fitTangents.last() = tangent;
}

bool KxGeImpFitData3d::hasFitTangents() const {
    // Periodic data may leave out the tangent of its closing point, which is that of the first: 5
    // points with 4 tangents are complete.
    return numFitTangents() == numFitPoints() ||
           (m_isPeriodic && numFitTangents() == numFitPoints() - 1);
}

bool KxGeImpFitData3d::isOn(const KxGePoint3d& point, int& index, const KxGeTol& tol) const {
    // The lowest index wins, so the seam of a closed curve answers 0, and the overload below gives
    // the start parameter.
    for (index = 0; index < numFitPoints(); ++index) {
        if (m_controlPoints[index].isEqualTo(point, tol)) return true;
    }
    index = -1;
    return false;
}

bool KxGeImpFitData3d::isOn(const KxGePoint3d& point, double& param, const KxGeTol& tol) const {
    int index = 0;
    if (!isOn(point, index, tol)) return false;
    param = knotAt(index);
    return true;
}

bool KxGeImpFitData3d::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    const auto* data = dynamic_cast<const KxGeImpFitData3d*>(&other);
    return data && KxGeImpPolyline3d::isEqualTo(other) &&
           m_fitTolerance.equalPoint() == data->m_fitTolerance.equalPoint() &&
           m_fitTolerance.equalVector() == data->m_fitTolerance.equalVector() &&
           kxgeAllEqual(m_fitTangents, data->m_fitTangents, tol) &&
           m_hasTangentAtStart == data->m_hasTangentAtStart &&
           m_hasTangentAtEnd == data->m_hasTangentAtEnd;
}

void KxGeImpFitData3d::transformDefinition(const KxGeMatrix3d& matrix) {
    KxGeImpPolyline3d::transformDefinition(matrix);
    for (KxGeVector3d& tangent : m_fitTangents) tangent.transformBy(matrix);
}

KxGeTol KxGeImpFitData3d::adjustFitTolerance(const KxGeTol& tolerance) {
    KxGeTol adjusted;
    // A loose fit tolerance must not decide which points coincide, or distinct fit points would be
    // merged. A tighter one than the global stays.
    adjusted.setEqualPoint(std::min(tolerance.equalPoint(), KxGeContext::gTol.equalPoint()));
    adjusted.setEqualVector(std::min(tolerance.equalVector(), KxGeContext::gTol.equalVector()));
    return adjusted;
}

void KxGeImpFitData3d::makeClosed() {
    if (!hasSegments()) return;
    if (!startPoint().isEqualTo(endPoint(), adjustFitTolerance()))
        m_controlPoints.append(startPoint());
    KxGeVector3d tangent;
    if (!getTangentAtStart(tangent) || tangent.isZeroLength()) {
        // Runs after the closing point is in place, so index numFitPoints() - 2 is the point
        // before the seam. For A, B, C, D, A the tangent points from D to B.
        tangent = (m_controlPoints[1] - m_controlPoints[numFitPoints() - 2]).normal();
        setTangentAtStart(tangent);
    }
    setTangentAtEnd(tangent);
    m_isPeriodic = true;
    setKnots();
}

void KxGeImpFitData3d::compressFitData() {
    const KxGeTol tol = adjustFitTolerance();
    if (!hasFitTangents() || !hasSegments()) {
        KxGeImpPolyline3d::compressFitData(tol);
        return;
    }
    // The loop below reads a tangent for each point, so the one that periodic data may omit is
    // filled in first.
    if (numFitTangents() < numFitPoints()) m_fitTangents.append(m_fitTangents.first());
    KxGePoint3dArray points{m_controlPoints.first()};
    KxGeVector3dArray tangents{m_fitTangents.first()};
    for (int i = 1; i < numFitPoints(); ++i) {
        // Compares with the last entry kept, not with the direct neighbour, so a chain of tiny
        // steps cannot vanish as a whole. A repeated point with another tangent stays.
        if (m_controlPoints[i].isEqualTo(points.last(), tol) &&
            m_fitTangents[i].isEqualTo(tangents.last(), tol))
            continue;
        points.append(m_controlPoints[i]);
        tangents.append(m_fitTangents[i]);
    }
    // The last point may have been skipped as a duplicate; overwriting the last kept entry
    // preserves the exact end.
    points.last() = m_controlPoints.last();
    tangents.last() = m_fitTangents.last();
    m_controlPoints = points;
    m_fitTangents = tangents;
    m_isPeriodic = false;
    setKnots();
}

void KxGeImpFitData3d::completeEndTangents() {
    constexpr double kInside = 1e-10;
    if (hasEndTangents()) return;
    KxGeVector3d start;
    KxGeVector3d end;
    const bool useStart = getTangentAtStart(start);
    const bool useEnd = getTangentAtEnd(end);
    // Called from adjustFitPoints, this fits with a tolerance of 0, as that has been cleared by
    // then. Both tangents are then read just inside the ends of the fitted curve, replacing even
    // one that was given.
    const KxGeImpNurbCurve3d fitted(m_controlPoints, start, end, useStart, useEnd, m_fitTolerance);
    KxGeImpPointOnCurve3d walker(fitted);
    setTangentAtStart(walker.deriv(1, fitted.startParam() + kInside));
    setTangentAtEnd(walker.deriv(1, fitted.endParam() - kInside));
}

void KxGeImpFitData3d::adjustFitPoints() {
    // Keeps a loop from shrinking into its seam.
    constexpr double kShareOfLoop = 0.9;
    if (!hasApproximationData()) return;
    // Has to be read before the tolerance is cleared. The early return further down also leaves
    // the tolerance at 0.
    double reach = m_fitTolerance.equalPoint();
    m_fitTolerance.setEqualPoint(0);
    m_fitTolerance.setEqualVector(0);
    if (isClosed()) {
        double farthest = 0;
        for (const KxGePoint3d& point : m_controlPoints)
            farthest = std::max(farthest, point.distanceTo(startPoint()));
        // With a farthest point 10 away from the start and a tolerance of 12, the reach is 9.
        reach = std::min(reach, kShareOfLoop * farthest);
    }
    if (!(endDomain() > startDomain())) return;

    completeEndTangents();
    KxGeImpNurbCurve3d cubic;
    cubic.setToHermiteCubic(startPoint(), endPoint(), m_fitTangents.first(), m_fitTangents.last(),
                            startDomain(), endDomain());
    for (int i = 1; i + 1 < numFitPoints(); ++i) {
        // Each point heads for the cubic at its own parameter, so the knots must not change during
        // the loop. With a reach of 0.5 and a way of length 2 it moves a quarter of the way; a
        // shorter way than the reach puts it on the cubic.
        const KxGeVector3d way = cubic.evalPoint(knotAt(i)) - m_controlPoints[i];
        m_controlPoints[i] += way.length() > reach ? way * (reach / way.length()) : way;
    }
    setKnots();
}
