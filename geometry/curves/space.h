/*
 * Gives the curve templates one set of type names for the plane and one for space, so that a class
 * body written once serves both. Each struct maps names such as `Point` and `Curve` to the classes
 * of its dimension and adds static functions that convert values and wrap implementation objects.
 * A template reaches all of this through its `Space` parameter, and the structs hold no state.
 */
#pragma once

#include "geometry/foundation/entity.h"
#include "geometry/foundation/xy_plane.h"

// An alias needs only a declared class, not its definition. A class added to the structs below
// must be declared before them.
class KxGeBoundBlock2d;
class KxGeBoundBlock3d;
class KxGeCircArc2d;
class KxGeCircArc3d;
class KxGeCurve2d;
class KxGeCurve3d;
class KxGeCurveCurveInt2d;
class KxGeCurveCurveInt3d;
class KxGeEllipArc2d;
class KxGeEllipArc3d;
class KxGeLinearEnt2d;
class KxGeLinearEnt3d;
class KxGeLineSeg2d;
class KxGeLineSeg3d;
class KxGeCubicSplineCurve2d;
class KxGeCubicSplineCurve3d;
class KxGeNurbCurve2d;
class KxGeNurbCurve3d;
class KxGePointEnt2d;
class KxGePointEnt3d;
class KxGePointOnCurve2d;
class KxGePointOnCurve3d;
class KxGePolyline2d;
class KxGePolyline3d;
class KxGeRay2d;
class KxGeRay3d;
class KxGeSplineEnt2d;
class KxGeSplineEnt3d;

// What a 2D curve class and its 3D twin have in common is written once, as a template over one of
// these. `lift` carries a value to the implementation, which is always 3D, and `lower` back.

struct KxGeSpace3d {
    static constexpr int kDimension = 3;
    using Point = KxGePoint3d;
    using Vector = KxGeVector3d;
    using Entity = KxGeEntity3d;
    using BoundBlock = KxGeBoundBlock3d;
    using PointEnt = KxGePointEnt3d;
    using PointOnCurve = KxGePointOnCurve3d;
    using Curve = KxGeCurve3d;
    using CurveCurveInt = KxGeCurveCurveInt3d;
    using LinearEnt = KxGeLinearEnt3d;
    using Line = KxGeLine3d;
    using LineSeg = KxGeLineSeg3d;
    using Ray = KxGeRay3d;
    using CircArc = KxGeCircArc3d;
    using EllipArc = KxGeEllipArc3d;
    using SplineEnt = KxGeSplineEnt3d;
    using Polyline = KxGePolyline3d;
    using NurbCurve = KxGeNurbCurve3d;
    using CubicSplineCurve = KxGeCubicSplineCurve3d;

    // Any type passes through unchanged here, while the 2D version needs a `to3d` that accepts it.
    // A template that compiles for space may therefore still fail for the plane.
    template <class T>
    static T lift(T value) {
        return value;
    }
    template <class T>
    static T lower(T value) {
        return value;
    }
    /// A new envelope that owns the object; null for null.
    static Entity* handOver(KxGeImpEntity3d* imp) { return Entity::newEntity3d(imp); }
    /// The envelope of an object that stays with its owner.
    template <class Imp>
    static Entity* show(const Imp* imp) {
        // The test must come before the member call, which a null pointer does not allow.
        // `KxGePointOnCurveIn::curve` relies on it once its curve was deleted.
        return imp ? imp->entity3d(true) : nullptr;
    }
};

struct KxGeSpace2d {
    static constexpr int kDimension = 2;
    using Point = KxGePoint2d;
    using Vector = KxGeVector2d;
    using Entity = KxGeEntity2d;
    using BoundBlock = KxGeBoundBlock2d;
    using PointEnt = KxGePointEnt2d;
    using PointOnCurve = KxGePointOnCurve2d;
    using Curve = KxGeCurve2d;
    using CurveCurveInt = KxGeCurveCurveInt2d;
    using LinearEnt = KxGeLinearEnt2d;
    using Line = KxGeLine2d;
    using LineSeg = KxGeLineSeg2d;
    using Ray = KxGeRay2d;
    using CircArc = KxGeCircArc2d;
    using EllipArc = KxGeEllipArc2d;
    using SplineEnt = KxGeSplineEnt2d;
    using Polyline = KxGePolyline2d;
    using NurbCurve = KxGeNurbCurve2d;
    using CubicSplineCurve = KxGeCubicSplineCurve2d;

    // The return type is deduced because it differs from the argument's: whatever `to3d` yields
    // for that type is passed on.
    template <class T>
    static auto lift(const T& value) {
        return KxGe::to3d(value);
    }
    template <class T>
    static auto lower(const T& value) {
        return KxGe::to2d(value);
    }
    static Entity* handOver(KxGeImpEntity3d* imp) { return Entity::newEntity2d(imp); }
    template <class Imp>
    static Entity* show(const Imp* imp) {
        // The implementation object is the same kind as in space, and only this call makes the
        // caller see a 2D entity. Callers such as `KxGePointOnCurveIn::curve` cast the result down
        // without a check, so the dimension has to match the struct.
        return imp ? imp->entity2d(true) : nullptr;
    }
};
