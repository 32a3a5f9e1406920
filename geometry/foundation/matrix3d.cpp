/*
 * Applies, inverts, tests and builds transforms of space held as 4 by 4 matrices. Inversion has
 * two paths, a short one by cross products for affine matrices and a full elimination for those
 * with a projective last row. The tests compare the three axis columns pair by pair through one
 * shared helper. Rotations and scalings are made about the origin and then shifted by fixPoint,
 * and convertToLocal reduces the action on a plane to a 2D matrix.
 */
#include "geometry/foundation/matrix3d.h"

#include <algorithm>

#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/quaternion.h"
#include "geometry/foundation/scale.h"

namespace {

// Used both for how far the last row may stray from 0, 0, 0, 1 and for the elimination factors
// that are skipped.
constexpr double kNegligibleEntry = 1e-10;

/// Whether the test holds for the axis pairs (x, y), (y, z) and (z, x).
template <class Test>
bool allAxisPairs(const KxGeMatrix3d& matrix, Test test) {
    for (unsigned col = 0; col < 3; ++col) {
        if (!test(matrix.column(col), matrix.column((col + 1) % 3))) return false;
    }
    return true;
}

}  // namespace

KxGeVector3d operator*(const KxGeMatrix3d& m, const KxGeVector3d& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

KxGePoint3d operator*(const KxGeMatrix3d& m, const KxGePoint3d& p) {
    const KxGeVector3d turned = m * p.asVector();
    const KxGePoint3d result(turned.x + m(0, 3), turned.y + m(1, 3), turned.z + m(2, 3));
    // The comparison is exact, unlike the one in inverse(): a last row entry of 1e-12 still leads
    // to the division here but counts as affine there.
    if (m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 && m(3, 3) == 1) return result;
    return result / (m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3));
}

KxGeVector3d& KxGeVector3d::setToProduct(const KxGeMatrix3d& matrix, const KxGeVector3d& v) {
    return *this = matrix * v;
}

KxGePoint3d& KxGePoint3d::setToProduct(const KxGeMatrix3d& matrix, const KxGePoint3d& p) {
    return *this = matrix * p;
}

KxGeMatrix3d& KxGeMatrix3d::setColumn(unsigned col, const KxGeVector3d& v) {
    entry[0][col] = v.x;
    entry[1][col] = v.y;
    entry[2][col] = v.z;
    return *this;
}

KxGeMatrix3d KxGeMatrix3d::inverse() const {
    for (unsigned col = 0; col < 4; ++col) {
        if (std::abs(entry[3][col] - kIdentity(3, col)) > kNegligibleEntry)
            return projectiveInverse();
    }
    return affineInverse();
}

KxGeMatrix3d KxGeMatrix3d::affineInverse() const {
    const double determinant = det();
    KxGeMatrix3d result;
    for (unsigned col = 0; col < 3; ++col) {
        // The cross product of two columns, over the determinant, is a row of the inverse. It is
        // stored as a column first and put right by the transpose.
        const KxGeVector3d cofactors = column((col + 1) % 3).crossProduct(column((col + 2) % 3));
        result.setColumn(col, cofactors / determinant);
    }
    result.transposeIt();
    // Must follow the transpose, which would otherwise carry the translation into the last row. A
    // scaling by 2 with translation (4, 0, 0) inverts to 0.5 with translation (-2, 0, 0).
    return result.setTranslation(-(result * translation()));
}

