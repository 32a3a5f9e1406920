#pragma once

#include "database/include/curve.h"

class KxDbImpLine;

/// A straight segment in world coordinates. Its parameter is the distance from the start point.
class KxDbLine : public KxDbCurve {
    KXDB_DECLARE_MEMBERS(KxDbLine, KxDbImpLine);

    KxDbLine();
    KxDbLine(const KxGePoint3d& start, const KxGePoint3d& end);

    KxGePoint3d startPoint() const;
    Ozra::ErrorStatus setStartPoint(const KxGePoint3d& point);
    KxGePoint3d endPoint() const;
    Ozra::ErrorStatus setEndPoint(const KxGePoint3d& point);
    double thickness() const;
    Ozra::ErrorStatus setThickness(double thickness);
    KxGeVector3d normal() const;
    /// Answers eDegenerateGeometry, and changes nothing, for a vector too short to give a
    /// direction.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);

    bool isPlanar() const override { return true; }
    KXDB_DECLARE_CURVE_QUERIES();
    /// Takes any matrix, unlike transformBy.
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;
};
