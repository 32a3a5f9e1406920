/*
 * Creates, reads and edits splines behind untyped pointers. The creating routines check their
 * values, build the spline in a unique_ptr and release it to the caller, who then owns it. The
 * others work on the object behind the pointer, except that joining works on copies and
 * reinterpolation deletes the old spline and stores a new one in its place. Fit data, meaning
 * points, tangents and a tolerance, can be read, set, purged, taken anew from the curve, or turned
 * back into a curve.
 */
#include "database/solids/kernel/splines.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "database/solids/modeler/entries.h"
#include "geometry/curves/elliptic_arc.h"
#include "geometry/foundation/point_sets.h"
#include "geometry/splines/knot_vector.h"
#include "geometry/splines/nurb_curve.h"

namespace {

constexpr int kSuccess = 1;
// Not positive, so callers that test an int for success see a failure; modelerGetWeight returns it
// as the double -1.
constexpr int kRefused = -1;
// The order is the degree plus one, so a cubic has order 4.
constexpr int kCubicOrder = 4;
constexpr double kFarthestFit = 1e15;

using NewSpline = std::unique_ptr<KxGeNurbCurve3d>;

// The cast is unchecked: the pointer must come from a KxGeNurbCurve3d, as those of the native
// creating routines do. Any other kind of curve here is undefined behaviour.
KxGeNurbCurve3d& nurbs(void* curve) {
    return nativeCurve<KxGeNurbCurve3d>(curve);
}

KxGeTol makeFitTolerance(double tolerance) {
    constexpr double kVectorShare = 0.001;
    // A fit tolerance of 0.01 gives 0.01 for points and 0.00001 for vectors.
    return curveTolerance(tolerance, tolerance * kVectorShare);
}

bool canBeFitted(const KxGePoint3dArray& points) {
    const KxGePoint3d centroid = KxGeUtil::centroidOf(points);
    return !points.isEmpty() && std::ranges::all_of(points, [&](const KxGePoint3d& point) {
        const KxGeVector3d offset = point - centroid;
        // The limit applies to each coordinate's distance from the centroid, not from the origin.
        // A NaN fails every comparison, so points with such coordinates are refused too.
        return std::abs(offset.x) <= kFarthestFit && std::abs(offset.y) <= kFarthestFit &&
               std::abs(offset.z) <= kFarthestFit;
    });
}

// A spline without knots counts as a failed construction: it is destroyed here and the caller gets
// null. Otherwise ownership passes to the caller.
void* releaseUnlessEmpty(NewSpline spline) {
    return spline->numKnots() > 0 ? spline.release() : nullptr;
}

bool isControlIndex(void* curve, int index) {
    return index >= 0 && index < nurbs(curve).numControlPoints();
}

}  // namespace

void* modelerCreateSplineFromFitPts(const KxGePoint3dArray& points, int order, double tolerance,
                                    const KxGeVector3d& startTangent,
                                    const KxGeVector3d& endTangent, bool useModeler) {
    if (useModeler)
        return KxModeler::newFittedSpline(points, order, tolerance, startTangent, endTangent);
    modelerTrace(__func__);
    if (!canBeFitted(points)) return nullptr;
    // One test covers three values, since an infinity or a NaN in any of them makes the sum
    // non-finite.
    if (!std::isfinite(tolerance + startTangent.length() + endTangent.length())) return nullptr;

    // A tangent of zero length means that none is given. It must not be normalized, and the flag
    // tells the constructor to ignore it.
    const bool hasStart = !startTangent.isZeroLength();
    const bool hasEnd = !endTangent.isZeroLength();
    const KxGeVector3d start = hasStart ? startTangent.normal() : KxGeVector3d();
    const KxGeVector3d end = hasEnd ? endTangent.normal() : KxGeVector3d();
    auto spline = std::make_unique<KxGeNurbCurve3d>(
        points, start, end, hasStart, hasEnd,
        tolerance == 0 ? KxGeContext::gTol : makeFitTolerance(tolerance));
    // Equal ends alone do not make the spline periodic; the directions must agree as well. The
    // tangents (2, 0, 0) and (5, 0, 0) agree, as both are (1, 0, 0) by now, and two absent
    // tangents agree too.
    if (points.first() == points.last() && start == end) spline->makePeriodic();
    return releaseUnlessEmpty(std::move(spline));
}

