/*
 * Implements the sphere by forwarding: queries and setters go through impOf(*this) to the
 * implementation object that the default constructor allocates. The other constructors delegate to
 * that one first and then call set, so the implementation exists before a value is written to it.
 * Setters return the sphere itself, which lets calls be chained.
 */
#include "geometry/surfaces/sphere.h"

#include "geometry/curves/linear_entity.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/surfaces/analytic/round_impl.h"

KxGeSphere::KxGeSphere() : KxGeSurface(KxGeBinding::owning(new Imp)) {}

KxGeSphere::KxGeSphere(double radius, const KxGePoint3d& center) : KxGeSphere() {
    set(radius, center);
}

// Four adjacent doubles close the list, in the order start U, end U, start V, end V. A swapped
// pair still compiles, as do swapped axes.
KxGeSphere::KxGeSphere(double radius, const KxGePoint3d& center, const KxGeVector3d& northAxis,
                       const KxGeVector3d& refAxis, double startU, double endU, double startV,
                       double endV)
    : KxGeSphere() {
    set(radius, center, northAxis, refAxis, startU, endU, startV, endV);
}

double KxGeSphere::radius() const {
    // The sphere's radius is the minor radius of the implementation. setRadius writes through the
    // same name, so the two must change together.
    return impOf(*this).minorRadius();
}

KxGeVector3d KxGeSphere::northAxis() const {
    return impOf(*this).axisOfSymmetry();
}

KxGePoint3d KxGeSphere::northPole() const {
    return impOf(*this).northPole();
}

KxGePoint3d KxGeSphere::southPole() const {
    return impOf(*this).southPole();
}

KxGePoint3d KxGeSphere::center() const {
    return impOf(*this).center();
}

void KxGeSphere::getAnglesInU(double& start, double& end) const {
    impOf(*this).getAnglesInU(start, end);
}

void KxGeSphere::getAnglesInV(double& start, double& end) const {
    impOf(*this).getAnglesInV(start, end);
}

KxGeVector3d KxGeSphere::refAxis() const {
    return impOf(*this).refAxis();
}

bool KxGeSphere::isOuterNormal() const {
    return impOf(*this).isOuterNormal();
}

bool KxGeSphere::isClosedInU(const KxGeTol& tol) const {
    return impOf(*this).isClosedInU(tol);
}

bool KxGeSphere::intersectWith(const KxGeLinearEnt3d& line, int& count, KxGePoint3d& first,
                               KxGePoint3d& second, const KxGeTol& tol) const {
    // The line is unwrapped as well, so the work is done between two implementation objects. Two
    // point slots are enough: a sphere of radius 5 at the origin and the line x = 3, z = 0 meet at
    // (3, 4, 0) and (3, -4, 0).
    return impOf(*this).intersectWith(impOf(line), count, first, second, tol);
}

KxGeSphere& KxGeSphere::setRadius(double radius) {
    impOf(*this).setMinorRadius(radius);
    return *this;
}

KxGeSphere& KxGeSphere::setAnglesInU(double start, double end) {
    impOf(*this).setAnglesInU(start, end);
    return *this;
}

KxGeSphere& KxGeSphere::setAnglesInV(double start, double end) {
    impOf(*this).setAnglesInV(start, end);
    return *this;
}

KxGeSphere& KxGeSphere::set(double radius, const KxGePoint3d& center) {
    impOf(*this).set(radius, center);
    return *this;
}

KxGeSphere& KxGeSphere::set(double radius, const KxGePoint3d& center, const KxGeVector3d& northAxis,
                            const KxGeVector3d& refAxis, double startU, double endU, double startV,
                            double endV) {
    impOf(*this).set(radius, center, northAxis, refAxis, startU, endU, startV, endV);
    return *this;
}
