/*
 * Applies, inverts, classifies and builds transforms of the plane held as 3 by 3 matrices. Vectors
 * take only the linear part, while points also take the translation and, where needed, the
 * homogeneous division. The builders set a linear part about the origin and let fixPoint supply
 * the translation that keeps the chosen center in place; aligning two coordinate systems combines
 * one matrix with the inverse of another.
 */
#include "geometry/foundation/matrix2d.h"

#include <algorithm>

#include "geometry/foundation/constants.h"

KxGeVector2d operator*(const KxGeMatrix2d& m, const KxGeVector2d& v) {
    return m.column(0) * v.x + m.column(1) * v.y;
}

KxGePoint2d operator*(const KxGeMatrix2d& m, const KxGePoint2d& p) {
    const KxGeVector2d image = m.column(0) * p.x + m.column(1) * p.y + m.column(2);
    const KxGePoint2d result(image.x, image.y);
    // An exact affine last row skips the division. With a last row of 0, 0, 2 and an otherwise
    // identity matrix, (4, 6) becomes (2, 3).
    if (m(2, 0) == 0 && m(2, 1) == 0 && m(2, 2) == 1) return result;
    return result / (m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2));
}

KxGeVector2d& KxGeVector2d::setToProduct(const KxGeMatrix2d& matrix, const KxGeVector2d& v) {
    // The product is complete before the assignment, so v may be this same vector.
    return *this = matrix * v;
}

KxGePoint2d& KxGePoint2d::setToProduct(const KxGeMatrix2d& matrix, const KxGePoint2d& p) {
    return *this = matrix * p;
}

KxGeMatrix2d& KxGeMatrix2d::setColumn(unsigned col, const KxGeVector2d& v) {
    entry[0][col] = v.x;
    entry[1][col] = v.y;
    return *this;
}

KxGeMatrix2d KxGeMatrix2d::inverse() const {
    // Taking the neighbours cyclically builds the sign into the cofactor, so no alternating factor
    // is needed.
    const auto cofactor = [this](unsigned row, unsigned col) {
        const double* upper = entry[(row + 1) % 3];
        const double* lower = entry[(row + 2) % 3];
        const unsigned left = (col + 1) % 3;
        const unsigned right = (col + 2) % 3;
        return upper[left] * lower[right] - upper[right] * lower[left];
    };
    double determinant = 0;
    for (unsigned col = 0; col < 3; ++col) determinant += entry[0][col] * cofactor(0, col);

    KxGeMatrix2d result;
    for (unsigned row = 0; row < 3; ++row) {
        // The indices are swapped on purpose: the inverse is the transposed cofactor matrix over
        // the determinant.
        for (unsigned col = 0; col < 3; ++col) result(col, row) = cofactor(row, col) / determinant;
    }
    return result;
}

bool KxGeMatrix2d::isSingular(const KxGeTol& tol) const {
    return column(0).isZeroLength(tol) || column(1).isZeroLength(tol) ||
           column(0).isParallelTo(column(1), tol);
}

bool KxGeMatrix2d::isUniScaledOrtho(const KxGeTol& tol) const {
    // Columns (2, 0) and (0, 3) are perpendicular but differ in length by 1, so they pass
    // isScaledOrtho and fail here.
    return isScaledOrtho(tol) &&
           std::abs(column(0).length() - column(1).length()) <= tol.equalVector();
}

bool KxGeMatrix2d::isScaledOrtho(const KxGeTol& tol) const {
    return column(0).isPerpendicularTo(column(1), tol);
}

