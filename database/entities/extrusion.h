#pragma once

#include <memory>

#include "database/include/entity_coordinates.h"

class KxDbDwgFiler;
class KxDbDxfFiler;
class KxDbExtents;

/// The thickness and the normal of an entity. At their defaults they take the room of one pointer.
class KxDbExtrusion {
public:
    /// Up to this, a thickness or a width is none, and is not scaled.
    static constexpr double kNegligible = 1e-10;

    /// Whether a public setter accepts the vector as a normal.
    static bool isUsableNormal(const KxGeVector3d& normal) {
        return normal.lengthSqrd() >= kNegligible;
    }
    /// For a normal that a file has given.
    static KxGeVector3d unitOrZAxis(const KxGeVector3d& normal) {
        return normal.isZeroLength() ? KxGeVector3d::kZAxis : normal.normal();
    }
    /// A thickness or a width after the transform.
    static double scaled(const KxGeMatrix3d& xform, double length);

    double thickness() const { return m_values ? m_values->thickness : 0.0; }
    /// As it was stored: it need not be of unit length, and from a file it may be zero.
    KxGeVector3d normal() const { return m_values ? m_values->normal : KxGeVector3d::kZAxis; }
    void storeThickness(double thickness) { store(thickness, normal()); }
    void storeNormal(const KxGeVector3d& normal) { store(thickness(), normal); }
    void store(double thickness, const KxGeVector3d& normal);

    KxGePoint3d toWorld(KxGePoint3d point) const {
        return m_values ? kxdbPointEcs2Wcs(normal(), point) : point;
    }
    KxGePoint3d toPlane(KxGePoint3d point) const {
        return m_values ? kxdbPointWcs2Ecs(normal(), point) : point;
    }

    /// For a matrix that scales uniformly.
    void transformBy(const KxGeMatrix3d& xform);
    /// Grows the extents of the flat shape by the thickness.
    void expand(KxDbExtents& extents) const;

    /// The thickness, then the normal.
    void dwgInFields(KxDbDwgFiler* filer);
    void dwgOutFields(KxDbDwgFiler* filer) const;
    void dxfOutThickness(KxDbDxfFiler* filer) const;
    void dxfOutNormal(KxDbDxfFiler* filer) const;

private:
    struct Values {
        double thickness;
        KxGeVector3d normal;
    };

    std::unique_ptr<Values> m_values;
};
