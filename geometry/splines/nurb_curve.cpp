/*
 * Gives 2d and 3d spline curves one shared implementation, which works in 3d only. Each method
 * lifts its space's points and vectors to 3d, hands the work to the object that impOf finds, and
 * lowers what comes back. Constructors allocate that implementation and pass it to an owning
 * binding. Edits change it in place and mostly return the curve for chaining, while fit data edits
 * answer with a bool.
 */
#include "geometry/splines/nurb_curve.h"

#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/splines/nurb_curve_impl.h"

template <class Space>
KxGeNurbCurveIn<Space>::KxGeNurbCurveIn() : Base(KxGeBinding::owning(new Imp())) {}

// A cubic on 5 control points takes 5 + 3 + 1 = 9 knots, or 5 if it is periodic. Nothing is
// checked here: a wrong count shows up as an empty curve, not as an error.
template <class Space>
KxGeNurbCurveIn<Space>::KxGeNurbCurveIn(int degree, const KxGeKnotVector& knots,
                                        const Points& controlPoints, bool isPeriodic)
    : Base(KxGeBinding::owning(new Imp(degree, knots, Space::lift(controlPoints), isPeriodic))) {}

template <class Space>
KxGeNurbCurveIn<Space>::KxGeNurbCurveIn(int degree, const KxGeKnotVector& knots,
                                        const Points& controlPoints, const KxGeDoubleArray& weights,
                                        bool isPeriodic)
    : Base(KxGeBinding::owning(
          new Imp(degree, knots, Space::lift(controlPoints), weights, isPeriodic))) {}

// Repeated points of the polyline count once and too few lower the degree, so the curve may end up
// with a lower degree than the one asked for.
template <class Space>
KxGeNurbCurveIn<Space>::KxGeNurbCurveIn(int degree, const typename Space::Polyline& fitPolyline,
                                        bool isPeriodic)
    : Base(KxGeBinding::owning(new Imp(degree, impOf(fitPolyline), isPeriodic))) {}

// Both tangents are lifted and passed on whatever the flags say, so a caller who turns one off
// must still supply a vector for it.
template <class Space>
KxGeNurbCurveIn<Space>::KxGeNurbCurveIn(const Points& fitPoints, const Vector& startTangent,
                                        const Vector& endTangent, bool useStartTangent,
                                        bool useEndTangent, const KxGeTol& fitTolerance)
    : Base(KxGeBinding::owning(new Imp(Space::lift(fitPoints), Space::lift(startTangent),
                                       Space::lift(endTangent), useStartTangent, useEndTangent,
                                       fitTolerance))) {}

template <class Space>
KxGeNurbCurveIn<Space>::KxGeNurbCurveIn(const Points& fitPoints, const KxGeTol& fitTolerance)
    : Base(KxGeBinding::owning(new Imp(Space::lift(fitPoints), fitTolerance))) {}

template <class Space>
KxGeNurbCurveIn<Space>::KxGeNurbCurveIn(const Points& fitPoints,
                                        const KxGeArray<Vector>& fitTangents,
                                        const KxGeTol& fitTolerance, bool isPeriodic)
    : Base(KxGeBinding::owning(
          new Imp(Space::lift(fitPoints), Space::lift(fitTangents), fitTolerance, isPeriodic))) {}

template <class Space>
KxGeNurbCurveIn<Space>::KxGeNurbCurveIn(const typename Space::EllipArc& arc)
    : Base(KxGeBinding::owning(new Imp(impOf(arc)))) {}

template <class Space>
KxGeNurbCurveIn<Space>::KxGeNurbCurveIn(const typename Space::LineSeg& segment)
    : Base(KxGeBinding::owning(new Imp(impOf(segment)))) {}

template <class Space>
void KxGeNurbCurveIn<Space>::getDefinitionData(int& degree, bool& rational, bool& periodic,
                                               KxGeKnotVector& knots, Points& controlPoints,
                                               KxGeDoubleArray& weights) const {
    // The implementation fills only 3d arrays, so the points take a detour through this local one.
    // They come back without their weights: a point (2, 0, 0) of weight 3 is held as (6, 0, 0) and
    // reported as (2, 0, 0).
    KxGePoint3dArray points;
    impOf(*this).getDefinitionData(degree, rational, periodic, knots, points, weights);
    controlPoints = Space::lower(points);
}

