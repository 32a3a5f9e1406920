// Ends, evaluation and shape of any curve.

#include "geometry/curves/generic/search.h"
#include "geometry/curves/line.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/plane_impl.h"
#include "geometry/foundation/point_sets.h"

namespace {

/// The smallest step, of the doublings of a tiny one, that changes the parameter.
double nudged(double param, double sign) {
    // Starts far below the spacing of ordinary doubles and doubles until the sum differs. At 0 the
    // first step is enough; at 1, going up, it takes 14 doublings, to about 1.6e-16. An infinite
    // or NaN parameter skips the loop, which could not end for infinity, and comes back unchanged
    // in kind.
    constexpr double kFirstStep = 1e-20;
    double step = kFirstStep * sign;
    while (std::isfinite(param) && param + step == param) step *= 2;
    return param + step;
}

// Sets the plane only when it returns true. The lines may cross, run parallel or coincide, and
// each case takes its normal from different vectors.
bool commonPlaneOfLines(const KxGeImpLinearEnt3d& first, const KxGeImpLinearEnt3d& second,
                        KxGeImpPlanarEnt& plane, const KxGeTol& tol) {
    const KxGeVector3d along = first.direction();
    const KxGeVector3d between = second.pointOnLine() - first.pointOnLine();
    KxGeVector3d normal = along.crossProduct(second.direction());
    if (normal.length() >= tol.equalPoint()) {
        // Lines that are not parallel share a plane when the vector between them has no part along
        // their common normal. The negated test also refuses NaN.
        if (!(std::abs(between.dotProduct(normal)) < tol.equalPoint())) return false;
    } else if (between.length() >= tol.equalPoint() && !between.isParallelTo(along)) {
        // Parallel lines apart have no usable cross product of directions, so the gap between them
        // spans the plane instead. For the x axis and its parallel through (0, 1, 0), the normal
        // is (0, 0, -1).
        normal = between.crossProduct(along);
    } else {
        // Both are the same line, so any plane through it will do.
        normal = along.perpVector();
    }
    plane.set(first.pointOnLine(), normal);
    return true;
}

}  // namespace

KxGeImpCurve3d::~KxGeImpCurve3d() = default;

void KxGeImpCurve3d::setPoint(KxGeImpPointOnCurve3d& onCurve, double param,
                              const KxGePoint3d& point) {
    onCurve.setPoint(param, point);
}

KxGeEvaluatorDataCurve* KxGeImpCurve3d::curveEvalData(const KxGeImpPointOnCurve3d& onCurve) {
    return onCurve.data().evalData();
}

// The position is newly allocated, and the caller takes it over.
KxGeImpEntity3d* KxGeImpCurve3d::newPosition(const KxGePoint3d& point) const {
    auto* position = new KxGeImpPosition3d(point);
    setEntityType(*position, KxGe::kPosition3d, KxGe::kPosition2d);
    return position;
}

KxGeInterval KxGeImpCurve3d::interval() const {
    KxGeInterval result;
    getInterval(result);
    return result;
}

void KxGeImpCurve3d::getInterval(KxGeInterval& interval, KxGePoint3d& start,
                                 KxGePoint3d& end) const {
    getInterval(interval);
    const NmVector bounds = kxgeBoundsOf(interval);
    // Without bounds there are no ends to evaluate, and start and end keep what the caller had in
    // them.
    if (bounds.length() == 0) return;
    start = evalPoint(bounds[0]);
    // With a single bound both indexes name the same entry, so start and end receive the same
    // point. The interval has to be asked which side is really bounded, as hasStartPoint and
    // hasEndPoint do.
    end = evalPoint(bounds[bounds.length() - 1]);
}

bool KxGeImpCurve3d::hasStartPoint(KxGePoint3d& start) const {
    KxGeInterval range;
    KxGePoint3d end;
    getInterval(range, start, end);
    // The return value decides whether start means anything, since it may have been written for a
    // range bounded on the other side.
    return range.isBoundedBelow();
}

