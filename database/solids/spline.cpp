#include "database/include/spline.h"

#include <algorithm>

#include "database/core/services.h"
#include "database/solids/kernel/splines.h"
#include "database/solids/modeler_curve_forwards.h"
#include "database/solids/spline_impl.h"

namespace {

Ozra::ErrorStatus statusOf(int result) {
    return result > 0 ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

}  // namespace

KXRX_DEFINE_CLASS(KxDbSpline, KxDbCurve, .create = kxrxNew<KxDbSpline>, .dxfName = "SPLINE",
                  .appName = kModelerAppName);
KXDB_DEFINE_MODELER_CURVE(KxDbSpline)

KxDbSpline::KxDbSpline() : KxDbCurve(KxDbServices::newImp<KxDbImpSpline>()) {}

KxDbSpline::KxDbSpline(const KxGePoint3dArray& fitPoints, int order, double fitTolerance)
    : KxDbSpline(fitPoints, KxGeVector3d(), KxGeVector3d(), order, fitTolerance) {}

KxDbSpline::KxDbSpline(const KxGePoint3dArray& fitPoints, const KxGeVector3d& startTangent,
                       const KxGeVector3d& endTangent, int order, double fitTolerance)
    : KxDbSpline() {
    setFitData(fitPoints, order - 1, fitTolerance, startTangent, endTangent);
}

KxDbSpline::KxDbSpline(int degree, bool rational, bool closed, bool periodic,
                       const KxGePoint3dArray& controlPoints, const KxGeDoubleArray& knots,
                       const KxGeDoubleArray& weights, double controlPointTolerance,
                       double knotTolerance)
    : KxDbSpline() {
    setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights,
                 controlPointTolerance, knotTolerance);
}

KxDbSpline::KxDbSpline(const KxGePoint3d& center, const KxGeVector3d& unitNormal,
                       const KxGeVector3d& majorAxis, double radiusRatio, double startAngle,
                       double endAngle)
    : KxDbSpline() {
    imp()->setBody(modelerCreateSplineEllipse(center, unitNormal, majorAxis, radiusRatio,
                                              startAngle, endAngle, imp()->usesModeler()));
}

bool KxDbSpline::isRational() const {
    return weightAt(0) >= 0;
}

int KxDbSpline::degree() const {
    return imp()->degree();
}

Ozra::ErrorStatus KxDbSpline::elevateDegree(int degree) {
    return statusOf(modelerElevateOrder(imp()->curveToChange(), degree + 1, imp()->usesModeler()));
}

int KxDbSpline::numControlPoints() const {
    return modelerGetNumControlPoints(imp()->curve(), imp()->usesModeler());
}

Ozra::ErrorStatus KxDbSpline::getControlPointAt(int index, KxGePoint3d& point) const {
    return statusOf(modelerGetControlPoint(imp()->curve(), index, point, imp()->usesModeler()));
}

Ozra::ErrorStatus KxDbSpline::setControlPointAt(int index, const KxGePoint3d& point) {
    return statusOf(
        modelerSetControlPoint(imp()->curveToChange(), index, point, imp()->usesModeler()));
}

double KxDbSpline::weightAt(int index) const {
    return modelerGetWeight(imp()->curve(), index, imp()->usesModeler());
}

Ozra::ErrorStatus KxDbSpline::setWeightAt(int index, double weight) {
    return statusOf(modelerSetWeight(imp()->curveToChange(), index, weight, imp()->usesModeler()));
}

Ozra::ErrorStatus KxDbSpline::insertKnot(double param) {
    return statusOf(modelerInsertKnotAtParam(imp()->curveToChange(), param, imp()->usesModeler()));
}

Ozra::ErrorStatus KxDbSpline::reverseCurve() {
    return imp()->reverseCurve();
}

Ozra::ErrorStatus KxDbSpline::getNurbsData(int& degree, bool& rational, bool& closed,
                                           bool& periodic, KxGePoint3dArray& controlPoints,
                                           KxGeDoubleArray& knots, KxGeDoubleArray& weights,
                                           double& controlPointTolerance,
                                           double& knotTolerance) const {
    modelerGetSplineDefnData(imp()->curve(), degree, rational, periodic, controlPoints, knots,
                             weights, imp()->usesModeler());
    closed = isClosed();
    controlPointTolerance = kCurveResolution;
    knotTolerance = kCurveResolution;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const KxGePoint3dArray& controlPoints,
                                           const KxGeDoubleArray& knots,
                                           const KxGeDoubleArray& weights,
                                           double controlPointTolerance, double knotTolerance) {
    return imp()->setNurbsData({degree, rational, closed, periodic, controlPoints, knots, weights,
                                controlPointTolerance, knotTolerance});
}

