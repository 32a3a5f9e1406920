#include "database/solids/kernel/handles.h"

#include "database/core/legacy_math.h"
#include "database/include/extents.h"
#include "database/solids/kernel/ellipses.h"
#include "database/solids/kernel/point_geometry.h"
#include "database/solids/kernel/splines.h"
#include "database/solids/modeler/entries.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/curves/line_segment.h"
#include "geometry/foundation/bound_block.h"

namespace {

constexpr double kNativeResolution = 1e-6;

bool isOfKind(void* geometry, KxGe::EntityId kind) {
    return geometry && nativeCurve(geometry).isKindOf(kind);
}

}  // namespace

Ozra::ErrorStatus modelerDeleteGeometry(void* geometry, bool useModeler) {
    if (useModeler) return KxModeler::deleteEntity(geometry);
    delete static_cast<KxGeCurve3d*>(geometry);
    return Ozra::eOk;
}

Ozra::ErrorStatus modelerCopyGeometry(void* geometry, void*& copy, bool useModeler) {
    copy = nullptr;
    if (!geometry) return Ozra::eOk;
    if (useModeler) return KxModeler::copyEntity(geometry, copy);
    copy = nativeCurve(geometry).copy();
    return copy ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

Ozra::ErrorStatus modelerTransformGeometry(void* geometry, const KxGeMatrix3d& xform,
                                           bool useModeler) {
    if (useModeler) return KxModeler::transform(geometry, xform);
    if (geometry) nativeCurve(geometry).transformBy(xform);
    return Ozra::eOk;
}

Ozra::ErrorStatus modelerGetGeomExtents(void* geometry, KxDbExtents& extents, bool useModeler) {
    if (useModeler) return KxModeler::extents(geometry, extents);
    KxGePoint3d minimum;
    KxGePoint3d maximum;
    if (geometry) nativeCurve(geometry).orthoBoundBlock().getMinMaxPoints(minimum, maximum);
    return extents.set(minimum, maximum);
}

double modelerGetKernelResolution(bool useModeler) {
    return useModeler ? KxModeler::resolution() : kNativeResolution;
}

Ozra::ErrorStatus modelerTransformAttributes(void* cache, const KxGeMatrix3d& xform, int option,
                                             bool useModeler) {
    return useModeler ? KxModeler::transformCache(cache, xform, option)
                      : Ozra::eGeneralModelingFailure;
}

Ozra::ErrorStatus modelerGetArea(void* geometry, double& area, bool useModeler) {
    return useModeler ? KxModeler::bodyArea(geometry, area) : Ozra::eGeneralModelingFailure;
}

Ozra::ErrorStatus modelerGetPerimeter(void* geometry, double& perimeter, bool useModeler) {
    return useModeler ? KxModeler::regionPerimeter(geometry, perimeter)
                      : Ozra::eGeneralModelingFailure;
}

bool modelerIsEllipse(void* geometry, bool useModeler) {
    return useModeler ? KxModeler::isEllipse(geometry) : isOfKind(geometry, KxGe::kEllipArc3d);
}

bool modelerIsSpline(void* geometry, bool useModeler) {
    return useModeler ? KxModeler::isSpline(geometry) : isOfKind(geometry, KxGe::kSplineEnt3d);
}

bool modelerIsLinear(void* geometry, bool useModeler) {
    return useModeler ? KxModeler::isLinear(geometry) : isOfKind(geometry, KxGe::kLinearEnt3d);
}

bool modelerIsCircularArc(void* geometry, bool useModeler) {
    return useModeler ? KxModeler::isCircularArc(geometry) : isOfKind(geometry, KxGe::kCircArc3d);
}

bool modelerIsCircle(void* geometry, bool useModeler) {
    if (useModeler) return KxModeler::isCircle(geometry);
    constexpr double kEqualVector = 1e-10;
    return modelerIsCircularArc(geometry, false) &&
           nativeCurve(geometry).isClosed(curveTolerance(kCurveResolution, kEqualVector));
}

Ozra::ErrorStatus modelerGetLineData(bool useModeler, void* geometry, KxGePoint3d& start,
                                     KxGePoint3d& end) {
    if (useModeler) return KxModeler::lineData(geometry, start, end);
    if (!modelerIsLinear(geometry, false)) return Ozra::eGeneralModelingFailure;
    const KxGeCurve3d& line = nativeCurve(geometry);
    if (!line.hasStartPoint(start)) start = line.evalPoint(0);
    if (!line.hasEndPoint(end)) end = line.evalPoint(1);
    return Ozra::eOk;
}

Ozra::ErrorStatus modelerGetCircleData(bool useModeler, void* geometry, KxGePoint3d& center,
                                       KxGeVector3d& normal, double& radius) {
    if (useModeler) return KxModeler::circleData(geometry, center, normal, radius);
    if (!modelerIsCircle(geometry, false)) return Ozra::eGeneralModelingFailure;
    double start = 0;
    double end = 0;
    return modelerGetArcData(false, geometry, center, normal, radius, start, end);
}

Ozra::ErrorStatus modelerGetArcData(bool useModeler, void* geometry, KxGePoint3d& center,
                                    KxGeVector3d& normal, double& radius, double& start,
                                    double& end) {
    if (useModeler) return KxModeler::arcData(geometry, center, normal, radius, start, end);
    if (!modelerIsCircularArc(geometry, false)) return Ozra::eGeneralModelingFailure;

    const auto& arc = nativeCurve<KxGeCircArc3d>(geometry);
    center = arc.center();
    normal = arc.normal();
    radius = arc.radius();
    const double turn = signedAngleAbout(normal, kxdbArbitraryXAxis(normal).normal(), arc.refVec());
    start = normalizeAngle(turn + arc.startAng());
    end = start + (arc.endAng() - arc.startAng());
    return Ozra::eOk;
}

Ozra::ErrorStatus modelerGetEllipseCurveData(bool useModeler, void* geometry, KxGePoint3d& center,
                                             KxGeVector3d& normal, KxGeVector3d& majorAxis,
                                             double& ratio, double& start, double& end) {
    if (useModeler)
        return KxModeler::ellipseData(geometry, center, normal, majorAxis, ratio, start, end);
    if (!modelerIsEllipse(geometry, false)) return Ozra::eGeneralModelingFailure;
    modelerGetEllipseDefnData(geometry, center, normal, majorAxis, ratio, start, end, false);
    return Ozra::eOk;
}

Ozra::ErrorStatus modelerExplodeCurve(void* curve, KxDbInlinePtrArray& pieces, bool useModeler) {
    if (useModeler) return KxModeler::explode(curve, pieces);
    pieces.reset();
    KxGeVoidPointerArray parts;
    KxGeIntArray isNew;
    if (!nativeCurve(curve).explode(parts, isNew)) {
        pieces.append(nativeCurve(curve).copy());
        return Ozra::eOk;
    }
    for (int index = 0; index < parts.length(); ++index) {
        pieces.append(isNew[index] ? parts[index] : nativeCurve(parts[index]).copy());
    }
    return Ozra::eOk;
}

void* modelerCurveToKernel(void* curve) {
    if (modelerIsEllipse(curve, false)) return KxDbEllipseData::of(curve, false).newCurve(true);
    if (!isOfKind(curve, KxGe::kNurbCurve3d)) return nullptr;

    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KxGePoint3dArray points;
    KxGeDoubleArray knots;
    KxGeDoubleArray weights;
    modelerGetSplineDefnData(curve, degree, rational, periodic, points, knots, weights, false);
    return modelerCreateSplineFromControlPts(degree, rational, nativeCurve(curve).isClosed(),
                                             periodic, points, knots, weights, kCurveResolution,
                                             kCurveResolution, true);
}