// Gauss-Jordan elimination with row pivoting.
KxGeMatrix3d KxGeMatrix3d::projectiveInverse() const {
    // Row operations turn work into the identity. The same operations on result, which starts as
    // the identity, turn it into the inverse.
    KxGeMatrix3d work = *this;
    KxGeMatrix3d result;
    for (unsigned i = 0; i < 4; ++i) {
        work.pivot(i, result);
        // Copied because the loop overwrites work(i, i) while the rest of the row still needs the
        // old value.
        const double pivotValue = work(i, i);
        for (unsigned col = 0; col < 4; ++col) {
            work(i, col) /= pivotValue;
            result(i, col) /= pivotValue;
        }
        for (unsigned row = 0; row < 4; ++row) {
            const double factor = work(row, i);
            // Row i is left out, since subtracting it from itself would clear it.
            if (row == i || std::abs(factor) <= kNegligibleEntry) continue;
            for (unsigned col = 0; col < 4; ++col) {
                work(row, col) -= factor * work(i, col);
                result(row, col) -= factor * result(i, col);
            }
        }
    }
    return result;
}

void KxGeMatrix3d::pivot(unsigned col, KxGeMatrix3d& companion) {
    const unsigned row = pivotIndex(col);
    swapRows(col, row);
    // Both matrices must swap the same rows, or result would no longer match the steps taken on
    // work.
    companion.swapRows(col, row);
}

unsigned KxGeMatrix3d::pivotIndex(unsigned col) const {
    unsigned best = col;
    // The rows above col already hold their pivots and must stay put. If the column is all zeros
    // from col down, col itself is returned and the division by that pivot gives non-finite
    // entries.
    for (unsigned row = col + 1; row < 4; ++row) {
        if (std::abs(entry[row][col]) > std::abs(entry[best][col])) best = row;
    }
    return best;
}

void KxGeMatrix3d::swapRows(unsigned first, unsigned second) {
    std::swap(entry[first], entry[second]);
}

bool KxGeMatrix3d::isSingular(const KxGeTol& tol) const {
    const auto independent = [&](const KxGeVector3d& a, const KxGeVector3d& b) {
        // Each column is `a` in one of the three pairs, so all of them are tested for zero length.
        return !a.isZeroLength(tol) && !a.isParallelTo(b, tol);
    };
    if (!allAxisPairs(*this, independent)) return true;
    // Columns can differ pairwise and still lie in one plane, as (1, 0, 0), (0, 1, 0) and (1, 1,
    // 0) do. The triple product of the unit columns is then 0, whatever their lengths.
    const KxGeVector3d across = column(1).normal(tol).crossProduct(column(2).normal(tol));
    return std::abs(column(0).normal(tol).dotProduct(across)) <= tol.equalVector();
}

bool KxGeMatrix3d::isUniScaledOrtho(const KxGeTol& tol) const {
    const auto equallyLong = [&](const KxGeVector3d& a, const KxGeVector3d& b) {
        return std::abs(a.length() - b.length()) <= tol.equalVector();
    };
    return isScaledOrtho(tol) && allAxisPairs(*this, equallyLong);
}

bool KxGeMatrix3d::isScaledOrtho(const KxGeTol& tol) const {
    return allAxisPairs(*this, [&](const KxGeVector3d& a, const KxGeVector3d& b) {
        return a.isPerpendicularTo(b, tol);
    });
}

double KxGeMatrix3d::scale() const {
    // Measures the columns, where the 2D scale() measures the rows.
    return std::max({column(0).length(), column(1).length(), column(2).length()});
}

double KxGeMatrix3d::norm() const {
    double largest = 0;
    // The translation and the last row do not count.
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned col = 0; col < 3; ++col)
            largest = std::max(largest, std::abs(entry[row][col]));
    }
    return largest;
}

