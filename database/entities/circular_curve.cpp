#include "database/include/circular_curve.h"

#include "database/entities/circle_impl.h"
#include "geometry/foundation/plane.h"

KxDbCircularCurve::KxDbCircularCurve(KxDbImpCircle* internals) : KxDbCurve(internals) {}

KxDbImpCircle& KxDbCircularCurve::circle() const {
    return *imp<KxDbImpCircle>();
}

KxGePoint3d KxDbCircularCurve::center() const {
    return circle().center();
}

Ozra::ErrorStatus KxDbCircularCurve::setCenter(const KxGePoint3d& center) {
    circle().setCenter(center);
    return Ozra::eOk;
}

double KxDbCircularCurve::radius() const {
    return circle().radius();
}

Ozra::ErrorStatus KxDbCircularCurve::setRadius(double radius) {
    if (!(radius > 0)) return Ozra::eDegenerateGeometry;
    circle().setRadius(radius);
    return Ozra::eOk;
}

double KxDbCircularCurve::thickness() const {
    return circle().thickness();
}

Ozra::ErrorStatus KxDbCircularCurve::setThickness(double thickness) {
    circle().setThickness(thickness);
    return Ozra::eOk;
}

KxGeVector3d KxDbCircularCurve::normal() const {
    return circle().normal();
}

Ozra::ErrorStatus KxDbCircularCurve::setNormal(const KxGeVector3d& normal) {
    if (!KxDbExtrusion::isUsableNormal(normal)) return Ozra::eDegenerateGeometry;
    circle().setNormal(normal);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbCircularCurve::getTransformedCopy(const KxGeMatrix3d& xform,
                                                        KxDbEntity*& copy) const {
    return circle().getTransformedCopy(xform, copy);
}

Ozra::ErrorStatus KxDbCircularCurve::getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const {
    plane.set(center(), normal());
    planarity = KxDb::kPlanar;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbCircularCurve::getStartParam(double& param) const {
    param = circle().planarArc().startAngle;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbCircularCurve::getEndParam(double& param) const {
    param = circle().planarArc().endAngle();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbCircularCurve::getStartPoint(KxGePoint3d& point) const {
    return getPointAtParam(circle().planarArc().startAngle, point);
}

Ozra::ErrorStatus KxDbCircularCurve::getEndPoint(KxGePoint3d& point) const {
    return getPointAtParam(circle().planarArc().endAngle(), point);
}

Ozra::ErrorStatus KxDbCircularCurve::getPointAtParam(double param, KxGePoint3d& point) const {
    KxGeVector3d outward;
    const Ozra::ErrorStatus status = getDerivative(0, param, outward);
    if (status == Ozra::eOk) point = center() + outward;
    return status;
}

Ozra::ErrorStatus KxDbCircularCurve::getParamAtPoint(const KxGePoint3d& point,
                                                     double& param) const {
    const KxGePoint3d inPlane = circle().extrusion().toPlane(point);
    const auto angle = circle().planarArc().angleOf(inPlane, KxGeContext::gTol.equalPoint());
    if (!angle) return Ozra::eInvalidInput;
    param = *angle;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbCircularCurve::getDistAtParam(double param, double& distance) const {
    distance = (param - circle().planarArc().startAngle) * radius();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbCircularCurve::getParamAtDist(double distance, double& param) const {
    if (radius() == 0) return Ozra::eInvalidInput;
    param = distance / radius() + circle().planarArc().startAngle;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbCircularCurve::getFirstDeriv(double param, KxGeVector3d& derivative) const {
    return getDerivative(1, param, derivative);
}

Ozra::ErrorStatus KxDbCircularCurve::getSecondDeriv(double param, KxGeVector3d& derivative) const {
    return getDerivative(2, param, derivative);
}

Ozra::ErrorStatus KxDbCircularCurve::getDerivative(int order, double param,
                                                   KxGeVector3d& derivative) const {
    const KxDbPlanarArc arc = circle().planarArc();
    if (!isPeriodic() && !arc.covers(param, KxGeContext::gTol.equalPoint()))
        return Ozra::eInvalidInput;

    derivative = KxGeMatrix3d::planeToWorld(normal()) * arc.derivativeAt(order, param);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbCircularCurve::getArea(double& area) const {
    area = circle().planarArc().area();
    return Ozra::eOk;
}