bool KxGeImpCurve3d::hasEndPoint(KxGePoint3d& end) const {
    KxGeInterval range;
    KxGePoint3d start;
    getInterval(range, start, end);
    return range.isBoundedAbove();
}

KxGePoint3d KxGeImpCurve3d::evalPoint(double param) const {
    KxGeVector3dArray none;
    return evalPoint(param, 0, none);
}

KxGePoint3d KxGeImpCurve3d::evalPoint(double param, int count,
                                      KxGeVector3dArray& derivatives) const {
    const KxGeImpPointOnCurve3d onCurve(*this, param);
    // Earlier contents are dropped, so derivatives[0] is the first derivative and
    // derivatives[count - 1] the highest. A count of zero leaves the list empty.
    derivatives.setLogicalLength(0);
    for (int order = 1; order <= count; ++order) derivatives.append(onCurve.deriv(order));
    return onCurve.point();
}

KxGePoint3d KxGeImpCurve3d::evalPointOnLeft(double param, int count,
                                            KxGeVector3dArray& derivatives) const {
    // Evaluates at a neighbouring parameter just below, so that at a break between two pieces the
    // derivatives come from the piece before it.
    return evalPoint(nudged(param, -1), count, derivatives);
}

KxGePoint3d KxGeImpCurve3d::evalPointOnRight(double param, int count,
                                             KxGeVector3dArray& derivatives) const {
    return evalPoint(nudged(param, 1), count, derivatives);
}

bool KxGeImpCurve3d::isOn(const KxGePoint3d& point, const KxGeTol& tol) const {
    double param = 0;
    return isOn(point, param, tol);
}

// The parameter of the closest point is stored even when the answer is false.
bool KxGeImpCurve3d::isOn(const KxGePoint3d& point, double& param, const KxGeTol& tol) const {
    KxGeImpPointOnCurve3d closest(*this);
    getClosestPointTo(point, closest, tol);
    param = closest.parameter();
    return point.isEqualTo(closest.point(), tol);
}

bool KxGeImpCurve3d::isOn(double param, const KxGeTol& tol) const {
    KxGeInterval range;
    KxGePoint3d start;
    KxGePoint3d end;
    getInterval(range, start, end);
    // Clamping leaves a parameter within the range unchanged, which settles the usual case without
    // evaluating there.
    if (kxgeClampedTo(range, param) == param) return true;
    const KxGePoint3d point = evalPoint(param);
    // A parameter outside still counts if its point coincides with an end. With a unit-speed line
    // over 0 to 10 and a tolerance of 1e-6, 10.0000001 passes and 10.1 does not.
    return point.isEqualTo(start, tol) || point.isEqualTo(end, tol);
}

bool KxGeImpCurve3d::isWithinBounds(const KxGePoint3d& point, const KxGeTol& tol) const {
    return isOn(point, tol);
}

// Gives the parameter of the closest point however far away the point is; isOn tells whether it
// lies on the curve.
double KxGeImpCurve3d::paramOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    KxGeImpPointOnCurve3d closest(*this);
    getClosestPointTo(point, closest, tol);
    return closest.parameter();
}

bool KxGeImpCurve3d::isClosed(const KxGeTol& tol) const {
    const KxGeInterval range = interval();
    // The bounds are read only once both are known to exist. Positions alone are compared, so a
    // curve that meets itself at a corner is closed too.
    return range.isBounded() &&
           evalPoint(range.upperBound()).isEqualTo(evalPoint(range.lowerBound()), tol);
}