KxGeMatrix2d KxGeMatrix3d::convertToLocal(KxGeVector3d& normal, double& elevation) const {
    // Needs the incoming normal and elevation, which are both overwritten further down. The
    // plane's own origin is the point at normal * elevation.
    const KxGeVector3d origin = (*this * (KxGePoint3d::kOrigin + normal * elevation)).asVector();
    const KxGeVector3d oldX = normal.perpVector();
    const KxGeVector3d imageX = *this * oldX;
    const KxGeVector3d imageY = *this * normal.crossProduct(oldX);
    // Taken from the images of two directions in the plane, because under a shear the image of the
    // normal need not be perpendicular to the image of the plane.
    const KxGeVector3d across = imageX.crossProduct(imageY).normal();
    // The image of the old normal only decides the side.
    normal = (*this * normal).dotProduct(across) > 0 ? across : -across;
    // A scaling by 2 about the origin takes the plane z = 3 with normal (0, 0, 1) to elevation 6.
    elevation = normal.dotProduct(origin);

    // Derived from the new normal just as oldX was from the old one, so both planes use the same
    // rule for their axes.
    const KxGeVector3d newX = normal.perpVector();
    const KxGeVector3d newY = normal.crossProduct(newX);
    const auto local = [&](const KxGeVector3d& v) {
        return KxGeVector2d(newX.dotProduct(v), newY.dotProduct(v));
    };
    return KxGeMatrix2d::translation(local(origin))
        .setColumn(0, local(imageX))
        .setColumn(1, local(imageY));
}

KxGeMatrix3d& KxGeMatrix3d::setCoordSystem(const KxGePoint3d& origin, const KxGeVector3d& xAxis,
                                           const KxGeVector3d& yAxis, const KxGeVector3d& zAxis) {
    // Resets the whole matrix, so it has to precede the columns.
    setToTranslation(origin.asVector());
    return setColumn(0, xAxis).setColumn(1, yAxis).setColumn(2, zAxis);
}

void KxGeMatrix3d::getCoordSystem(KxGePoint3d& origin, KxGeVector3d& xAxis, KxGeVector3d& yAxis,
                                  KxGeVector3d& zAxis) const {
    origin.set(entry[0][3], entry[1][3], entry[2][3]);
    xAxis = column(0);
    yAxis = column(1);
    zAxis = column(2);
}

KxGeMatrix3d& KxGeMatrix3d::fixPoint(const KxGePoint3d& point) {
    // Scaling by 3 about (1, 2, 0) gets the translation (1, 2, 0) - (3, 6, 0) = (-2, -4, 0).
    return setTranslation(point.asVector() - *this * point.asVector());
}

KxGeMatrix3d KxGeMatrix3d::rotation(double angle, const KxGeVector3d& axis,
                                    const KxGePoint3d& center) {
    KxGeMatrix3d result = KxGeQuaternion(angle, axis);
    return result.fixPoint(center);
}

KxGeMatrix3d KxGeMatrix3d::scaling(double factor, const KxGePoint3d& center) {
    KxGeMatrix3d result = KxGeScale3d(factor);
    return result.fixPoint(center);
}

KxGeMatrix3d KxGeMatrix3d::alignCoordSys(const KxGePoint3d& fromOrigin, const KxGeVector3d& fromX,
                                         const KxGeVector3d& fromY, const KxGeVector3d& fromZ,
                                         const KxGePoint3d& toOrigin, const KxGeVector3d& toX,
                                         const KxGeVector3d& toY, const KxGeVector3d& toZ) {
    const KxGeMatrix3d from = KxGeMatrix3d().setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    const KxGeMatrix3d to = KxGeMatrix3d().setCoordSystem(toOrigin, toX, toY, toZ);
    // Read from right to left: into coordinates of the first system, then out of the second. The
    // three from axes must be independent.
    return to * from.inverse();
}

KxGeMatrix3d KxGeMatrix3d::planeToWorld(const KxGeVector3d& normal) {
    // Keeps the world axes for any multiple of the z direction, such as (0, 0, 5), rather than a
    // turned pair from perpVector.
    if (normal.isCodirectionalTo(KxGeVector3d::kZAxis)) return kIdentity;
    const KxGeVector3d zAxis = normal.normal();
    const KxGeVector3d xAxis = zAxis.perpVector().normal();
    // With y as z cross x the axes are right-handed. The plane passes through the origin, so there
    // is no translation.
    return KxGeMatrix3d().setCoordSystem({}, xAxis, zAxis.crossProduct(xAxis), zAxis);
}
