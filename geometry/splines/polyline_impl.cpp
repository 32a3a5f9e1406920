/*
 * Implements a polyline as vertices with one knot each and straight segments between neighbours.
 * Parameter queries go through placeOf, which turns a parameter into a segment and a fraction
 * along it. Point queries go the other way: KxGeEvalDataPolyline finds the place, and
 * interpolating the knots gives the parameter. Offsets and intersections are handed to a temporary
 * composite of line segments. Edits change the vertices first and renew the knots afterwards,
 * because setKnots measures the vertices it finds.
 */
#include "geometry/splines/polyline_impl.h"

#include "geometry/curves/generic/search.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/splines/discrete_spline_impl.h"

namespace {

using Place = KxGeEvalDataPolyline::Place;

/// How far along the segment from the origin to `along` the foot of `offset` lies, from 0 to 1.
double footOn(const KxGeVector3d& along, const KxGeVector3d& offset) {
    // The clamp keeps the foot on the segment. For along (4, 0, 0) and offset (1, 3, 0) the
    // fraction is 4 / 16 = 0.25; an offset of (6, 3, 0) gives 1.5, cut to 1. A segment of no
    // length answers 0 instead of dividing by zero.
    const double lengthSqrd = along.lengthSqrd();
    return lengthSqrd > 0 ? std::clamp(offset.dotProduct(along) / lengthSqrd, 0.0, 1.0) : 0;
}

KxGePoint3dArray gridPoints(const KxGeImpDiscreteSpline3d& spline, int first, int last) {
    KxGePoint3dArray points;
    // The array gets its length first, since the spline writes through the raw pointer.
    points.setLogicalLength(spline.numGridPointsAt(first, last));
    spline.evalPointArray(first, last, points.asArrayPtr());
    return points;
}

}  // namespace

// Offers the foot on every segment to the running minimum, so the cost grows with the number of
// vertices.
double KxGeEvalDataPolyline::closestPoint(const KxGePoint3d& point, Place& place,
                                          const KxGeTol& tol) const {
    KxGeNearest<Place> nearest;
    for (int i = 0; i + 1 < m_points.length(); ++i) {
        const KxGeVector3d along = m_points[i + 1] - m_points[i];
        const KxGeVector3d offset = point - m_points[i];
        // A segment no longer than the tolerance has no dependable direction, so the distance is
        // measured to its end vertex, fraction 1.
        const double fraction = along.length() > tol.equalPoint() ? footOn(along, offset) : 1;
        nearest.offer({i, fraction}, (offset - along * fraction).length());
    }
    place = nearest.value();
    return nearest.distance();
}

// Goes through the segments in order and stops at the first that is near enough, which need not be
// the nearest. Where the polyline crosses itself, the earlier pass wins.
std::optional<Place> KxGeEvalDataPolyline::containsPoint(const KxGePoint3d& point,
                                                         double tolerance) const {
    for (int i = 0; i + 1 < m_points.length(); ++i) {
        const KxGeVector3d along = m_points[i + 1] - m_points[i];
        const KxGeVector3d offset = point - m_points[i];
        // A point past the end of this segment is left to the next one, whose foot is clamped to
        // its start. With vertices (0, 0), (4, 0), (4, 4) and the point (4.001, 0), the first
        // segment gives 16.004 > 16 and is skipped; the second finds the point 0.001 away.
        if (offset.dotProduct(along) > along.lengthSqrd()) continue;
        // Written as a negated comparison so that a distance that is not a number also counts as a
        // miss.
        if (!((offset - along * footOn(along, offset)).length() <= tolerance)) continue;
        // The fraction comes from the distance to the start vertex, capped at 1. A segment shorter
        // than the tolerance answers its start, which also avoids a division by zero.
        const double length = along.length();
        return Place{
            i, length >= tolerance && length > 0 ? std::min(offset.length() / length, 1.0) : 0};
    }
    // Points slightly past the end of the last segment were skipped above and have no next segment
    // to catch them.
    if (point.distanceTo(m_points.last()) <= tolerance) return end();
    return std::nullopt;
}

KxGeImpPolyline3d::KxGeImpPolyline3d(const KxGeKnotVector& knots, const KxGePoint3dArray& points)
    : KxGeImpPolyline3d() {
    setVertices(knots, points);
}

// The default knot vector does not match the points in number, so setVertices takes the knots from
// the chord lengths.
KxGeImpPolyline3d::KxGeImpPolyline3d(const KxGePoint3dArray& points, bool isPeriodic)
    : KxGeImpPolyline3d(KxGeKnotVector(), points) {
    m_isPeriodic = isPeriodic;
}

