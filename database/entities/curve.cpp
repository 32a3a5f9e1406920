#include "database/include/curve.h"

KXRX_DEFINE_CLASS(KxDbCurve, KxDbEntity);

Ozra::ErrorStatus KxDbCurve::getDistAtPoint(const KxGePoint3d& point, double& distance) const {
    // A line writes its parameter, which is its distance, even for a point beside it.
    const auto status = getParamAtPoint(point, distance);
    return status == Ozra::eOk ? getDistAtParam(distance, distance) : status;
}

Ozra::ErrorStatus KxDbCurve::getPointAtDist(double distance, KxGePoint3d& point) const {
    double param = 0;
    const auto status = getParamAtDist(distance, param);
    return status == Ozra::eOk ? getPointAtParam(param, point) : status;
}

Ozra::ErrorStatus KxDbCurve::getFirstDeriv(const KxGePoint3d& point,
                                           KxGeVector3d& derivative) const {
    double param = 0;
    const auto status = getParamAtPoint(point, param);
    return status == Ozra::eOk ? getFirstDeriv(param, derivative) : status;
}

Ozra::ErrorStatus KxDbCurve::getSecondDeriv(const KxGePoint3d& point,
                                            KxGeVector3d& derivative) const {
    double param = 0;
    const auto status = getParamAtPoint(point, param);
    return status == Ozra::eOk ? getSecondDeriv(param, derivative) : status;
}

Ozra::ErrorStatus KxDbCurve::getPlane(KxGePlane&, KxDb::Planarity&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getStartParam(double&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getEndParam(double&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getStartPoint(KxGePoint3d&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getEndPoint(KxGePoint3d&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getPointAtParam(double, KxGePoint3d&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getParamAtPoint(const KxGePoint3d&, double&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getDistAtParam(double, double&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getParamAtDist(double, double&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getFirstDeriv(double, KxGeVector3d&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getSecondDeriv(double, KxGeVector3d&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getArea(double&) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbCurve::getClosestPointTo(const KxGePoint3d&, const KxGeVector3d&,
                                               KxGePoint3d&, bool) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbCurve::getClosestPointTo(const KxGePoint3d&, KxGePoint3d&, bool) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbCurve::getOrthoProjectedCurve(const KxGePlane&, KxDbCurve*&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbCurve::getProjectedCurve(const KxGePlane&, const KxGeVector3d&,
                                               KxDbCurve*&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbCurve::getOffsetCurves(double, KxDbVoidPtrArray&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbCurve::getSpline(KxDbSpline*&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbCurve::getSplitCurves(const KxGePoint3dArray&, KxDbVoidPtrArray&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbCurve::getSplitCurves(const KxGeDoubleArray&, KxDbVoidPtrArray&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbCurve::extend(bool, const KxGePoint3d&) {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbCurve::extend(double) {
    return Ozra::eNotSupported;
}
