#pragma once

#include "geometry/foundation/matrix3d.h"

/// A rotation in space: (cos a/2, n sin a/2) for the angle a about the unit axis n.
class KxGeQuaternion {
public:
    constexpr KxGeQuaternion() = default;
    KxGeQuaternion(double angle, const KxGeVector3d& axis) { setToAngleAndAxis(angle, axis); }
    /// Turns the direction of `from` into that of `to`. The axis serves when they are opposite,
    /// provided that it is perpendicular to them.
    KxGeQuaternion(const KxGeVector3d& from, const KxGeVector3d& to, const KxGeVector3d& axis);

    static const KxGeQuaternion kIdentity;

    KxGeQuaternion& setToAngleAndAxis(double angle, const KxGeVector3d& axis);
    /// Of the two equivalent answers, gives the one whose axis agrees with the axis passed in.
    double getAngleAndAxis(KxGeVector3d& axis) const;

    KxGeQuaternion operator*(const KxGeQuaternion& right) const;
    KxGeQuaternion& operator*=(const KxGeQuaternion& right) { return postMultBy(right); }
    KxGeQuaternion& postMultBy(const KxGeQuaternion& right) { return setToProduct(*this, right); }
    KxGeQuaternion& preMultBy(const KxGeQuaternion& left) { return setToProduct(left, *this); }
    KxGeQuaternion& setToProduct(const KxGeQuaternion& a, const KxGeQuaternion& b) {
        return *this = a * b;
    }
    KxGeQuaternion operator-() const { return fromParts(-m_scalar, -m_vector); }
    KxGeQuaternion& negate() { return *this = -*this; }
    KxGeQuaternion conjugate() const { return fromParts(m_scalar, -m_vector); }
    KxGeQuaternion& conjugateIt() { return *this = conjugate(); }

    /// Within the equal-point tolerance.
    bool isEqualTo(const KxGeQuaternion& other, const KxGeTol& tol = KxGeContext::gTol) const;
    bool operator==(const KxGeQuaternion& other) const { return isEqualTo(other); }

    operator KxGeMatrix3d() const;
    /// Writes the linear part only.
    void getMatrix(KxGeMatrix3d& matrix) const;
    KxGeQuaternion& extractRotation(const KxGeMatrix3d& matrix);

private:
    static KxGeQuaternion fromParts(double scalar, const KxGeVector3d& vector);

    double m_scalar = 1;
    KxGeVector3d m_vector;
};

inline constexpr KxGeQuaternion KxGeQuaternion::kIdentity{};
