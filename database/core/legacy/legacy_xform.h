#pragma once

// The legacy engine's transforms. Results come first, and may be one of the arguments.

#include <cstdint>

#include "database/core/legacy_math.h"
#include "geometry/foundation/matrix3d.h"

/// An affine transform that knows in which elements it differs from the identity. After changing
/// `m`, call kxdbXformUpdateKind or kxdbMarkMatrixGeneral.
struct KxDbXform {
    enum Kind : uint16_t {
        kAnyElement = 0x0FFF,  ///< one bit for each element, row by row
        kLinearPart = 0x0777,
        kTranslation = 0x0888,
        kLeavesXyPlane = 0x0F44,
        kGeneral = 0x2000,  ///< scaled or sheared; without it the transform counts as rigid
        kClassified = 0x4000,
        kNotUniform = 0x8000,  ///< once classified: no rotation with a uniform scale
    };

    KxDbXform() = default;
    /// The first three rows, marked general.
    explicit KxDbXform(const KxGeMatrix3d& matrix);

    KxGeMatrix3d asMatrix() const;
    bool isIdentity() const { return (kind & kAnyElement) == 0; }

    KxGePoint3d operator*(const KxGePoint3d& point) const;
    KxGeVector3d operator*(const KxGeVector3d& vector) const;

    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    uint16_t kind = 0;
};

inline void kxdbIdentityMatrix(KxDbXform& xform) {
    xform = {};
}

/// Also clears the marks kGeneral, kClassified and kNotUniform.
void kxdbXformUpdateKind(KxDbXform& xform);
void kxdbMarkMatrixGeneral(KxDbXform& xform);
/// Sets kClassified and, where due, kNotUniform. Answers the determinant, which is never 0.
double kxdbXformClassify(KxDbXform& xform);

void kxdbSetXformTranslation(KxDbXform& xform, const KxGeVector3d& translation);
/// The vectors become the columns.
void kxdbXformFromRows(KxDbXform& xform, const KxGeVector3d& x, const KxGeVector3d& y,
                       const KxGeVector3d& z, const KxGeVector3d& translation);

// An argument that is null leaves that part of the transform out.

void kxdbXformFromAxes(KxDbXform& xform, const KxGePoint3d* origin, const KxDbAxes* axes);
void kxdbXformFromAxesScaleOblique(KxDbXform& xform, const KxGePoint3d* origin,
                                   const KxGeVector3d* scales, const KxDbAxes* axes,
                                   const double* oblique);
/// Takes a block's base point to the insertion point.
void kxdbBlockInsertXform(KxDbXform& xform, const KxGePoint3d& base, const KxGePoint3d& insertion,
                          const KxGeVector3d* scales, const KxDbAxes* axes, const double* oblique);

void kxdbTransformPoint(KxGePoint3d& result, const KxGePoint3d& point, const KxDbXform& xform,
                        bool withTranslation);
/// The transform that applies `first`, and then `second`.
void kxdbMultiplyMatrix(KxDbXform& result, const KxDbXform& first, const KxDbXform& second);
/// Answers the kind of the inverse. What the inverse of a singular general transform holds is the
/// elimination as far as it came.
uint16_t kxdbInvertMatrix(KxDbXform& result, const KxDbXform& xform);

/// Between the world and the entity coordinate system of an extrusion direction.
void kxdbEcsToWcsMatrix(KxDbXform& xform, const KxGeVector3d& normal);
void kxdbWcsToEcsMatrix(KxDbXform& xform, const KxGeVector3d& normal);

/// Multiplies `matrix` on the left, and answers it.
inline KxGeMatrix3d& kxdbMatrixPreMult(const KxGeMatrix3d& left, KxGeMatrix3d& matrix) {
    return matrix.preMultBy(left);
}
