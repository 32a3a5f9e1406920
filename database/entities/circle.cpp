/*
 * Builds a circle from world values and turns a distance along it into a parameter.
 */
#include "database/include/circle.h"

#include "database/core/angles.h"
#include "database/entities/circle_impl.h"

KXRX_DEFINE_CLASS(KxDbCircle, KxDbCurve, .create = kxrxNew<KxDbCircle>, .dxfName = "CIRCLE",
                  .appName = KxDb::kAppNone);

KxDbCircle::KxDbCircle() : KxDbCircularCurve(KxDbServices::newImp<KxDbImpCircle>()) {}

KxDbCircle::KxDbCircle(const KxGePoint3d& center, const KxGeVector3d& normal, double radius)
    : KxDbCircle() {
    // The normal goes first, because setCenter stores the centre in its plane.
    imp()->setNormal(normal);
    imp()->setCenter(center);
    imp()->setRadius(radius);
}

Ozra::ErrorStatus KxDbCircle::getParamAtDist(double distance, double& param) const {
    if (radius() < KxDbExtrusion::kNegligible) return Ozra::eInvalidInput;

    // Whole turns forward come to the end of the circle, not to its start.
    const double angle = distance / radius();
    param = kxdbNormalizeAngle(angle);
    // At radius 1, a distance of two pi normalises to 0 and becomes two pi; distance 0 stays 0.
    if (param == 0 && angle > 0) param = KxGe::kTwoPi;
    return Ozra::eOk;
}
