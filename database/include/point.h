#pragma once

#include "database/include/entity.h"

class KxDbImpPoint;

/// A position in world coordinates. It is drawn as the symbol that PDMODE and PDSIZE select, but as
/// a bare dot on the layer DEFPOINTS.
class KxDbPoint : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbPoint, KxDbImpPoint);

    KxDbPoint();
    explicit KxDbPoint(const KxGePoint3d& position);

    KxGePoint3d position() const;
    Ozra::ErrorStatus setPosition(const KxGePoint3d& position);
    double thickness() const;
    Ozra::ErrorStatus setThickness(double thickness);
    KxGeVector3d normal() const;
    /// Answers eDegenerateGeometry, and changes nothing, for a vector too short to give a
    /// direction.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);
    /// Turns the symbol, and nothing else.
    double ecsRotation() const;
    Ozra::ErrorStatus setEcsRotation(double angle);
};
