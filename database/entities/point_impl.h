/*
 * Holds the state of a point entity, a position and one angle, on top of the extruded base class,
 * and declares how it is filed, measured, transformed and drawn.
 */
#pragma once

#include "database/entities/extruded_entity.h"

class KxDbImpPoint : public KxDbImpExtruded<> {
public:
    static constexpr int16_t kLegacyType = 2;

    const KxGePoint3d& position() const { return m_position; }
    void setPosition(const KxGePoint3d& position);
    double ecsRotation() const { return m_ecsRotation; }
    void setEcsRotation(double angle);
    /// For readers: with no check, no undo record and no mark.
    void storePosition(const KxGePoint3d& position, double ecsRotation) {
        // Both members are written directly and together, so code that edits an existing point has
        // to use the setters instead.
        m_position = position;
        m_ecsRotation = ecsRotation;
    }

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    KXDB_DECLARE_FILING();
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    void viewportDraw(KxGiViewportDraw* draw) override;

private:
    KxGePoint3d m_position;
    double m_ecsRotation = 0;
};
