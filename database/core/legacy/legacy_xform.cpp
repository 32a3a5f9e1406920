/*
 * Builds, multiplies, classifies and inverts affine transforms of three rows and four columns,
 * steered by their kind bits. The builders fill the columns and then have the kind recomputed;
 * multiplication picks the shortest product that the kinds of its operands allow, and inversion
 * chooses by kGeneral between transposing and elimination. Recomputing the kind wipes the marks,
 * so a scaled or sheared transform has to be marked general again after its last change.
 * Multiplication and inversion work in a local transform, which lets the result be one of the
 * operands.
 */
#include "database/core/legacy/legacy_xform.h"

#include <cmath>
#include <utility>

namespace {

constexpr unsigned kRows = 3;
constexpr unsigned kColumns = 4;
constexpr unsigned kTranslationColumn = 3;
constexpr double kEqualScale = 1e-6;
constexpr uint16_t kMarks = KxDbXform::kGeneral | KxDbXform::kClassified | KxDbXform::kNotUniform;

KxGeVector3d rowOf(const KxDbXform& xform, unsigned row) {
    return {xform.m[row][0], xform.m[row][1], xform.m[row][2]};
}

void setColumn(KxDbXform& xform, unsigned column, const KxGeVector3d& vector) {
    for (unsigned row = 0; row < kRows; ++row) xform.m[row][column] = vector[row];
}

// Looks at rows 0 and 1 only, for transforms that leave z alone. The tolerance is absolute and
// applies to the squared lengths, not to the lengths.
bool isUniformInXy(const KxDbXform& xform) {
    const KxGeVector3d x = rowOf(xform, 0);
    const KxGeVector3d y = rowOf(xform, 1);
    return std::abs(x.dotProduct(y)) < kEqualScale &&
           std::abs(x.lengthSqrd() - y.lengthSqrd()) < kEqualScale;
}

bool isUniform(const KxDbXform& xform) {
    constexpr double kPerpendicular = 1e-10;
    const double square = rowOf(xform, 0).lengthSqrd();
    for (unsigned row = 0; row < kRows; ++row) {
        const KxGeVector3d vector = rowOf(xform, row);
        if (std::abs(vector.lengthSqrd() - square) >= kEqualScale) return false;
        // Taking the next row cyclically tests the pairs 0-1, 1-2 and 2-0, so each pair is seen
        // once.
        if (std::abs(vector.dotProduct(rowOf(xform, (row + 1) % kRows))) > kPerpendicular) {
            return false;
        }
    }
    return true;
}

/// Every element but the three of the diagonal.
constexpr uint16_t kOffDiagonal = 0x0BDE;
/// Every element outside the upper-left 2 x 2 block.
constexpr uint16_t kOutsideXyBlock = 0x0FCC;

// The products below are `second` applied after `first`, each reduced to the terms that the kind
// of one operand leaves. `product` is neither operand.

/// `second` is diagonal: its elements scale the rows of `first`.
void scaleRows(KxDbXform& product, const KxDbXform& second, const KxDbXform& first) {
    // The translation column is scaled too, because `second` acts after the move: a move of 5
    // along x followed by a doubling of x is a move of 10.
    for (unsigned row = 0; row < kRows; ++row) {
        for (unsigned column = 0; column < kColumns; ++column)
            product.m[row][column] = second.m[row][row] * first.m[row][column];
    }
}

/// `first` is diagonal: its elements scale the linear columns of `second`.
void scaleColumns(KxDbXform& product, const KxDbXform& second, const KxDbXform& first) {
    for (unsigned row = 0; row < kRows; ++row) {
        for (unsigned column = 0; column < kRows; ++column)
            product.m[row][column] = second.m[row][column] * first.m[column][column];
        product.m[row][kTranslationColumn] = second.m[row][kTranslationColumn];
    }
}

/// `second` turns the XY plane only: rows 0 and 1 of `first` are combined, row 2 is kept.
void combineRows(KxDbXform& product, const KxDbXform& second, const KxDbXform& first) {
    // All four columns take part, so the translation of `first` is turned as well. `second` has
    // none of its own to add here.
    for (unsigned column = 0; column < kColumns; ++column) {
        product.m[0][column] =
            second.m[0][0] * first.m[0][column] + second.m[0][1] * first.m[1][column];
        product.m[1][column] =
            second.m[1][0] * first.m[0][column] + second.m[1][1] * first.m[1][column];
        product.m[2][column] = first.m[2][column];
    }
}

/// `first` turns the XY plane only: columns 0 and 1 of `second` are combined, the others kept.
void combineColumns(KxDbXform& product, const KxDbXform& second, const KxDbXform& first) {
    for (unsigned row = 0; row < kRows; ++row) {
        product.m[row][0] = second.m[row][0] * first.m[0][0] + second.m[row][1] * first.m[1][0];
        product.m[row][1] = second.m[row][0] * first.m[0][1] + second.m[row][1] * first.m[1][1];
        product.m[row][2] = second.m[row][2];
        product.m[row][kTranslationColumn] = second.m[row][kTranslationColumn];
    }
}

/// `second` only moves: its translation is added to that of `first`.
void translateAfter(KxDbXform& product, const KxDbXform& second, const KxDbXform& first) {
    for (unsigned row = 0; row < kRows; ++row) {
        for (unsigned column = 0; column < kRows; ++column)
            product.m[row][column] = first.m[row][column];
        product.m[row][kTranslationColumn] =
            first.m[row][kTranslationColumn] + second.m[row][kTranslationColumn];
    }
}

/// `first` only moves: its translation goes through the linear part of `second`.
void translateBefore(KxDbXform& product, const KxDbXform& second, const KxDbXform& first) {
    for (unsigned row = 0; row < kRows; ++row) {
        // If `first` moves by (1, 0, 0), and `second` turns by 90 degrees about z and then moves
        // by (0, 5, 0), the move becomes (0, 1, 0) and the sum is (0, 6, 0).
        double translation = second.m[row][kTranslationColumn];
        for (unsigned k = 0; k < kRows; ++k) {
            product.m[row][k] = second.m[row][k];
            translation += second.m[row][k] * first.m[k][kTranslationColumn];
        }
        product.m[row][kTranslationColumn] = translation;
    }
}

/// The whole affine product. The bits of linear elements that came out as those of the identity
/// are cleared; the translation keeps the bits of both operands.
void fullProduct(KxDbXform& product, const KxDbXform& second, const KxDbXform& first) {
    for (unsigned row = 0; row < kRows; ++row) {
        for (unsigned column = 0; column < kColumns; ++column) {
            // The fourth row of an affine matrix is 0 0 0 1 and is not stored, so the translation
            // of `second` enters the last column only, with factor 1.
            double sum = column == kTranslationColumn ? second.m[row][kTranslationColumn] : 0;
            for (unsigned k = 0; k < kRows; ++k) sum += second.m[row][k] * first.m[k][column];
            product.m[row][column] = sum;
        }
        for (unsigned column = 0; column < kRows; ++column) {
            const double ofIdentity = row == column ? 1 : 0;
            if (product.m[row][column] == ofIdentity)
                product.kind &= ~(1 << (row * kColumns + column));
        }
    }
}

void swapRows(double (&rows)[kRows][kRows], unsigned first, unsigned second) {
    for (unsigned column = 0; column < kRows; ++column)
        std::swap(rows[first][column], rows[second][column]);
}

/// Gauss-Jordan elimination of the linear part with partial pivoting. It stops at a column that has
/// no pivot left, and what it has reached stands.
void invertByElimination(KxDbXform& inverse, const KxDbXform& xform) {
    double work[kRows][kRows];
    double result[kRows][kRows] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (unsigned row = 0; row < kRows; ++row) {
        for (unsigned column = 0; column < kRows; ++column)
            work[row][column] = xform.m[row][column];
    }
    for (unsigned column = 0; column < kRows; ++column) {
        unsigned pivotRow = column;
        for (unsigned row = column + 1; row < kRows; ++row) {
            if (std::abs(work[row][column]) > std::abs(work[pivotRow][column])) pivotRow = row;
        }
        // Only an exact zero stops the elimination. The diagonal 2, 0, 4 stops at column 1 and
        // leaves the diagonal 0.5, 1, 1: the first row is done, the others are still those of the
        // identity.
        if (work[pivotRow][column] == 0) break;
        swapRows(work, pivotRow, column);
        swapRows(result, pivotRow, column);

        // The pivot is copied because the loop overwrites its element with 1 while other elements
        // of the row still have to be divided. The factor below is copied for the same reason.
        const double pivot = work[column][column];
        if (pivot != 1) {
            for (unsigned k = 0; k < kRows; ++k) {
                work[column][k] /= pivot;
                result[column][k] /= pivot;
            }
        }
        for (unsigned row = 0; row < kRows; ++row) {
            const double factor = work[row][column];
            if (row == column || factor == 0) continue;
            for (unsigned k = 0; k < kRows; ++k) {
                work[row][k] -= factor * work[column][k];
                result[row][k] -= factor * result[column][k];
            }
        }
    }
    for (unsigned row = 0; row < kRows; ++row) {
        for (unsigned column = 0; column < kRows; ++column)
            inverse.m[row][column] = result[row][column];
    }
}

}  // namespace

