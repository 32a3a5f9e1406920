/*
 * Keeps a base point and a direction for rays and construction lines, and does the geometry,
 * auditing, drawing and filing on them. The setter and DXF reading bring the direction to unit
 * length, while DWG reading stores it as it comes, so the closest point search normalises again
 * and audit repairs what is left. The ray differs by having nothing behind its base, which
 * isOnCurve and the closest point search take into account.
 */
#include "database/entities/unbounded_line_impl.h"

#include "database/include/audit_info.h"
#include "database/include/world_draw.h"

namespace {

constexpr int kBasePoint = KxDb::kDxfPoint;
constexpr int kDirection = KxDb::kDxfPoint + 1;
// Used for the direction alone. Reading keeps a unit vector as it was written, so digits dropped
// here would come back as a changed direction.
constexpr int kDirectionPlaces = 16;

}  // namespace

void KxDbImpUnboundedLine::setBasePoint(const KxGePoint3d& point) {
    recordModified();
    m_base = point;
}

void KxDbImpUnboundedLine::setUnitDir(const KxGeVector3d& direction) {
    recordModified();
    // Only the heading of the argument counts: (0, 3, 4) is stored as (0, 0.6, 0.8).
    m_direction = direction.normal();
}

bool KxDbImpUnboundedLine::isOnCurve(const KxGePoint3d& point) const {
    // The base point has to be answered first, as its offset is zero and has no direction to
    // normalise.
    if (point == m_base) return true;
    const KxGeVector3d toward = (point - m_base).normal();
    // Both vectors have unit length, so the cross product measures the angle off the line and does
    // not grow with the distance from the base. The dot product then tells ahead from behind: for
    // a ray from the origin along x, (-2, 0, 0) gives -1 and is refused.
    return toward.crossProduct(m_direction).isZeroLength() &&
           (!isRay() || toward.dotProduct(m_direction) >= 0);
}

bool KxDbImpUnboundedLine::getPointAlong(const KxGePoint3d& from, double distance,
                                         KxGePoint3d& point, KxGeVector3d& direction) const {
    if (!isOnCurve(from)) return false;
    point = from + m_direction * distance;
    direction = m_direction;
    return true;
}

Ozra::ErrorStatus KxDbImpUnboundedLine::getClosestPointAndParam(const KxGePoint3d& point,
                                                                KxGePoint3d& closest,
                                                                double& param) const {
    if (m_direction.isZeroLength()) return Ozra::eInvalidInput;

    // Normalised again because a direction read from a DWG filer may have another length. With (0,
    // 0, 2) as it stands, a point 3 above the base would get parameter 6 instead of 3.
    const KxGeVector3d direction = m_direction.normal();
    param = (point - m_base).dotProduct(direction);
    // Nothing of a ray lies behind its base, so for points back there the base itself is closest.
    if (isRay() && param < 0) param = 0;
    closest = m_base + direction * param;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpUnboundedLine::audit(KxDbAuditInfo* info) {
    // Without permission to fix, the audit only reports, so the line is not marked as modified.
    if (info->fixErrors()) recordModified();
    KxDbImpEntity::audit(info);

    const KxGeVector3d sound =
        m_direction.isZeroLength() ? KxGeVector3d::kZAxis : m_direction.normal();
    // Two kinds of direction fail here: zero, which is replaced by the z axis, and a length other
    // than one, so that (0, 0, 2) becomes (0, 0, 1). When fixing is off the field stays as it is
    // and the status says so.
    if (m_direction == sound) return Ozra::eOk;
    if (!info->fixErrors()) return Ozra::eLeftErrorsUnfixed;
    m_direction = sound;
    return Ozra::eFixedAllErrors;
}

Ozra::ErrorStatus KxDbImpUnboundedLine::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    m_base.transformBy(xform);
    m_direction = kxdbTransformNormal(xform, m_direction);
    return Ozra::eOk;
}

bool KxDbImpUnboundedLine::worldDraw(KxGiWorldDraw* draw) {
    if (isRay()) {
        // The geometry takes a second point to run through and not a direction, so secondPoint()
        // supplies the base moved by one direction vector.
        draw->geometry().ray(m_base, secondPoint());
    } else {
        draw->geometry().xline(m_base, secondPoint());
    }
    return true;
}

Ozra::ErrorStatus KxDbImpUnboundedLine::dwgInFields(KxDbDwgFiler* filer) {
    // Base point and then direction, in the order dwgOutFields writes them. Nothing is read here
    // when the base part failed or the filer carries no values.
    if (KxDbImpEntity::dwgInFields(filer) == Ozra::eOk && kxdbReadsValues(filer))
        filer->read(m_base, m_direction);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpUnboundedLine::dwgOutFields(KxDbDwgFiler* filer) const {
    if (KxDbImpEntity::dwgOutFields(filer) == Ozra::eOk && kxdbWritesValues(filer))
        filer->write(m_base, m_direction);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpUnboundedLine::dxfInFields(KxDbDxfFiler* filer) {
    // Gathered in locals and stored after the checks below, so a failed read leaves the old base
    // point and direction in place.
    KxGePoint3d base;
    KxGeVector3d direction;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), subclassName());
    while (groups.next()) {
        if (groups->code == kBasePoint) base = groups->point3d();
        if (groups->code == kDirection) direction = groups->vector3d();
    }
    // A failure of the filer itself takes precedence; the status of the groups is returned only
    // while the filer is still in order.
    if (!groups.isComplete()) return filer->isOk() ? groups.status() : filer->filerStatus();
    if (direction.isZeroLength()) return Ozra::eInvalidResBuf;

    m_base = base;
    // A direction that is a unit vector already stays as it was written, so that the drawing comes
    // back from its own file unchanged.
    m_direction = direction.isUnitLength() ? direction : direction.normal();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpUnboundedLine::dxfOutFields(KxDbDxfFiler* filer) const {
    if (KxDbImpEntity::dxfOutFields(filer) != Ozra::eOk) return filer->filerStatus();
    filer->write(KxDb::kDxfSubclass, subclassName());
    filer->write(kBasePoint, m_base);
    filer->writeVector3d(kDirection, m_direction, kDirectionPlaces);
    return filer->filerStatus();
}