// Interval numbers are inclusive, hence the last is the count less one.
KxGeImpPolyline3d::KxGeImpPolyline3d(const KxGeImpDiscreteSpline3d& spline)
    : KxGeImpPolyline3d(0, spline.numIntervals() - 1, spline) {}

KxGeImpPolyline3d::KxGeImpPolyline3d(int firstInterval, int lastInterval,
                                     const KxGeImpDiscreteSpline3d& spline)
    : KxGeImpPolyline3d(gridPoints(spline, firstInterval, lastInterval)) {}

KxGeImpPolyline3d::KxGeImpPolyline3d(const KxGeImpCurve3d& curve, const KxGeInterval& range,
                                     double approxEps)
    : KxGeImpPolyline3d() {
    set(curve, range, approxEps);
}

// This class adds no data members, so the base assignment copies the whole state; what remains is
// to announce the change.
KxGeImpPolyline3d& KxGeImpPolyline3d::operator=(const KxGeImpPolyline3d& other) {
    KxGeImpSplineEnt3d::operator=(other);
    notifyModified();
    return *this;
}

KxGeImpPolyline3d& KxGeImpPolyline3d::set(const KxGeImpCurve3d& curve, const KxGeInterval& range,
                                          double approxEps) {
    KxGePoint3dArray points;
    KxGeDoubleArray params;
    // The sample parameters become the knots, so a parameter means the same place on the polyline
    // as on the curve, to within the approximation.
    curve.getSamplePoints(range.lowerBound(), range.upperBound(), approxEps, points, params);
    m_isPeriodic = false;
    setVertices(params, points);
    return *this;
}

void KxGeImpPolyline3d::setVertices(const KxGeKnotVector& knots, const KxGePoint3dArray& points) {
    m_controlPoints = points;
    m_splineKnots = knots;
    if (knots.length() != points.length()) setKnots();
    // Set after the knots are final, so that the new polyline starts with its whole domain
    // whatever interval it had before.
    m_curveInterval = domain();
    definitionChanged();
}

// Each knot is the length of the polyline up to its vertex: (0, 0), (3, 4), (3, 10) give 0, 5, 11.
// Coincident neighbours get equal knots, which placeOf and explode allow for.
void KxGeImpPolyline3d::setKnots() {
    // Must be asked before the knots change, for domain() follows them. An interval that covered
    // everything grows or shrinks with the new knots; a shortened one keeps its bounds.
    const bool isWhole = m_curveInterval == domain();
    m_splineKnots.setLogicalLength(numFitPoints());
    double length = 0;
    for (int i = 0; i < numFitPoints(); ++i) {
        if (i > 0) length += m_controlPoints[i].distanceTo(m_controlPoints[i - 1]);
        m_splineKnots[i] = length;
    }
    if (isWhole) m_curveInterval = domain();
    definitionChanged();
}

// Answers the first vertex, whatever the interval, and the origin when there are no vertices.
KxGePoint3d KxGeImpPolyline3d::startPoint() const {
    return isEmpty() ? KxGePoint3d::kOrigin : m_controlPoints.first();
}

KxGePoint3d KxGeImpPolyline3d::endPoint() const {
    return isEmpty() ? KxGePoint3d::kOrigin : m_controlPoints.last();
}

// Moving one vertex shifts its own knot and all later ones. With (0, 0), (3, 0), (6, 0) the knots
// are 0, 3, 6; moving the middle vertex to (3, 4) makes them 0, 5, 10.
void KxGeImpPolyline3d::setControlPoint(int index, const KxGePoint3d& point) {
    m_controlPoints[index] = point;
    setKnots();
}

void KxGeImpPolyline3d::addFitPointAt(int index, const KxGePoint3d& point) {
    m_controlPoints.insertAt(index, point);
    m_isPeriodic = false;
    setKnots();
}

void KxGeImpPolyline3d::deleteFitPointAt(int index) {
    m_controlPoints.removeAt(index);
    m_isPeriodic = false;
    setKnots();
}

// Compares each vertex with the last one kept, not with its neighbour, so a run of tiny steps
// cannot vanish entirely. With a tolerance of 1 and vertices at 0, 0.6 and 1.2 on a line, 0.6 goes
// and 1.2 stays.
void KxGeImpPolyline3d::compressFitData(const KxGeTol& tol) {
    if (!hasSegments()) return;
    KxGePoint3dArray kept{m_controlPoints.first()};
    for (const KxGePoint3d& point : m_controlPoints) {
        if (!point.isEqualTo(kept.last(), tol)) kept.append(point);
    }
    // If the last vertex was dropped as a repeat, it takes the place of the one it repeated, so
    // the end does not move. When all vertices coincide, a single one is left and there are no
    // segments any more.
    kept.last() = m_controlPoints.last();
    m_controlPoints = kept;
    m_isPeriodic = false;
    setKnots();
}

