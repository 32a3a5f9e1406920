/*
 * Gives the torus its public interface on top of an implementation object, which does the
 * geometry. One constructor allocates that object and the other two delegate to it, then pass
 * their arguments to the matching set overload. Reads and writes both reach the implementation
 * through impOf, and a setter hands back the same torus for further calls.
 */
#include "geometry/surfaces/torus.h"

#include "geometry/curves/linear_entity.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/surfaces/analytic/round_impl.h"

KxGeTorus::KxGeTorus() : KxGeSurface(KxGeBinding::owning(new Imp)) {}

// The delegated constructor has finished by the time set runs, so the object counts as constructed
// and its destructor runs if set throws.
KxGeTorus::KxGeTorus(double majorRadius, double minorRadius, const KxGePoint3d& center,
                     const KxGeVector3d& axis)
    : KxGeTorus() {
    set(majorRadius, minorRadius, center, axis);
}

// The major radius comes before the minor one, and the U angles before the V angles. All six are
// plain doubles, so the compiler does not notice a wrong order.
KxGeTorus::KxGeTorus(double majorRadius, double minorRadius, const KxGePoint3d& center,
                     const KxGeVector3d& axis, const KxGeVector3d& refAxis, double startU,
                     double endU, double startV, double endV)
    : KxGeTorus() {
    set(majorRadius, minorRadius, center, axis, refAxis, startU, endU, startV, endV);
}

double KxGeTorus::majorRadius() const {
    return impOf(*this).majorRadius();
}

double KxGeTorus::minorRadius() const {
    return impOf(*this).minorRadius();
}

KxGeVector3d KxGeTorus::axisOfSymmetry() const {
    return impOf(*this).axisOfSymmetry();
}

KxGePoint3d KxGeTorus::center() const {
    return impOf(*this).center();
}

void KxGeTorus::getAnglesInU(double& start, double& end) const {
    impOf(*this).getAnglesInU(start, end);
}

void KxGeTorus::getAnglesInV(double& start, double& end) const {
    impOf(*this).getAnglesInV(start, end);
}

KxGeVector3d KxGeTorus::refAxis() const {
    return impOf(*this).refAxis();
}

bool KxGeTorus::isOuterNormal() const {
    return impOf(*this).isOuterNormal();
}

bool KxGeTorus::isClosedInU(const KxGeTol& tol) const {
    return impOf(*this).isClosedInU(tol);
}

bool KxGeTorus::isClosedInV(const KxGeTol& tol) const {
    return impOf(*this).isClosedInV(tol);
}

bool KxGeTorus::intersectWith(const KxGeLinearEnt3d& line, int& count, KxGePoint3d& first,
                              KxGePoint3d& second, KxGePoint3d& third, KxGePoint3d& fourth,
                              const KxGeTol& tol) const {
    // A line can cross the tube twice on each side of the hole, hence four point slots. With major
    // radius 5, minor radius 1, the center at the origin and z as the axis, the x axis meets the
    // torus at x = -6, -4, 4 and 6.
    return impOf(*this).intersectWith(impOf(line), count, first, second, third, fourth, tol);
}

KxGeTorus& KxGeTorus::setMajorRadius(double radius) {
    impOf(*this).setMajorRadius(radius);
    return *this;
}

KxGeTorus& KxGeTorus::setMinorRadius(double radius) {
    impOf(*this).setMinorRadius(radius);
    return *this;
}

KxGeTorus& KxGeTorus::setAnglesInU(double start, double end) {
    impOf(*this).setAnglesInU(start, end);
    return *this;
}

KxGeTorus& KxGeTorus::setAnglesInV(double start, double end) {
    impOf(*this).setAnglesInV(start, end);
    return *this;
}

KxGeTorus& KxGeTorus::set(double majorRadius, double minorRadius, const KxGePoint3d& center,
                          const KxGeVector3d& axis) {
    impOf(*this).set(majorRadius, minorRadius, center, axis);
    return *this;
}

KxGeTorus& KxGeTorus::set(double majorRadius, double minorRadius, const KxGePoint3d& center,
                          const KxGeVector3d& axis, const KxGeVector3d& refAxis, double startU,
                          double endU, double startV, double endV) {
    impOf(*this).set(majorRadius, minorRadius, center, axis, refAxis, startU, endU, startV, endV);
    return *this;
}