KxDbXform::KxDbXform(const KxGeMatrix3d& matrix) {
    for (unsigned column = 0; column < kColumns; ++column) {
        setColumn(*this, column, matrix.column(column));
    }
    // Nothing is known of the matrix given, so it may not count as rigid; kxdbInvertMatrix would
    // otherwise merely transpose its linear part.
    kxdbMarkMatrixGeneral(*this);
}

KxGeMatrix3d KxDbXform::asMatrix() const {
    KxGeMatrix3d matrix;
    for (unsigned row = 0; row < kRows; ++row) {
        for (unsigned column = 0; column < kColumns; ++column) matrix(row, column) = m[row][column];
    }
    return matrix;
}

// Uses the linear part alone, so a direction is not moved. The operator for points adds the
// translation to this result.
KxGeVector3d KxDbXform::operator*(const KxGeVector3d& vector) const {
    return {rowOf(*this, 0).dotProduct(vector), rowOf(*this, 1).dotProduct(vector),
            rowOf(*this, 2).dotProduct(vector)};
}

KxGePoint3d KxDbXform::operator*(const KxGePoint3d& point) const {
    const KxGePoint3d origin(m[0][kTranslationColumn], m[1][kTranslationColumn],
                             m[2][kTranslationColumn]);
    return origin + *this * point.asVector();
}