void KxGeImpCurve3d::getSamplePoints(int count, KxGePoint3dArray& points) const {
    points.setLogicalLength(0);
    if (count <= 0) return;
    // A single point still needs a grid of one piece, hence the lower limit of 1.
    const KxGeGrid grid(interval(), std::max(count - 1, 1));
    double period = 0;
    // On a periodic curve the last grid point would repeat the first. Five points over 0 to 8 fall
    // at 0, 2, 4, 6 and 8, and a periodic curve stops at 6. Asking one for a single point
    // therefore gives none.
    if (isPeriodic(period)) --count;
    KxGeImpPointOnCurve3d walker(*this);
    for (int i = 0; i < count; ++i) points.append(walker.point(grid[i]));
}

bool KxGeImpCurve3d::isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol) const {
    constexpr int kSamples = 17;
    KxGePoint3dArray samples;
    getSamplePoints(kSamples, samples);
    // The view borrows the caller's plane, so what the fit finds is written straight into it. The
    // answer rests on the samples alone.
    KxGePlane view(KxGeBinding::borrowing(plane));
    return KxGeUtil::getPlaneDefinedBy(samples, view, tol.equalPoint());
}

bool KxGeImpCurve3d::isLinear(KxGeImpLinearEnt3d& line, const KxGeTol& tol) const {
    constexpr int kSamples = 11;
    KxGePoint3dArray samples;
    getSamplePoints(kSamples, samples);
    // As in isPlanar, the fitted line goes into the caller's object through the borrowed view.
    KxGeLine3d view(KxGeBinding::borrowing(line));
    return KxGeUtil::getLineDefinedBy(samples, view, tol.equalPoint());
}

bool KxGeImpCurve3d::isCoplanarWith(const KxGeImpCurve3d& other, KxGeImpPlanarEnt& plane,
                                    const KxGeTol& tol) const {
    if (is2d() && other.is2d()) {
        plane.set(KxGePoint3d::kOrigin, KxGeVector3d::kZAxis);
        return true;
    }
    KxGeImpLinearEnt3d line;
    KxGeImpLinearEnt3d otherLine;
    const bool linear = isLinear(line, tol);
    const bool otherLinear = other.isLinear(otherLine, tol);
    // A straight curve fixes no plane by itself, so two of them need the treatment by cases, and
    // with just one the plane must come from the other curve.
    if (linear && otherLinear) return commonPlaneOfLines(line, otherLine, plane, tol);
    if (linear) return other.isPlanar(plane, tol) && line.isOn(plane, tol);
    if (!isPlanar(plane, tol)) return false;
    if (otherLinear) return otherLine.isOn(plane, tol);
    KxGeImpPlanarEnt otherPlane;
    // Each curve is planar by now or the answer is false. The plane of this curve is the one
    // handed back, and it may have been written even when the result is false.
    return other.isPlanar(otherPlane, tol) && plane.isCoplanarTo(otherPlane, tol);
}

// By default a curve has no pieces: both lists are emptied, so nothing from an earlier call
// remains.
bool KxGeImpCurve3d::explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                             const KxGeInterval*) const {
    pieces.setLogicalLength(0);
    isNew.setLogicalLength(0);
    return false;
}

KxGeImpEntity3d* KxGeImpCurve3d::exactOffset(double distance, const KxGeVector3d& normal,
                                             KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                             KxGe::OffsetCrvExtType, const KxGeTol& tol) const {
    return genericExactOffset(distance, normal, starts, ends, tol);
}

void kxgeSplitByInterval(const KxGeImpCurve3d& curve, double param, KxGeImpCurve3d*& first,
                         KxGeImpCurve3d*& second) {
    first = nullptr;
    second = nullptr;
    // Both results stay null for a parameter outside the range, so callers must check them.
    if (!curve.interval().contains(param)) return;
    // Each part is a fresh copy that the caller owns, trimmed to its side. A range of 0 to 10
    // split at 4 gives 0 to 4 and 4 to 10; the source curve is unchanged.
    first = &curve.copy()->setInterval(curve.interval().setUpper(param));
    second = &curve.copy()->setInterval(curve.interval().setLower(param));
}
