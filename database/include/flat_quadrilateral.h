#pragma once

#include "database/include/entity.h"

class KxDbImpTrace;

/// What traces and solids have in common: four corners in the plane of a normal. The outline runs
/// through the corners 0, 1, 3 and 2. It is no class of the runtime system.
class KxDbFlatQuadrilateral : public KxDbEntity {
public:
    /// In world coordinates. An index above 3 is eInvalidIndex.
    Ozra::ErrorStatus getPointAt(uint16_t index, KxGePoint3d& point) const;
    /// The point's height along the normal becomes that of all four corners.
    Ozra::ErrorStatus setPointAt(uint16_t index, const KxGePoint3d& point);

    double thickness() const;
    Ozra::ErrorStatus setThickness(double thickness);
    KxGeVector3d normal() const;
    /// Answers eDegenerateGeometry for a vector too short to give a direction.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);

protected:
    explicit KxDbFlatQuadrilateral(KxDbSystemInternals* internals) : KxDbEntity(internals) {}

private:
    KxDbImpTrace* trace() const;
};
