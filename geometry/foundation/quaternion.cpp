/*
 * Builds rotations from an angle and axis, from two directions or from a matrix, and turns them
 * back into these forms. The factory fromParts and the extraction from a matrix store the four
 * numbers as given, without normalizing, so unit length depends on the input. Products, angles and
 * matrices are computed on the assumption that it holds.
 */
#include "geometry/foundation/quaternion.h"

#include <algorithm>

#include "geometry/foundation/constants.h"

KxGeQuaternion::KxGeQuaternion(const KxGeVector3d& from, const KxGeVector3d& to,
                               const KxGeVector3d& axis) {
    // Parallel directions have no usable cross product, so they are handled apart. If they also
    // point the same way, neither branch runs and the default members leave the identity.
    if (!from.isParallelTo(to)) {
        // Rounding can take the product of two unit vectors just outside -1 to 1, where acos gives
        // NaN.
        const double cosine = std::clamp(from.normal().dotProduct(to.normal()), -1.0, 1.0);
        setToAngleAndAxis(std::acos(cosine), from.normal().crossProduct(to.normal()));
    } else if (!from.isCodirectionalTo(to)) {
        const bool usable = !axis.isZeroLength() && axis.isPerpendicularTo(from);
        // A half turn about any perpendicular axis joins opposite directions, so perpVector can
        // stand in when the given axis does not serve.
        setToAngleAndAxis(KxGe::kPi, usable ? axis : from.perpVector());
    }
}

KxGeQuaternion KxGeQuaternion::fromParts(double scalar, const KxGeVector3d& vector) {
    KxGeQuaternion result;
    result.m_scalar = scalar;
    result.m_vector = vector;
    return result;
}

KxGeQuaternion& KxGeQuaternion::setToAngleAndAxis(double angle, const KxGeVector3d& axis) {
    return *this = fromParts(std::cos(angle / 2), axis.normal() * std::sin(angle / 2));
}

// The axis is both input and output. A quarter turn stored about z, asked for with -z, comes back
// as three quarters of a turn about -z. Below kNoTurn the axis is left as passed in, because
// dividing by the tiny sine would give no reliable direction.
double KxGeQuaternion::getAngleAndAxis(KxGeVector3d& axis) const {
    constexpr double kNoTurn = 1e-10;
    // Rounding in a product can push the scalar part just past 1.
    const double angle = 2 * std::acos(std::clamp(m_scalar, -1.0, 1.0));
    if (angle < kNoTurn) return 0;
    const KxGeVector3d ownAxis = m_vector / std::sin(angle / 2);
    const bool opposed = ownAxis.dotProduct(axis) < 0;
    axis = opposed ? -ownAxis : ownAxis;
    return opposed ? KxGe::kTwoPi - angle : angle;
}

// The cross product makes the order matter: as a rotation, the product applies the right factor
// first and then this one.
KxGeQuaternion KxGeQuaternion::operator*(const KxGeQuaternion& right) const {
    return fromParts(m_scalar * right.m_scalar - m_vector.dotProduct(right.m_vector),
                     right.m_vector * m_scalar + m_vector * right.m_scalar +
                         m_vector.crossProduct(right.m_vector));
}

// Compares the four numbers, not the turns they describe: a quaternion and its negative rotate
// alike but are not equal here.
bool KxGeQuaternion::isEqualTo(const KxGeQuaternion& other, const KxGeTol& tol) const {
    const double scalarGap = m_scalar - other.m_scalar;
    const double gapSqrd = scalarGap * scalarGap + (m_vector - other.m_vector).lengthSqrd();
    return gapSqrd <= tol.equalPoint() * tol.equalPoint();
}

KxGeQuaternion::operator KxGeMatrix3d() const {
    KxGeMatrix3d matrix;
    getMatrix(matrix);
    return matrix;
}

// Needs unit length. For a quarter turn about z, w and z are both the root of 1/2, so column 0
// becomes (0, 1, 0): the x axis turns into the y axis.
void KxGeQuaternion::getMatrix(KxGeMatrix3d& matrix) const {
    const double w = m_scalar;
    const auto [x, y, z] = m_vector;
    matrix.setColumn(0, {1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)});
    matrix.setColumn(1, {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)});
    matrix.setColumn(2, {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)});
}

KxGeQuaternion& KxGeQuaternion::extractRotation(const KxGeMatrix3d& m) {
    // For a pure rotation, trace + 1 is four times the squared scalar part. The identity has trace
    // 3, so root is 2 and the scalar 1.
    const double trace = m(0, 0) + m(1, 1) + m(2, 2);
    if (trace > 0) {
        const double root = std::sqrt(trace + 1);
        const KxGeVector3d skew(m(2, 1) - m(1, 2), m(0, 2) - m(2, 0), m(1, 0) - m(0, 1));
        return *this = fromParts(root / 2, skew / (2 * root));
    }

    // Near a half turn the scalar part vanishes, so start from the largest vector component.
    unsigned i = m(1, 1) > m(0, 0) ? 1 : 0;
    if (m(2, 2) > m(i, i)) i = 2;
    // The cyclic order of i, j and k fixes the signs of the differences below. A half turn about z
    // has the diagonal (-1, -1, 1), so i = 2, j = 0, k = 1, root = 2, and the result is scalar 0
    // with vector (0, 0, 1).
    const unsigned j = (i + 1) % 3;
    const unsigned k = (i + 2) % 3;
    const double root = std::sqrt(m(i, i) - (m(k, k) + m(j, j)) + 1);
    m_scalar = (m(k, j) - m(j, k)) / (2 * root);
    m_vector[i] = root / 2;
    m_vector[j] = (m(j, i) + m(i, j)) / (2 * root);
    m_vector[k] = (m(k, i) + m(i, k)) / (2 * root);
    return *this;
}
