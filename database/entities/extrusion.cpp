/*
 * Keeps thickness and normal behind one pointer that is null while both have their defaults. The
 * setters, the transform and the DWG reader all go through store(), which alone decides whether
 * the values need memory.
 */
#include "database/entities/extrusion.h"

#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/extents.h"

double KxDbExtrusion::scaled(const KxGeMatrix3d& xform, double length) {
    return std::abs(length) > kNegligible ? kxdbScaleByMatrix(xform, length) : length;
}

void KxDbExtrusion::store(double thickness, const KxGeVector3d& normal) {
    const bool isUpright = normal == KxGeVector3d::kZAxis;
    // Negative zero is not the default: it is stored, so that its sign survives.
    if (isUpright && thickness == 0 && !std::signbit(thickness)) return m_values.reset();

    Values values{thickness, normal};
    // A normal that merely compares equal to the Z axis becomes exactly that constant.
    if (isUpright) values.normal = KxGeVector3d::kZAxis;
    if (normal.isZeroLength()) values.normal = {};
    m_values = std::make_unique<Values>(values);
}

void KxDbExtrusion::transformBy(const KxGeMatrix3d& xform) {
    store(scaled(xform, thickness()), kxdbTransformNormal(xform, normal()));
}

void KxDbExtrusion::expand(KxDbExtents& extents) const {
    // The normal may have any length, so it is made a unit first: (0,0,2) with thickness 5 expands
    // by (0,0,5).
    if (std::abs(thickness()) > kNegligible) extents.expandBy(normal().normal() * thickness());
}

void KxDbExtrusion::dwgInFields(KxDbDwgFiler* filer) {
    double thickness = 0;
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    filer->read(thickness, normal);
    store(thickness, normal);
}

void KxDbExtrusion::dwgOutFields(KxDbDwgFiler* filer) const {
    filer->write(thickness(), normal());
}

void KxDbExtrusion::dxfOutThickness(KxDbDxfFiler* filer) const {
    if (thickness() != 0) filer->write(KxDb::kDxfThickness, thickness());
}

void KxDbExtrusion::dxfOutNormal(KxDbDxfFiler* filer) const {
    filer->writeOptional(KxDb::kDxfNormal, normal(), KxGeVector3d::kZAxis);
}