void kxdbXformUpdateKind(KxDbXform& xform) {
    xform.kind = 0;
    for (unsigned row = 0; row < kRows; ++row) {
        for (unsigned column = 0; column < kColumns; ++column) {
            const double ofIdentity = row == column ? 1 : 0;
            // Element (1, 3) has bit 1 * 4 + 3 = 7, which is 0x0080. The comparison is exact, so
            // an element that rounding left just beside 0 or 1 counts as different.
            if (xform.m[row][column] != ofIdentity) xform.kind |= 1 << (row * kColumns + column);
        }
    }
}

void kxdbMarkMatrixGeneral(KxDbXform& xform) {
    // The update has to come first, because it resets the whole kind and would take the mark away
    // again.
    kxdbXformUpdateKind(xform);
    xform.kind |= KxDbXform::kGeneral;
}

double kxdbXformClassify(KxDbXform& xform) {
    constexpr double kLeastDeterminant = 1e-30;
    // The verdict is kept in the kind and reused until the kind is recomputed, but the determinant
    // is worked out on each call. The diagonal 2, 2, 1 leaves z alone and is compared in x and y
    // only, so it counts as uniform; 2, 2, 3 sets the z bit, is compared in all three rows and
    // does not.
    if (!(xform.kind & KxDbXform::kClassified)) {
        const bool leavesPlane = xform.kind & KxDbXform::kLeavesXyPlane;
        const bool uniform = leavesPlane ? isUniform(xform) : isUniformInXy(xform);
        xform.kind |= KxDbXform::kClassified;
        if (!uniform) xform.kind |= KxDbXform::kNotUniform;
    }
    const double determinant = xform.asMatrix().det();
    // A determinant too close to 0 is replaced by a positive value whatever its sign was, so that
    // dividing by the answer does not divide by zero.
    return std::abs(determinant) < kLeastDeterminant ? kLeastDeterminant : determinant;
}

