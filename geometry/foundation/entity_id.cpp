/*
 * Relates the entity kinds to each other: to their parents, to their counterparts in the other
 * dimension and to the kind that implements them. A switch gives one step up the hierarchy and a
 * table pairs 2D kinds with 3D ones. implementationKind combines the two.
 */
#include "geometry/foundation/entity_id.h"

namespace KxGe {

namespace {

// Each kind stands in at most one row, so the order of rows has no effect. Kinds without a
// counterpart, such as kSphere, kHatch and kDiscreteSpline3d, have no row, and both lookups return
// them unchanged.
constexpr struct {
    EntityId in2d;
    EntityId in3d;
} kCounterparts[] = {
    {kEntity2d, kEntity3d},
    {kPointEnt2d, kPointEnt3d},
    {kPosition2d, kPosition3d},
    {kPointOnCurve2d, kPointOnCurve3d},
    {kCircArc2d, kCircArc3d},
    {kCurve2d, kCurve3d},
    {kEllipArc2d, kEllipArc3d},
    {kLine2d, kLine3d},
    {kLinearEnt2d, kLinearEnt3d},
    {kLineSeg2d, kLineSeg3d},
    {kRay2d, kRay3d},
    {kSplineEnt2d, kSplineEnt3d},
    {kPolyline2d, kPolyline3d},
    {kAugPolyline2d, kAugPolyline3d},
    {kNurbCurve2d, kNurbCurve3d},
    {kCubicSplineCurve2d, kCubicSplineCurve3d},
    {kCompositeCurve2d, kCompositeCurve3d},
    {kExternalCurve2d, kExternalCurve3d},
    {kCurveCurveInt2d, kCurveCurveInt3d},
    {kBoundBlock2d, kBoundBlock3d},
    {kOffsetCurve2d, kOffsetCurve3d},
};

}  // namespace

// Gives one step only; callers repeat it to climb. From kAugPolyline2d the chain runs through
// kPolyline2d, kSplineEnt2d, kCurve2d and kEntity2d to kImpObject.
EntityId parentKind(EntityId kind) {
    switch (kind) {
        case kPointEnt2d:
        case kCurve2d:
        case kCurveCurveInt2d:
        case kBoundBlock2d:
        case kHatch:
        case kClipBoundary2d:
            return kEntity2d;
        case kPointEnt3d:
        case kCurve3d:
        case kSurface:
        case kCurveCurveInt3d:
        case kBoundBlock3d:
            return kEntity3d;
        case kPosition2d:
        case kPointOnCurve2d:
            return kPointEnt2d;
        case kPosition3d:
        case kPointOnCurve3d:
        case kPointOnSurface:
            return kPointEnt3d;
        case kBoundedPlane:
        case kPlane:
            return kPlanarEnt;
        case kCircArc2d:
        case kEllipArc2d:
        case kLinearEnt2d:
        case kSplineEnt2d:
        case kCompositeCurve2d:
        case kExternalCurve2d:
        case kOffsetCurve2d:
            return kCurve2d;
        case kCircArc3d:
        case kEllipArc3d:
        case kLinearEnt3d:
        case kSplineEnt3d:
        case kCompositeCurve3d:
        case kExternalCurve3d:
        case kOffsetCurve3d:
            return kCurve3d;
        case kLine2d:
        case kLineSeg2d:
        case kRay2d:
            return kLinearEnt2d;
        case kLine3d:
        case kLineSeg3d:
        case kRay3d:
            return kLinearEnt3d;
        case kPlanarEnt:
        case kSphere:
        case kCylinder:
        case kTorus:
        case kCone:
        case kExternalSurface:
        case kNurbSurface:
        case kTrimmedSurface:
        case kOffsetSurface:
        case kExternalBoundedSurface:
            return kSurface;
        case kPolyline2d:
        case kNurbCurve2d:
        case kCubicSplineCurve2d:
            return kSplineEnt2d;
        case kAugPolyline2d:
            return kPolyline2d;
        case kPolyline3d:
        case kNurbCurve3d:
        case kDiscreteSpline3d:
        case kCubicSplineCurve3d:
            return kSplineEnt3d;
        case kAugPolyline3d:
            return kPolyline3d;
        // Takes in the two entity roots and kImpObject itself, which is thus its own parent: a
        // loop that climbs must test for it or never end.
        default:
            return kImpObject;
    }
}

EntityId kindIn2d(EntityId kind) {
    for (const auto& pair : kCounterparts) {
        if (pair.in3d == kind) return pair.in2d;
    }
    return kind;
}

EntityId kindIn3d(EntityId kind) {
    for (const auto& pair : kCounterparts) {
        if (pair.in2d == kind) return pair.in3d;
    }
    return kind;
}

EntityId implementationKind(EntityId kind) {
    // Raised to 3D first, because the tests below name only 3D kinds.
    const EntityId spatial = kindIn3d(kind);
    const EntityId parent = parentKind(spatial);
    // Lines, segments and rays share one implementation, and so do both kinds of plane. kLineSeg2d
    // becomes kLineSeg3d, whose parent kLinearEnt3d is the answer.
    if (parent == kLinearEnt3d || parent == kPlanarEnt) return parent;
    // Circular arcs are implemented as elliptical ones, so kCircArc2d gives kEllipArc3d.
    return spatial == kCircArc3d ? kEllipArc3d : spatial;
}

}  // namespace KxGe
