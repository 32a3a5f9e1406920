#pragma once

#include "database/solids/modeler_geometry_impl.h"

class KxDbImpRegion : public KxDbImpModelerGeometry {
public:
    KxDbImpRegion() : KxDbImpModelerGeometry(true) {}

    Ozra::ErrorStatus setBody(void* body) override;
    Ozra::ErrorStatus getArea(double& area) const override;
    Ozra::ErrorStatus getPerimeter(double& perimeter) const;
    Ozra::ErrorStatus getPlane(KxGePoint3d& origin, KxGeVector3d& normal) const;
    /// The edges of every loop as new entities, which belong to the caller.
    Ozra::ErrorStatus boundaryCurves(KxDbIntArray& loopSizes, KxDbIntArray& isOuter,
                                     KxDbIntArray& isReversed, KxDbVoidPtrArray& curves) const;

protected:
    std::optional<KxGeVector3d> facing() const override;
};
