/*
 * Forwards the public plane classes to one implementation class, KxGeImpPlanarEnt, which serves
 * both the infinite plane and the parallelogram. A constructor builds the implementation through
 * newPlane and hands the binding to the base class; later calls reach it through impOf, which also
 * unwraps the geometric objects among the arguments. What separates the two forms is a closing
 * flag, false from KxGePlane and true from KxGeBoundedPlane. The shared coordinate planes are
 * defined here too, and their order matters.
 */
#include "geometry/foundation/plane.h"

#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/foundation/plane_impl.h"

namespace {

// Picks the implementation's constructor by the arguments alone, so their number, order and types
// must match one exactly in meaning. The new object is handed straight to an owning binding, and
// no caller here deletes it.
template <class... Args>
KxGeBinding newPlane(const Args&... args) {
    return KxGeBinding::owning(new KxGeImpPlanarEnt(args...));
}

}  // namespace

// Never destroyed, so that objects which are linked to them may go in any order at exit.
const KxGePlane& KxGePlane::kXYPlane = *new KxGePlane(0, 0, 1, 0);
// The coefficients (1, 0, 0, 0) say x = 0, with the normal along x.
const KxGePlane& KxGePlane::kYZPlane = *new KxGePlane(1, 0, 0, 0);
// The coefficients (0, 1, 0, 0) say y = 0, so the normal points along positive y.
const KxGePlane& KxGePlane::kZXPlane = *new KxGePlane(0, 1, 0, 0);
// These three must stay below the planes they are taken from. Within one source file such
// initialisers run from top to bottom, and impOf needs a plane that already exists.
const KxGeImpPlanarEnt& KxGeImpPlanarEnt::kXYPlane = impOf(KxGePlane::kXYPlane);
const KxGeImpPlanarEnt& KxGeImpPlanarEnt::kYZPlane = impOf(KxGePlane::kYZPlane);
const KxGeImpPlanarEnt& KxGeImpPlanarEnt::kZXPlane = impOf(KxGePlane::kZXPlane);

KxGePoint3d KxGePlanarEnt::pointOnPlane() const {
    return impOf(*this).pointOnPlane();
}

KxGeVector3d KxGePlanarEnt::normal() const {
    return impOf(*this).normal();
}

void KxGePlanarEnt::getCoefficients(double& a, double& b, double& c, double& d) const {
    impOf(*this).getCoefficients(a, b, c, d);
}

void KxGePlanarEnt::getCoordSystem(KxGePoint3d& origin, KxGeVector3d& axis1,
                                   KxGeVector3d& axis2) const {
    impOf(*this).getCoordSystem(origin, axis1, axis2);
}

void KxGePlanarEnt::get(KxGePoint3d& origin, KxGeVector3d& uAxis, KxGeVector3d& vAxis) const {
    impOf(*this).get(origin, uAxis, vAxis);
}

// The origin is the middle argument here but the first one in the overload with axes. All three
// are points, so the compiler does not notice a swap.
void KxGePlanarEnt::get(KxGePoint3d& uPoint, KxGePoint3d& origin, KxGePoint3d& vPoint) const {
    impOf(*this).get(uPoint, origin, vPoint);
}

bool KxGePlanarEnt::isParallelTo(const KxGeLinearEnt3d& line, const KxGeTol& tol) const {
    return impOf(*this).isParallelTo(impOf(line), tol);
}

bool KxGePlanarEnt::isParallelTo(const KxGePlanarEnt& other, const KxGeTol& tol) const {
    return impOf(*this).isParallelTo(impOf(other), tol);
}

bool KxGePlanarEnt::isPerpendicularTo(const KxGeLinearEnt3d& line, const KxGeTol& tol) const {
    return impOf(*this).isPerpendicularTo(impOf(line), tol);
}

bool KxGePlanarEnt::isPerpendicularTo(const KxGePlanarEnt& other, const KxGeTol& tol) const {
    return impOf(*this).isPerpendicularTo(impOf(other), tol);
}

bool KxGePlanarEnt::isCoplanarTo(const KxGePlanarEnt& other, const KxGeTol& tol) const {
    return impOf(*this).isCoplanarTo(impOf(other), tol);
}

// Two points come back: the one on this entity as the result, the one on the line through
// pointOnLine.
KxGePoint3d KxGePlanarEnt::closestPointToLinearEnt(const KxGeLinearEnt3d& line,
                                                   KxGePoint3d& pointOnLine,
                                                   const KxGeTol& tol) const {
    return impOf(*this).closestPointTo(impOf(line), pointOnLine, tol);
}

// As for a line, the result lies on this entity and pointOnOther receives its partner on the other
// one.
KxGePoint3d KxGePlanarEnt::closestPointToPlanarEnt(const KxGePlanarEnt& other,
                                                   KxGePoint3d& pointOnOther,
                                                   const KxGeTol& tol) const {
    return impOf(*this).closestPntPlanarEnt(impOf(other), pointOnOther, tol);
}

