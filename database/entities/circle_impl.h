#pragma once

#include "database/entities/extruded_entity.h"
#include "database/entities/planar_arc.h"

class KxDbImpCircle : public KxDbImpExtruded<> {
public:
    static constexpr int16_t kLegacyType = 3;

    KxGePoint3d center() const { return m_extrusion.toWorld(m_ecsCenter); }
    void setCenter(const KxGePoint3d& center) { setEcsCenter(m_extrusion.toPlane(center)); }
    const KxGePoint3d& ecsCenter() const { return m_ecsCenter; }
    void setEcsCenter(const KxGePoint3d& center);
    double radius() const { return m_radius; }
    /// Ignores a negative radius.
    void setRadius(double radius);
    /// For readers: the centre in the entity's plane, with no check, no undo record and no mark.
    void storeEcsCenterAndRadius(const KxGePoint3d& center, double radius) {
        m_ecsCenter = center;
        m_radius = radius;
    }
    /// Normalises the vector, and keeps the centre in place.
    void setNormal(const KxGeVector3d& normal) override;

    /// The curve over its range of parameters.
    virtual KxDbPlanarArc planarArc() const;

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    KXDB_DECLARE_FILING();
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;
    bool worldDraw(KxGiWorldDraw* draw) override;

private:
    KxGePoint3d m_ecsCenter;
    double m_radius = 0;
};
