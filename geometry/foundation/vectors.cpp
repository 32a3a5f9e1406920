/*
 * Answers questions of direction and length about plane and space vectors, and rotates, mirrors
 * and projects them. Both dimensions share the templates in the unnamed namespace, so a change to
 * one of those tests alters both classes. The direction tests scale their operands through
 * normal(), which leads back to normalized() and its tolerance. The in-place operations finish
 * reading the old components before they overwrite them, then return the vector itself for
 * chaining.
 */
#include "geometry/foundation/constants.h"
#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/matrix3d.h"
#include "geometry/foundation/quaternion.h"

namespace {

// A vector no longer than the tolerance comes back unchanged, so callers cannot count on unit
// length.
template <class Vector>
Vector normalized(const Vector& v, const KxGeTol& tol) {
    const double length = v.length();
    return length > tol.equalVector() ? v * (1 / length) : v;
}

// Compares the vector with its own unit form. The first test keeps short vectors, zero included,
// away from the division.
template <class Vector>
bool hasUnitLength(const Vector& v, const KxGeTol& tol) {
    constexpr double kClearlyShort = 0.5;
    const double length = v.length();
    return length > kClearlyShort && v.isEqualTo(v / length, tol);
}

template <class Vector>
bool areCodirectional(const Vector& a, const Vector& b, const KxGeTol& tol) {
    return (a.normal() - b.normal()).length() <= tol.equalVector();
}

template <class Vector>
bool areParallel(const Vector& a, const Vector& b, const KxGeTol& tol) {
    const Vector unitA = a.normal();
    Vector unitB = b.normal();
    // Opposite directions count as parallel too: (1, 0) and (-2, 0) have a negative dot product,
    // so the second unit vector is flipped and the difference becomes zero.
    if (unitA.dotProduct(unitB) < 0) unitB.negate();
    return (unitA - unitB).length() <= tol.equalVector();
}

template <class Vector>
bool arePerpendicular(const Vector& a, const Vector& b, const KxGeTol& tol) {
    return std::abs(a.normal().dotProduct(b.normal())) <= tol.equalVector();
}

template <class Vector>
double cosineBetween(const Vector& a, const Vector& b) {
    return a.dotProduct(b) / (b.length() * a.length());
}

// Rounding can push the cosine of parallel vectors slightly past 1 or -1, where std::acos would
// give NaN.
double angleOfCosine(double cosine) {
    if (cosine > 1) return 0;
    return cosine >= -1 ? std::acos(cosine) : KxGe::kPi;
}

}  // namespace

bool KxGeVector2d::isUnitLength(const KxGeTol& tol) const {
    return hasUnitLength(*this, tol);
}

bool KxGeVector2d::isParallelTo(const KxGeVector2d& v, const KxGeTol& tol) const {
    return areParallel(*this, v, tol);
}

bool KxGeVector2d::isCodirectionalTo(const KxGeVector2d& v, const KxGeTol& tol) const {
    return areCodirectional(*this, v, tol);
}

bool KxGeVector2d::isPerpendicularTo(const KxGeVector2d& v, const KxGeTol& tol) const {
    return arePerpendicular(*this, v, tol);
}

KxGeVector2d KxGeVector2d::normal(const KxGeTol& tol) const {
    return normalized(*this, tol);
}

// std::atan covers only the right half plane, so a negative x adds half a turn and a negative
// result a full one. For (-1, 1) it gives -45 degrees, which becomes 135; for (1, -1) the same -45
// becomes 315.
double KxGeVector2d::angle() const {
    constexpr double kVertical = 1e-10;
    if (std::abs(x) <= kVertical) return y > 0 ? KxGe::kHalfPi : 3 * KxGe::kHalfPi;
    double result = std::atan(y / x);
    if (x < 0) result += KxGe::kPi;
    return result < 0 ? result + KxGe::kTwoPi : result;
}

double KxGeVector2d::angleTo(const KxGeVector2d& v) const {
    return angleOfCosine(cosineBetween(*this, v));
}

KxGeVector2d& KxGeVector2d::rotateBy(double angle) {
    return *this = *this * std::cos(angle) + perpVector() * std::sin(angle);
}