bool KxDbSpline::hasFitData() const {
    return imp()->hasFitData();
}

int KxDbSpline::numFitPoints() const {
    return modelerGetNumFitPoints(imp()->curve(), imp()->usesModeler());
}

Ozra::ErrorStatus KxDbSpline::getFitPointAt(int index, KxGePoint3d& point) const {
    if (!hasFitData()) return Ozra::eNotApplicable;
    return statusOf(modelerGetInterpPoint(imp()->curve(), index, point, imp()->usesModeler()));
}

Ozra::ErrorStatus KxDbSpline::setFitPointAt(int index, const KxGePoint3d& point) {
    if (!hasFitData()) return Ozra::eNotApplicable;
    KxDbFitData fit = imp()->fitData();
    if (index < 0 || index >= fit.points.length()) return Ozra::eGeneralModelingFailure;

    fit.points[index] = point;
    const bool isAtSeam = isPeriodic() && (index == 0 || index == fit.points.length() - 1);
    if (isAtSeam) fit.points.first() = fit.points.last() = point;
    return imp()->setFitData(fit);
}

Ozra::ErrorStatus KxDbSpline::insertFitPointAt(int index, const KxGePoint3d& point) {
    KxDbFitData fit = imp()->fitData();
    if (fit.points.length() < 2) return Ozra::eGeneralModelingFailure;
    fit.points.insertAt(std::clamp(index, 0, fit.points.length()), point);
    return imp()->setFitData(fit);
}

Ozra::ErrorStatus KxDbSpline::removeFitPointAt(int index) {
    KxDbFitData fit = imp()->fitData();
    if (index < 0 || index >= fit.points.length()) return Ozra::eGeneralModelingFailure;
    fit.points.removeAt(index);
    return imp()->setFitData(fit);
}

double KxDbSpline::fitTolerance() const {
    double tolerance = 0;
    modelerGetFitTolerance(imp()->curve(), tolerance, imp()->usesModeler());
    return tolerance;
}

Ozra::ErrorStatus KxDbSpline::setFitTol(double tolerance) {
    modelerSetFitTolerance(imp()->curveToChange(), std::max(tolerance, 0.0), imp()->usesModeler());
    return statusOf(modelerReInterpSplineCurve(imp()->curve(), imp()->usesModeler()));
}

Ozra::ErrorStatus KxDbSpline::getFitTangents(KxGeVector3d& start, KxGeVector3d& end) const {
    return statusOf(modelerGetFitTangents(imp()->curve(), start, end, imp()->usesModeler()));
}

Ozra::ErrorStatus KxDbSpline::setFitTangents(const KxGeVector3d& start, const KxGeVector3d& end) {
    modelerSetFitTangents(imp()->curveToChange(), start, end, imp()->usesModeler());
    return statusOf(modelerReInterpSplineCurve(imp()->curve(), imp()->usesModeler()));
}

Ozra::ErrorStatus KxDbSpline::getFitData(KxGePoint3dArray& points, int& degree, double& tolerance,
                                         bool& hasTangents, KxGeVector3d& startTangent,
                                         KxGeVector3d& endTangent) const {
    if (!hasFitData()) return Ozra::eNotApplicable;
    degree = imp()->degree();
    return statusOf(modelerGetAllFitData(imp()->curve(), points, tolerance, hasTangents,
                                         startTangent, endTangent, imp()->usesModeler()));
}

Ozra::ErrorStatus KxDbSpline::setFitData(const KxGePoint3dArray& points, int degree,
                                         double tolerance, const KxGeVector3d& startTangent,
                                         const KxGeVector3d& endTangent) {
    return imp()->setFitData({points, degree, tolerance, startTangent, endTangent});
}

Ozra::ErrorStatus KxDbSpline::purgeFitData() {
    return imp()->purgeFitData();
}

Ozra::ErrorStatus KxDbSpline::updateFitData() {
    if (!hasFitData()) return Ozra::eGeneralModelingFailure;
    if (imp()->hasToleranceFit()) return purgeFitData();
    modelerUpdateSplineDefnData(imp()->curveToChange(), imp()->usesModeler());
    return Ozra::eOk;
}
