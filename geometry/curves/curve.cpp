/*
 * Connects the curve envelopes to their implementations: nearly every method fetches the
 * implementation with `impOf` and forwards to it, so the kind of curve behind the envelope decides
 * the algorithm. Implementations work in three dimensions only. The shared template therefore
 * lifts points from its space on the way in and lowers points and vectors on the way out, while
 * parameters, intervals and tolerances pass unchanged. Entities that come back as implementation
 * pointers are wrapped in envelopes before the caller sees them. The template is instantiated for
 * the plane and for space near the end, and the methods after that exist for space alone.
 */
#include "geometry/curves/curve.h"

#include "geometry/curves/line.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/plane_impl.h"

template <class Space>
typename Space::Curve& KxGeCurveIn<Space>::self() {
    // The downcast holds only while the object really is a `Space::Curve`, so the template must
    // serve as the base of that class and not be instantiated as an object by itself.
    return static_cast<Curve&>(*this);
}

template <class Space>
void KxGeCurveIn<Space>::getInterval(KxGeInterval& interval) const {
    impOf(*this).getInterval(interval);
}

template <class Space>
void KxGeCurveIn<Space>::getInterval(KxGeInterval& interval, Point& start, Point& end) const {
    constexpr bool kWritesOpenEnds = Space::kDimension == 3;
    // Both locals start from the caller's values, so an end that the implementation does not write
    // carries the caller's own point and not an arbitrary one.
    KxGePoint3d first = Space::lift(start);
    KxGePoint3d last = Space::lift(end);
    impOf(*this).getInterval(interval, first, last);
    // For a ray in the plane that is bounded below only, `start` is written and `end` keeps what
    // the caller had. In space both are assigned whatever the interval is.
    if (kWritesOpenEnds || interval.isBoundedBelow()) start = Space::lower(first);
    if (kWritesOpenEnds || interval.isBoundedAbove()) end = Space::lower(last);
}

template <class Space>
bool KxGeCurveIn<Space>::setInterval(const KxGeInterval& interval) {
    // The comparison is with the interval in force now, not the natural one. A curve now on [0,
    // 10] accepts [2, 5] but refuses an interval that starts at 2 and is open above. Both checks
    // come before the change, so a refusal leaves the curve as it was.
    const KxGeInterval present = impOf(*this).interval();
    if (present.isBoundedBelow() != interval.isBoundedBelow()) return false;
    if (present.isBoundedAbove() != interval.isBoundedAbove()) return false;
    impOf(*this).setInterval(interval);
    return true;
}

template <class Space>
typename Space::Curve& KxGeCurveIn<Space>::setInterval() {
    impOf(*this).setInterval();
    return self();
}

template <class Space>
typename Space::Curve& KxGeCurveIn<Space>::reverseParam() {
    impOf(*this).reverseParam();
    return self();
}

template <class Space>
bool KxGeCurveIn<Space>::hasStartPoint(Point& start) const {
    KxGeInterval interval;
    Point end;
    getInterval(interval, start, end);
    // The answer comes from the interval alone. In space `start` has been assigned even when this
    // is false, so a caller must test the result before using the point.
    return interval.isBoundedBelow();
}

template <class Space>
bool KxGeCurveIn<Space>::hasEndPoint(Point& end) const {
    KxGeInterval interval;
    Point start;
    getInterval(interval, start, end);
    return interval.isBoundedAbove();
}

template <class Space>
typename Space::Point KxGeCurveIn<Space>::evalPoint(double param) const {
    return Space::lower(impOf(*this).evalPoint(param));
}

template <class Space>
typename Space::Point KxGeCurveIn<Space>::evalPoint(double param, int count,
                                                    KxGeArray<Vector>& derivatives) const {
    // The implementation fills an array of spatial vectors, which a plane curve's caller cannot
    // receive directly. It is a local that is given up to `lower`, so it must not be read after
    // the move.
    KxGeVector3dArray spatial;
    const KxGePoint3d point = impOf(*this).evalPoint(param, count, spatial);
    derivatives = Space::lower(std::move(spatial));
    return Space::lower(point);
}

