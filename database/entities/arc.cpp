#include "database/include/arc.h"

#include "database/entities/arc_impl.h"

KXRX_DEFINE_CLASS(KxDbArc, KxDbCurve, .create = kxrxNew<KxDbArc>, .dxfName = "ARC",
                  .appName = KxDb::kAppNone);

KxDbArc::KxDbArc() : KxDbCircularCurve(KxDbServices::newImp<KxDbImpArc>()) {}

KxDbArc::KxDbArc(const KxGePoint3d& center, double radius, double startAngle, double endAngle)
    : KxDbArc(center, KxGeVector3d::kZAxis, radius, startAngle, endAngle) {}

KxDbArc::KxDbArc(const KxGePoint3d& center, const KxGeVector3d& normal, double radius,
                 double startAngle, double endAngle)
    : KxDbArc() {
    imp()->setNormal(normal);
    imp()->setCenter(center);
    imp()->setRadius(radius);
    imp()->setStartAngle(startAngle);
    imp()->setEndAngle(endAngle);
}

double KxDbArc::startAngle() const {
    return imp()->startAngle();
}

Ozra::ErrorStatus KxDbArc::setStartAngle(double angle) {
    imp()->setStartAngle(angle);
    return Ozra::eOk;
}

double KxDbArc::endAngle() const {
    return imp()->endAngle();
}

Ozra::ErrorStatus KxDbArc::setEndAngle(double angle) {
    imp()->setEndAngle(angle);
    return Ozra::eOk;
}
