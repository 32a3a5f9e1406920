/*
 * Answers curve queries for rays and construction lines by treating the parameter as a signed
 * distance from the base point along the unit direction. The two constructors choose the internals
 * object, and the shared class forwards to it and asks isRay() where the kinds differ. A ray has a
 * start but no end, a construction line has neither, and queries without an answer return
 * eNotApplicable.
 */
#include "database/entities/unbounded_line_impl.h"
#include "database/include/ray.h"
#include "database/include/xline.h"
#include "geometry/foundation/plane.h"

KXRX_DEFINE_CLASS(KxDbRay, KxDbCurve, .create = kxrxNew<KxDbRay>, .dxfName = "RAY",
                  .appName = KxDb::kAppNone);

KXRX_DEFINE_CLASS(KxDbXline, KxDbCurve, .create = kxrxNew<KxDbXline>, .dxfName = "XLINE",
                  .appName = KxDb::kAppNone);

KxDbRay::KxDbRay() : KxDbUnboundedLine(KxDbServices::newImp<KxDbImpRay>()) {}

KxDbXline::KxDbXline() : KxDbUnboundedLine(KxDbServices::newImp<KxDbImpXline>()) {}

KxDbUnboundedLine::KxDbUnboundedLine(KxDbImpUnboundedLine* internals) : KxDbCurve(internals) {}

// The cast holds because the ray and xline constructors hand in a KxDbImpRay or a KxDbImpXline,
// and both derive from KxDbImpUnboundedLine.
KxDbImpUnboundedLine& KxDbUnboundedLine::line() const {
    return *imp<KxDbImpUnboundedLine>();
}

KxGePoint3d KxDbUnboundedLine::basePoint() const {
    return line().basePoint();
}

void KxDbUnboundedLine::setBasePoint(const KxGePoint3d& point) {
    line().setBasePoint(point);
}

KxGeVector3d KxDbUnboundedLine::unitDir() const {
    return line().unitDir();
}

void KxDbUnboundedLine::setUnitDir(const KxGeVector3d& direction) {
    line().setUnitDir(direction);
}

// A line lies in endless planes, so this picks one through the base point whose normal is
// perpendicular to the direction. kLinear tells the caller that the plane is just one of many.
Ozra::ErrorStatus KxDbUnboundedLine::getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const {
    plane.set(basePoint(), unitDir().perpVector());
    planarity = KxDb::kLinear;
    return Ozra::eOk;
}

// A ray starts at its base point, which is parameter 0. On failure param is left untouched.
Ozra::ErrorStatus KxDbUnboundedLine::getStartParam(double& param) const {
    if (!line().isRay()) return Ozra::eNotApplicable;
    param = 0;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbUnboundedLine::getStartPoint(KxGePoint3d& point) const {
    return line().isRay() ? getPointAtParam(0, point) : Ozra::eNotApplicable;
}

// Because the direction has unit length, the parameter is also the distance: base (1, 0, 0),
// direction (0, 1, 0) and parameter 3 give (1, 3, 0).
Ozra::ErrorStatus KxDbUnboundedLine::getPointAtParam(double param, KxGePoint3d& point) const {
    point = basePoint() + unitDir() * param;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbUnboundedLine::getParamAtPoint(const KxGePoint3d& point,
                                                     double& param) const {
    if (!line().isOnCurve(point)) return Ozra::eInvalidInput;
    const KxGeVector3d offset = point - basePoint();
    // A point accepted on a ray is never behind its base, so the plain length is the parameter. A
    // construction line runs both ways and needs the sign: with base (0, 0, 0) and direction (1,
    // 0, 0), the point (-4, 0, 0) gives -4.
    param = line().isRay() ? offset.length() : offset.dotProduct(unitDir());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbUnboundedLine::getDistAtParam(double param, double& distance) const {
    // Distance is counted from the base point and has no sign, so parameters 4 and -4 both give 4.
    distance = std::abs(param);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbUnboundedLine::getParamAtDist(double distance, double& param) const {
    // Picks the point ahead of the base. Parameter -4 of a construction line has distance 4, which
    // comes back as 4, so the pair does not round trip for negative parameters.
    param = distance;
    return Ozra::eOk;
}

// The curve is base plus direction times parameter, so the derivative is the same everywhere and
// the parameter is not needed.
Ozra::ErrorStatus KxDbUnboundedLine::getFirstDeriv(double /*param*/,
                                                   KxGeVector3d& derivative) const {
    derivative = unitDir();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbUnboundedLine::getFirstDeriv(const KxGePoint3d& /*point*/,
                                                   KxGeVector3d& derivative) const {
    // Any parameter would do, so the point is neither looked up nor tested for being on the curve.
    return getFirstDeriv(0.0, derivative);
}

// The first derivative is constant, so the second one is the zero vector.
Ozra::ErrorStatus KxDbUnboundedLine::getSecondDeriv(double /*param*/,
                                                    KxGeVector3d& derivative) const {
    derivative = {};
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbUnboundedLine::getSecondDeriv(const KxGePoint3d& /*point*/,
                                                    KxGeVector3d& derivative) const {
    return getSecondDeriv(0.0, derivative);
}

Ozra::ErrorStatus KxDbUnboundedLine::getEndParam(double&) const {
    return Ozra::eNotApplicable;
}

Ozra::ErrorStatus KxDbUnboundedLine::getEndPoint(KxGePoint3d&) const {
    return Ozra::eNotApplicable;
}

Ozra::ErrorStatus KxDbUnboundedLine::getArea(double&) const {
    return Ozra::eNotApplicable;
}
