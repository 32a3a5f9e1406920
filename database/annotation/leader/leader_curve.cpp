// The leader as a curve. A splined one passes each question on to its spline.

#include <algorithm>

#include "database/annotation/leader/leader_impl.h"
#include "database/include/spline.h"
#include "geometry/foundation/plane.h"

namespace {

using Points = KxGePoint3dArray;

constexpr double kSnap = 1e-6;

// Picks the form of the path after turning away a leader with fewer than two vertices, so neither
// callback has to check for one. The spline is a temporary that dies once ofSpline has returned,
// so a callback must not keep a reference to it.
template <class OfSpline, class OfSegments>
Ozra::ErrorStatus ask(const KxDbImpLeader* leader, OfSpline ofSpline, OfSegments ofSegments) {
    if (leader->isDegenerate()) return Ozra::eDegenerateGeometry;
    if (leader->isSplined()) return ofSpline(*leader->makeSpline(leader->vertices));
    return ofSegments(leader->vertices);
}

template <class Value>
Ozra::ErrorStatus answer(Value& result, const Value& value) {
    result = value;
    return Ozra::eOk;
}

// The parameter of a straight path runs from 0 to this count, one unit for each segment, so vertex
// i has parameter i.
int segmentCount(const Points& points) {
    return points.length() - 1;
}

KxGeVector3d segmentAt(const Points& points, int index) {
    return points[index + 1] - points[index];
}

Ozra::ErrorStatus pointAtParam(const Points& points, double param, KxGePoint3d& point) {
    // Written as a negation so that NaN, which fails both comparisons, is refused before the cast
    // to int.
    if (!(param >= 0 && param <= segmentCount(points))) return Ozra::eInvalidInput;

    const int index = int(param);
    const double share = param - index;
    // This also handles the very end of the path: with three points, 2.0 gives index 2 and share
    // 0, and returns before points[3] would be read.
    if (share <= kSnap) return answer(point, points[index]);
    if (share >= 1 - kSnap) return answer(point, points[index + 1]);
    return answer(point, points[index] + segmentAt(points, index) * share);
}

// Tries the segments in order, each as a path of its own, and takes the first that holds the
// point. An inner vertex is therefore found as the end of the segment before it: vertex 1 gives 0
// + 1 = 1.
Ozra::ErrorStatus paramAtPoint(const Points& points, const KxGePoint3d& point, double& param) {
    for (int index = 0; index < segmentCount(points); ++index) {
        const auto closest =
            KxDbImpLeader::closestSegment({points[index], points[index + 1]}, point);
        if (!closest || closest->point != point) continue;

        const double length = segmentAt(points, index).length();
        return answer(param, index + (length > 0 ? points[index].distanceTo(point) / length : 0));
    }
    return Ozra::eInvalidInput;
}

// Adds whole segments, then the begun part of the last. With lengths 3 and 4, parameter 1.5 gives
// 3 * 1 + 4 * 0.5 = 5. A parameter below 0 gives 0, and one past the end gives the full length.
double distanceAtParam(const Points& points, double param) {
    double distance = 0;
    for (int index = 0; index < segmentCount(points) && index < param; ++index)
        distance += segmentAt(points, index).length() * std::min(param - index, 1.0);
    return distance;
}

// The reverse of distanceAtParam: takes off one segment after another until the rest falls within
// one. With lengths 3 and 4, distance 5 leaves 2 in the second, hence 1 + 2 / 4 = 1.5.
Ozra::ErrorStatus paramAtDistance(const Points& points, double distance, double& param) {
    if (distance < 0) return Ozra::eInvalidInput;
    if (distance <= kSnap) return answer(param, 0.0);

    for (int index = 0; index < segmentCount(points); ++index) {
        const double length = segmentAt(points, index).length();
        // Comes before the test for less, so that a rest just short of a vertex gives a whole
        // parameter. At the last segment it also accepts a distance up to kSnap over the total
        // length.
        if (std::abs(distance - length) <= kSnap) return answer(param, index + 1.0);
        if (distance < length) return answer(param, index + distance / length);
        distance -= length;
    }
    return Ozra::eInvalidInput;
}

/// At a vertex, that of the segment which arrives there.
KxGeVector3d derivativeAt(const Points& points, double param) {
    // Rounding up names the vertex where the segment ends: 1.2 and 2.0 both give 2, hence segment
    // 1. Parameters up to 1 use the first segment, and the cap keeps those past the end on the
    // last.
    const double end = param > 1 ? std::min<double>(std::ceil(param), segmentCount(points)) : 1;
    return segmentAt(points, int(end) - 1);
}

}  // namespace

