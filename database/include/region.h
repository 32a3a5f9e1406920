#pragma once

#include "database/include/modeler_entity.h"

class KxDbImpRegion;

/// A bounded part of a plane.
class KxDbRegion : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbRegion, KxDbImpRegion);

    KxDbRegion();

    Ozra::ErrorStatus getArea(double& area) const;
    Ozra::ErrorStatus getPerimeter(double& perimeter) const;
    Ozra::ErrorStatus getPlane(KxGePlane& plane) const;
    Ozra::ErrorStatus getNormal(KxGeVector3d& normal) const;

    // This library shows regions and does not model them: these answer eOk and do nothing.
    static Ozra::ErrorStatus createFromCurves(const KxDbVoidPtrArray& /*curves*/,
                                              KxDbVoidPtrArray& /*regions*/) {
        return Ozra::eOk;
    }
    Ozra::ErrorStatus booleanOper(KxDb::BoolOperType, KxDbRegion* /*other*/) { return Ozra::eOk; }
    Ozra::ErrorStatus getAreaProp(const KxGePoint3d& /*origin*/, const KxGeVector3d& /*xAxis*/,
                                  const KxGeVector3d& /*yAxis*/, double& /*perimeter*/,
                                  double& /*area*/, KxGePoint2d& /*centroid*/, double* /*moments*/,
                                  double& /*product*/, double* /*principalMoments*/,
                                  KxGeVector2d* /*principalAxes*/, double* /*gyrationRadii*/,
                                  KxGePoint2d& /*minimum*/, KxGePoint2d& /*maximum*/) const {
        return Ozra::eOk;
    }

    KXDB_DECLARE_MODELER_ENTITY();
};
