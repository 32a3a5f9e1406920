/*
 * Builds, combines and inverts transforms of three rows and four columns, the last column being
 * the translation. Beside its elements each transform keeps `kind`: one bit for each element that
 * differs from the identity, and marks for what is known of the whole. The marks choose the
 * shortcuts, such as inverting by transposing when a matrix is not marked general. Whoever changes
 * an element must therefore update `kind`, and add the marks afterwards, because the update clears
 * them.
 */
#include "database/fileio/legacy/legacy_xform.h"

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

bool isUniformInXy(const KxDbXform& xform) {
    const KxGeVector3d x = rowOf(xform, 0);
    const KxGeVector3d y = rowOf(xform, 1);
    // Compares squared lengths: rows (2, 0, 0) and (0, 2, 0) pass with 4 and 4, while (2, 0, 0)
    // and (0, 3, 0) fail with 4 and 9.
    return std::abs(x.dotProduct(y)) < kEqualScale &&
           std::abs(x.lengthSqrd() - y.lengthSqrd()) < kEqualScale;
}

bool isUniform(const KxDbXform& xform) {
    constexpr double kPerpendicular = 1e-10;
    const double square = rowOf(xform, 0).lengthSqrd();
    for (unsigned row = 0; row < kRows; ++row) {
        const KxGeVector3d vector = rowOf(xform, row);
        if (std::abs(vector.lengthSqrd() - square) >= kEqualScale) return false;
        // The remainder wraps the last row round to the first, so the pairs 0-1, 1-2 and 2-0 are
        // tested.
        if (std::abs(vector.dotProduct(rowOf(xform, (row + 1) % kRows))) > kPerpendicular) {
            return false;
        }
    }
    return true;
}

}  // namespace

KxDbXform::KxDbXform(const KxGeMatrix3d& matrix) {
    for (unsigned column = 0; column < kColumns; ++column) {
        setColumn(*this, column, matrix.column(column));
    }
    // Nothing is known of a matrix from elsewhere, so it counts as general and is inverted in
    // full.
    kxdbMarkMatrixGeneral(*this);
}

KxGeMatrix3d KxDbXform::asMatrix() const {
    KxGeMatrix3d matrix;
    for (unsigned row = 0; row < kRows; ++row) {
        for (unsigned column = 0; column < kColumns; ++column) matrix(row, column) = m[row][column];
    }
    return matrix;
}

KxGeVector3d KxDbXform::operator*(const KxGeVector3d& vector) const {
    // A vector ignores the translation; the operator for points below adds it.
    return {rowOf(*this, 0).dotProduct(vector), rowOf(*this, 1).dotProduct(vector),
            rowOf(*this, 2).dotProduct(vector)};
}

KxGePoint3d KxDbXform::operator*(const KxGePoint3d& point) const {
    const KxGePoint3d origin(m[0][kTranslationColumn], m[1][kTranslationColumn],
                             m[2][kTranslationColumn]);
    return origin + *this * point.asVector();
}

void kxdbXformUpdateKind(KxDbXform& xform) {
    // Starts from nothing, so marks set earlier are lost and the caller must set again those that
    // still hold.
    xform.kind = 0;
    for (unsigned row = 0; row < kRows; ++row) {
        for (unsigned column = 0; column < kColumns; ++column) {
            const double ofIdentity = row == column ? 1 : 0;
            // The bit is row times 4 plus column: a shift along X alone sets bit 3, so `kind` is
            // 8, and the identity gives 0.
            if (xform.m[row][column] != ofIdentity) xform.kind |= 1 << (row * kColumns + column);
        }
    }
}

void kxdbMarkMatrixGeneral(KxDbXform& xform) {
    kxdbXformUpdateKind(xform);
    xform.kind |= KxDbXform::kGeneral;
}

double kxdbXformClassify(KxDbXform& xform) {
    constexpr double kLeastDeterminant = 1e-30;
    // The classification is made once and kept in `kind`; the determinant is computed on each
    // call.
    if (!(xform.kind & KxDbXform::kClassified)) {
        const bool leavesPlane = xform.kind & KxDbXform::kLeavesXyPlane;
        const bool uniform = leavesPlane ? isUniform(xform) : isUniformInXy(xform);
        xform.kind |= KxDbXform::kClassified;
        if (!uniform) xform.kind |= KxDbXform::kNotUniform;
    }
    const double determinant = xform.asMatrix().det();
    // A determinant too near zero, of either sign, becomes 1e-30, so that the result can be
    // divided by.
    return std::abs(determinant) < kLeastDeterminant ? kLeastDeterminant : determinant;
}

void kxdbSetXformTranslation(KxDbXform& xform, const KxGeVector3d& translation) {
    setColumn(xform, kTranslationColumn, translation);
    kxdbXformUpdateKind(xform);
}