void kxdbSetXformTranslation(KxDbXform& xform, const KxGeVector3d& translation) {
    setColumn(xform, kTranslationColumn, translation);
    // This also drops kGeneral. A caller whose linear part is scaled or sheared has to mark the
    // transform again, as kxdbBlockInsertXform does.
    kxdbXformUpdateKind(xform);
}

// The result counts as rigid, so x, y and z should be perpendicular unit vectors unless the caller
// marks it general afterwards. Otherwise its inverse, a transposition, would be wrong.
void kxdbXformFromRows(KxDbXform& xform, const KxGeVector3d& x, const KxGeVector3d& y,
                       const KxGeVector3d& z, const KxGeVector3d& translation) {
    setColumn(xform, 0, x);
    setColumn(xform, 1, y);
    setColumn(xform, 2, z);
    kxdbSetXformTranslation(xform, translation);
}

void kxdbXformFromAxes(KxDbXform& xform, const KxGePoint3d* origin, const KxDbAxes* axes) {
    const KxDbAxes used = axes ? *axes : KxDbAxes{KxGeVector3d::kXAxis, KxGeVector3d::kYAxis};
    KxGeVector3d z = KxGeVector3d::kZAxis;
    kxdbNormalizeVector(z, used.x.crossProduct(used.y));
    // Rounding in the normalization could leave z.z just beside 1. That would set its kind bit and
    // shut the transform out of the shorter products for the XY plane.
    if (z.x == 0 && z.y == 0 && z.z > 0) z.z = 1;
    kxdbXformFromRows(xform, used.x, used.y, z, origin ? origin->asVector() : KxGeVector3d());
}

void kxdbXformFromAxesScaleOblique(KxDbXform& xform, const KxGePoint3d* origin,
                                   const KxGeVector3d* scales, const KxDbAxes* axes,
                                   const double* oblique) {
    kxdbXformFromAxes(xform, origin, axes);
    if (oblique && std::tan(*oblique) != 0) {
        KxDbXform shear;
        shear.m[0][1] = std::tan(*oblique);
        // Marking also records the changed element. With a kind of 0 the shear would pass for the
        // identity, and the multiplication would skip it.
        kxdbMarkMatrixGeneral(shear);
        // The shear comes first and the axes second, so the slant is along the x axis of the local
        // system and not of the world.
        kxdbMultiplyMatrix(xform, shear, xform);
    }
    if (!scales) return;

    for (unsigned column = 0; column < kRows; ++column) {
        const double scale = (*scales)[column];
        if (std::abs(scale - 1) < kEqualScale) continue;
        // Scaling the columns makes the scale act before the shear and the axes. With a slant of
        // 45 degrees and a y scale of 2, the point (0, 1) goes to (0, 2) and then to (2, 2),
        // before the axes apply. The translation column is left alone.
        for (auto& row : xform.m) row[column] *= scale;
        kxdbMarkMatrixGeneral(xform);
    }
}

void kxdbBlockInsertXform(KxDbXform& xform, const KxGePoint3d& base, const KxGePoint3d& insertion,
                          const KxGeVector3d* scales, const KxDbAxes* axes, const double* oblique) {
    kxdbXformFromAxesScaleOblique(xform, nullptr, scales, axes, oblique);
    // The linear part has to be complete here, since it decides where the base point lands. With a
    // scale of 2, base x 1 and insertion x 10, the translation is 10 - 2 = 8, and the base goes to
    // 2 + 8 = 10.
    kxdbSetXformTranslation(xform, insertion - xform * base);
    // Setting the translation has cleared the mark, so it is set again. It depends on the pointers
    // and not on their values: scales of 1 are marked too, and then inverted by elimination.
    if (scales || oblique) kxdbMarkMatrixGeneral(xform);
}

