#include <memory>

#include "database/include/arc.h"
#include "database/include/body.h"
#include "database/include/circle.h"
#include "database/include/ellipse.h"
#include "database/include/line.h"
#include "database/include/region.h"
#include "database/include/solid_3d.h"
#include "database/include/spline.h"
#include "database/solids/ellipse_impl.h"
#include "database/solids/kernel/handles.h"
#include "database/solids/kernel/point_geometry.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/region_impl.h"
#include "database/solids/spline_impl.h"
#include "geometry/splines/cubic_spline.h"

namespace {

using NewEntity = std::unique_ptr<KxDbEntity>;

/// Answers whether the normal had to be reversed.
bool turnToFace(KxGeVector3d& normal, const KxGeVector3d* facing) {
    if (!facing || facing->dotProduct(normal) >= 0) return false;
    normal = -normal;
    return true;
}

NewEntity makeLine(bool isModeler, void* curve, const KxGeVector3d* facing) {
    KxGePoint3d start;
    KxGePoint3d end;
    if (modelerGetLineData(isModeler, curve, start, end) != Ozra::eOk) return nullptr;
    auto line = std::make_unique<KxDbLine>(start, end);
    line->setNormal(facing ? *facing : KxGeVector3d::kZAxis);
    return line;
}

NewEntity makeCircle(bool isModeler, void* curve, const KxGeVector3d* facing) {
    KxGePoint3d center;
    KxGeVector3d normal;
    double radius = 0;
    if (modelerGetCircleData(isModeler, curve, center, normal, radius) != Ozra::eOk) return nullptr;
    turnToFace(normal, facing);
    return std::make_unique<KxDbCircle>(center, normal, radius);
}

NewEntity makeArc(bool isModeler, void* curve, const KxGeVector3d* facing) {
    KxGePoint3d center;
    KxGeVector3d normal;
    double radius = 0;
    double start = 0;
    double end = 0;
    if (modelerGetArcData(isModeler, curve, center, normal, radius, start, end) != Ozra::eOk)
        return nullptr;
    if (turnToFace(normal, facing)) {
        const double sweep = end - start;
        start = normalizeAngle(KxGe::kPi - end);
        end = start + sweep;
    }
    return std::make_unique<KxDbArc>(center, normal, radius, start, end);
}

NewEntity makeEllipse(bool isModeler, void* curve, const KxGeVector3d* facing) {
    // A native arc may have the longer minor axis, which the entity refuses: its data are read
    // from a normalised copy, so that the caller's curve stays as it is.
    void* source = curve;
    std::unique_ptr<KxGeCurve3d> normalized;
    if (!isModeler) {
        if (modelerCopyGeometry(curve, source, false) != Ozra::eOk) return nullptr;
        normalized.reset(static_cast<KxGeCurve3d*>(source));
        modelerNormalizeRadiusRatio(source, false);
    }
    KxDbEllipseData data;
    if (modelerGetEllipseCurveData(isModeler, source, data.center, data.normal, data.majorAxis,
                                   data.ratio, data.start, data.end) != Ozra::eOk)
        return nullptr;
    if (turnToFace(data.normal, facing)) {
        const double end = KxGe::kTwoPi - data.start;
        data.start = KxGe::kTwoPi - data.end;
        data.end = end;
    }
    auto ellipse = std::make_unique<KxDbEllipse>();
    if (ellipse->imp()->set(data) != Ozra::eOk) return nullptr;
    return ellipse;
}

NewEntity splineAround(void* geometry, bool usesModeler) {
    if (!geometry) return nullptr;
    auto spline = std::make_unique<KxDbSpline>();
    spline->imp()->setGeometry(geometry, usesModeler);
    return spline;
}

void* takeOrCopy(void* geometry, bool isModeler, bool consume) {
    void* own = geometry;
    if (!consume) modelerCopyGeometry(geometry, own, isModeler);
    return own;
}

NewEntity makeSpline(bool isModeler, void* curve, bool consume, bool makeNative) {
    if (!isModeler) return splineAround(takeOrCopy(curve, false, consume), false);
    if (KxModeler::isBody(curve))
        return splineAround(KxModeler::splineOfWire(curve, consume, makeNative), !makeNative);
    // A bare edge is given a wire of its own, which is ours to use up whatever the caller asked;
    // the caller's edge goes only when it was handed over.
    void* wire = KxModeler::wireOfSpline(curve);
    if (!wire) return nullptr;
    void* geometry = KxModeler::splineOfWire(wire, true, makeNative);
    // The module uses up its source only when it gives a spline.
    if (!geometry) KxModeler::deleteEntity(wire);
    if (consume) KxModeler::deleteEntity(curve);
    return splineAround(geometry, !makeNative);
}

NewEntity approximate(const KxGeCurve3d& curve) {
    constexpr double kDeviation = 0.001;
    auto cubic = std::make_unique<KxGeCubicSplineCurve3d>(curve, kDeviation);
    return cubic->numKnots() > 0 ? splineAround(cubic.release(), false) : nullptr;
}

template <class Entity>
NewEntity entityAround(void* source, bool consume) {
    void* body = nullptr;
    if (KxModeler::isBody(source)) {
        body = takeOrCopy(source, true, consume);
    } else {
        if (KxModeler::bodyFromFace(source, body) != Ozra::eOk) return nullptr;
        if (body && consume) KxModeler::deleteEntity(source);
    }
    if (!body) return nullptr;

    auto entity = std::make_unique<Entity>();
    if (entity->setBody(body) == Ozra::eOk) return entity;
    KxModeler::deleteEntity(body);
    return nullptr;
}

NewEntity makeModelerEntity(void* source, bool consume, bool allowSolid) {
    if (KxModeler::isRegion(source)) return entityAround<KxDbRegion>(source, consume);
    if (allowSolid && KxModeler::isSolid(source, true))
        return entityAround<KxDb3dSolid>(source, consume);
    if (KxModeler::isBody(source) || KxModeler::isFace(source))
        return entityAround<KxDbBody>(source, consume);
    return nullptr;
}

}  // namespace

KxDbEntity* modelerMakeEntityFromCurve(bool isModeler, void* curve, bool consumeCurve,
                                       bool allowSolid, const KxGeVector3d* normal,
                                       bool makeNative) {
    if (!curve) return nullptr;

    NewEntity entity;
    if (modelerIsLinear(curve, isModeler)) {
        entity = makeLine(isModeler, curve, normal);
    } else if (modelerIsCircle(curve, isModeler)) {
        entity = makeCircle(isModeler, curve, normal);
    } else if (modelerIsCircularArc(curve, isModeler)) {
        entity = makeArc(isModeler, curve, normal);
    } else if (modelerIsEllipse(curve, isModeler)) {
        entity = makeEllipse(isModeler, curve, normal);
    } else if (modelerIsSpline(curve, isModeler)) {
        return makeSpline(isModeler, curve, consumeCurve, makeNative).release();
    } else if (isModeler) {
        return makeModelerEntity(curve, consumeCurve, allowSolid).release();
    } else if (nativeCurve(curve).isKindOf(KxGe::kOffsetCurve3d)) {
        entity = approximate(nativeCurve(curve));
    }
    if (consumeCurve) modelerDeleteGeometry(curve, isModeler);
    return entity.release();
}
