/*
 * Gives the plane its position type, with arithmetic that keeps points and vectors apart: the
 * difference of two points is a vector, and a point plus a vector is a point. The compound
 * operators build their result with the plain ones and then assign it to this point. Rotation and
 * scaling act on the vector from a centre, while matrices go through setToProduct.
 */
#pragma once

#include "geometry/foundation/vector2d.h"

class KxGeLine2d;

/// A position in the plane. Points compare within the equal-point tolerance.
class KxGePoint2d {
public:
    constexpr KxGePoint2d() = default;
    constexpr KxGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const KxGePoint2d kOrigin;

    KxGePoint2d& set(double xx, double yy) { return *this = {xx, yy}; }
    // Index 0 is x and any other index is y; there is no range check.
    double operator[](unsigned index) const { return index == 0 ? x : y; }
    double& operator[](unsigned index) { return index == 0 ? x : y; }

    constexpr KxGePoint2d operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr KxGePoint2d operator/(double divisor) const { return {x / divisor, y / divisor}; }
    constexpr KxGePoint2d operator+(const KxGeVector2d& v) const { return {x + v.x, y + v.y}; }
    constexpr KxGePoint2d operator-(const KxGeVector2d& v) const { return {x - v.x, y - v.y}; }
    constexpr KxGeVector2d operator-(const KxGePoint2d& p) const { return {x - p.x, y - p.y}; }
    KxGePoint2d& operator*=(double factor) { return *this = *this * factor; }
    KxGePoint2d& operator/=(double divisor) { return *this = *this / divisor; }
    KxGePoint2d& operator+=(const KxGeVector2d& v) { return *this = *this + v; }
    KxGePoint2d& operator-=(const KxGeVector2d& v) { return *this = *this - v; }
    KxGePoint2d& setToSum(const KxGePoint2d& p, const KxGeVector2d& v) { return *this = p + v; }
    constexpr KxGeVector2d asVector() const { return {x, y}; }
    double distanceTo(const KxGePoint2d& p) const { return (*this - p).length(); }

    // Compares squares to spare a square root, and a gap equal to the tolerance still counts as
    // equal. Equality does not chain: points at 0, 0.8 and 1.6 tolerances are equal to their
    // neighbours, but the first is not equal to the last.
    bool isEqualTo(const KxGePoint2d& p, const KxGeTol& tol = KxGeContext::gTol) const {
        return (*this - p).lengthSqrd() <= tol.equalPoint() * tol.equalPoint();
    }
    bool operator==(const KxGePoint2d& p) const { return isEqualTo(p); }

    /// Applies the whole matrix, with the perspective division when it has one.
    KxGePoint2d& setToProduct(const KxGeMatrix2d& matrix, const KxGePoint2d& p);
    // Source and target are the same object here, so setToProduct must finish reading p before it
    // writes.
    KxGePoint2d& transformBy(const KxGeMatrix2d& matrix) { return setToProduct(matrix, *this); }
    KxGePoint2d& rotateBy(double angle, const KxGePoint2d& center = kOrigin) {
        return *this = center + (*this - center).rotateBy(angle);
    }
    // Only the arm from the centre is scaled: (3, 1) by 2 about (1, 1) has the arm (2, 0), which
    // becomes (4, 0) and gives (5, 1).
    KxGePoint2d& scaleBy(double factor, const KxGePoint2d& center = kOrigin) {
        return *this = center + (*this - center) * factor;
    }
    KxGePoint2d& mirror(const KxGeLine2d& line);

    double x = 0;
    double y = 0;
};

// Defined here because a class cannot hold a constexpr object of its own type while its body is
// still incomplete.
inline constexpr KxGePoint2d KxGePoint2d::kOrigin{0, 0};

KxGePoint2d operator*(const KxGeMatrix2d& matrix, const KxGePoint2d& p);
