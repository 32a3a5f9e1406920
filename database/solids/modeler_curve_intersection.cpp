// Where splines and ellipses meet other things, or come nearest to them.

#include <cmath>

#include "database/core/legacy_math.h"
#include "database/include/spline.h"
#include "database/solids/kernel/handles.h"
#include "database/solids/kernel/point_geometry.h"
#include "database/solids/kernel/queries.h"
#include "database/solids/modeler_curve_impl.h"

// Nearness is judged by parameter, not by length along the curve. On a curve from 0 to 10 whose
// closest parameter is 7, the start is 7 away and the end 3, so the distance is measured from the
// end.
Ozra::ErrorStatus KxDbImpModelerCurve::getPointAtDistFromNearerEnd(const KxGePoint3d& near,
                                                                   double distance,
                                                                   KxGePoint3d& point,
                                                                   KxGeVector3d& derivative) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    double param = closestParam(near, point);
    // A tie goes to the start, so on a range from 0 to 10 the parameter 5 measures from 0.
    const bool fromStart = std::abs(startParam() - param) <= std::abs(endParam() - param);
    // From the end the distance is negated, because walking inwards from there lowers the
    // parameter.
    const Ozra::ErrorStatus status = getParamAtDistFrom(fromStart ? startParam() : endParam(),
                                                        fromStart ? distance : -distance, param);
    // This runs whatever the status is, so point and derivative are written even when the distance
    // could not be reached; only the returned status tells the two cases apart.
    evaluate(param, point, &derivative);
    return status;
}

// The closest point of the curve counts as a meeting only if it equals the given point within the
// tolerance of the comparison. Only the parameter on this curve is filled in, since a point has
// none of its own.
int KxDbImpModelerCurve::intersectWithPoint(const KxGePoint3d& point,
                                            KxDbCurveIntersectionList& list) const {
    KxDbCurveIntersection record;
    record.firstParam = closestParam(point, record.point);
    if (!kxdbPointsEqual3d(record.point, point)) return 0;
    list.append(record);
    return 1;
}

// Tells whether the curve and the line can lie in one plane with the given normal. That normal
// must have unit length, because only the curve's own normal is normalized before the two are
// compared.
bool KxDbImpModelerCurve::sharesPlane(const KxGePoint3d& from, const KxGePoint3d& to,
                                      const KxGeVector3d& normal) const {
    KxGePoint3d origin;
    KxGeVector3d ownNormal;
    KxDb::Planarity planarity = planeData(origin, ownNormal);
    // A straight curve has no plane of its own, so one is sought through its two ends and the two
    // points of the line. If all four are in a row, the result stays linear and any normal is
    // accepted.
    if (planarity == KxDb::kLinear) {
        const KxGePoint3d corners[] = {from, to, startPoint(), endPoint()};
        planarity = pointSetPlanarity(corners, origin, ownNormal);
    }
    if (planarity != KxDb::kPlanar) return planarity == KxDb::kLinear;
    // Opposite normals describe the same plane: a product of -1 gives an absolute value of 1 and a
    // difference of 0, which passes.
    return std::abs(std::abs(ownNormal.normal().dotProduct(normal)) - 1) <= kCurveResolution;
}

