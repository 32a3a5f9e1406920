#pragma once

#include "database/include/curve.h"

class KxDbImpUnboundedLine;

/// What rays and construction lines share; it is no runtime class. The parameter is the signed
/// distance from the base point. There are no extents, and a missing end gives eNotApplicable.
class KxDbUnboundedLine : public KxDbCurve {
public:
    KxGePoint3d basePoint() const;
    void setBasePoint(const KxGePoint3d& point);
    KxGeVector3d unitDir() const;
    /// Normalises the direction.
    void setUnitDir(const KxGeVector3d& direction);

    bool isPlanar() const override { return true; }
    KXDB_DECLARE_CURVE_QUERIES();
    Ozra::ErrorStatus getFirstDeriv(const KxGePoint3d& point,
                                    KxGeVector3d& derivative) const override;
    Ozra::ErrorStatus getSecondDeriv(const KxGePoint3d& point,
                                     KxGeVector3d& derivative) const override;

protected:
    explicit KxDbUnboundedLine(KxDbImpUnboundedLine* internals);

private:
    KxDbImpUnboundedLine& line() const;
};