template <class Space>
int KxGeNurbCurveIn<Space>::numWeights() const {
    return impOf(*this).numWeights();
}

// The index is the public one. On a periodic curve public index 1 is stored index 0, and public
// index 0 falls on -1, which is counted round the period.
template <class Space>
double KxGeNurbCurveIn<Space>::weightAt(int index) const {
    return impOf(*this).weightAt(index);
}

// May be true although setEvalMode was not called: a closest point query switches even a const
// curve to the power basis.
template <class Space>
bool KxGeNurbCurveIn<Space>::evalMode() const {
    return impOf(*this).evalMode();
}

template <class Space>
int KxGeNurbCurveIn<Space>::numFitPoints() const {
    return impOf(*this).numFitPoints();
}

// The refit replaces the definition, so knots and control points read before this call no longer
// describe the curve.
template <class Space>
bool KxGeNurbCurveIn<Space>::setFitPointAt(int index, const Point& point) {
    return impOf(*this).setFitPointAt(index, Space::lift(point));
}

template <class Space>
bool KxGeNurbCurveIn<Space>::addFitPointAt(int index, const Point& point) {
    return impOf(*this).addFitPointAt(index, Space::lift(point));
}

template <class Space>
bool KxGeNurbCurveIn<Space>::deleteFitPointAt(int index) {
    return impOf(*this).deleteFitPointAt(index);
}

template <class Space>
bool KxGeNurbCurveIn<Space>::getFitTolerance(KxGeTol& tolerance) const {
    return impOf(*this).getFitTolerance(tolerance);
}

template <class Space>
bool KxGeNurbCurveIn<Space>::setFitTolerance(const KxGeTol& tolerance) {
    return impOf(*this).setFitTolerance(tolerance);
}

// Both tangents are replaced together. To change one, read the pair with getFitTangents and pass
// the other back.
template <class Space>
bool KxGeNurbCurveIn<Space>::setFitTangents(const Vector& start, const Vector& end) {
    return impOf(*this).setFitTangents(Space::lift(start), Space::lift(end));
}

template <class Space>
bool KxGeNurbCurveIn<Space>::purgeFitData() {
    return impOf(*this).purgeFitData();
}

template <class Space>
bool KxGeNurbCurveIn<Space>::getParamsOfC1Discontinuity(KxGeDoubleArray& params,
                                                        const KxGeTol& tol) const {
    return impOf(*this).getParamsOfC1Discontinuity(params, tol);
}

// Looks for breaks in direction, not in speed. Where the derivative jumps from (1, 0, 0) to (2, 0,
// 0), the curve is not C1 but is still G1.
template <class Space>
bool KxGeNurbCurveIn<Space>::getParamsOfG1Discontinuity(KxGeDoubleArray& params,
                                                        const KxGeTol& tol) const {
    return impOf(*this).getParamsOfG1Discontinuity(params, tol);
}

// Returns the base spline and not the NURBS curve as the other chaining edits do, so in a chain it
// has to come after them.
template <class Space>
auto KxGeNurbCurveIn<Space>::setWeightAt(int index, double weight) -> Base& {
    impOf(*this).setWeightAt(index, weight);
    return *this;
}