void* modelerCreateSplineFromControlPts(int degree, bool rational, bool closed, bool periodic,
                                        const KxGePoint3dArray& points,
                                        const KxGeDoubleArray& knots,
                                        const KxGeDoubleArray& weights, double pointTolerance,
                                        double knotTolerance, bool useModeler) {
    if (useModeler)
        return KxModeler::newSpline(degree, rational, closed, periodic, points, knots, weights,
                                    pointTolerance, knotTolerance);
    modelerTrace(__func__);
    if (degree < 1 || points.isEmpty()) return nullptr;

    const int surplus = knots.length() - points.length();
    // Normally there are degree + 1 more knots than points: a cubic with 4 points needs 8 knots,
    // so surplus is 4 and 4 - 1 matches the degree. A periodic spline may instead bring as many
    // knots as points, provided that the last point repeats the first.
    const bool isWrapped = periodic && surplus == 0 && points.first() == points.last();
    if (surplus - 1 != degree && !isWrapped) return nullptr;
    // Weights pair up with points one to one. Without rational they are neither checked nor used.
    if (rational && weights.length() != points.length()) return nullptr;
    if (!std::ranges::all_of(knots, [](double knot) { return std::isfinite(knot); }))
        return nullptr;

    const KxGeKnotVector knotVector(knots, knotTolerance);
    return releaseUnlessEmpty(
        rational ? std::make_unique<KxGeNurbCurve3d>(degree, knotVector, points, weights, periodic)
                 : std::make_unique<KxGeNurbCurve3d>(degree, knotVector, points, periodic));
}

void* modelerCreateSplineEllipse(const KxGePoint3d& center, const KxGeVector3d& normal,
                                 const KxGeVector3d& majorAxis, double ratio, double start,
                                 double end, bool useModeler) {
    if (useModeler)
        return KxModeler::newEllipticSpline(center, normal, majorAxis, ratio, start, end);
    modelerTrace(__func__);
    const double radius = majorAxis.length();
    // The zero test has to come before the division by radius below.
    if (radius == 0 || !std::isfinite(radius + ratio + start + end)) return nullptr;

    const KxGeVector3d direction = majorAxis / radius;
    // The minor axis is the normal crossed with the major direction, so Z and X give Y. A major
    // radius of 10 with a ratio of 0.5 gives a minor radius of 5.
    const KxGeEllipArc3d arc(center, direction, normal.crossProduct(direction), radius,
                             radius * ratio, start, end);
    return releaseUnlessEmpty(std::make_unique<KxGeNurbCurve3d>(arc));
}

int modelerGetOrder(void* curve, bool useModeler) {
    if (useModeler) return KxModeler::order(curve);
    modelerTrace(__func__);
    return nurbs(curve).order();
}

int modelerElevateOrder(void*& curve, int order, bool useModeler) {
    if (useModeler) return KxModeler::elevateOrder(curve, order);
    modelerTrace(__func__);
    const int present = nurbs(curve).order();
    // The order can only grow. Going from 4 to 6 raises the degree by 2; asking for the present
    // order changes nothing and still succeeds.
    if (order < present) return kRefused;
    if (order > present) nurbs(curve).elevateDegree(order - present);
    return kSuccess;
}

int modelerGetNumControlPoints(void* curve, bool useModeler) {
    if (useModeler) return KxModeler::controlPointCount(curve);
    modelerTrace(__func__);
    return nurbs(curve).numControlPoints();
}

int modelerGetControlPoint(void* curve, int index, KxGePoint3d& point, bool useModeler) {
    if (useModeler) return KxModeler::controlPoint(curve, index, point);
    modelerTrace(__func__);
    if (!isControlIndex(curve, index)) return kRefused;
    point = nurbs(curve).controlPointAt(index);
    // One more than the index, because index 0 would otherwise return 0 and read as a failure.
    return index + 1;
}

int modelerSetControlPoint(void*& curve, int index, const KxGePoint3d& point, bool useModeler) {
    if (useModeler) return KxModeler::setControlPoint(curve, index, point);
    modelerTrace(__func__);
    if (!isControlIndex(curve, index)) return kRefused;
    nurbs(curve).setControlPointAt(index, point);
    return kSuccess;
}

double modelerGetWeight(void* curve, int index, bool useModeler) {
    if (useModeler) return KxModeler::weight(curve, index);
    modelerTrace(__func__);
    // A spline that is not rational stores no weights to read, so it gets the same answer as a bad
    // index.
    if (!isControlIndex(curve, index) || !nurbs(curve).isRational()) return kRefused;
    return nurbs(curve).weightAt(index);
}