// Gives one segment for each pair of neighbours, so n vertices make n - 1, including any of no
// length.
std::unique_ptr<KxGeImpCurve3d> KxGeImpPolyline3d::compositeCurve() const {
    KxGeVoidPointerArray segments;
    for (int i = 0; i + 1 < numFitPoints(); ++i) {
        KxGeImpCurve3d* segment =
            new KxGeImpLinearEnt3d(m_controlPoints[i], m_controlPoints[i + 1], true, true);
        setEntityType(*segment, KxGe::kLineSeg3d, KxGe::kLineSeg2d);
        segments.append(segment);
    }
    return kxgeNewComposite(segments, is2d());
}

// The type test comes first because the cast relies on it. Knots are not compared: polylines with
// the same vertices but different parameters are equal.
bool KxGeImpPolyline3d::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    return type() == other.type() &&
           kxgeAllEqual(m_controlPoints,
                        static_cast<const KxGeImpPolyline3d&>(other).m_controlPoints, tol);
}

bool KxGeImpPolyline3d::isOn(double param, const KxGeTol& tol) const {
    return !isEmpty() && KxGeInterval(startDomain(), endDomain(), tol.equalPoint()).contains(param);
}

bool KxGeImpPolyline3d::isOn(const KxGePoint3d& point, double& param, const KxGeTol& tol) const {
    // The place finder needs two vertices. A single vertex is compared directly, and the parameter
    // is set even when the answer is false; further down it is written only for a hit.
    if (!hasSegments()) {
        param = startDomain();
        return !isEmpty() && point.isEqualTo(startPoint(), tol);
    }
    const auto place = KxGeEvalDataPolyline(m_controlPoints).containsPoint(point, tol.equalPoint());
    if (place) param = place->among(m_splineKnots.values());
    return place.has_value();
}

double KxGeImpPolyline3d::paramOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    constexpr double kNotOn = -1;
    double param = 0;
    return isOn(point, param, tol) ? param : kNotOn;
}

KxGePoint3d KxGeImpPolyline3d::projClosestPointTo(const KxGePoint3d& point,
                                                  const KxGeVector3d& direction,
                                                  const KxGeTol& tol) const {
    KxGeImpPointOnCurve3d closest;
    getProjClosestPointTo(point, direction, closest, tol);
    return closest.point();
}

void KxGeImpPolyline3d::getProjClosestPointTo(const KxGePoint3d& point,
                                              const KxGeVector3d& direction,
                                              KxGeImpPointOnCurve3d& onThis,
                                              const KxGeTol& tol) const {
    // Attaches the result to the curve at its start first, so that it is usable even when there
    // are no segments.
    onThis.setCurve(*this).setParameter(startDomain());
    if (!hasSegments()) return;
    const KxGeVector3d unit = direction.normal();
    KxGePoint3dArray seen = m_controlPoints;
    // Slides each vertex along the direction into the plane through the point. For direction (0,
    // 0, 1), point (1, 2, 0) and vertex (4, 5, 7) this subtracts 7 in z and gives (4, 5, 0). Such
    // a projection keeps ratios along a line, so the fraction found on the flattened segment holds
    // on the real one.
    for (KxGePoint3d& vertex : seen) vertex -= unit * (vertex - point).dotProduct(unit);
    Place place;
    KxGeEvalDataPolyline(seen).closestPoint(point, place, tol);
    onThis.setParameter(place.among(m_splineKnots.values()));
}

KxGeImpEntity3d* KxGeImpPolyline3d::exactOffset(double distance, const KxGeVector3d& normal,
                                                KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                                KxGe::OffsetCrvExtType extType,
                                                const KxGeTol& tol) const {
    if (!hasSegments()) return nullptr;
    return compositeCurve()->exactOffset(distance, normal, starts, ends, extType, tol);
}

bool KxGeImpPolyline3d::intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                                      KxGeCurveIntData& record, const KxGeTol& tol) const {
    return hasSegments() && compositeCurve()->intersectWith(other, normal, record, tol);
}

bool KxGeImpPolyline3d::intersectSelf(KxGeCurveIntData& record, const KxGeVector3d& normal,
                                      double offset, const KxGeTol& tol) const {
    // The composite serves only the unshifted curve; a real offset takes the general route of the
    // base class.
    if (offset != 0) return KxGeImpCurve3d::intersectSelf(record, normal, offset, tol);
    return hasSegments() && compositeCurve()->intersectSelf(record, normal, 0, tol);
}

