#pragma once

#include "database/entities/circle_impl.h"

class KxDbImpArc : public KxDbImpCircle {
public:
    static constexpr int16_t kLegacyType = 8;

    double startAngle() const { return m_startAngle; }
    void setStartAngle(double angle);
    double endAngle() const { return m_endAngle; }
    void setEndAngle(double angle);
    /// For readers: with no check, no undo record and no mark.
    void storeAngles(double start, double end) {
        m_startAngle = start;
        m_endAngle = end;
    }

    KxDbPlanarArc planarArc() const override;

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    KXDB_DECLARE_FILING();
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;
    bool worldDraw(KxGiWorldDraw* draw) override;

private:
    double m_startAngle = 0;
    double m_endAngle = 0;
};
