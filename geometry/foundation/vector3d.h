#pragma once

#include <cmath>

#include "geometry/foundation/context.h"

class KxGeMatrix3d;
class KxGePlanarEnt;
class KxGeVector2d;

/// A displacement or direction in space. No operation reports failure: degenerate input gives the
/// arithmetic result.
class KxGeVector3d {
public:
    constexpr KxGeVector3d() = default;
    constexpr KxGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    /// The vector with the given components along the plane's two parameter axes.
    KxGeVector3d(const KxGePlanarEnt& plane, const KxGeVector2d& v) { set(plane, v); }

    static const KxGeVector3d kIdentity;  ///< Of addition: the zero vector.
    static const KxGeVector3d kXAxis;
    static const KxGeVector3d kYAxis;
    static const KxGeVector3d kZAxis;

    KxGeVector3d& set(double xx, double yy, double zz) { return *this = {xx, yy, zz}; }
    KxGeVector3d& set(const KxGePlanarEnt& plane, const KxGeVector2d& v);
    double operator[](unsigned index) const { return index == 0 ? x : index == 1 ? y : z; }
    double& operator[](unsigned index) { return index == 0 ? x : index == 1 ? y : z; }

    constexpr KxGeVector3d operator*(double factor) const {
        return {x * factor, y * factor, z * factor};
    }
    constexpr KxGeVector3d operator/(double divisor) const {
        return {x / divisor, y / divisor, z / divisor};
    }
    constexpr KxGeVector3d operator+(const KxGeVector3d& v) const {
        return {x + v.x, y + v.y, z + v.z};
    }
    constexpr KxGeVector3d operator-(const KxGeVector3d& v) const {
        return {x - v.x, y - v.y, z - v.z};
    }
    constexpr KxGeVector3d operator-() const { return {-x, -y, -z}; }
    KxGeVector3d& operator*=(double factor) { return *this = *this * factor; }
    KxGeVector3d& operator/=(double divisor) { return *this = *this / divisor; }
    KxGeVector3d& operator+=(const KxGeVector3d& v) { return *this = *this + v; }
    KxGeVector3d& operator-=(const KxGeVector3d& v) { return *this = *this - v; }
    KxGeVector3d& setToSum(const KxGeVector3d& a, const KxGeVector3d& b) { return *this = a + b; }
    KxGeVector3d& setToProduct(const KxGeVector3d& v, double factor) { return *this = v * factor; }
    KxGeVector3d& negate() { return *this = -*this; }

    constexpr double dotProduct(const KxGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr KxGeVector3d crossProduct(const KxGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    constexpr double lengthSqrd() const { return dotProduct(*this); }
    double length() const { return std::sqrt(lengthSqrd()); }
    /// The index of the coordinate of greatest magnitude; the lower index on a tie.
    unsigned largestElement() const;

    bool isEqualTo(const KxGeVector3d& v, const KxGeTol& tol = KxGeContext::gTol) const {
        return (*this - v).isZeroLength(tol);
    }
    bool operator==(const KxGeVector3d& v) const { return isEqualTo(v); }
    bool isZeroLength(const KxGeTol& tol = KxGeContext::gTol) const {
        return lengthSqrd() <= tol.equalVector() * tol.equalVector();
    }
    bool isUnitLength(const KxGeTol& tol = KxGeContext::gTol) const;
    bool isParallelTo(const KxGeVector3d& v, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isCodirectionalTo(const KxGeVector3d& v, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPerpendicularTo(const KxGeVector3d& v, const KxGeTol& tol = KxGeContext::gTol) const;

    /// A vector of zero length stays as it is.
    KxGeVector3d normal(const KxGeTol& tol = KxGeContext::gTol) const;
    KxGeVector3d& normalize(const KxGeTol& tol = KxGeContext::gTol) { return *this = normal(tol); }
    /// The unit perpendicular that KxGeContext::gOrthoVector picks.
    KxGeVector3d perpVector() const;
    /// From 0 to pi; pi when either vector is zero.
    double angleTo(const KxGeVector3d& v) const;
    /// From 0 to 2 pi, counter-clockwise about the reference vector.
    double angleTo(const KxGeVector3d& v, const KxGeVector3d& reference) const;
    double angleOnPlane(const KxGePlanarEnt& plane) const;
    /// The rotation that turns this direction into v's. The axis serves when they are opposite.
    KxGeMatrix3d rotateTo(const KxGeVector3d& v, const KxGeVector3d& axis = kIdentity) const;

    /// Applies the linear part only.
    KxGeVector3d& setToProduct(const KxGeMatrix3d& matrix, const KxGeVector3d& v);
    KxGeVector3d& transformBy(const KxGeMatrix3d& matrix) { return setToProduct(matrix, *this); }
    KxGeVector3d& rotateBy(double angle, const KxGeVector3d& axis);
    /// Reflects in a plane of the given unit normal.
    KxGeVector3d& mirror(const KxGeVector3d& planeNormal);
    KxGeVector3d project(const KxGeVector3d& planeNormal, const KxGeVector3d& direction) const;
    KxGeVector3d orthoProject(const KxGeVector3d& planeNormal) const;

    /// The components along the plane's parameter axes, which need be neither unit nor square.
    KxGeVector2d convert2d(const KxGePlanarEnt& plane) const;
    /// The translation by this vector.
    operator KxGeMatrix3d() const;

    double x = 0;
    double y = 0;
    double z = 0;
};

inline constexpr KxGeVector3d KxGeVector3d::kIdentity{0, 0, 0};
inline constexpr KxGeVector3d KxGeVector3d::kXAxis{1, 0, 0};
inline constexpr KxGeVector3d KxGeVector3d::kYAxis{0, 1, 0};
inline constexpr KxGeVector3d KxGeVector3d::kZAxis{0, 0, 1};

constexpr KxGeVector3d operator*(double factor, const KxGeVector3d& v) {
    return v * factor;
}
KxGeVector3d operator*(const KxGeMatrix3d& matrix, const KxGeVector3d& v);
