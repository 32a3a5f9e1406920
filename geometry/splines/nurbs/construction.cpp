// Making a B-spline, and reading its definition back.

#include <fstream>

#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/generic/search.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/splines/nurb_curve_impl.h"

namespace {

// True when the first degree + 1 knots and the last degree + 1 knots are all simple. For degree 2,
// the knots 0 1 2 3 4 5 pass, while 0 0 0 1 1 1 fail on the first one, whose multiplicity is 3.
bool isUnclamped(const KxGeKnotVector& knots, int degree) {
    for (int i = 0; i <= degree; ++i) {
        if (knots.multiplicityAt(i) != 1 || knots.multiplicityAt(knots.length() - 1 - i) != 1)
            return false;
    }
    return true;
}

/// How far the inner control points of a cubic may go along the end directions before they pass
/// the place where those meet. Negative when they meet behind both ends.
double tangentScale(const KxGeVector3d& chord, const KxGeVector3d& startDirection,
                    const KxGeVector3d& endDirection) {
    const NmVector reach = kxgeResolveAlong(chord, startDirection, endDirection, kNmTolerance);
    double nearest = 1;
    for (const double each : reach) {
        if (each >= 0) nearest = std::min(nearest, each);
    }
    if (nearest < 1) return nearest;
    if (reach[0] < 0 && reach[1] < 0) return -1;
    // Here reach[0] is negative or exactly 1, since smaller non-negative values have returned
    // above. So reaches of -1 and 2 give 1, reaches of 2 and -1 give 2, and reaches of 2 and 3
    // give 2.
    if (reach[0] <= 1) return 1;
    return reach[1] > 1 ? std::min(reach[0], reach[1]) : reach[0];
}

// Writes the bytes as they lie in memory, so the byte order is the machine's and the width is that
// of T. Callers name int32_t to fix the width of counts and flags.
template <class T>
void writeRaw(std::ostream& file, T value) {
    file.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(int degree, bool isRational)
    : KxGeImpSplineEnt3d(KxGe::kNurbCurve3d), m_degree(degree) {
    m_isRational = isRational;
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d()
    : KxGeImpNurbCurve3d(KxGePoint3dArray{{0, 0, 0}, {1, 0, 0}}) {}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(int degree, const KxGeKnotVector& knots,
                                       const KxGePoint3dArray& points, bool isPeriodic)
    : KxGeImpNurbCurve3d(degree, false) {
    setDefinition(knots, points, {}, isPeriodic);
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(int degree, const KxGeKnotVector& knots,
                                       const KxGePoint3dArray& points,
                                       const KxGeDoubleArray& weights, bool isPeriodic)
    : KxGeImpNurbCurve3d(degree, true) {
    setDefinition(knots, points, weights, isPeriodic);
}

// Expects m_degree and m_isRational to be set already, as the checks read them. A definition that
// fails a check is dropped whole: knots, points and weights stay as they were before the call.
void KxGeImpNurbCurve3d::setDefinition(const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                                       const KxGeDoubleArray& weights, bool isPeriodic) {
    const int count = points.length();
    // Two layouts are accepted. With degree 3 and 7 points, 7 knots are the periodic form and 11
    // knots (7 + 3 + 1) the long form.
    const bool isPeriodicForm = isPeriodic && knots.length() == count;
    const bool isLongForm = knots.length() - count - 1 == m_degree;
    const bool degreeFits = m_degree >= 1 && m_degree <= kHighestDegree;
    const bool countsFit = degreeFits && count > m_degree && (isPeriodicForm || isLongForm) &&
                           (!m_isRational || weights.length() == count);
    const auto isFinite = [](double knot) { return std::isfinite(knot); };
    if (!countsFit || !std::ranges::all_of(knots.values(), isFinite)) {
        // Even a refused degree is kept within a range where degree + 1 does not overflow an int.
        m_degree = std::clamp(m_degree, 0, INT32_MAX - 1);
        return;
    }

    m_splineKnots = knots;
    m_controlPoints = points;
    m_weights = weights;
    // Control points are stored multiplied by their weights: (2, 4, 0) with weight 0.5 is held as
    // (1, 2, 0). Without weights the loop does nothing.
    for (int i = 0; i < weights.length(); ++i) m_controlPoints[i] *= weights[i];
    m_isPeriodic = isPeriodicForm;
    // Must follow the assignment of m_isPeriodic, because clampEnds() does nothing on a periodic
    // curve.
    if (isLongForm && isUnclamped(knots, m_degree)) clampEnds();
    setNaturalInterval();
    // A long form that was asked to be periodic is first built as an ordinary curve and converted
    // here. In the periodic form the flag is already set, and makePeriodic() has nothing to
    // convert.
    if (isPeriodic) makePeriodic();
}

void KxGeImpNurbCurve3d::setFromUnclampedLongFormat(int degree, const KxGeKnotVector& knots,
                                                    const KxGePoint3dArray& points,
                                                    const KxGeDoubleArray* weights) {
    m_degree = degree;
    m_isRational = weights != nullptr;
    m_isPeriodic = false;
    m_evalMode = false;
    m_fitData.reset();
    setKind(KxGe::kNurbCurve3d);
    // The old arrays are emptied first, so a definition that setDefinition() refuses leaves an
    // empty curve instead of the previous shape under a new degree.
    m_splineKnots.setLogicalLength(0);
    m_controlPoints.setLogicalLength(0);
    m_weights.setLogicalLength(0);
    setDefinition(knots, points, weights ? *weights : KxGeDoubleArray(), false);
    definitionChanged();
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGeImpEllipArc3d& arc) : KxGeImpNurbCurve3d(2, true) {
    setToUnitArc(arc.startAngle(), arc.endAngle());
    // The arc is built on the unit circle, and the matrix then stretches it by the two radii and
    // puts it in place. A rational spline follows such a map when its control points do, so the
    // weights need no change.
    transformBy(KxGeMatrix3d().setCoordSystem(arc.center(), arc.majorAxis() * arc.majorRadius(),
                                              arc.minorAxis() * arc.minorRadius(), arc.normal()));
    setNaturalInterval();
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGeImpLinearEnt3d& segment)
    : KxGeImpNurbCurve3d(1, false) {
    // The parameter is the distance from the start: a segment of length 5 gets the knots 0 0 5 5.
    setToBezier({segment.startPoint(), segment.endPoint()}, 0,
                segment.startPoint().distanceTo(segment.endPoint()));
    setNaturalInterval();
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGeImpPolyline3d& polyline)
    : KxGeImpNurbCurve3d(1, false) {
    setToPolyline(polyline);
    setNaturalInterval();
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGeImpCurve3d& curve, double epsilon)
    : KxGeImpNurbCurve3d(1, false) {
    // A composite curve is not converted: the constructor returns before any knots or points are
    // set.
    if (curve.isKindOf(KxGe::kCompositeCurve3d, KxGe::kOwnView)) return;
    if (const auto* polyline = dynamic_cast<const KxGeImpPolyline3d*>(&curve)) {
        setToPolyline(*polyline);
    } else if (const auto* line = KxGeImpLinearEnt3d::cast(curve)) {
        *this = KxGeImpNurbCurve3d(*line);
    } else if (const auto* arc = KxGeImpEllipArc3d::cast(curve)) {
        *this = KxGeImpNurbCurve3d(*arc);
    } else if (const auto* spline = dynamic_cast<const KxGeImpNurbCurve3d*>(&curve)) {
        *this = *spline;
    } else {
        *this = KxGeImpNurbCurve3d(std::make_unique<KxGeImpFitData3d>(curve, epsilon));
    }
    setNaturalInterval();
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGePoint3dArray& points)
    : KxGeImpNurbCurve3d(1, false) {
    // The points become one Bezier span over 0 to 1, of a degree one less than their number. An
    // empty list, or one that would need more than the highest degree, sets no shape.
    if (!points.isEmpty() && points.length() <= kHighestDegree + 1) setToBezier(points, 0, 1);
    setNaturalInterval();
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGePoint3d& start, const KxGeVector3d& startDirection,
                                       const KxGePoint3d& end, const KxGeVector3d& endDirection,
                                       double from, double to)
    : KxGeImpNurbCurve3d(3, false) {
    constexpr double kShareOfReach = 0.64;
    constexpr double kLoopScale = 4;
    const double reach = tangentScale(end - start, startDirection, endDirection);
    // With a reach of 2 the inner points go 1.28 direction lengths from their ends. A negative
    // reach means that the directions meet behind both ends, so there is no meeting point to stay
    // short of and a fixed scale serves.
    const double scale = reach < 0 ? kLoopScale : kShareOfReach * reach;
    setToBezier({start, start + scale * startDirection, end - scale * endDirection, end}, from, to);
    setNaturalInterval();
}

// The fit data is owned through a pointer, so the new curve gets a copy of its own, and none where
// the other has none.
KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGeImpNurbCurve3d& other)
    : KxGeImpSplineEnt3d(other),
      m_degree(other.m_degree),
      m_weights(other.m_weights),
      m_fitData(other.m_fitData ? other.m_fitData->copy() : nullptr) {}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::operator=(const KxGeImpNurbCurve3d& other) {
    KxGeImpSplineEnt3d::operator=(other);
    m_degree = other.m_degree;
    m_weights = other.m_weights;
    m_evalMode = false;
    setKind(KxGe::kNurbCurve3d);
    definitionChanged();
    return *this;
}

// Makes the curve ordinary and non-rational, and drops the old weights. Fit data and the curve's
// interval are left to the callers.
void KxGeImpNurbCurve3d::setShape(int degree, const KxGeDoubleArray& knots,
                                  const KxGePoint3dArray& points) {
    m_degree = degree;
    m_splineKnots = knots;
    m_controlPoints = points;
    m_weights.setLogicalLength(0);
    m_isRational = false;
    m_isPeriodic = false;
    definitionChanged();
}

void KxGeImpNurbCurve3d::setToBezier(const KxGePoint3dArray& points, double from, double to) {
    KxGeKnotVector knots;
    // The end value goes in first and the start value is then put before it: 4 points over 0 to 1
    // give 0 0 0 0 1 1 1 1. There must be at least one point, or the degree would be negative.
    knots.insertAt(0, to, points.length()).insertAt(0, from, points.length());
    setShape(points.length() - 1, knots.values(), points);
}

void KxGeImpNurbCurve3d::setToPolyline(const KxGeImpPolyline3d& polyline) {
    if (polyline.isEmpty()) return setShape(1, {}, {});
    // A single fit point has no span, so it is doubled into a segment of no length over 0 to 1.
    if (polyline.numFitPoints() == 1)
        return setToBezier({polyline.startPoint(), polyline.startPoint()}, 0, 1);
    KxGeDoubleArray knots = polyline.knots().values();
    // A degree 1 curve in the long form needs two knots more than points, so the end knots are
    // doubled: 0 1 2 becomes 0 0 1 2 2.
    knots.insertAt(0, knots.first()).append(knots.last());
    setShape(1, knots, polyline.fitPoints());
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::setToHermiteCubic(const KxGePoint3d& start,
                                                          const KxGePoint3d& end,
                                                          const KxGeVector3d& startDeriv,
                                                          const KxGeVector3d& endDeriv, double from,
                                                          double to) {
    // A cubic Bezier's end derivative is three times the first leg over the parameter length. Over
    // 0 to 6 the third is 2, so a start derivative of (1, 0, 0) puts the second point at start +
    // (2, 0, 0).
    const double third = (to - from) / 3;
    m_fitData.reset();
    m_evalMode = false;
    setKind(KxGe::kNurbCurve3d);
    setToBezier({start, start + third * startDeriv, end - third * endDeriv, end}, from, to);
    return *this;
}

void KxGeImpNurbCurve3d::setToUnitArc(double startAngle, double endAngle) {
    constexpr int kMostSegments = 4;
    constexpr double kQuarterTurn = KxGe::kTwoPi / 4;
    // Adds segments until none spans more than a quarter turn, up to four. An arc of three
    // quarters of a turn gets 3, a full circle 4.
    int segments = 1;
    while (segments < kMostSegments && endAngle - startAngle > segments * kQuarterTurn) ++segments;
    const double sweep = (endAngle - startAngle) / segments;

    // Weighted, the corner between two tangents is the middle of their arc.
    KxGePoint3dArray points;
    KxGeDoubleArray weights;
    // Even indices are points on the arc with weight 1, odd ones the corners between them. A full
    // circle has 9 points.
    for (int i = 0; i <= 2 * segments; ++i) {
        const double angle = startAngle + i * sweep / 2;
        points.append({std::cos(angle), std::sin(angle), 0});
        weights.append(i % 2 == 0 ? 1 : std::cos(sweep / 2));
    }
    KxGeKnotVector knots;
    knots.insertAt(0, startAngle, 3);
    // Inner knots are double, one short of the order, so neighbouring segments share the point
    // where they join. Four segments give 3 + 6 + 3 = 12 knots for 9 points.
    for (int i = 1; i < segments; ++i) knots.insertAt(knots.length(), startAngle + i * sweep, 2);
    knots.insertAt(knots.length(), endAngle, 3);

    setShape(2, knots.values(), points);
    // Has to come after setShape(), which empties the weights and clears the rational flag.
    m_weights = weights;
    m_isRational = true;
    m_fitData.reset();
}

int KxGeImpNurbCurve3d::wrapped(int index) const {
    if (!m_isPeriodic) return index;
    // The last stored point of a periodic curve repeats the first, so it does not count. With 7
    // stored points the period is 6: index -1 gives 5 and index 6 gives 0.
    const int count = numControlPoints() - 1;
    return (index % count + count) % count;
}

double KxGeImpNurbCurve3d::unwrappedKnot(int index) const {
    if (!m_isPeriodic || (index >= 0 && index < numKnots())) return knotAt(index);
    // The difference is a whole multiple of the period, so the division is exact for negative
    // indices too. With knots 0 to 6, index -1 takes knot 5 less one period, which is -1, and
    // index 8 gives 8.
    const int periods = (index - wrapped(index)) / (numKnots() - 1);
    return knotAt(wrapped(index)) + periods * (endDomain() - startDomain());
}

KxGeWeighted KxGeImpNurbCurve3d::control(int index) const {
    index = wrapped(index);
    return {m_controlPoints[index].asVector(), m_isRational ? m_weights[index] : 1};
}

void KxGeImpNurbCurve3d::setControl(int index, const KxGeWeighted& value) {
    const auto store = [&](int slot) {
        m_controlPoints[slot] = KxGePoint3d::kOrigin + value.vector;
        if (m_isRational) m_weights[slot] = value.weight;
    };
    store(wrapped(index));
    // Keeps the rule that the last point of a periodic curve equals the first, whichever of the
    // two was addressed.
    if (m_isPeriodic && wrapped(index) == 0) store(numControlPoints() - 1);
}

void KxGeImpNurbCurve3d::insertControls(int index, int count, const KxGeWeighted& value) {
    for (int i = 0; i < count; ++i) {
        m_controlPoints.insertAt(index, KxGePoint3d::kOrigin + value.vector);
        if (m_isRational) m_weights.insertAt(index, value.weight);
    }
}

void KxGeImpNurbCurve3d::removeControls(int first, int last) {
    // Both ends of the range are included, so last = first - 1 means nothing to remove. Callers
    // rely on this.
    if (last < first) return;
    m_controlPoints.removeSubArray(first, last);
    if (m_isRational) m_weights.removeSubArray(first, last);
}

void KxGeImpNurbCurve3d::resizeControls(int count) {
    // At most one of the two calls has work to do. From 5 to 3, points 3 and 4 go; from 5 to 8,
    // three zero vectors of weight 1 are added as room to be filled.
    removeControls(count, numControlPoints() - 1);
    insertControls(numControlPoints(), count - numControlPoints(), {{}, 1});
}

KxGePoint3dArray KxGeImpNurbCurve3d::cartesianPoints() const {
    KxGePoint3dArray points = m_controlPoints;
    for (int i = 0; i < m_weights.length(); ++i) points[i] /= m_weights[i];
    return points;
}

// A rational curve stays in the convex hull of its control points when the weights are positive; a
// zero or negative weight can take it outside.
bool KxGeImpNurbCurve3d::isInControlHull() const {
    return !m_isRational ||
           std::ranges::all_of(m_weights, [](double weight) { return weight > 0; });
}

void KxGeImpNurbCurve3d::definitionChanged() {
    freeCurrentStorage();
    KxGeImpSplineEnt3d::definitionChanged();
}

void KxGeImpNurbCurve3d::transformDefinition(const KxGeMatrix3d& matrix) {
    // The matrix must act on the plain points. The point (1, 0, 0) of weight 0.5 is stored as
    // (0.5, 0, 0): moved by 1 along x it belongs at (2, 0, 0), stored as (1, 0, 0), but moving the
    // stored value would give 1.5.
    m_controlPoints = cartesianPoints();
    KxGeImpSplineEnt3d::transformDefinition(matrix);
    for (int i = 0; i < m_weights.length(); ++i) m_controlPoints[i] *= m_weights[i];
    if (m_fitData) m_fitData->transformBy(matrix);
    freeCurrentStorage();
}

void KxGeImpNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic,
                                           KxGeKnotVector& knots, KxGePoint3dArray& points,
                                           KxGeDoubleArray& weights) const {
    if (m_isPeriodic) {
        // Works on a temporary copy, so this curve keeps its periodic form. The knots come back in
        // the long form, which setDefinition() also accepts together with the periodic flag.
        KxGeImpNurbCurve3d(*this).makeNonPeriodic().getDefinitionData(degree, rational, periodic,
                                                                      knots, points, weights);
        // Set after the call, which has just written false for the copy.
        periodic = true;
        return;
    }
    degree = m_degree;
    rational = m_isRational;
    periodic = false;
    knots = m_splineKnots;
    points = cartesianPoints();
    weights = m_weights;
}

bool KxGeImpNurbCurve3d::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    // Comes first, because the cast below needs an entity of this type.
    if (!KxGeImpSplineEnt3d::isEqualTo(other, tol)) return false;
    const auto& curve = static_cast<const KxGeImpNurbCurve3d&>(other);
    const auto isSame = [&](double a, double b) { return std::abs(a - b) <= tol.equalPoint(); };
    // The comparison covers the number of weights too, so a rational curve with unit weights
    // differs from a non-rational one.
    return m_degree == curve.m_degree && std::ranges::equal(m_weights, curve.m_weights, isSame);
}

// Adds one binary record at the end of the file. The period is present only for a periodic curve
// and weights only for a rational one, so a reader must go by the flags. Points are written as
// stored, multiplied by their weights.
void KxGeImpNurbCurve3d::record(const char* path) const {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    double period = 0;
    writeRaw<int32_t>(file, m_degree);
    writeRaw<int32_t>(file, isPeriodic(period));
    if (m_isPeriodic) writeRaw(file, period);
    writeRaw<int32_t>(file, numKnots());
    for (const double knot : m_splineKnots.values()) writeRaw(file, knot);
    writeRaw<int32_t>(file, m_isRational);
    writeRaw<int32_t>(file, numControlPoints());
    for (int i = 0; i < numControlPoints(); ++i) {
        for (unsigned axis = 0; axis < 3; ++axis) writeRaw(file, m_controlPoints[i][axis]);
        if (m_isRational) writeRaw(file, weightAt(i));
    }
}
