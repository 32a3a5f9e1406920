/*
 * Measures and evaluates curves, finds nearest points on them and offsets them. Each routine hands
 * the whole call to KxModeler when useModeler is set, before it reads the pointer as a
 * KxGeCurve3d; nothing checks the pointer, so the flag must match what it holds. Results mostly
 * leave through reference parameters. The one piece of shared state is KxGeUtil::exactOffset,
 * which offsetting changes for the length of a single call.
 */
#include "database/solids/kernel/queries.h"

#include <cmath>
#include <utility>

#include "database/solids/modeler/entries.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/point_on_curve.h"
#include "geometry/foundation/bound_block.h"
#include "geometry/foundation/point_sets.h"

namespace {

KxGeTol measuringTolerance(const KxGeCurve3d& curve) {
    // Splines are measured to kCurveResolution; other kinds of curve take the tolerance that
    // KxGeTol has by default.
    if (!curve.isKindOf(KxGe::kSplineEnt3d)) return {};
    return curveTolerance(kCurveResolution, kCurveResolution);
}

}  // namespace

void modelerClosestPtToCurve(bool useModeler, void* curve, const KxGePoint3d& point,
                             KxGePoint3d& foot, double& param, bool normalOnly) {
    if (useModeler) return KxModeler::closestPoint(curve, point, foot, param, normalOnly);
    modelerTrace(__func__);
    const KxGeCurve3d& native = nativeCurve(curve);
    const KxGeTol tolerance = curveTolerance(kCurveResolution, kCurveResolution);
    // The incoming param seeds the search, so the caller must set it before the call even though
    // it is also a result.
    KxGePointOnCurve3d found(native, param);
    if (normalOnly) {
        native.getNormalPoint(point, found, tolerance);
    } else {
        native.getClosestPointTo(point, found, tolerance);
    }
    foot = found.point();
    param = found.parameter();

    const KxGeInterval range = intervalOf(native);
    if (range.contains(param)) return;
    // Only the whole curve knows its period.
    const std::unique_ptr<KxGeCurve3d> whole(static_cast<KxGeCurve3d*>(native.copy()));
    // The limits are lifted on a copy, so the caller's curve keeps its own. The foot needs no
    // second evaluation, because moving a parameter by whole periods leaves its point where it is.
    // Without a period, param stays as found.
    double period = 0;
    if (whole->setInterval().isPeriodic(period)) range.isPeriodicallyOn(period, param);
}

void modelerEvalCurve(bool useModeler, void* curve, double param, KxGePoint3d& point,
                      KxGeVector3d* first, KxGeVector3d* second) {
    if (useModeler) return KxModeler::evaluate(curve, param, point, first, second);
    modelerTrace(__func__);
    if (!first) {
        point = nativeCurve(curve).evalPoint(param);
        return;
    }
    KxGeVector3dArray derivatives;
    // The evaluation goes only as far as the caller asks, and derivatives starts with the first
    // one, not with the point.
    point = nativeCurve(curve).evalPoint(param, second ? 2 : 1, derivatives);
    *first = derivatives[0];
    if (second) *second = derivatives[1];
}

int modelerCurveParamAtDist(void* curve, double datum, double length, double& param,
                            bool useModeler) {
    if (useModeler) return KxModeler::paramAtDistance(curve, datum, length, param);
    modelerTrace(__func__);
    const KxGeCurve3d& native = nativeCurve(curve);
    // The sign of length is only a direction: -5 becomes a length of 5 and a false flag, which
    // walks from datum towards smaller parameters.
    param = native.paramAtLength(datum, std::abs(length), length >= 0,
                                 measuringTolerance(native).equalPoint());
    return 1;
}

double modelerCurveLength(void* curve, double from, double to, bool useModeler) {
    if (useModeler) return KxModeler::curveLength(curve, from, to);
    modelerTrace(__func__);
    const KxGeCurve3d& native = nativeCurve(curve);
    return native.length(from, to, measuringTolerance(native).equalPoint());
}

double modelerCurveArea(void* curve, bool closed, bool useModeler) {
    if (useModeler) return KxModeler::curveArea(curve, closed);
    modelerTrace(__func__);
    const KxGeCurve3d& native = nativeCurve(curve);
    const KxGeInterval range = intervalOf(native);
    double area = 0;
    if (!native.area(range.lowerBound(), range.upperBound(), area, measuringTolerance(native)))
        return -1;
    // The sign of an area depends on which way the curve runs. Dropping it also keeps -1 free to
    // mean failure.
    return std::abs(area);
}

void modelerGetCurveBounds(void* curve, double from, double to, KxGePoint3d& minimum,
                           KxGePoint3d& maximum, bool useModeler) {
    if (useModeler) return KxModeler::curveBounds(curve, from, to, minimum, maximum);
    modelerTrace(__func__);
    nativeCurve(curve).orthoBoundBlock({from, to}).getMinMaxPoints(minimum, maximum);
}

void modelerGetCurveParams(void* curve, double& start, double& end, bool useModeler) {
    if (useModeler) return KxModeler::curveParams(curve, start, end);
    modelerTrace(__func__);
    intervalOf(nativeCurve(curve)).getBounds(start, end);
}

Ozra::ErrorStatus modelerOffsetCurve(void* curve, double distance, const KxGeVector3d& normal,
                                     KxGeVoidPointerArray& curves, bool useModeler) {
    if (useModeler) {
        void* offset = nullptr;
        const Ozra::ErrorStatus status = KxModeler::offsetCurve(curve, distance, normal, offset);
        if (status == Ozra::eOk) curves = {offset};
        return status;
    }
    // The flag is global, so it is put back right after the call for the sake of other users of
    // KxGeUtil. A return placed between these steps would leave it at 0. The distance changes sign
    // for the native call: 3 goes in as -3.
    const int wasExact = std::exchange(KxGeUtil::exactOffset, 0);
    nativeCurve(curve).getTrimmedOffset(-distance, normal, curves, KxGe::kOffsetCrvExtFillet);
    KxGeUtil::exactOffset = wasExact;
    return Ozra::eOk;
}

Ozra::ErrorStatus modelerClosestApproach(void* curve1, double& param1, KxGePoint3d& point1,
                                         void* curve2, double& param2, KxGePoint3d& point2,
                                         const KxGeVector3d& normal, bool useModeler) {
    if (useModeler)
        return KxModeler::closestApproach(curve1, param1, point1, curve2, param2, point2, normal);
    // Between two points there is nothing to search: they stay as they came in, and so do both
    // parameters.
    if (!curve1 && !curve2) return Ozra::eOk;

    KxGeLineSeg3d segment;
    bool isFound = false;
    if (!curve1) {
        segment.set(nativeCurve(curve2), point1, param2, isFound);
    } else if (!curve2) {
        segment.set(nativeCurve(curve1), point2, param1, isFound);
    } else {
        segment.set(nativeCurve(curve1), nativeCurve(curve2), param1, param2, isFound);
    }
    point1 = segment.startPoint();
    point2 = segment.endPoint();
    return isFound ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}
