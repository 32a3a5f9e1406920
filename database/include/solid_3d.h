#pragma once

#include "database/include/modeler_entity.h"

class KxDbCurve;
class KxDbImp3dSolid;
class KxDbRegion;

/// A body that encloses a volume.
class KxDb3dSolid : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDb3dSolid, KxDbImp3dSolid);

    KxDb3dSolid();

    Ozra::ErrorStatus getArea(double& area) const;

    // This library shows solids and does not model them: these answer eOk and do nothing.
    Ozra::ErrorStatus createBox(double /*x*/, double /*y*/, double /*z*/) { return Ozra::eOk; }
    Ozra::ErrorStatus createFrustum(double /*height*/, double /*xRadius*/, double /*yRadius*/,
                                    double /*topRadius*/) {
        return Ozra::eOk;
    }
    Ozra::ErrorStatus createSphere(double /*radius*/) { return Ozra::eOk; }
    Ozra::ErrorStatus createTorus(double /*majorRadius*/, double /*minorRadius*/) {
        return Ozra::eOk;
    }
    Ozra::ErrorStatus createWedge(double /*x*/, double /*y*/, double /*z*/) { return Ozra::eOk; }
    Ozra::ErrorStatus extrude(const KxDbRegion* /*region*/, double /*height*/, double /*taper*/) {
        return Ozra::eOk;
    }
    Ozra::ErrorStatus extrudeAlongPath(const KxDbRegion* /*region*/, const KxDbCurve* /*path*/) {
        return Ozra::eOk;
    }
    Ozra::ErrorStatus revolve(const KxDbRegion* /*region*/, const KxGePoint3d& /*onAxis*/,
                              const KxGeVector3d& /*axis*/, double /*angle*/) {
        return Ozra::eOk;
    }
    Ozra::ErrorStatus checkInterference(const KxDb3dSolid* /*other*/, bool /*makeSolid*/,
                                        bool& /*interferes*/, KxDb3dSolid*& /*common*/) const {
        return Ozra::eOk;
    }
    Ozra::ErrorStatus getMassProp(double& /*volume*/, KxGePoint3d& /*centroid*/,
                                  double* /*moments*/, double* /*products*/,
                                  double* /*principalMoments*/, KxGeVector3d* /*principalAxes*/,
                                  double* /*gyrationRadii*/, KxDbExtents& /*extents*/) const {
        return Ozra::eOk;
    }
    Ozra::ErrorStatus getSection(const KxGePlane& /*plane*/, KxDbRegion*& /*section*/) const {
        return Ozra::eOk;
    }
    Ozra::ErrorStatus getSlice(const KxGePlane& /*plane*/, bool /*keepBoth*/,
                               KxDb3dSolid*& /*otherHalf*/) {
        return Ozra::eOk;
    }
    Ozra::ErrorStatus stlOut(const char* /*fileName*/, bool /*asText*/) const { return Ozra::eOk; }
    Ozra::ErrorStatus booleanOper(KxDb::BoolOperType /*operation*/, KxDb3dSolid* /*other*/) {
        return Ozra::eOk;
    }

    KXDB_DECLARE_MODELER_ENTITY();
};