void kxdbTransformPoint(KxGePoint3d& result, const KxGePoint3d& point, const KxDbXform& xform,
                        bool withTranslation) {
    result = withTranslation ? xform * point : KxGePoint3d::kOrigin + xform * point.asVector();
}

void kxdbMultiplyMatrix(KxDbXform& result, const KxDbXform& first, const KxDbXform& second) {
    // Taken before anything is written, because `result` may be an operand. kClassified is dropped
    // so that kxdbXformClassify examines the product itself.
    const uint16_t kind = (first.kind | second.kind) & ~KxDbXform::kClassified;
    if (first.isIdentity() || second.isIdentity()) {
        result = first.isIdentity() ? second : first;
        result.kind = kind;
        return;
    }

    KxDbXform product;
    product.kind = kind;
    // The tests read the kinds and not the elements, so a stale kind would pick a product that
    // leaves terms out. A turn about z has bits within 0x0033: it fails the diagonal test, as
    // 0x0033 & 0x0BDE is 0x0012, but passes the one for the XY block, as 0x0033 & 0x0FCC is 0.
    if (!(second.kind & kOffDiagonal)) {
        scaleRows(product, second, first);
    } else if (!(first.kind & kOffDiagonal)) {
        scaleColumns(product, second, first);
    } else if (!(second.kind & kOutsideXyBlock)) {
        combineRows(product, second, first);
    } else if (!(first.kind & kOutsideXyBlock)) {
        combineColumns(product, second, first);
    } else if (!(second.kind & KxDbXform::kLinearPart)) {
        translateAfter(product, second, first);
    } else if (!(first.kind & KxDbXform::kLinearPart)) {
        translateBefore(product, second, first);
    } else {
        fullProduct(product, second, first);
    }
    result = product;
}

uint16_t kxdbInvertMatrix(KxDbXform& result, const KxDbXform& xform) {
    KxDbXform inverse;
    if (xform.kind & KxDbXform::kGeneral) {
        invertByElimination(inverse, xform);
    } else {
        for (unsigned row = 0; row < kRows; ++row) {
            // The inverse of a rotation is its transpose, which holds only while the columns are
            // perpendicular unit vectors.
            for (unsigned column = 0; column < kRows; ++column)
                inverse.m[row][column] = xform.m[column][row];
        }
    }
    if (xform.kind & KxDbXform::kTranslation) {
        const KxGeVector3d translation(xform.m[0][kTranslationColumn],
                                       xform.m[1][kTranslationColumn],
                                       xform.m[2][kTranslationColumn]);
        // The linear part of the inverse must be ready, since the old translation goes back
        // through it. For a quarter turn about z with the translation (1, 0, 0), it gives (0, -1,
        // 0), and the inverse moves by (0, 1, 0).
        setColumn(inverse, kTranslationColumn, -(inverse * translation));
    }
    kxdbXformUpdateKind(inverse);
    // The update has cleared the marks, so those of the source are copied after it.
    inverse.kind |= xform.kind & kMarks;
    result = inverse;
    return result.kind;
}

void kxdbEcsToWcsMatrix(KxDbXform& xform, const KxGeVector3d& normal) {
    xform = {};
    // A normal straight up gives the identity whatever its length. Any other normal becomes the z
    // column as it is, so it should have unit length for the transform to be rigid.
    if (normal.x == 0 && normal.y == 0 && normal.z > 0) return;

    const KxGeVector3d x = kxdbArbitraryXAxis(normal);
    KxGeVector3d y = KxGeVector3d::kYAxis;
    kxdbNormalizeVector(y, normal.crossProduct(x));
    kxdbXformFromRows(xform, x, y, normal, {});
}

void kxdbWcsToEcsMatrix(KxDbXform& xform, const KxGeVector3d& normal) {
    kxdbEcsToWcsMatrix(xform, normal);
    // The matrix is not marked general, so this transposes it. Inverting in place works because
    // the inverse is built in a local transform.
    kxdbInvertMatrix(xform, xform);
}
