#pragma once

#include <cmath>

#include "geometry/foundation/context.h"

class KxGeMatrix2d;

/// A displacement or direction in the plane. No operation reports failure: degenerate input gives
/// the arithmetic result.
class KxGeVector2d {
public:
    constexpr KxGeVector2d() = default;
    constexpr KxGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    static const KxGeVector2d kIdentity;  ///< Of addition: the zero vector.
    static const KxGeVector2d kXAxis;
    static const KxGeVector2d kYAxis;

    KxGeVector2d& set(double xx, double yy) { return *this = {xx, yy}; }
    double operator[](unsigned index) const { return index == 0 ? x : y; }
    double& operator[](unsigned index) { return index == 0 ? x : y; }

    constexpr KxGeVector2d operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr KxGeVector2d operator/(double divisor) const { return {x / divisor, y / divisor}; }
    constexpr KxGeVector2d operator+(const KxGeVector2d& v) const { return {x + v.x, y + v.y}; }
    constexpr KxGeVector2d operator-(const KxGeVector2d& v) const { return {x - v.x, y - v.y}; }
    constexpr KxGeVector2d operator-() const { return {-x, -y}; }
    KxGeVector2d& operator*=(double factor) { return *this = *this * factor; }
    KxGeVector2d& operator/=(double divisor) { return *this = *this / divisor; }
    KxGeVector2d& operator+=(const KxGeVector2d& v) { return *this = *this + v; }
    KxGeVector2d& operator-=(const KxGeVector2d& v) { return *this = *this - v; }
    KxGeVector2d& setToSum(const KxGeVector2d& a, const KxGeVector2d& b) { return *this = a + b; }
    KxGeVector2d& setToProduct(const KxGeVector2d& v, double factor) { return *this = v * factor; }
    KxGeVector2d& negate() { return *this = -*this; }

    constexpr double dotProduct(const KxGeVector2d& v) const { return x * v.x + y * v.y; }
    constexpr double lengthSqrd() const { return dotProduct(*this); }
    double length() const { return std::sqrt(lengthSqrd()); }

    bool isEqualTo(const KxGeVector2d& v, const KxGeTol& tol = KxGeContext::gTol) const {
        return (*this - v).isZeroLength(tol);
    }
    bool operator==(const KxGeVector2d& v) const { return isEqualTo(v); }
    bool isZeroLength(const KxGeTol& tol = KxGeContext::gTol) const {
        return lengthSqrd() <= tol.equalVector() * tol.equalVector();
    }
    bool isUnitLength(const KxGeTol& tol = KxGeContext::gTol) const;
    bool isParallelTo(const KxGeVector2d& v, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isCodirectionalTo(const KxGeVector2d& v, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPerpendicularTo(const KxGeVector2d& v, const KxGeTol& tol = KxGeContext::gTol) const;

    /// A vector of zero length stays as it is.
    KxGeVector2d normal(const KxGeTol& tol = KxGeContext::gTol) const;
    KxGeVector2d& normalize(const KxGeTol& tol = KxGeContext::gTol) { return *this = normal(tol); }
    /// Turned a quarter turn counter-clockwise; not normalised.
    constexpr KxGeVector2d perpVector() const { return {-y, x}; }
    /// From 0 to 2 pi; 3 pi / 2 for the zero vector.
    double angle() const;
    /// From 0 to pi; pi when either vector is zero.
    double angleTo(const KxGeVector2d& v) const;

    /// Applies the linear part only.
    KxGeVector2d& setToProduct(const KxGeMatrix2d& matrix, const KxGeVector2d& v);
    KxGeVector2d& transformBy(const KxGeMatrix2d& matrix) { return setToProduct(matrix, *this); }
    KxGeVector2d& rotateBy(double angle);
    /// Reflects across a line of the given unit direction.
    KxGeVector2d& mirror(const KxGeVector2d& direction);

    /// The translation by this vector.
    operator KxGeMatrix2d() const;

    double x = 0;
    double y = 0;
};

inline constexpr KxGeVector2d KxGeVector2d::kIdentity{0, 0};
inline constexpr KxGeVector2d KxGeVector2d::kXAxis{1, 0};
inline constexpr KxGeVector2d KxGeVector2d::kYAxis{0, 1};

constexpr KxGeVector2d operator*(double factor, const KxGeVector2d& v) {
    return v * factor;
}
KxGeVector2d operator*(const KxGeMatrix2d& matrix, const KxGeVector2d& v);