Ozra::ErrorStatus KxDbImpModelerCurve::intersectWithLine(KxGePoint3d from, KxGePoint3d to,
                                                         KxDbCurveIntersectionList& list,
                                                         int& count, bool extendThis,
                                                         bool extendLine,
                                                         const KxGeVector3d* normal) const {
    // Cleared before anything else, so that the early returns also leave a valid count.
    count = 0;
    if (isNull()) return Ozra::eDegenerateGeometry;
    // Created before the bounds are read below, so that the box covers the extended curve and not
    // just the original piece.
    const Extension extension(*this, extendThis);
    // Two equal points give no direction for a line, so the clipping and the kernel call are
    // avoided and the point itself is tested.
    if (kxdbPointsEqual3d(from, to)) {
        count = intersectWithPoint(from, list);
        return Ozra::eOk;
    }
    // The kernel call takes two end points, so an endless line is cut down to the part that
    // crosses the curve's box. A line that misses the box cannot meet the curve, which is a
    // success with a count of 0.
    if (extendLine) {
        constexpr double kMarginInResolutions = 10;
        // A curve lying flat in a coordinate plane has a box without thickness. Widening it on all
        // sides by ten resolutions, so by 0.00001 for a resolution of 0.000001, keeps rounding
        // from clipping away a line in that plane.
        const KxGeVector3d margin =
            KxGeVector3d(1, 1, 1) *
            (kMarginInResolutions * modelerGetKernelResolution(usesModeler()));
        KxGePoint3d minimum;
        KxGePoint3d maximum;
        modelerGetCurveBounds(body(), startParam(), endParam(), minimum, maximum, usesModeler());
        // The two points are passed as copies because the clipped ends are written back into the
        // same variables.
        if (!clipLineToBox(KxGePoint3d(from), KxGePoint3d(to), minimum - margin, maximum + margin,
                           from, to, KxDbLineKind::kLine))
            return Ozra::eOk;
    }
    if (normal && !sharesPlane(from, to, *normal)) return Ozra::eOk;
    count = modelerIntersectCurveLine(usesModeler(), body(), from, to, list, normal);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpModelerCurve::intersectWithArc(const KxDbArcDescription& arc,
                                                        KxDbCurveIntersectionList& list, int& count,
                                                        bool extendThis, bool fullCircle) const {
    count = 0;
    if (isNull()) return Ozra::eDegenerateGeometry;
    const Extension extension(*this, extendThis);
    // Without a reference direction the angles have no meaning, so the arc is treated as the point
    // at its center.
    if (arc.reference.lengthSqrd() <= kCurveResolution) {
        count = intersectWithPoint(arc.center, list);
        return Ozra::eOk;
    }
    // For a full circle the given end angle is ignored: a start of 1 always ends at 1 plus two pi.
    const double end = fullCircle ? arc.startAngle + KxGe::kTwoPi : arc.endAngle;
    count = modelerIntersectCurveArc(body(), arc.center, arc.normal, arc.reference, arc.radius,
                                     arc.startAngle, end, list, usesModeler());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpModelerCurve::intersectWithCurve(const KxDbImpModelerCurve& other,
                                                          KxDbCurveIntersectionList& list,
                                                          int& count, bool extendThis,
                                                          bool reversed) const {
    count = 0;
    if (isNull() || other.isNull()) return Ozra::eDegenerateGeometry;
    const Extension extension(*this, extendThis);
    // The other curve runs the search with its own extension, which makes it the first operand of
    // the new records. They are swapped back afterwards, and only they: if the list grew from 3 to
    // 5 records, the range is 3 to 4, and earlier results stay as they were. The inner call passes
    // false, so it does not come back here.
    if (reversed) {
        const int before = list.count();
        const Ozra::ErrorStatus status = other.intersectWithCurve(*this, list, count, true, false);
        list.swapOperands(before, list.count() - 1);
        return status;
    }
    if (usesModeler() == other.usesModeler()) {
        count = modelerIntersectCurves(body(), other.body(), list, usesModeler());
        return Ozra::eOk;
    }
    // The curves are of different kinds, so the one without the modeler is converted and both are
    // intersected by the modeler. This curve, converted or not, stays the first operand, which
    // keeps the order of the records. The converted body is temporary and is deleted below.
    void* converted = modelerCurveToKernel(usesModeler() ? other.body() : body());
    if (!converted) return Ozra::eGeneralModelingFailure;
    count = modelerIntersectCurves(usesModeler() ? body() : converted,
                                   usesModeler() ? converted : other.body(), list, true);
    modelerDeleteGeometry(converted, true);
    return Ozra::eOk;
}

// The closest point need not be a perpendicular foot: past the end of an open curve it is the end
// itself. The result is therefore checked, and foot and param are already overwritten when the
// check fails.
Ozra::ErrorStatus KxDbImpModelerCurve::getPerpendicularFoot(const KxGePoint3d& point,
                                                            KxGePoint3d& foot, double& param,
                                                            bool keepGuess) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    if (!keepGuess) {
        param = startParam();
        foot = startPoint();
    }
    modelerClosestPtToCurve(usesModeler(), body(), point, foot, param, keepGuess);
    KxGeVector3d tangent;
    getFirstDeriv(param, tangent);
    // Without a tangent there is no direction to be perpendicular to.
    if (tangent.isZeroLength()) return Ozra::eGeneralModelingFailure;
    // The product of two unit vectors is the cosine of their angle, so 90 degrees gives 0 and
    // passes, while 60 degrees gives 0.5 and fails.
    return std::abs((point - foot).normal().dotProduct(tangent.normal())) <= kCurveResolution
               ? Ozra::eOk
               : Ozra::eGeneralModelingFailure;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getClosestPointInPlane(const KxGePoint3d& point,
                                                              KxGePoint3d& foot, double& param,
                                                              bool keepGuess) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    KxGePoint3d origin;
    KxGeVector3d normal;
    const KxDb::Planarity planarity = planeData(origin, normal);
    if (planarity == KxDb::kNonPlanar) return Ozra::eGeneralModelingFailure;
    // A straight curve fixes no single plane. The cross product of the unit directions to both
    // ends is near zero only when the point is in line with the curve, and other points are
    // refused.
    if (planarity == KxDb::kLinear) {
        const KxGeVector3d across =
            (startPoint() - point).normal().crossProduct((endPoint() - point).normal());
        if (across.length() > kCurveResolution) return Ozra::eGeneralModelingFailure;
        foot = startPoint();
        param = startParam();
        return Ozra::eOk;
    }

    // Drops the point onto the plane along the unit normal. For the plane z = 0, the point (2, 3,
    // 5) is 5 above it and becomes (2, 3, 0).
    KxGePoint3d projected = point - normal * (point - origin).dotProduct(normal);
    if (!keepGuess) param = closestParam(projected, foot);
    // With a modeler body the search runs on a spline copy. The pointer stays in this scope
    // because target refers into the copy until the end.
    const std::unique_ptr<KxDbSpline> copy = usesModeler() ? splineCopy() : nullptr;
    if (usesModeler() && !copy) return Ozra::eGeneralModelingFailure;
    const KxDbImpModelerCurve& target = copy ? *copy->imp<KxDbImpModelerCurve>() : *this;

    double unused = 0;
    const Ozra::ErrorStatus status = modelerClosestApproach(
        nullptr, unused, projected, target.body(), param, foot, normal, target.usesModeler());
    // The parameter found belongs to target, which may be the copy, so it is measured again on
    // this curve. The foot is passed as a copy because it is also the output.
    if (status == Ozra::eOk) param = closestParam(KxGePoint3d(foot), foot);
    return status;
}