// Keeps the part along the direction and reverses the part across it. The direction must have unit
// length, as it is not normalized here. About (1, 0), (3, 4) becomes (3, -4).
KxGeVector2d& KxGeVector2d::mirror(const KxGeVector2d& direction) {
    const KxGeVector2d across = direction.perpVector();
    return *this = direction * dotProduct(direction) - across * dotProduct(across);
}

KxGeVector2d::operator KxGeMatrix2d() const {
    return KxGeMatrix2d::translation(*this);
}

// Compares magnitudes, and a tie goes to the lower index: (2, -5, 5) answers 1.
unsigned KxGeVector3d::largestElement() const {
    const unsigned ofTwo = std::abs(y) > std::abs(x) ? 1 : 0;
    return std::abs(z) > std::abs((*this)[ofTwo]) ? 2 : ofTwo;
}

bool KxGeVector3d::isUnitLength(const KxGeTol& tol) const {
    return hasUnitLength(*this, tol);
}

bool KxGeVector3d::isParallelTo(const KxGeVector3d& v, const KxGeTol& tol) const {
    return areParallel(*this, v, tol);
}

bool KxGeVector3d::isCodirectionalTo(const KxGeVector3d& v, const KxGeTol& tol) const {
    return areCodirectional(*this, v, tol);
}

bool KxGeVector3d::isPerpendicularTo(const KxGeVector3d& v, const KxGeTol& tol) const {
    return arePerpendicular(*this, v, tol);
}

KxGeVector3d KxGeVector3d::normal(const KxGeTol& tol) const {
    return normalized(*this, tol);
}

KxGeVector3d KxGeVector3d::perpVector() const {
    KxGeVector3d result;
    KxGeContext::gOrthoVector(*this, result);
    return result.normal(KxGeTol());
}

double KxGeVector3d::angleTo(const KxGeVector3d& v) const {
    return angleOfCosine(cosineBetween(*this, v));
}

double KxGeVector3d::angleTo(const KxGeVector3d& v, const KxGeVector3d& reference) const {
    const double cosine = cosineBetween(*this, v);
    const double angle = angleOfCosine(cosine);
    // Past a cosine of 1 the vectors are parallel but for rounding, and the sign of their cross
    // product is noise that could turn an angle of 0 into a full turn. From X to -Y about Z the
    // cross product points along -Z, so 90 degrees becomes 270.
    const bool clockwise = std::abs(cosine) <= 1 && crossProduct(v).dotProduct(reference) < 0;
    return clockwise ? KxGe::kTwoPi - angle : angle;
}

KxGeMatrix3d KxGeVector3d::rotateTo(const KxGeVector3d& v, const KxGeVector3d& axis) const {
    return KxGeQuaternion(*this, v, axis);
}

// Only the part across the axis turns; the part along it is added back unchanged. The axis may
// have any length that normal() can scale.
KxGeVector3d& KxGeVector3d::rotateBy(double angle, const KxGeVector3d& axis) {
    const KxGeVector3d unitAxis = axis.normal();
    const KxGeVector3d along = unitAxis * dotProduct(unitAxis);
    const KxGeVector3d across = *this - along;
    return *this =
               along + across * std::cos(angle) + unitAxis.crossProduct(across) * std::sin(angle);
}

KxGeVector3d& KxGeVector3d::mirror(const KxGeVector3d& planeNormal) {
    return *this -= planeNormal * (2 * dotProduct(planeNormal));
}

// Slides the vector along the direction until its dot product with the normal is zero. The
// direction must not be parallel to the plane, or the divisor is zero. With normal (0, 0, 1) and
// direction (1, 0, 1), (1, 0, 2) moves back twice the direction to (-1, 0, 0).
KxGeVector3d KxGeVector3d::project(const KxGeVector3d& planeNormal,
                                   const KxGeVector3d& direction) const {
    return *this - direction * (dotProduct(planeNormal) / direction.dotProduct(planeNormal));
}

KxGeVector3d KxGeVector3d::orthoProject(const KxGeVector3d& planeNormal) const {
    return project(planeNormal, planeNormal);
}

KxGeVector3d::operator KxGeMatrix3d() const {
    return KxGeMatrix3d::translation(*this);
}
