/*
 * Hands the operations of the public cylinder class over to the implementation object behind it,
 * found through impOf for each call, so a change made by a setter is what the next getter reads.
 * Construction binds a default implementation first and then sets the values given. Angles are
 * limits of u about the axis, while heightAt takes a value of v.
 */
#include "geometry/surfaces/cylinder.h"

#include "geometry/curves/linear_entity.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/surfaces/analytic/ruled_impl.h"

KxGeCylinder::KxGeCylinder() : KxGeSurface(KxGeBinding::owning(new Imp)) {}

// Starts as the default cylinder, so the implementation is already bound when set writes to it.
KxGeCylinder::KxGeCylinder(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis)
    : KxGeCylinder() {
    set(radius, origin, axis);
}

KxGeCylinder::KxGeCylinder(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis,
                           const KxGeVector3d& refAxis, const KxGeInterval& height,
                           double startAngle, double endAngle)
    : KxGeCylinder() {
    set(radius, origin, axis, refAxis, height, startAngle, endAngle);
}

double KxGeCylinder::radius() const {
    return impOf(*this).radius();
}

// The implementation calls this point its center; heights along the axis are measured from it.
KxGePoint3d KxGeCylinder::origin() const {
    return impOf(*this).center();
}

KxGeVector3d KxGeCylinder::axisOfSymmetry() const {
    return impOf(*this).axisOfSymmetry();
}

void KxGeCylinder::getAngles(double& start, double& end) const {
    impOf(*this).getAnglesInU(start, end);
}

void KxGeCylinder::getHeight(KxGeInterval& height) const {
    impOf(*this).getHeight(height);
}

double KxGeCylinder::heightAt(double v) const {
    return impOf(*this).heightAt(v);
}

KxGeVector3d KxGeCylinder::refAxis() const {
    return impOf(*this).refAxis();
}

bool KxGeCylinder::isOuterNormal() const {
    return impOf(*this).isOuterNormal();
}

bool KxGeCylinder::isClosedInU(const KxGeTol& tol) const {
    return impOf(*this).isClosedInU(tol);
}

bool KxGeCylinder::intersectWith(const KxGeLinearEnt3d& line, int& count, KxGePoint3d& first,
                                 KxGePoint3d& second, const KxGeTol& tol) const {
    return impOf(*this).intersectWith(impOf(line), count, first, second, tol);
}

// Returning the cylinder allows chained changes such as setRadius(2).setAngles(0, 1); each call is
// a separate change to the implementation.
KxGeCylinder& KxGeCylinder::setRadius(double radius) {
    impOf(*this).setRadius(radius);
    return *this;
}

KxGeCylinder& KxGeCylinder::setAngles(double start, double end) {
    impOf(*this).setAnglesInU(start, end);
    return *this;
}

KxGeCylinder& KxGeCylinder::setHeight(const KxGeInterval& height) {
    impOf(*this).setHeight(height);
    return *this;
}

KxGeCylinder& KxGeCylinder::set(double radius, const KxGePoint3d& origin,
                                const KxGeVector3d& axis) {
    impOf(*this).set(radius, origin, axis);
    return *this;
}

// Both axes have the same type, with the axis of symmetry first; swapped arguments would compile
// and describe another frame.
KxGeCylinder& KxGeCylinder::set(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis,
                                const KxGeVector3d& refAxis, const KxGeInterval& height,
                                double startAngle, double endAngle) {
    impOf(*this).set(radius, origin, axis, refAxis, height, startAngle, endAngle);
    return *this;
}