template <class Space>
void KxGeCurveIn<Space>::getSamplePoints(double from, double to, double approxEps,
                                         KxGeArray<Point>& points, KxGeDoubleArray& params) const {
    KxGePoint3dArray spatial;
    // `params` needs no conversion and goes straight to the implementation; only the points take
    // the detour through a spatial array.
    impOf(*this).getSamplePoints(from, to, approxEps, spatial, params);
    points = Space::lower(std::move(spatial));
}

template <class Space>
void KxGeCurveIn<Space>::getSamplePoints(int count, KxGeArray<Point>& points) const {
    KxGePoint3dArray spatial;
    impOf(*this).getSamplePoints(count, spatial);
    points = Space::lower(std::move(spatial));
}

template <class Space>
bool KxGeCurveIn<Space>::isOn(const Point& point, const KxGeTol& tol) const {
    return impOf(*this).isOn(Space::lift(point), tol);
}

template <class Space>
bool KxGeCurveIn<Space>::isOn(const Point& point, double& param, const KxGeTol& tol) const {
    return impOf(*this).isOn(Space::lift(point), param, tol);
}

template <class Space>
bool KxGeCurveIn<Space>::isOn(double param, const KxGeTol& tol) const {
    return impOf(*this).isOn(param, tol);
}

template <class Space>
double KxGeCurveIn<Space>::paramOf(const Point& point, const KxGeTol& tol) const {
    return impOf(*this).paramOf(Space::lift(point), tol);
}

template <class Space>
double KxGeCurveIn<Space>::distanceTo(const Point& point, const KxGeTol& tol) const {
    return impOf(*this).distanceTo(Space::lift(point), tol);
}

template <class Space>
double KxGeCurveIn<Space>::distanceTo(const Curve& other, const KxGeTol& tol) const {
    return impOf(*this).distanceTo(impOf(other), tol);
}

template <class Space>
typename Space::Point KxGeCurveIn<Space>::closestPointTo(const Point& point,
                                                         const KxGeTol& tol) const {
    return Space::lower(impOf(*this).closestPointTo(Space::lift(point), tol));
}

template <class Space>
typename Space::Point KxGeCurveIn<Space>::closestPointTo(const Curve& other, Point& onOther,
                                                         const KxGeTol& tol) const {
    // The implementation needs a spatial point to write to, and `onOther` may be a plane one, so
    // the result goes through this local.
    KxGePoint3d theirs;
    const KxGePoint3d ours = impOf(*this).closestPointTo(impOf(other), theirs, tol);
    onOther = Space::lower(theirs);
    return Space::lower(ours);
}

template <class Space>
void KxGeCurveIn<Space>::getClosestPointTo(const Point& point, PointOnCurve& onThis,
                                           const KxGeTol& tol) const {
    // `onThis` is filled through its own implementation, so nothing has to be lowered afterwards.
    impOf(*this).getClosestPointTo(Space::lift(point), impOf(onThis), tol);
}

template <class Space>
void KxGeCurveIn<Space>::getClosestPointTo(const Curve& other, PointOnCurve& onThis,
                                           PointOnCurve& onOther, const KxGeTol& tol) const {
    impOf(*this).getClosestPointTo(impOf(other), impOf(onThis), impOf(onOther), tol);
}

template <class Space>
void KxGeCurveIn<Space>::getLocalClosestPoints(const Point& point, PointOnCurve& onThis,
                                               const KxGeInterval* neighborhood,
                                               const KxGeTol& tol) const {
    // `onThis` is input as well as output: it must already stand at a sensible starting point, and
    // the result replaces that. A null `neighborhood` is passed on as it is and means no limit.
    impOf(*this).getLocalClosestPoints(Space::lift(point), impOf(onThis), neighborhood, tol);
}

