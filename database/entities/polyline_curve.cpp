// The lightweight polyline as a curve.

#include <limits>

#include "database/entities/polyline_impl.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/curves/line_segment.h"
#include "geometry/foundation/plane.h"

namespace {

constexpr double kTolerance = KxDbImpPolyline::kTolerance;

/// The segment of a checked parameter. The end parameter falls on the last.
unsigned segmentOf(const KxDbImpPolyline& polyline, double param) {
    // Without segments the count is raised to 1, as 0 - 1 would wrap around to a huge index. With
    // three segments, parameter 3 gives min(3, 2) = 2, so the end is fraction 1 of the last
    // segment. A slightly negative parameter becomes 0 before the cast to unsigned.
    const unsigned last = std::max(polyline.segmentCount(), 1u) - 1;
    return std::min(static_cast<unsigned>(std::max(param, 0.0)), last);
}

// Serves the first and the second derivative alike. The result is written only on success.
Ozra::ErrorStatus getDerivative(const KxDbImpPolyline& polyline, int order, double param,
                                KxGeVector3d& derivative) {
    if (const auto status = polyline.checkParam(param); status != Ozra::eOk) return status;
    const unsigned index = segmentOf(polyline, param);
    if (!polyline.isLineOrArc(index)) return Ozra::eInvalidInput;

    // Each segment spans exactly one unit of the parameter, so param - index is the fraction
    // within it, and the derivative by the fraction is also the derivative by the parameter.
    derivative = polyline.toWorld() * polyline.segment(index).derivativeAt(order, param - index);
    return Ozra::eOk;
}

/// Takes the nearest of the points that `closestOn` finds for the segments.
template <class Find, class Measure>
KxGePoint3d closestOfSegments(const KxDbImpPolyline& polyline, Find closestOn, Measure distanceTo) {
    // With fewer than two vertices the loop does not run, and this default point is the answer.
    KxGePoint3d closest;
    double least = std::numeric_limits<double>::infinity();
    for (unsigned i = 0; i < polyline.segmentCount() && polyline.numVerts() > 1; ++i) {
        const KxGePoint3d candidate = closestOn(i);
        // On a tie the earlier segment wins, as a later one must be strictly nearer.
        if (distanceTo(candidate) >= least) continue;
        least = distanceTo(candidate);
        closest = candidate;
    }
    return closest;
}

KxGePoint2d inPlan(const KxGePoint3d& point) {
    return {point.x, point.y};
}

}  // namespace