template <class Space>
auto KxGeNurbCurveIn<Space>::setEvalMode(bool powerBasis) -> NurbCurve& {
    impOf(*this).setEvalMode(powerBasis);
    // The downcast holds only if this object really is the class that Space names as NurbCurve. A
    // bare KxGeNurbCurveIn must therefore not be created and edited through these methods.
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::insertKnot(double param) -> NurbCurve& {
    // The 1 is a count of copies to add: a simple knot at this parameter becomes double.
    impOf(*this).insertKnot(param, 1);
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::addKnot(double param) -> NurbCurve& {
    // Here the 1 is the multiplicity to reach, so a knot that is already there stays as it is.
    impOf(*this).addKnot(param, 1);
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::makeRational(double weight) -> NurbCurve& {
    impOf(*this).makeRational(weight);
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::makeClosed() -> NurbCurve& {
    impOf(*this).makeClosed();
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::makePeriodic() -> NurbCurve& {
    impOf(*this).makePeriodic();
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::makeNonPeriodic() -> NurbCurve& {
    impOf(*this).makeNonPeriodic();
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::makeOpen() -> NurbCurve& {
    impOf(*this).makeOpen();
    return static_cast<NurbCurve&>(*this);
}

// A result above degree 255 is refused and the curve left unchanged, with no sign in the return
// value. A cubic can be raised by 252, but 253 does nothing.
template <class Space>
auto KxGeNurbCurveIn<Space>::elevateDegree(int by) -> NurbCurve& {
    impOf(*this).elevateDegree(by);
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::joinWith(const NurbCurve& other) -> NurbCurve& {
    impOf(*this).joinWith(impOf(other));
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::hardTrimByParams(double from, double to) -> NurbCurve& {
    impOf(*this).hardTrimByParams(from, to);
    return static_cast<NurbCurve&>(*this);
}

// Unlike the constructor from points and tangents, this takes no flags to turn either tangent off.
template <class Space>
auto KxGeNurbCurveIn<Space>::setFitData(const Points& points, const Vector& start,
                                        const Vector& end, const KxGeTol& tolerance) -> NurbCurve& {
    impOf(*this).setFitData(Space::lift(points), Space::lift(start), Space::lift(end), tolerance);
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::setFitData(const KxGeKnotVector& knots, const Points& points,
                                        const Vector& start, const Vector& end,
                                        const KxGeTol& tolerance, bool isPeriodic) -> NurbCurve& {
    impOf(*this).setFitData(knots, Space::lift(points), Space::lift(start), Space::lift(end),
                            tolerance, isPeriodic);
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
auto KxGeNurbCurveIn<Space>::setFitData(int degree, const Points& points, const KxGeTol& tolerance)
    -> NurbCurve& {
    impOf(*this).setFitData(degree, Space::lift(points), tolerance);
    return static_cast<NurbCurve&>(*this);
}

template <class Space>
bool KxGeNurbCurveIn<Space>::getFitPointAt(int index, Point& point) const {
    KxGePoint3d inSpace;
    // Leaving before the assignment keeps the caller's point untouched when there is no fit data
    // or no such index.
    if (!impOf(*this).getFitPointAt(index, inSpace)) return false;
    point = Space::lower(inSpace);
    return true;
}

template <class Space>
bool KxGeNurbCurveIn<Space>::getFitTangents(Vector& start, Vector& end) const {
    // Starts from the caller's vectors, so that one the implementation does not write is not
    // replaced by a default value.
    KxGeVector3d first = Space::lift(start);
    KxGeVector3d last = Space::lift(end);
    if (!impOf(*this).getFitTangents(first, last)) return false;
    start = Space::lower(first);
    end = Space::lower(last);
    return true;
}

template <class Space>
bool KxGeNurbCurveIn<Space>::getFitData(Points& points, KxGeTol& tolerance, bool& hasTangents,
                                        Vector& start, Vector& end) const {
    KxGePoint3dArray inSpace;
    KxGeVector3d first;
    KxGeVector3d last;
    // On failure points, start and end stay as they were, but tolerance and hasTangents are passed
    // straight through and carry no such promise. On success start and end are overwritten even if
    // hasTangents is false, so test it before using them.
    if (!impOf(*this).getFitData(inSpace, tolerance, hasTangents, first, last)) return false;
    points = Space::lower(inSpace);
    start = Space::lower(first);
    end = Space::lower(last);
    return true;
}

// The member templates are defined in this source and not in the header, so other sources can link
// only to the spaces instantiated here. A new space needs its own line, placed after the
// definitions so that every member is generated.
template class KxGeNurbCurveIn<KxGeSpace2d>;
template class KxGeNurbCurveIn<KxGeSpace3d>;
