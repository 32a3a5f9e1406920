#include "database/solids/spline_impl.h"

#include "database/include/spline.h"
#include "database/solids/kernel/point_geometry.h"
#include "database/solids/kernel/splines.h"

void* KxDbImpSpline::newDefaultCurve() const {
    constexpr int kOrder = 2;
    return modelerCreateSplineFromFitPts({{0, 0, 0}, {1, 0, 0}}, kOrder, 0, KxGeVector3d::kXAxis,
                                         KxGeVector3d::kXAxis, usesModeler());
}

void*& KxDbImpSpline::curveToChange() {
    beginChange();
    return curve();
}

int32_t KxDbImpSpline::flags() const {
    if (isNull()) return 0;
    const KxDbNurbsData nurbs = nurbsData();
    KxGePoint3d origin;
    KxGeVector3d normal;
    const KxDb::Planarity planarity = planeData(origin, normal);

    int32_t flags = 0;
    if (planarity != KxDb::kNonPlanar) flags |= kSplinePlanar;
    if (planarity == KxDb::kLinear) flags |= kSplineLinear;
    if (hasFitData()) flags |= hasToleranceFit() ? kSplineToleranceFit : kSplineExactFit;
    if (nurbs.rational) flags |= kSplineRational;
    if (nurbs.closed) flags |= kSplineClosed;
    if (nurbs.periodic) flags |= kSplinePeriodic;
    return flags;
}

bool KxDbImpSpline::hasToleranceFit() const {
    // A fit that was asked to be exact keeps the global tolerance.
    double tolerance = 0;
    modelerGetFitTolerance(curve(), tolerance, usesModeler());
    return tolerance > KxGeContext::gTol.equalPoint();
}

int KxDbImpSpline::degree() const {
    return modelerGetOrder(curve(), usesModeler()) - 1;
}

bool KxDbImpSpline::hasFitData() const {
    return modelerHasFitData(curve(), usesModeler());
}

bool KxDbImpSpline::isPeriodic() const {
    return modelerSplineCurveIsPeriodic(curve(), usesModeler());
}

KxDbNurbsData KxDbImpSpline::nurbsData() const {
    KxDbNurbsData data;
    modelerGetSplineDefnData(curve(), data.degree, data.rational, data.periodic, data.points,
                             data.knots, data.weights, usesModeler());
    data.closed = isClosed();
    return data;
}

KxDbFitData KxDbImpSpline::fitData() const {
    KxDbFitData data;
    if (!hasFitData()) return data;
    modelerGetAllFitData(curve(), data.points, data.tolerance, data.hasTangents, data.startTangent,
                         data.endTangent, usesModeler());
    data.degree = degree();
    if (!data.hasTangents) data.startTangent = data.endTangent = KxGeVector3d();
    return data;
}

Ozra::ErrorStatus KxDbImpSpline::setNurbsData(const KxDbNurbsData& data) {
    const auto usable = [](double tolerance) {
        return tolerance > 0 ? tolerance : kCurveResolution;
    };
    void* made = modelerCreateSplineFromControlPts(
        data.degree, data.rational, data.closed, data.closed || data.periodic, data.points,
        data.knots, data.weights, usable(data.pointTolerance), usable(data.knotTolerance),
        usesModeler());
    return made ? setBody(made) : Ozra::eGeneralModelingFailure;
}

Ozra::ErrorStatus KxDbImpSpline::setFitData(const KxDbFitData& data) {
    if (data.points.length() < 2 || data.degree < 1 || data.degree == INT32_MAX)
        return Ozra::eGeneralModelingFailure;
    void* made = modelerCreateSplineFromFitPts(data.points, data.degree + 1, data.tolerance,
                                               data.startTangent, data.endTangent, usesModeler());
    return made ? setBody(made) : Ozra::eGeneralModelingFailure;
}

Ozra::ErrorStatus KxDbImpSpline::purgeFitData() {
    if (!hasFitData()) return Ozra::eGeneralModelingFailure;
    modelerPurgeSplineDefnData(curveToChange(), usesModeler());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSpline::reverseCurve() {
    KxDbNurbsData data = nurbsData();
    data.points.reverse();
    data.weights.reverse();
    const KxGeDoubleArray old = data.knots;
    const int count = old.length();
    for (int index = 1; index < count; ++index) {
        data.knots[index] = data.knots[index - 1] + (old[count - index] - old[count - index - 1]);
    }
    return setNurbsData(data);
}

KxDb::Planarity KxDbImpSpline::planeData(KxGePoint3d& origin, KxGeVector3d& normal) const {
    KxGePoint3dArray points = nurbsData().points;
    // Fewer than three points would give no plane through their line.
    while (!points.isEmpty() && points.length() < 3) points.append(points.last());
    return pointSetPlanarity(points, origin, normal);
}

void KxDbImpSpline::trim(bool atEnd, double param) {
    modelerTrimSplineCurveAtParam(curveToChange(), atEnd, param, usesModeler());
}

Ozra::ErrorStatus KxDbImpSpline::breakAt(double from, double to,
                                         std::unique_ptr<KxDbCurve>& second) {
    second.reset();
    if (isNull()) return Ozra::eDegenerateGeometry;
    const bool cutsAtFrom = !keepsStart(from);
    const bool cutsAtTo = !keepsEnd(to);
    if (!cutsAtFrom && !cutsAtTo) return Ozra::eOk;

    const bool isLoop = isPeriodic() && isClosed();
    purgeFitData();
    if (isPeriodic()) trim(false, startParam());
    if (!cutsAtFrom || !cutsAtTo || (isLoop && to < from)) {
        if (cutsAtFrom) trim(true, from);
        if (cutsAtTo) trim(false, to);
        return Ozra::eOk;
    }

    std::unique_ptr<KxDbSpline> rest = splineCopy();
    rest->imp()->trim(false, to);
    trim(true, from);
    if (!isLoop) {
        second = std::move(rest);
        return Ozra::eOk;
    }
    void* joined = nullptr;
    modelerFuseSplines(body(), rest->imp()->body(), joined, usesModeler());
    if (!joined) return Ozra::eGeneralModelingFailure;
    setBody(joined);
    purgeFitData();
    return Ozra::eOk;
}

std::unique_ptr<KxDbSpline> KxDbImpSpline::splineCopy() const {
    auto copy = std::make_unique<KxDbSpline>();
    copy->copyFrom(object());
    return copy;
}