Ozra::ErrorStatus KxDbPolyline::getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const {
    KxGePoint3d origin;
    getPointAt(0, origin);
    plane.set(origin, normal());
    planarity = KxDb::kPlanar;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolyline::getStartParam(double& param) const {
    param = 0;
    return Ozra::eOk;
}

// The end parameter is the number of segments: with four vertices 3 for an open polyline, and 4
// for a closed one, whose last segment returns to the first vertex.
Ozra::ErrorStatus KxDbPolyline::getEndParam(double& param) const {
    if (numVerts() == 0) return Ozra::eDegenerateGeometry;
    param = imp()->segmentCount();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolyline::getStartPoint(KxGePoint3d& point) const {
    return getPointAtParam(0, point);
}

Ozra::ErrorStatus KxDbPolyline::getEndPoint(KxGePoint3d& point) const {
    return getPointAtParam(imp()->segmentCount(), point);
}

Ozra::ErrorStatus KxDbPolyline::getPointAtParam(double param, KxGePoint3d& point) const {
    if (const auto status = imp()->checkParam(param); status != Ozra::eOk) return status;
    const auto vertex = static_cast<unsigned>(std::lround(param));
    // Near a whole number the stored vertex is returned, free of the rounding of a computed point.
    // The modulo serves the end of a closed polyline: with four vertices, parameter 4 gives vertex
    // 0.
    if (std::abs(param - vertex) < kTolerance) return getPointAt(vertex % numVerts(), point);

    const unsigned index = segmentOf(*imp(), param);
    // Reached only between vertices, where a segment that is neither line nor arc has no point to
    // give.
    if (!imp()->isLineOrArc(index)) return Ozra::eInvalidInput;
    point = imp()->toWorld() * imp()->segment(index).pointAt(param - index);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolyline::getParamAtPoint(const KxGePoint3d& point, double& param) const {
    if (numVerts() == 0) return Ozra::eDegenerateGeometry;

    const KxGePoint2d inPlane = imp()->toPlane(point);
    // The first segment that holds the point decides. Where the polyline meets itself, the lowest
    // parameter is found; getSplitCurves() needs them all and asks getParamsAtPoint() instead.
    for (unsigned i = 0; i < imp()->segmentCount(); ++i) {
        if (onSegAt(i, inPlane, param)) return Ozra::eOk;
    }
    return Ozra::eInvalidInput;
}

// Adds the whole segments before the parameter and a share of the one it falls in. With lengths 10
// and 4, parameter 1.5 gives 10 + 0.5 * 4 = 12.
Ozra::ErrorStatus KxDbPolyline::getDistAtParam(double param, double& distance) const {
    distance = 0;
    if (const auto status = imp()->checkParam(param); status != Ozra::eOk) return status;

    const unsigned index = segmentOf(*imp(), param);
    for (unsigned i = 0; i < index; ++i) distance += imp()->segmentLength(i);
    // The clamp keeps a parameter a hair outside the segment from adding more than its length or
    // taking length away.
    distance += std::clamp(param - index, 0.0, 1.0) * imp()->segmentLength(index);
    return Ozra::eOk;
}

// The inverse of getDistAtParam(). With lengths 10 and 4, distance 12 leaves 2 after the first
// segment, and 1 + 2 / 4 gives parameter 1.5.
Ozra::ErrorStatus KxDbPolyline::getParamAtDist(double distance, double& param) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(distance >= 0)) return Ozra::eInvalidInput;
    if (numVerts() < 2) return Ozra::eDegenerateGeometry;
    if (distance < kTolerance) return getStartParam(param);

    for (unsigned i = 0; i < imp()->segmentCount(); ++i) {
        const double length = imp()->segmentLength(i);
        // Strictly greater, so a distance that ends at a vertex moves on to the start of the next
        // segment, and segments without length are passed over.
        if (length > distance) {
            param = length < kTolerance ? i : i + distance / length;
            return Ozra::eOk;
        }
        distance -= length;
    }
    // What is left after the last segment may be mere rounding, and then means the end. More than
    // that lies beyond the polyline.
    return distance < kTolerance ? getEndParam(param) : Ozra::eInvalidInput;
}

Ozra::ErrorStatus KxDbPolyline::getDistAtPoint(const KxGePoint3d& point, double& distance) const {
    // Set first, so the caller finds 0 and not an old value if the base class fails before writing
    // a result.
    distance = 0;
    return KxDbCurve::getDistAtPoint(point, distance);
}

Ozra::ErrorStatus KxDbPolyline::getPointAtDist(double distance, KxGePoint3d& point) const {
    point = {};
    return numVerts() == 0 ? Ozra::eDegenerateGeometry : KxDbCurve::getPointAtDist(distance, point);
}

Ozra::ErrorStatus KxDbPolyline::getFirstDeriv(double param, KxGeVector3d& derivative) const {
    return getDerivative(*imp(), 1, param, derivative);
}

Ozra::ErrorStatus KxDbPolyline::getSecondDeriv(double param, KxGeVector3d& derivative) const {
    return getDerivative(*imp(), 2, param, derivative);
}

Ozra::ErrorStatus KxDbPolyline::getFirstDeriv(const KxGePoint3d& point,
                                              KxGeVector3d& derivative) const {
    derivative = {};
    return KxDbCurve::getFirstDeriv(point, derivative);
}

Ozra::ErrorStatus KxDbPolyline::getSecondDeriv(const KxGePoint3d& point,
                                               KxGeVector3d& derivative) const {
    derivative = {};
    return KxDbCurve::getSecondDeriv(point, derivative);
}

// Goes once round the outline and adds the signed areas of all sides. The sign tells only the
// direction of travel, so the absolute value is returned. An empty polyline has area 0.
Ozra::ErrorStatus KxDbPolyline::getArea(double& area) const {
    double sum = 0;
    for (unsigned i = 0; i < numVerts(); ++i) {
        // An open polyline is closed by a straight line.
        const KxDbBulgeSegment side = imp()->segment(i);
        // For an open polyline the side after the last vertex leads back to the first with bulge
        // 0, whatever bulge that vertex stores. The open square (0,0), (2,0), (2,2), (0,2) thus
        // has area 4.
        sum += (i < imp()->segmentCount() ? side : KxDbBulgeSegment(side.start(), side.end(), 0))
                   .signedArea();
    }
    area = std::abs(sum);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolyline::getClosestPointTo(const KxGePoint3d& point, KxGePoint3d& closest,
                                                  bool /*extend*/) const {
    const KxGeMatrix3d world = imp()->toWorld();
    // The search within a segment runs in the coordinates of the plane, while the candidates are
    // compared in the world, by their distance to the point as given.
    const KxGePoint3d inPlane = imp()->inPlane(imp()->toPlane(point));
    const auto closestOn = [&](unsigned index) {
        const KxDbBulgeSegment segment = imp()->segment(index);
        return world * segment.pointAt(segment.nearestFraction(inPlane));
    };
    closest = closestOfSegments(*imp(), closestOn, [&](const KxGePoint3d& candidate) {
        return candidate.distanceTo(point);
    });
    return Ozra::eOk;
}

// Finds the point that looks nearest when seen along the direction. Depth along the direction does
// not count.
Ozra::ErrorStatus KxDbPolyline::getClosestPointTo(const KxGePoint3d& point,
                                                  const KxGeVector3d& direction,
                                                  KxGePoint3d& closest, bool /*extend*/) const {
    const auto closestOn = [&](unsigned index) {
        if (segType(index) == kArc) {
            KxGeCircArc3d arc;
            getArcSegAt(index, arc);
            return arc.projClosestPointTo(point, direction);
        }
        KxGeLineSeg3d line;
        getLineSegAt(index, line);
        // A segment that is neither arc nor line offers its start point as candidate.
        return segType(index) == kLine ? line.projClosestPointTo(point, direction)
                                       : line.startPoint();
    };
    const auto distanceAsSeen = [&](const KxGePoint3d& candidate) {
        // The length of the cross product is the distance across the direction, times the length
        // of the direction. That factor is the same for every candidate, so the direction need not
        // be a unit vector. From the origin along z, the candidate (3, 4, 9) measures 5.
        return (candidate - point).crossProduct(direction).length();
    };
    closest = closestOfSegments(*imp(), closestOn, distanceAsSeen);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolyline::getLineSegAt(unsigned index, KxGeLineSeg2d& line) const {
    if (index >= imp()->segmentCount()) return Ozra::eInvalidIndex;
    // The modulo leads the last segment of a closed polyline back to vertex 0. The bulge is not
    // looked at, so an arc segment gives its chord.
    line.set(imp()->pointAt(index), imp()->pointAt((index + 1) % numVerts()));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolyline::getLineSegAt(unsigned index, KxGeLineSeg3d& line) const {
    KxGePoint3d start;
    KxGePoint3d end;
    const Ozra::ErrorStatus status = imp()->getLineSegPoints(index, start, end);
    // On failure the line of the caller stays as it was.
    if (status == Ozra::eOk) line.set(start, end);
    return status;
}

Ozra::ErrorStatus KxDbPolyline::getArcSegAt(unsigned index, KxGeCircArc2d& arc) const {
    if (index >= imp()->segmentCount()) return Ozra::eInvalidIndex;
    const KxDbBulgeSegment segment = imp()->segment(index);
    // The arc is set through three points of the segment, the middle one at half its sweep, in the
    // coordinates of the plane.
    arc.set(inPlan(segment.start()), inPlan(segment.pointAt(0.5)), inPlan(segment.end()));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolyline::getArcSegAt(unsigned index, KxGeCircArc3d& arc) const {
    KxGePoint3d start;
    KxGePoint3d middle;
    KxGePoint3d end;
    const Ozra::ErrorStatus status = imp()->getArcSegPoints(index, start, middle, end);
    if (status == Ozra::eOk) arc.set(start, middle, end);
    return status;
}

Ozra::ErrorStatus KxDbPolyline::getSplitCurves(const KxGeDoubleArray& params,
                                               KxDbVoidPtrArray& curves) const {
    // All parameters are tested before anything is split, so one bad value leaves the array of
    // curves without new pieces. The points themselves are not used.
    for (const double param : params) {
        KxGePoint3d point;
        if (const auto status = getPointAtParam(param, point); status != Ozra::eOk) return status;
    }
    return imp()->split({params.begin(), params.end()}, curves);
}

Ozra::ErrorStatus KxDbPolyline::getSplitCurves(const KxGePoint3dArray& points,
                                               KxDbVoidPtrArray& curves) const {
    std::vector<double> params;
    for (const KxGePoint3d& point : points) {
        // A polyline may pass through a point more than once, and it is split at each of these
        // places. A point that is not on it ends the call before any piece is made. The order does
        // not matter, as split() sorts the parameters.
        const std::vector<double> found = imp()->getParamsAtPoint(imp()->toPlane(point));
        if (found.empty()) return Ozra::eInvalidInput;
        params.insert(params.end(), found.begin(), found.end());
    }
    return imp()->split(std::move(params), curves);
}