// A straight leader answers false even when its ends meet. Degeneracy is tested before makeSpline,
// which needs two points.
bool KxDbLeader::isClosed() const {
    return isSplined() && !imp()->isDegenerate() && imp()->makeSpline(imp()->vertices)->isClosed();
}

bool KxDbLeader::isPeriodic() const {
    return isSplined() && !imp()->isDegenerate() &&
           imp()->makeSpline(imp()->vertices)->isPeriodic();
}

Ozra::ErrorStatus KxDbLeader::getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getPlane(plane, planarity); },
        [&](const Points&) {
            plane = imp()->plane();
            return answer(planarity, KxDb::kPlanar);
        });
}

Ozra::ErrorStatus KxDbLeader::getStartParam(double& param) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getStartParam(param); },
        [&](const Points&) { return answer(param, 0.0); });
}

Ozra::ErrorStatus KxDbLeader::getEndParam(double& param) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getEndParam(param); },
        [&](const Points& points) { return answer(param, double(segmentCount(points))); });
}

Ozra::ErrorStatus KxDbLeader::getStartPoint(KxGePoint3d& point) const {
    return imp()->isDegenerate() ? Ozra::eDegenerateGeometry : answer(point, firstVertex());
}

Ozra::ErrorStatus KxDbLeader::getEndPoint(KxGePoint3d& point) const {
    return imp()->isDegenerate() ? Ozra::eDegenerateGeometry : answer(point, lastVertex());
}

Ozra::ErrorStatus KxDbLeader::getPointAtParam(double param, KxGePoint3d& point) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getPointAtParam(param, point); },
        [&](const Points& points) { return pointAtParam(points, param, point); });
}

Ozra::ErrorStatus KxDbLeader::getParamAtPoint(const KxGePoint3d& point, double& param) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getParamAtPoint(point, param); },
        [&](const Points& points) { return paramAtPoint(points, point, param); });
}

Ozra::ErrorStatus KxDbLeader::getDistAtParam(double param, double& distance) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getDistAtParam(param, distance); },
        [&](const Points& points) { return answer(distance, distanceAtParam(points, param)); });
}

Ozra::ErrorStatus KxDbLeader::getParamAtDist(double distance, double& param) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getParamAtDist(distance, param); },
        [&](const Points& points) { return paramAtDistance(points, distance, param); });
}

// The result is set to the origin before the base class is asked, so the caller's earlier value is
// gone even when the request fails.
Ozra::ErrorStatus KxDbLeader::getPointAtDist(double distance, KxGePoint3d& point) const {
    point = KxGePoint3d::kOrigin;
    return KxDbCurve::getPointAtDist(distance, point);
}

Ozra::ErrorStatus KxDbLeader::getFirstDeriv(double param, KxGeVector3d& derivative) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getFirstDeriv(param, derivative); },
        [&](const Points& points) { return answer(derivative, derivativeAt(points, param)); });
}

Ozra::ErrorStatus KxDbLeader::getSecondDeriv(double param, KxGeVector3d& derivative) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getSecondDeriv(param, derivative); },
        [](const Points&) { return Ozra::eNotImplemented; });
}

Ozra::ErrorStatus KxDbLeader::getSecondDeriv(const KxGePoint3d& point,
                                             KxGeVector3d& derivative) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getSecondDeriv(point, derivative); },
        [](const Points&) { return Ozra::eNotImplemented; });
}

Ozra::ErrorStatus KxDbLeader::getArea(double& area) const {
    return ask(
        imp(), [&](const KxDbCurve& spline) { return spline.getArea(area); },
        [](const Points&) { return Ozra::eNotApplicable; });
}

// The caller owns the spline that is handed out; on either error the pointer is left untouched.
// The cast relies on makeSpline producing a KxDbSpline, as nothing here checks the type.
Ozra::ErrorStatus KxDbLeader::getSpline(KxDbSpline*& spline) const {
    if (imp()->isDegenerate()) return Ozra::eDegenerateGeometry;
    if (!isSplined()) return Ozra::eNotApplicable;

    std::unique_ptr<KxDbCurve> curve = imp()->makeSpline(imp()->vertices);
    curve->setPropertiesFrom(this);
    spline = static_cast<KxDbSpline*>(curve.release());
    return Ozra::eOk;
}