int modelerSetWeight(void*& curve, int index, double weight, bool useModeler) {
    if (useModeler) return KxModeler::setWeight(curve, index, weight);
    modelerTrace(__func__);
    if (!isControlIndex(curve, index)) return kRefused;
    // Weights must exist before one can be set. This happens after the index check, so a refused
    // call leaves the spline as it was.
    if (!nurbs(curve).isRational()) nurbs(curve).makeRational();
    nurbs(curve).setWeightAt(index, weight);
    return kSuccess;
}

int modelerInsertKnotAtParam(void*& curve, double param, bool useModeler) {
    if (useModeler) return KxModeler::insertKnot(curve, param);
    modelerTrace(__func__);
    nurbs(curve).addKnot(param);
    return kSuccess;
}

bool modelerSplineCurveIsPeriodic(void* curve, bool useModeler) {
    if (useModeler) return KxModeler::isPeriodic(curve);
    modelerTrace(__func__);
    // The call demands a place for the period, but only its yes or no is passed on.
    double period = 0;
    return nurbs(curve).isPeriodic(period);
}

void modelerGetSplineDefnData(void* curve, int& degree, bool& rational, bool& periodic,
                              KxGePoint3dArray& points, KxGeDoubleArray& knots,
                              KxGeDoubleArray& weights, bool useModeler) {
    if (useModeler)
        return KxModeler::splineDefinition(curve, degree, rational, periodic, points, knots,
                                           weights);
    modelerTrace(__func__);
    KxGeKnotVector knotVector;
    nurbs(curve).getDefinitionData(degree, rational, periodic, knotVector, points, weights);
    knots = knotVector.values();
}

void modelerTrimSplineCurveAtParam(void*& curve, bool atEnd, double param, bool useModeler) {
    if (useModeler) return KxModeler::trimSpline(curve, atEnd, param);
    modelerTrace(__func__);
    const KxGeInterval range = intervalOf(nurbs(curve));
    // The parameter becomes the new end or the new start. On a range from 0 to 10, trimming at 4
    // keeps 0 to 4 with atEnd and 4 to 10 without it.
    nurbs(curve).hardTrimByParams(atEnd ? range.lowerBound() : param,
                                  atEnd ? param : range.upperBound());
}

int modelerFuseSplines(void* first, void* second, void*& joined, bool useModeler) {
    if (useModeler) return KxModeler::joinSplines(first, second, joined);
    modelerTrace(__func__);
    // Copies are joined, so both inputs stay unchanged and still belong to the caller. The copies
    // also free themselves on the early return.
    auto head = std::make_unique<KxGeNurbCurve3d>(nurbs(first));
    auto tail = std::make_unique<KxGeNurbCurve3d>(nurbs(second));
    joined = nullptr;
    // Joining needs the end of head to meet the start of tail, and the other three ways to touch
    // are brought to that form. With A to B and C to A, a swap gives C, A, B. With A to B and A to
    // C, the second is reversed and then swapped, again C, A, B. With A to B and C to B, reversing
    // the second gives A, B, C. Only the second spline is ever reversed, so the first keeps its
    // direction.
    if (tail->startPoint() != head->endPoint()) {
        if (tail->endPoint() == head->startPoint()) {
            std::swap(head, tail);
        } else if (tail->startPoint() == head->startPoint()) {
            tail->reverseParam();
            std::swap(head, tail);
        } else if (tail->endPoint() == head->endPoint()) {
            tail->reverseParam();
        } else {
            return 0;
        }
    }
    head->joinWith(*tail);
    joined = head.release();
    return kSuccess;
}

bool modelerHasFitData(void* curve, bool useModeler) {
    if (useModeler) return KxModeler::hasFitData(curve);
    modelerTrace(__func__);
    return nurbs(curve).hasFitData();
}

int modelerGetNumFitPoints(void* curve, bool useModeler) {
    if (useModeler) return KxModeler::fitPointCount(curve);
    modelerTrace(__func__);
    return nurbs(curve).numFitPoints();
}

int modelerGetInterpPoint(void* curve, int index, KxGePoint3d& point, bool useModeler) {
    if (useModeler) return KxModeler::fitPoint(curve, index, point);
    modelerTrace(__func__);
    const int count = nurbs(curve).numFitPoints();
    // Success returns the number of fit points, not the index: asking for index 2 of 5 returns 5.
    return index >= 0 && index < count && nurbs(curve).getFitPointAt(index, point) ? count : 0;
}

