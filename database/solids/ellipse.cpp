/*
 * Gives callers an ellipse in terms of angles as well as parameters, and leaves the geometry to
 * KxDbImpEllipse. Angles are turned into parameters on the way in and back on the way out, so only
 * parameters are stored. Both conversions depend on the radius ratio of the present curve, which
 * must therefore be in place before an angle is set.
 */
#include "database/include/ellipse.h"

#include "database/core/legacy_math.h"
#include "database/core/services.h"
#include "database/solids/ellipse_impl.h"
#include "database/solids/modeler_curve_forwards.h"

KXRX_DEFINE_CLASS(KxDbEllipse, KxDbCurve, .create = kxrxNew<KxDbEllipse>, .dxfName = "ELLIPSE",
                  .appName = kModelerAppName);
KXDB_DEFINE_MODELER_CURVE(KxDbEllipse)

KxDbEllipse::KxDbEllipse() : KxDbCurve(KxDbServices::newImp<KxDbImpEllipse>()) {}

KxDbEllipse::KxDbEllipse(const KxGePoint3d& center, const KxGeVector3d& normal,
                         const KxGeVector3d& majorAxis, double radiusRatio, double startAngle,
                         double endAngle)
    : KxDbEllipse() {
    set(center, normal, majorAxis, radiusRatio, startAngle, endAngle);
}

Ozra::ErrorStatus KxDbEllipse::get(KxGePoint3d& center, KxGeVector3d& normal,
                                   KxGeVector3d& majorAxis, double& radiusRatio, double& startParam,
                                   double& endParam) const {
    // A null ellipse leaves all the output arguments as they were.
    if (isNull()) return Ozra::eDegenerateGeometry;
    modelerGetEllipseDefnData(imp()->body(), center, normal, majorAxis, radiusRatio, startParam,
                              endParam, imp()->usesModeler());
    return Ozra::eOk;
}

// Here `start` and `end` are angles, not parameters. The curve is first built with the default
// range of KxDbEllipseData, then its ends are moved.
Ozra::ErrorStatus KxDbEllipse::set(const KxGePoint3d& center, const KxGeVector3d& normal,
                                   const KxGeVector3d& majorAxis, double radiusRatio, double start,
                                   double end) {
    const Ozra::ErrorStatus status = imp()->set({center, normal, majorAxis, radiusRatio});
    if (status != Ozra::eOk) return status;

    // The start goes first, because the end is brought into the turn that begins at the start.
    setStartAngle(start);
    // Equal angles mean the whole ellipse: 0 and 0 become 0 and one full turn. The stored start is
    // compared, as it may be whole turns away from `start`.
    setEndAngle(kxdbRealsNearlyEqual(startAngle(), end) ? end + KxGe::kTwoPi : end);
    // Angles that differ by whole turns, or by next to nothing, can still end at one parameter.
    // That too is opened to a full turn.
    if (imp()->endParam() - imp()->startParam() <= kCurveResolution)
        setEndParam(imp()->startParam() + KxGe::kTwoPi);
    return Ozra::eOk;
}

KxGePoint3d KxDbEllipse::center() const {
    return imp()->data().center;
}

Ozra::ErrorStatus KxDbEllipse::setCenter(const KxGePoint3d& center) {
    if (isNull()) return Ozra::eDegenerateGeometry;
    // The copy carries the axes, ratio and range over to the new curve that set() builds.
    KxDbEllipseData moved = imp()->data();
    moved.center = center;
    return imp()->set(moved);
}

KxGeVector3d KxDbEllipse::normal() const {
    return imp()->data().normal;
}

KxGeVector3d KxDbEllipse::majorAxis() const {
    return imp()->data().majorAxis;
}

KxGeVector3d KxDbEllipse::minorAxis() const {
    return imp()->minorAxis();
}

double KxDbEllipse::radiusRatio() const {
    return imp()->data().ratio;
}

Ozra::ErrorStatus KxDbEllipse::setRadiusRatio(double ratio) {
    return imp()->setRadiusRatio(ratio);
}

double KxDbEllipse::startAngle() const {
    return angleAtParam(imp()->startParam());
}

Ozra::ErrorStatus KxDbEllipse::setStartAngle(double angle) {
    return isNull() ? Ozra::eDegenerateGeometry : setStartParam(paramAtAngle(angle));
}

double KxDbEllipse::endAngle() const {
    return angleAtParam(imp()->endParam());
}

Ozra::ErrorStatus KxDbEllipse::setEndAngle(double angle) {
    return isNull() ? Ozra::eDegenerateGeometry : setEndParam(paramAtAngle(angle));
}

Ozra::ErrorStatus KxDbEllipse::setStartParam(double param) {
    return imp()->setStartParam(param);
}

Ozra::ErrorStatus KxDbEllipse::setEndParam(double param) {
    return imp()->setEndParam(param);
}

double KxDbEllipse::paramAtAngle(double angle) const {
    return imp()->paramAtAngle(angle);
}

double KxDbEllipse::angleAtParam(double param) const {
    return imp()->angleAtParam(param);
}