bool KxGePlanarEnt::intersectWith(const KxGeLinearEnt3d& line, KxGePoint3d& point,
                                  const KxGeTol& tol) const {
    return impOf(*this).intersectWith(impOf(line), point, tol);
}

KxGePlane::KxGePlane() : KxGePlanarEnt(newPlane()) {}

KxGePlane::KxGePlane(const KxGePoint3d& origin, const KxGeVector3d& normal)
    : KxGePlanarEnt(newPlane(origin, normal)) {}

// The closing false makes the plane infinite; the same three points with true give the
// parallelogram of KxGeBoundedPlane.
KxGePlane::KxGePlane(const KxGePoint3d& uPoint, const KxGePoint3d& origin,
                     const KxGePoint3d& vPoint)
    : KxGePlanarEnt(newPlane(uPoint, origin, vPoint, false)) {}

KxGePlane::KxGePlane(const KxGePoint3d& origin, const KxGeVector3d& uAxis,
                     const KxGeVector3d& vAxis)
    : KxGePlanarEnt(newPlane(origin, uAxis, vAxis, false)) {}

// Needs no flag, as coefficients can describe only an infinite plane.
KxGePlane::KxGePlane(double a, double b, double c, double d)
    : KxGePlanarEnt(newPlane(a, b, c, d)) {}

KxGePlane& KxGePlane::set(const KxGePoint3d& origin, const KxGeVector3d& normal) {
    impOf(*this).set(origin, normal);
    return *this;
}

// The flag has to be passed again on each set by points or axes. With true, a KxGePlane would hold
// a bounded implementation.
KxGePlane& KxGePlane::set(const KxGePoint3d& uPoint, const KxGePoint3d& origin,
                          const KxGePoint3d& vPoint) {
    impOf(*this).set(uPoint, origin, vPoint, false);
    return *this;
}

KxGePlane& KxGePlane::set(const KxGePoint3d& origin, const KxGeVector3d& uAxis,
                          const KxGeVector3d& vAxis) {
    impOf(*this).set(origin, uAxis, vAxis, false);
    return *this;
}

// For example, (0, 0, 1, -5) is the plane z = 5, and (0, 0, 2, -10) describes the same one.
KxGePlane& KxGePlane::set(double a, double b, double c, double d) {
    impOf(*this).set(a, b, c, d);
    return *this;
}

double KxGePlane::signedDistanceTo(const KxGePoint3d& point) const {
    return impOf(*this).signedDistanceTo(point);
}

// The line is the caller's own object and is written through its implementation, so it has to
// exist beforehand.
bool KxGePlane::intersectWith(const KxGePlane& other, KxGeLine3d& line, const KxGeTol& tol) const {
    return impOf(*this).intersectWith(impOf(other), impOf(line), tol);
}

// The patch is bounded, so the result is a segment and not a line.
bool KxGePlane::intersectWith(const KxGeBoundedPlane& patch, KxGeLineSeg3d& segment,
                              const KxGeTol& tol) const {
    return impOf(*this).intersectWith(impOf(patch), impOf(segment), tol);
}

// The lone true is the flag for a bounded plane. Without it this would build the same
// implementation as the default KxGePlane.
KxGeBoundedPlane::KxGeBoundedPlane() : KxGePlanarEnt(newPlane(true)) {}

KxGeBoundedPlane::KxGeBoundedPlane(const KxGePoint3d& origin, const KxGeVector3d& uAxis,
                                   const KxGeVector3d& vAxis)
    : KxGePlanarEnt(newPlane(origin, uAxis, vAxis, true)) {}

KxGeBoundedPlane::KxGeBoundedPlane(const KxGePoint3d& uPoint, const KxGePoint3d& origin,
                                   const KxGePoint3d& vPoint)
    : KxGePlanarEnt(newPlane(uPoint, origin, vPoint, true)) {}

KxGeBoundedPlane& KxGeBoundedPlane::set(const KxGePoint3d& origin, const KxGeVector3d& uAxis,
                                        const KxGeVector3d& vAxis) {
    impOf(*this).set(origin, uAxis, vAxis, true);
    return *this;
}

// Passes true so that the entity stays a parallelogram, with the points in the same order as in
// the constructor: u point, origin, v point.
KxGeBoundedPlane& KxGeBoundedPlane::set(const KxGePoint3d& uPoint, const KxGePoint3d& origin,
                                        const KxGePoint3d& vPoint) {
    impOf(*this).set(uPoint, origin, vPoint, true);
    return *this;
}

// The same pair as in KxGePlane::intersectWith for a patch, but asked from the patch, so receiver
// and argument change places.
bool KxGeBoundedPlane::intersectWith(const KxGePlane& plane, KxGeLineSeg3d& segment,
                                     const KxGeTol& tol) const {
    return impOf(*this).intersectWith(impOf(plane), impOf(segment), tol);
}

// Both sides are bounded here, and the implementation learns that from the flags they were built
// or last set with.
bool KxGeBoundedPlane::intersectWith(const KxGeBoundedPlane& other, KxGeLineSeg3d& segment,
                                     const KxGeTol& tol) const {
    return impOf(*this).intersectWith(impOf(other), impOf(segment), tol);
}
