#pragma once

#include <cstdint>

namespace KxGe {

/// The kinds of geometry entity. The numbers are filed.
enum EntityId : int32_t {
    kEntity2d = 0,
    kEntity3d = 1,
    kPointEnt2d = 2,
    kPointEnt3d = 3,
    kPosition2d = 4,
    kPosition3d = 5,
    kPointOnCurve2d = 6,
    kPointOnCurve3d = 7,
    kPointOnSurface = 8,
    kBoundedPlane = 9,
    kCircArc2d = 10,
    kCircArc3d = 11,
    kCurve2d = 14,
    kCurve3d = 15,
    kEllipArc2d = 16,
    kEllipArc3d = 17,
    kLine2d = 18,
    kLine3d = 19,
    kLinearEnt2d = 20,
    kLinearEnt3d = 21,
    kLineSeg2d = 22,
    kLineSeg3d = 23,
    kPlanarEnt = 24,
    kPlane = 25,
    kRay2d = 26,
    kRay3d = 27,
    kSurface = 28,
    kSphere = 29,
    kCylinder = 30,
    kTorus = 31,
    kCone = 32,
    kSplineEnt2d = 33,
    kPolyline2d = 34,
    kAugPolyline2d = 35,
    kNurbCurve2d = 36,
    kCubicSplineCurve2d = 38,
    kSplineEnt3d = 39,
    kPolyline3d = 40,
    kAugPolyline3d = 41,
    kNurbCurve3d = 42,
    kDiscreteSpline3d = 43,
    kCubicSplineCurve3d = 44,
    kCompositeCurve2d = 46,
    kCompositeCurve3d = 47,
    kExternalSurface = 48,
    kNurbSurface = 49,
    kTrimmedSurface = 50,
    kOffsetSurface = 51,
    kExternalCurve3d = 54,
    kExternalCurve2d = 55,
    kExternalBoundedSurface = 58,
    kCurveCurveInt2d = 59,
    kCurveCurveInt3d = 60,
    kBoundBlock2d = 61,
    kBoundBlock3d = 62,
    kOffsetCurve2d = 63,
    kOffsetCurve3d = 64,
    kImpObject = 67,
    kHatch = 69,
    kSampleData = 72,
    kIntervalBoundBlock = 75,
    kClipBoundary2d = 76,
};

/// The flag of `type` and `isKindOf` on implementation objects. The public view answers as the
/// envelope does; the own view answers as the 3D implementation class that the object is.
inline constexpr bool kPublicView = true;
inline constexpr bool kOwnView = false;

/// The kind that this one is directly a kind of. Every chain ends at kImpObject.
EntityId parentKind(EntityId kind);
/// The counterpart in the other dimension; the kind itself when it is there already or has none.
EntityId kindIn2d(EntityId kind);
EntityId kindIn3d(EntityId kind);
/// The kind that stands for the implementation class behind a public kind.
EntityId implementationKind(EntityId kind);

}  // namespace KxGe