template <class Space>
void KxGeCurveIn<Space>::getLocalClosestPoints(const Curve& other, PointOnCurve& onThis,
                                               PointOnCurve& onOther,
                                               const KxGeInterval* neighborhood,
                                               const KxGeInterval* otherNeighborhood,
                                               const KxGeTol& tol) const {
    impOf(*this).getLocalClosestPoints(impOf(other), impOf(onThis), impOf(onOther), neighborhood,
                                       otherNeighborhood, tol);
}

template <class Space>
bool KxGeCurveIn<Space>::getNormalPoint(const Point& point, PointOnCurve& onThis,
                                        const KxGeTol& tol) const {
    return impOf(*this).getNormalPoint(Space::lift(point), impOf(onThis), tol);
}

template <class Space>
typename Space::BoundBlock KxGeCurveIn<Space>::blockOver(const KxGeInterval& range,
                                                         bool oriented) const {
    // `boundBlock` answers a temporary that dies at the end of this statement. The copy on the
    // heap outlives it, and the owning binding makes the new envelope responsible for it.
    return BoundBlock(
        KxGeBinding::owning(impOf(*this).boundBlock(Space::kDimension, range, oriented).copy()));
}

template <class Space>
typename Space::BoundBlock KxGeCurveIn<Space>::boundBlock() const {
    // Without a range, the block covers the interval in force now, so it follows an earlier
    // `setInterval`.
    return blockOver(impOf(*this).interval(), true);
}

template <class Space>
typename Space::BoundBlock KxGeCurveIn<Space>::boundBlock(const KxGeInterval& range) const {
    return blockOver(range, true);
}

template <class Space>
typename Space::BoundBlock KxGeCurveIn<Space>::orthoBoundBlock() const {
    return blockOver(impOf(*this).interval(), false);
}

template <class Space>
typename Space::BoundBlock KxGeCurveIn<Space>::orthoBoundBlock(const KxGeInterval& range) const {
    return blockOver(range, false);
}

template <class Space>
bool KxGeCurveIn<Space>::isClosed(const KxGeTol& tol) const {
    return impOf(*this).isClosed(tol);
}

template <class Space>
bool KxGeCurveIn<Space>::isPeriodic(double& period) const {
    return impOf(*this).isPeriodic(period);
}

template <class Space>
bool KxGeCurveIn<Space>::isLinear(typename Space::Line& line, const KxGeTol& tol) const {
    return impOf(*this).isLinear(impOf(line), tol);
}

template <class Space>
bool KxGeCurveIn<Space>::isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol) const {
    return impOf(*this).isDegenerate(kind, tol);
}

template <class Space>
bool KxGeCurveIn<Space>::isDegenerate(Entity*& simpler, const KxGeTol& tol) const {
    // Starting from null gives `handOver` a defined pointer even if the implementation stores
    // none. `simpler` is overwritten whatever the answer is, so a caller must not keep its only
    // pointer to another entity there.
    KxGeImpEntity3d* form = nullptr;
    const bool degenerate = impOf(*this).isDegenerate(form, tol);
    simpler = Space::handOver(form);
    return degenerate;
}

template <class Space>
double KxGeCurveIn<Space>::length(double from, double to, double tol) const {
    return impOf(*this).length(from, to, tol);
}

template <class Space>
double KxGeCurveIn<Space>::paramAtLength(double datum, double length, bool forward,
                                         double tol) const {
    return impOf(*this).paramAtLength(datum, length, forward, tol);
}

template <class Space>
bool KxGeCurveIn<Space>::area(double from, double to, double& value, const KxGeTol& tol) const {
    return impOf(*this).area(from, to, value, tol);
}

template <class Space>
void KxGeCurveIn<Space>::getSplitCurves(double param, Curve*& first, Curve*& second) const {
    // The implementation writes through references to its own pointer type, so `first` and
    // `second` cannot be passed directly. Both locals stay null if it makes no split.
    Imp* before = nullptr;
    Imp* after = nullptr;
    impOf(*this).getSplitCurves(param, before, after);
    // `handOver` answers a more general pointer. The cast down is valid because what went in is a
    // curve.
    first = static_cast<Curve*>(Space::handOver(before));
    second = static_cast<Curve*>(Space::handOver(after));
}