void kxdbXformFromRows(KxDbXform& xform, const KxGeVector3d& x, const KxGeVector3d& y,
                       const KxGeVector3d& z, const KxGeVector3d& translation) {
    setColumn(xform, 0, x);
    setColumn(xform, 1, y);
    setColumn(xform, 2, z);
    // Leaves the result unmarked as general, so the axes must be perpendicular and of unit length
    // for a later inversion by transposing to hold.
    kxdbSetXformTranslation(xform, translation);
}

void kxdbXformFromAxes(KxDbXform& xform, const KxGePoint3d* origin, const KxDbAxes* axes) {
    const KxDbAxes used = axes ? *axes : KxDbAxes{KxGeVector3d::kXAxis, KxGeVector3d::kYAxis};
    KxGeVector3d z = KxGeVector3d::kZAxis;
    kxdbNormalizeVector(z, used.x.crossProduct(used.y));
    // Rounding may leave z a little off 1, which would set bit 10 of `kind` for what is really the
    // identity's axis.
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
        kxdbMarkMatrixGeneral(shear);
        // The shear is the first factor and acts before the axes: at 45 degrees the point (0, 1)
        // becomes (1, 1), which the axes then turn.
        kxdbMultiplyMatrix(xform, shear, xform);
    }
    if (!scales) return;

    for (unsigned column = 0; column < kRows; ++column) {
        const double scale = (*scales)[column];
        // A factor this near 1 is skipped, so an unscaled transform is not marked general.
        if (std::abs(scale - 1) < kEqualScale) continue;
        // Scaling columns acts on the incoming point, before the shear: with a Y scale of 2 and 45
        // degrees, (0, 1) becomes (0, 2) and then (2, 2).
        for (auto& row : xform.m) row[column] *= scale;
        kxdbMarkMatrixGeneral(xform);
    }
}

void kxdbBlockInsertXform(KxDbXform& xform, const KxGePoint3d& base, const KxGePoint3d& insertion,
                          const KxGeVector3d* scales, const KxDbAxes* axes, const double* oblique) {
    kxdbXformFromAxesScaleOblique(xform, nullptr, scales, axes, oblique);
    // Makes the base land on the insertion point; the matrix has no translation until here. With a
    // scale of 2, a base at X 1 and an insertion at X 10, the translation is 8, and 2 + 8 gives
    // 10.
    kxdbSetXformTranslation(xform, insertion - xform * base);
    // Setting the translation cleared the marks, so the general one is put back.
    if (scales || oblique) kxdbMarkMatrixGeneral(xform);
}

void kxdbTransformPoint(KxGePoint3d& result, const KxGePoint3d& point, const KxDbXform& xform,
                        bool withTranslation) {
    result = withTranslation ? xform * point : KxGePoint3d::kOrigin + xform * point.asVector();
}

void kxdbMultiplyMatrix(KxDbXform& result, const KxDbXform& first, const KxDbXform& second) {
    if (first.isIdentity() || second.isIdentity()) {
        // The other factor is copied whole, with its marks.
        result = first.isIdentity() ? second : first;
        return;
    }
    // Read before the result is written, since the result may be one of the factors. The product
    // has not been classified itself, so that mark is dropped.
    const uint16_t marks = (first.kind | second.kind) & kMarks & ~KxDbXform::kClassified;
    result = KxDbXform(second.asMatrix() * first.asMatrix());
    // The constructor marked the product general; two factors without that mark give a product
    // without it.
    result.kind = (result.kind & KxDbXform::kAnyElement) | marks;
}

void kxdbInvertMatrix(KxDbXform& result, const KxDbXform& xform) {
    const uint16_t marks = xform.kind & kMarks;
    KxGeMatrix3d linear = xform.asMatrix();
    const KxGeVector3d translation = linear.translation();
    // The translation is taken out first, because transposing would move it into the bottom row.
    linear.setTranslation({});
    linear = marks & KxDbXform::kGeneral ? linear.inverse() : linear.transpose();

    result = KxDbXform(linear);
    // The inverse must undo the shift in turned axes: without rotation, a translation of 5 along X
    // becomes -5.
    kxdbSetXformTranslation(result, -(linear * translation));
    result.kind |= marks;
}

void kxdbEcsToWcsMatrix(KxDbXform& xform, const KxGeVector3d& normal) {
    xform = {};
    // A normal along +Z, whatever its length, keeps the identity.
    if (normal.x == 0 && normal.y == 0 && normal.z > 0) return;

    const KxGeVector3d x = kxdbArbitraryXAxis(normal);
    KxGeVector3d y = KxGeVector3d::kYAxis;
    kxdbNormalizeVector(y, normal.crossProduct(x));
    kxdbXformFromRows(xform, x, y, normal, {});
}

void kxdbWcsToEcsMatrix(KxDbXform& xform, const KxGeVector3d& normal) {
    kxdbEcsToWcsMatrix(xform, normal);
    // The inversion may write over its own input, as it reads all it needs first.
    kxdbInvertMatrix(xform, xform);
}