bool KxGeMatrix2d::isConformal(double& scale, double& angle, bool& isMirror,
                               KxGeVector2d& reflex) const {
    constexpr double kConformalTolerance = 1e-7;
    const KxGeVector2d xAxis = column(0);
    const KxGeVector2d yAxis = column(1);
    // Already written when a later test returns false; the other outputs are set only on success,
    // and reflex only for a reflection.
    scale = xAxis.length();
    if (scale < kConformalTolerance) return false;
    const double slack = kConformalTolerance * scale;
    if (std::abs(xAxis.dotProduct(yAxis)) > slack) return false;

    // A rotation has columns (c, s) and (-s, c), a reflection (c, s) and (s, -c). The slack grows
    // with the scale: at scale 100 the entries may differ by almost 1e-5.
    if (std::abs(xAxis.x - yAxis.y) < slack && std::abs(yAxis.x + xAxis.y) < slack) {
        isMirror = false;
        angle = std::atan2(xAxis.y, xAxis.x);
        return true;
    }
    if (std::abs(xAxis.x + yAxis.y) < slack && std::abs(xAxis.y - yAxis.x) < slack) {
        // The mirror line halves the angle between (1, 0) and its image. For columns (-1, 0) and
        // (0, 1) the first form gives (0, 2), normalized to (0, 1), where the other would give (0,
        // 0).
        isMirror = true;
        angle = 0;
        // Two forms of one direction; each is taken where it cannot cancel to nothing.
        reflex = xAxis.x < 0 ? KxGeVector2d(xAxis.y, scale - xAxis.x)
                             : KxGeVector2d(xAxis.x + scale, xAxis.y);
        reflex.normalize();
        return true;
    }
    return false;
}

double KxGeMatrix2d::scale() const {
    const KxGeMatrix2d rows = transpose();
    return std::max(rows.column(0).length(), rows.column(1).length());
}

KxGeMatrix2d& KxGeMatrix2d::setCoordSystem(const KxGePoint2d& origin, const KxGeVector2d& xAxis,
                                           const KxGeVector2d& yAxis) {
    // The translation comes first because it replaces the whole matrix and would wipe out the
    // axes.
    return setToTranslation(origin.asVector()).setColumn(0, xAxis).setColumn(1, yAxis);
}

void KxGeMatrix2d::getCoordSystem(KxGePoint2d& origin, KxGeVector2d& xAxis,
                                  KxGeVector2d& yAxis) const {
    origin.set(entry[0][2], entry[1][2]);
    xAxis = column(0);
    yAxis = column(1);
}

KxGeMatrix2d& KxGeMatrix2d::fixPoint(const KxGePoint2d& point) {
    // Multiplying a vector ignores any translation already present. Scaling by 2 about (1, 1) gets
    // (1, 1) - (2, 2) = (-1, -1), which brings (2, 2) back to (1, 1).
    return setTranslation(point.asVector() - *this * point.asVector());
}

KxGeMatrix2d KxGeMatrix2d::rotation(double angle, const KxGePoint2d& center) {
    const KxGeVector2d xAxis(std::cos(angle), std::sin(angle));
    return KxGeMatrix2d().setColumn(0, xAxis).setColumn(1, xAxis.perpVector()).fixPoint(center);
}

KxGeMatrix2d KxGeMatrix2d::scaling(double factor, const KxGePoint2d& center) {
    return KxGeMatrix2d().setColumn(0, {factor, 0}).setColumn(1, {0, factor}).fixPoint(center);
}

KxGeMatrix2d KxGeMatrix2d::mirroring(const KxGePoint2d& point) {
    return rotation(KxGe::kPi, point);
}

KxGeMatrix2d KxGeMatrix2d::alignCoordSys(const KxGePoint2d& fromOrigin, const KxGeVector2d& fromX,
                                         const KxGeVector2d& fromY, const KxGePoint2d& toOrigin,
                                         const KxGeVector2d& toX, const KxGeVector2d& toY) {
    const KxGeMatrix2d from = KxGeMatrix2d().setCoordSystem(fromOrigin, fromX, fromY);
    const KxGeMatrix2d to = KxGeMatrix2d().setCoordSystem(toOrigin, toX, toY);
    // The inverse turns a point into coordinates of the first system, and `to` places them in the
    // second. fromX and fromY must not be parallel, or there is no finite inverse.
    return to * from.inverse();
}
