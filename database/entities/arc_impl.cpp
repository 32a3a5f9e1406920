#include "database/entities/arc_impl.h"

#include "database/core/angles.h"
#include "database/entities/entity_drawing.h"

namespace {

constexpr char kSubclass[] = "KxDbArc";
constexpr int kStartAngle = KxDb::kDxfAngle;
constexpr int kEndAngle = KxDb::kDxfAngle + 1;

double transformedAngle(const KxGeMatrix3d& xform, double angle) {
    const KxGeVector3d direction = xform * KxGeVector3d(std::cos(angle), std::sin(angle), 0);
    return std::atan2(direction.y, direction.x);
}

}  // namespace

void KxDbImpArc::setStartAngle(double angle) {
    recordModified();
    m_startAngle = kxdbNormalizeAngle(angle);
}

void KxDbImpArc::setEndAngle(double angle) {
    recordModified();
    m_endAngle = kxdbNormalizeAngle(angle);
}

KxDbPlanarArc KxDbImpArc::planarArc() const {
    const double sweep = m_endAngle - m_startAngle;
    return {ecsCenter(), radius(), m_startAngle, sweep >= 0 ? sweep : kxdbNormalizeAngle(sweep)};
}

Ozra::ErrorStatus KxDbImpArc::transformBy(const KxGeMatrix3d& xform) {
    const KxGeMatrix3d toWorld = KxGeMatrix3d::planeToWorld(normal());
    if (const auto status = KxDbImpCircle::transformBy(xform); status != Ozra::eOk) return status;

    // The ends of a full turn stay equal, whichever way they would be rounded.
    const bool isFullTurn = kxdbNormalizeAngle(m_endAngle - m_startAngle) == 0;
    const KxGeMatrix3d toNewPlane = KxGeMatrix3d::worldToPlane(normal()) * xform * toWorld;
    setStartAngle(transformedAngle(toNewPlane, m_startAngle));
    setEndAngle(isFullTurn ? m_startAngle : transformedAngle(toNewPlane, m_endAngle));
    if (xform.det() < 0) std::swap(m_startAngle, m_endAngle);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpArc::getTransformedCopy(const KxGeMatrix3d& xform,
                                                 KxDbEntity*& copy) const {
    copy = nullptr;
    // It would take the transformed copy of an ellipse, which gives none.
    if (!xform.isUniScaledOrtho()) return Ozra::eNotSupported;
    return KxDbImpCircle::getTransformedCopy(xform, copy);
}

bool KxDbImpArc::worldDraw(KxGiWorldDraw* draw) {
    const KxDbPlanarArc arc = planarArc();
    const KxGeVector3d startVector =
        KxGeMatrix3d::planeToWorld(normal()) * arc.derivativeAt(0, m_startAngle);
    const double sweep = arc.sweep == 0 ? KxGe::kTwoPi : arc.sweep;

    kxdbSetFillAndThickness(*draw, thickness());
    draw->geometry().arc(center(), radius(), normal(), startVector, sweep);
    return true;
}

Ozra::ErrorStatus KxDbImpArc::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpCircle::dwgInFields(filer);
    if (kxdbReadsValues(filer)) filer->read(m_startAngle, m_endAngle);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpArc::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpCircle::dwgOutFields(filer);
    if (kxdbWritesValues(filer)) filer->write(m_startAngle, m_endAngle);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpArc::dxfInFields(KxDbDxfFiler* filer) {
    double startAngle = 0;
    double endAngle = 0;
    KxDbClassGroups groups(filer, KxDbImpCircle::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        switch (groups->code) {
            case kStartAngle:
                startAngle = groups->value.real;
                break;
            case kEndAngle:
                endAngle = groups->value.real;
                break;
            default:
                return groups.reject();
        }
    }
    if (!groups.isComplete({kStartAngle, kEndAngle})) return groups.status();

    m_startAngle = startAngle;
    m_endAngle = endAngle;
    // The filer absorbs a thickness wherever it stands.
    if (filer->thickness() != 0) m_extrusion.storeThickness(filer->thickness());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpArc::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpCircle::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    filer->write(kStartAngle, m_startAngle);
    filer->write(kEndAngle, m_endAngle);
    return filer->filerStatus();
}
