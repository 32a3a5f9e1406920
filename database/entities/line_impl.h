/*
 * Keeps a line as nothing but its two end points, with the overrides that measure, transform, draw
 * and file it. The chord is computed from the points at each call, so it cannot fall out of step
 * with them.
 */
#pragma once

#include "database/entities/extruded_entity.h"
#include "database/include/line.h"

class KxDbImpLine : public KxDbImpExtruded<> {
public:
    static constexpr int16_t kLegacyType = 1;

    const KxGePoint3d& startPoint() const { return m_start; }
    void setStartPoint(const KxGePoint3d& point);
    const KxGePoint3d& endPoint() const { return m_end; }
    void setEndPoint(const KxGePoint3d& point);
    // Runs from start to end, so its length is the line's length. Equal points give a zero vector,
    // which has no direction.
    KxGeVector3d chord() const { return m_end - m_start; }
    /// For readers: with no check, no undo record and no mark.
    void storePoints(const KxGePoint3d& start, const KxGePoint3d& end) {
        m_start = start;
        m_end = end;
    }

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    KXDB_DECLARE_FILING();
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;
    bool worldDraw(KxGiWorldDraw* draw) override;

private:
    KxGePoint3d m_start;
    KxGePoint3d m_end;
};