bool KxGeImpPolyline3d::explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                                const KxGeInterval* range) const {
    KxGeImpCurve3d::explode(pieces, isNew, range);
    if (!hasSegments()) return false;
    const KxGeInterval& wanted = range ? *range : m_curveInterval;
    for (int i = 0; i + 1 < numFitPoints(); ++i) {
        // Clamping both knots to the range trims the segment. With knots 0, 5, 11 and the range 3
        // to 8 the pieces run from 3 to 5 and from 5 to 8. A segment outside the range, or with
        // equal knots, collapses and is skipped.
        const double from = kxgeClampedTo(wanted, knotAt(i));
        const double to = kxgeClampedTo(wanted, knotAt(i + 1));
        if (!(from < to)) continue;
        // An untrimmed end takes the vertex itself, so neighbouring pieces meet exactly, without
        // rounding from evaluation.
        const KxGePoint3d start = from == knotAt(i) ? m_controlPoints[i] : evalPoint(from);
        const KxGePoint3d end = to == knotAt(i + 1) ? m_controlPoints[i + 1] : evalPoint(to);
        KxGeImpCurve3d* segment = new KxGeImpLinearEnt3d(start, end, true, true);
        setEntityType(*segment, KxGe::kLineSeg3d, KxGe::kLineSeg2d);
        pieces.append(segment);
        isNew.append(true);
    }
    return !pieces.isEmpty();
}

// Needs at least two knots, which callers ensure through hasSegments().
Place KxGeImpPolyline3d::placeOf(double param) const {
    KxGeInterval span;
    int segment = m_splineKnots.getInterval(1, param, span);
    // Reads the current segment on each call, so the loops see their own progress. They go back
    // over spans of no length first, and forward only if the start is reached. With knots 0, 5, 5,
    // 11 and segment 1 found for parameter 5, the place is segment 0 at fraction 1.
    const auto spanLength = [&] { return knotAt(segment + 1) - knotAt(segment); };
    while (spanLength() == 0 && segment > 0) --segment;
    while (spanLength() == 0 && segment + 2 < numKnots()) ++segment;
    // The fraction is not clamped, so a parameter beyond the segment's knots extends its line. It
    // is 0 when all knots are equal.
    return {segment, spanLength() == 0 ? 0 : (param - knotAt(segment)) / spanLength()};
}

void KxGeImpPolyline3d::getSplitCurves(double param, KxGeImpCurve3d*& first,
                                       KxGeImpCurve3d*& second) const {
    first = nullptr;
    second = nullptr;
    if (!hasSegments()) return;
    // Both halves contain the split point. Vertices (0, 0), (4, 0), (4, 6) split a quarter along
    // the first segment give (0, 0), (1, 0) and (1, 0), (4, 0), (4, 6). Each half is built from
    // points alone, so its knots are chord lengths counted from 0.
    const auto [before, after] = splitValues(m_controlPoints, placeOf(param));
    first = new KxGeImpPolyline3d(before);
    second = new KxGeImpPolyline3d(after);
    setEntityType(*first, KxGe::kPolyline3d, KxGe::kPolyline2d);
    setEntityType(*second, KxGe::kPolyline3d, KxGe::kPolyline2d);
}

KxGeImpBoundBlock3d KxGeImpPolyline3d::boundBlock(int, const KxGeInterval&, bool oriented) const {
    KxGeImpBoundBlock3d block = controlBox();
    // The oriented block is fitted to the vertices themselves; with none, the control box stays.
    if (oriented && !isEmpty()) block.set(m_controlPoints, KxGeContext::gTol.equalPoint());
    return block.swell(kBlockMargin);
}

void KxGeImpPolyline3d::evaluate(int order, KxGePointOnCurve3dData& data, bool) const {
    KxGePoint3d point = startPoint();
    KxGeVector3d velocity;
    if (hasSegments()) {
        const auto [segment, fraction] = placeOf(data.parameter());
        const KxGeVector3d along = m_controlPoints[segment + 1] - m_controlPoints[segment];
        const double spanLength = knotAt(segment + 1) - knotAt(segment);
        point = m_controlPoints[segment] + along * fraction;
        // Velocity is the chord divided by the knot span: (6, 8, 0) over a span of 5 gives (1.2,
        // 1.6, 0). With chord-length knots the speed is therefore 1. A span of no length skips the
        // division.
        if (spanLength != 0) velocity = along / spanLength;
    }
    // The derivative is transformed together with the point, so that both describe the transformed
    // curve.
    if (const KxGeMatrix3d* matrix = data.transform()) {
        point.transformBy(*matrix);
        velocity.transformBy(*matrix);
    }
    data.setPoint(point);
    data.setDeriv(1, velocity);
    if (order > 1) data.setDeriv(order, KxGeVector3d::kIdentity);
}