template <class Space>
bool KxGeCurveIn<Space>::explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                                 const KxGeInterval* range) const {
    const bool exploded = impOf(*this).explode(pieces, isNew, range);
    // Rewrites the array in place, from implementation pointers to envelopes, and does so whatever
    // `exploded` says. It relies on `isNew` having an entry for each piece. With flags 1 and 0,
    // the first piece is handed over to the caller, while the second is only shown, because it
    // still belongs to someone else; handing that one over too would give it two owners.
    for (int i = 0; i < pieces.length(); ++i) {
        auto* piece = static_cast<Imp*>(pieces[i]);
        pieces[i] = isNew[i] ? Space::handOver(piece) : Space::show(piece);
    }
    return exploded;
}

template <class Space>
void KxGeCurveIn<Space>::trimmedOffset(double distance, const KxGeVector3d& normal,
                                       KxGeVoidPointerArray& curves, KxGe::OffsetCrvExtType extType,
                                       const KxGeTol& tol) const {
    impOf(*this).getTrimmedOffset(distance, normal, curves, extType, tol);
    // Every curve of an offset is new, so all are handed over and no flags are needed. The loop
    // variable is a reference to the slot, which is how the envelope replaces the implementation
    // pointer in the caller's array.
    for (void*& curve : curves) curve = Space::handOver(static_cast<Imp*>(curve));
}

// The header only declares the template's methods, so other sources link against these two
// instantiations. They must come after the definitions above, and a further space would need its
// own line here.
template class KxGeCurveIn<KxGeSpace2d>;
template class KxGeCurveIn<KxGeSpace3d>;

KxGePoint3d KxGeCurve3d::projClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                                            const KxGeTol& tol) const {
    return impOf(*this).projClosestPointTo(point, direction, tol);
}

KxGePoint3d KxGeCurve3d::projClosestPointTo(const KxGeCurve3d& other, const KxGeVector3d& direction,
                                            KxGePoint3d& onOther, const KxGeTol& tol) const {
    // Points are already spatial here, so `onOther` goes straight to the implementation, with no
    // local in between as in `closestPointTo`.
    return impOf(*this).projClosestPointTo(impOf(other), direction, onOther, tol);
}

void KxGeCurve3d::getProjClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                                        KxGePointOnCurve3d& onThis, const KxGeTol& tol) const {
    impOf(*this).getProjClosestPointTo(point, direction, impOf(onThis), tol);
}

void KxGeCurve3d::getProjClosestPointTo(const KxGeCurve3d& other, const KxGeVector3d& direction,
                                        KxGePointOnCurve3d& onThis, KxGePointOnCurve3d& onOther,
                                        const KxGeTol& tol) const {
    impOf(*this).getProjClosestPointTo(impOf(other), direction, impOf(onThis), impOf(onOther), tol);
}

KxGeEntity3d* KxGeCurve3d::project(const KxGePlane& plane, const KxGeVector3d& direction,
                                   const KxGeTol& tol) const {
    // The result may be a curve or a point, so it is wrapped as a general entity and not cast to a
    // curve.
    return newEntity3d(impOf(*this).project(impOf(plane), direction, tol));
}

KxGeEntity3d* KxGeCurve3d::orthoProject(const KxGePlane& plane, const KxGeTol& tol) const {
    return newEntity3d(impOf(*this).orthoProject(impOf(plane), tol));
}

bool KxGeCurve3d::isPlanar(KxGePlane& plane, const KxGeTol& tol) const {
    // The implementation writes into the caller's plane directly. A false answer does not mean
    // that the plane is unchanged, since the generic algorithm leaves its best fit there; a true
    // one does not mean that it was set, since a straight composite leaves it alone.
    return impOf(*this).isPlanar(impOf(plane), tol);
}

bool KxGeCurve3d::isCoplanarWith(const KxGeCurve3d& other, KxGePlane& plane,
                                 const KxGeTol& tol) const {
    return impOf(*this).isCoplanarWith(impOf(other), impOf(plane), tol);
}
