// Which envelope class each kind of entity gets when the library hands one out.

#include "geometry/curves/clip_boundary.h"
#include "geometry/curves/composite_curve.h"
#include "geometry/curves/curve_intersection.h"
#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/hatch_lines.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/offset_curve.h"
#include "geometry/curves/point_on_curve.h"
#include "geometry/curves/ray.h"
#include "geometry/foundation/bound_block.h"
#include "geometry/foundation/entity_impl.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/point_entity.h"
#include "geometry/splines/cubic_spline.h"
#include "geometry/splines/discrete_spline.h"
#include "geometry/splines/nurb_curve.h"
#include "geometry/splines/polyline.h"
#include "geometry/surfaces/cone.h"
#include "geometry/surfaces/cylinder.h"
#include "geometry/surfaces/offset_surface.h"
#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/sphere.h"
#include "geometry/surfaces/torus.h"
#include "geometry/surfaces/trimmed_surface.h"

namespace {

// One row of a table: a kind of entity and the function that makes the envelope for it. Rows are
// plain constants, so the tables can be constexpr and need no set-up at run time.
template <class Base>
struct EnvelopeClass {
    KxGe::EntityId kind;
    // The result is typed as the base, so that rows for different classes fit in one array.
    Base* (*make)(KxGeBinding);
};

// The tables name only Envelope. Base cannot be deduced from the argument; it comes from the type
// of the function pointer that the row is initializing. Envelope must derive from Base and have a
// constructor that takes a binding.
template <class Envelope, class Base>
Base* make(KxGeBinding binding) {
    return new Envelope(binding);
}

// clang-format off
constexpr EnvelopeClass<KxGeEntity2d> kClasses2d[] = {
    {KxGe::kPointEnt2d, make<KxGePointEnt2d>},
    {KxGe::kPosition2d, make<KxGePosition2d>},
    {KxGe::kBoundBlock2d, make<KxGeBoundBlock2d>},
    {KxGe::kClipBoundary2d, make<KxGeClipBoundary2d>},
    {KxGe::kPointOnCurve2d, make<KxGePointOnCurve2d>},
    {KxGe::kCurve2d, make<KxGeCurve2d>},
    {KxGe::kLinearEnt2d, make<KxGeLinearEnt2d>},
    {KxGe::kLine2d, make<KxGeLine2d>},
    {KxGe::kLineSeg2d, make<KxGeLineSeg2d>},
    {KxGe::kRay2d, make<KxGeRay2d>},
    {KxGe::kCircArc2d, make<KxGeCircArc2d>},
    {KxGe::kEllipArc2d, make<KxGeEllipArc2d>},
    {KxGe::kSplineEnt2d, make<KxGeSplineEnt2d>},
    {KxGe::kPolyline2d, make<KxGePolyline2d>},
    {KxGe::kNurbCurve2d, make<KxGeNurbCurve2d>},
    {KxGe::kCubicSplineCurve2d, make<KxGeCubicSplineCurve2d>},
    {KxGe::kCompositeCurve2d, make<KxGeCompositeCurve2d>},
    {KxGe::kOffsetCurve2d, make<KxGeOffsetCurve2d>},
    {KxGe::kHatch, make<KxGeHatch>},
    {KxGe::kCurveCurveInt2d, make<KxGeCurveCurveInt2d>},
};

// Rows are matched by exact kind, so their order has no effect as long as no kind appears twice. A
// new class needs a row here; without one, its entities get the envelope of the nearest ancestor
// that has a row.
constexpr EnvelopeClass<KxGeEntity3d> kClasses3d[] = {
    {KxGe::kPointEnt3d, make<KxGePointEnt3d>},
    {KxGe::kPosition3d, make<KxGePosition3d>},
    {KxGe::kBoundBlock3d, make<KxGeBoundBlock3d>},
    {KxGe::kPointOnCurve3d, make<KxGePointOnCurve3d>},
    {KxGe::kCurve3d, make<KxGeCurve3d>},
    {KxGe::kLinearEnt3d, make<KxGeLinearEnt3d>},
    {KxGe::kLine3d, make<KxGeLine3d>},
    {KxGe::kLineSeg3d, make<KxGeLineSeg3d>},
    {KxGe::kRay3d, make<KxGeRay3d>},
    {KxGe::kCircArc3d, make<KxGeCircArc3d>},
    {KxGe::kEllipArc3d, make<KxGeEllipArc3d>},
    {KxGe::kSplineEnt3d, make<KxGeSplineEnt3d>},
    {KxGe::kPolyline3d, make<KxGePolyline3d>},
    {KxGe::kNurbCurve3d, make<KxGeNurbCurve3d>},
    {KxGe::kCubicSplineCurve3d, make<KxGeCubicSplineCurve3d>},
    {KxGe::kAugPolyline3d, make<KxGeAugPolyline3d>},
    {KxGe::kDiscreteSpline3d, make<KxGeDiscreteSpline3d>},
    {KxGe::kCompositeCurve3d, make<KxGeCompositeCurve3d>},
    {KxGe::kOffsetCurve3d, make<KxGeOffsetCurve3d>},
    {KxGe::kCurveCurveInt3d, make<KxGeCurveCurveInt3d>},
    {KxGe::kPointOnSurface, make<KxGePointOnSurface>},
    {KxGe::kSurface, make<KxGeSurface>},
    {KxGe::kCone, make<KxGeCone>},
    {KxGe::kCylinder, make<KxGeCylinder>},
    {KxGe::kSphere, make<KxGeSphere>},
    {KxGe::kTorus, make<KxGeTorus>},
    {KxGe::kOffsetSurface, make<KxGeOffsetSurface>},
    {KxGe::kTrimmedSurface, make<KxGeTrimmedSurface>},
    {KxGe::kPlanarEnt, make<KxGePlanarEnt>},
    {KxGe::kPlane, make<KxGePlane>},
    {KxGe::kBoundedPlane, make<KxGeBoundedPlane>},
};
// clang-format on

/// A kind with no class of its own gets that of its nearest ancestor.
template <class Base, std::size_t kCount>
Base* newEnvelope(const EnvelopeClass<Base> (&classes)[kCount], KxGe::EntityId kind,
                  KxGeBinding binding) {
    // The whole table is searched for one kind before the walk goes up to the parent, which makes
    // the nearest ancestor win. For instance, a kind with no row whose parent is kCurve3d gets
    // KxGeCurve3d. Without a match the walk ends only at kImpObject, so the chain of parents must
    // lead there.
    for (; kind != KxGe::kImpObject; kind = KxGe::parentKind(kind)) {
        for (const auto& envelopeClass : classes) {
            if (envelopeClass.kind == kind) return envelopeClass.make(binding);
        }
    }
    // Reached when neither the kind nor an ancestor below kImpObject has a row, and at once for
    // kImpObject itself.
    return new Base(binding);
}

}  // namespace

KxGeEntity2d* KxGeEntity2d::newEntity2d(KxGeBinding binding) {
    // The binding must hold an implementation, since its type picks the row. kindIn2d is applied
    // first because the table lists kinds by their 2D names.
    return newEnvelope(kClasses2d, KxGe::kindIn2d(binding.imp->type()), binding);
}

KxGeEntity3d* KxGeEntity3d::newEntity3d(KxGeBinding binding) {
    return newEnvelope(kClasses3d, KxGe::kindIn3d(binding.imp->type()), binding);
}