int modelerGetFitTolerance(void* curve, double& tolerance, bool useModeler) {
    if (useModeler) return KxModeler::fitTolerance(curve, tolerance);
    modelerTrace(__func__);
    KxGeTol fit;
    if (!nurbs(curve).getFitTolerance(fit)) return 0;
    // Only the point part is handed out. modelerSetFitTolerance derives the vector part from it
    // again.
    tolerance = fit.equalPoint();
    return kSuccess;
}

int modelerSetFitTolerance(void* curve, double tolerance, bool useModeler) {
    if (useModeler) return KxModeler::setFitTolerance(curve, tolerance);
    modelerTrace(__func__);
    return nurbs(curve).setFitTolerance(makeFitTolerance(tolerance));
}

int modelerGetFitTangents(void* curve, KxGeVector3d& start, KxGeVector3d& end, bool useModeler) {
    if (useModeler) return KxModeler::fitTangents(curve, start, end);
    modelerTrace(__func__);
    return nurbs(curve).getFitTangents(start, end);
}

int modelerSetFitTangents(void* curve, const KxGeVector3d& start, const KxGeVector3d& end,
                          bool useModeler) {
    if (useModeler) return KxModeler::setFitTangents(curve, start, end);
    modelerTrace(__func__);
    return nurbs(curve).setFitTangents(start, end);
}

int modelerGetAllFitData(void* curve, KxGePoint3dArray& points, double& tolerance,
                         bool& hasTangents, KxGeVector3d& start, KxGeVector3d& end,
                         bool useModeler) {
    if (useModeler) return KxModeler::fitData(curve, points, tolerance, hasTangents, start, end);
    modelerTrace(__func__);
    KxGeTol fit;
    if (!nurbs(curve).getFitData(points, fit, hasTangents, start, end)) return 0;
    tolerance = fit.equalPoint();
    // The count doubles as the success value, so fit data without points reads as a failure.
    return points.length();
}

int modelerUpdateSplineDefnData(void* curve, bool useModeler) {
    if (useModeler) return KxModeler::updateFitData(curve);
    modelerTrace(__func__);
    KxGeNurbCurve3d& spline = nurbs(curve);
    // Without fit data there is nothing to renew, and a spline of cubic order is left alone as
    // well.
    if (!spline.hasFitData() || spline.order() == kCubicOrder) return 0;

    // A copy, so that shortening it does not touch the knots of the spline itself.
    KxGeKnotVector params = spline.knots();
    if (!modelerSplineCurveIsPeriodic(curve, false))
        params.setLogicalLength(params.length() - spline.order());
    KxGePoint3dArray points;
    for (const double param : params.values()) points.append(spline.evalPoint(param));

    KxGeVector3dArray atStart;
    KxGeVector3dArray atEnd;
    // These calls are made for the first derivatives, which become the end tangents; the points
    // they return are dropped.
    spline.evalPoint(params.startParam(), 1, atStart);
    spline.evalPoint(params.endParam(), 1, atEnd);
    KxGeTol tolerance;
    spline.getFitTolerance(tolerance);
    spline.setFitData(params, points, atStart[0], atEnd[0], tolerance);
    return kSuccess;
}

int modelerPurgeSplineDefnData(void* curve, bool useModeler) {
    if (useModeler) return KxModeler::purgeFitData(curve);
    modelerTrace(__func__);
    nurbs(curve).purgeFitData();
    return kSuccess;
}

int modelerReInterpSplineCurve(void*& curve, bool useModeler) {
    if (useModeler) return KxModeler::reinterpolate(curve);
    modelerTrace(__func__);
    KxGePoint3dArray points;
    KxGeTol tolerance;
    bool hasTangents = false;
    KxGeVector3d start;
    KxGeVector3d end;
    // Fit data is copied out first, since the old spline is deleted further down. Without any,
    // curve stays valid and unchanged.
    if (!nurbs(curve).getFitData(points, tolerance, hasTangents, start, end)) return 0;

    NewSpline spline =
        hasTangents ? std::make_unique<KxGeNurbCurve3d>(points, start, end, !start.isZeroLength(),
                                                        !end.isZeroLength(), tolerance)
                    : std::make_unique<KxGeNurbCurve3d>(points, tolerance);
    // Here the tangents are compared as stored, length included, and a spline without tangents
    // needs only equal end points.
    if (points.first() == points.last() && (!hasTangents || start == end)) spline->makePeriodic();
    // The old spline goes only once its successor is complete, so an exception while building
    // leaves curve intact. After this, other pointers to the old object dangle; only the caller's
    // own variable is updated.
    delete &nurbs(curve);
    curve = spline.release();
    return kSuccess;
}
