/*
 * Gives space its position type, with the same split between points and vectors: two points differ
 * by a vector, and only a vector can be added to a point. A point can also be made from two
 * parameters in a planar entity, and convert2d leads back from space to such parameters. Changes
 * are made in place and return this point, so calls can be chained, whereas the projections are
 * const and return a new point.
 */
#pragma once

#include "geometry/foundation/vector3d.h"

class KxGePlane;
// A declaration is enough here, since the planar point appears below only by reference and as a
// return type.
class KxGePoint2d;

/// A position in space. Points compare within the equal-point tolerance.
class KxGePoint3d {
public:
    constexpr KxGePoint3d() = default;
    constexpr KxGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    /// The point of the plane that has the given parameters.
    KxGePoint3d(const KxGePlanarEnt& plane, const KxGePoint2d& p) { set(plane, p); }

    static const KxGePoint3d kOrigin;

    KxGePoint3d& set(double xx, double yy, double zz) { return *this = {xx, yy, zz}; }
    KxGePoint3d& set(const KxGePlanarEnt& plane, const KxGePoint2d& p);
    // Index 0 is x, 1 is y, and any other index is z, without a range check.
    double operator[](unsigned index) const { return index == 0 ? x : index == 1 ? y : z; }
    double& operator[](unsigned index) { return index == 0 ? x : index == 1 ? y : z; }

    constexpr KxGePoint3d operator*(double factor) const {
        return {x * factor, y * factor, z * factor};
    }
    constexpr KxGePoint3d operator/(double divisor) const {
        return {x / divisor, y / divisor, z / divisor};
    }
    constexpr KxGePoint3d operator+(const KxGeVector3d& v) const {
        return {x + v.x, y + v.y, z + v.z};
    }
    constexpr KxGePoint3d operator-(const KxGeVector3d& v) const {
        return {x - v.x, y - v.y, z - v.z};
    }
    constexpr KxGeVector3d operator-(const KxGePoint3d& p) const {
        return {x - p.x, y - p.y, z - p.z};
    }
    KxGePoint3d& operator*=(double factor) { return *this = *this * factor; }
    KxGePoint3d& operator/=(double divisor) { return *this = *this / divisor; }
    KxGePoint3d& operator+=(const KxGeVector3d& v) { return *this = *this + v; }
    KxGePoint3d& operator-=(const KxGeVector3d& v) { return *this = *this - v; }
    KxGePoint3d& setToSum(const KxGePoint3d& p, const KxGeVector3d& v) { return *this = p + v; }
    constexpr KxGeVector3d asVector() const { return {x, y, z}; }
    double distanceTo(const KxGePoint3d& p) const { return (*this - p).length(); }

    // The gap is the straight distance, not a test of each coordinate: with offsets of 0.7
    // tolerance on all three axes the distance is about 1.21 tolerances, so the points differ.
    bool isEqualTo(const KxGePoint3d& p, const KxGeTol& tol = KxGeContext::gTol) const {
        return (*this - p).lengthSqrd() <= tol.equalPoint() * tol.equalPoint();
    }
    bool operator==(const KxGePoint3d& p) const { return isEqualTo(p); }

    /// Applies the whole matrix, with the perspective division when it has one.
    KxGePoint3d& setToProduct(const KxGeMatrix3d& matrix, const KxGePoint3d& p);
    // Passes this point as both source and target, so setToProduct may not write a coordinate
    // while it still has to read the old one.
    KxGePoint3d& transformBy(const KxGeMatrix3d& matrix) { return setToProduct(matrix, *this); }
    // The axis gives only a direction; the centre places it in space. The arm from the centre is
    // turned and then added back, so the centre itself stays where it is.
    KxGePoint3d& rotateBy(double angle, const KxGeVector3d& axis,
                          const KxGePoint3d& center = kOrigin) {
        return *this = center + (*this - center).rotateBy(angle, axis);
    }
    // A factor of 0 moves the point onto the centre, and -1 carries it to the opposite side at the
    // same distance.
    KxGePoint3d& scaleBy(double factor, const KxGePoint3d& center = kOrigin) {
        return *this = center + (*this - center) * factor;
    }
    KxGePoint3d& mirror(const KxGePlane& plane);
    KxGePoint3d project(const KxGePlane& plane, const KxGeVector3d& direction) const;
    KxGePoint3d orthoProject(const KxGePlane& plane) const;

    /// The parameters, in the plane, of this point's shadow on it.
    KxGePoint2d convert2d(const KxGePlanarEnt& plane) const;

    double x = 0;
    double y = 0;
    double z = 0;
};

// Stands after the class because the type must be complete before a constant of it can be built.
inline constexpr KxGePoint3d KxGePoint3d::kOrigin{0, 0, 0};

KxGePoint3d operator*(const KxGeMatrix3d& matrix, const KxGePoint3d& p);
