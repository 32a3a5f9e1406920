/*
 * Forwards the public cone interface to an implementation object, which impOf fetches from the
 * handle for each call; no geometry is computed and no argument is checked at this level. The
 * constructors first have the default constructor bind a new implementation and then fill it
 * through set. The setters return the cone itself, so that calls can be chained.
 */
#include "geometry/surfaces/cone.h"

#include "geometry/curves/linear_entity.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/surfaces/analytic/ruled_impl.h"

KxGeCone::KxGeCone() : KxGeSurface(KxGeBinding::owning(new Imp)) {}

// The delegated constructor has finished before the body runs, so set finds an implementation to
// write to, and an exception from set still runs the destructor.
KxGeCone::KxGeCone(double cosine, double sine, const KxGePoint3d& baseCenter, double baseRadius,
                   const KxGeVector3d& axis)
    : KxGeCone() {
    set(cosine, sine, baseCenter, baseRadius, axis);
}

KxGeCone::KxGeCone(double cosine, double sine, const KxGePoint3d& baseCenter, double baseRadius,
                   const KxGeVector3d& axis, const KxGeVector3d& refAxis,
                   const KxGeInterval& height, double startAngle, double endAngle)
    : KxGeCone() {
    set(cosine, sine, baseCenter, baseRadius, axis, refAxis, height, startAngle, endAngle);
}

double KxGeCone::baseRadius() const {
    return impOf(*this).radius();
}

KxGePoint3d KxGeCone::baseCenter() const {
    return impOf(*this).center();
}

KxGePoint3d KxGeCone::apex() const {
    return impOf(*this).apex();
}

double KxGeCone::halfAngle() const {
    return impOf(*this).halfAngle();
}

// Cosine comes before sine here as in set, so the two results can be handed back in the same
// order.
void KxGeCone::getHalfAngle(double& cosine, double& sine) const {
    impOf(*this).getHalfAngle(cosine, sine);
}

KxGeVector3d KxGeCone::axisOfSymmetry() const {
    return impOf(*this).axisOfSymmetry();
}

// These are the limits of u about the axis, not the angle that halfAngle returns.
void KxGeCone::getAngles(double& start, double& end) const {
    impOf(*this).getAnglesInU(start, end);
}

void KxGeCone::getHeight(KxGeInterval& height) const {
    impOf(*this).getHeight(height);
}

double KxGeCone::heightAt(double v) const {
    return impOf(*this).heightAt(v);
}

KxGeVector3d KxGeCone::refAxis() const {
    return impOf(*this).refAxis();
}

bool KxGeCone::isOuterNormal() const {
    return impOf(*this).isOuterNormal();
}

bool KxGeCone::isClosedInU(const KxGeTol& tol) const {
    return impOf(*this).isClosedInU(tol);
}

// The line is unwrapped as well, because the implementation works on implementation objects; the
// result and the outputs pass through unchanged.
bool KxGeCone::intersectWith(const KxGeLinearEnt3d& line, int& count, KxGePoint3d& first,
                             KxGePoint3d& second, const KxGeTol& tol) const {
    return impOf(*this).intersectWith(impOf(line), count, first, second, tol);
}

KxGeCone& KxGeCone::setBaseRadius(double radius) {
    impOf(*this).setRadius(radius);
    return *this;
}

KxGeCone& KxGeCone::setAngles(double start, double end) {
    impOf(*this).setAnglesInU(start, end);
    return *this;
}

KxGeCone& KxGeCone::setHeight(const KxGeInterval& height) {
    impOf(*this).setHeight(height);
    return *this;
}

// Reference axis, height and angles are not passed on, so the implementation's shorter overload
// decides what becomes of them.
KxGeCone& KxGeCone::set(double cosine, double sine, const KxGePoint3d& baseCenter,
                        double baseRadius, const KxGeVector3d& axis) {
    impOf(*this).set(cosine, sine, baseCenter, baseRadius, axis);
    return *this;
}

KxGeCone& KxGeCone::set(double cosine, double sine, const KxGePoint3d& baseCenter,
                        double baseRadius, const KxGeVector3d& axis, const KxGeVector3d& refAxis,
                        const KxGeInterval& height, double startAngle, double endAngle) {
    impOf(*this).set(cosine, sine, baseCenter, baseRadius, axis, refAxis, height, startAngle,
                     endAngle);
    return *this;
}
