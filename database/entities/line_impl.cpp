/*
 * Stores a line as two points in world coordinates, with its thickness and normal in the
 * extrusion, and moves, draws and files them. Both filing pairs handle the base class first, then
 * the line's own fields. The DWG reader fills the members directly, while the DXF reader assigns
 * them only when its groups are complete.
 */
#include "database/entities/line_impl.h"

#include "database/entities/entity_drawing.h"

namespace {

constexpr char kSubclass[] = "KxDbLine";
constexpr int kStart = KxDb::kDxfPoint;
constexpr int kEnd = KxDb::kDxfPoint + 1;

}  // namespace

void KxDbImpLine::setStartPoint(const KxGePoint3d& point) {
    recordModified();
    m_start = point;
}

void KxDbImpLine::setEndPoint(const KxGePoint3d& point) {
    recordModified();
    m_end = point;
}

Ozra::ErrorStatus KxDbImpLine::getGeomExtents(KxDbExtents& extents) const {
    extents = {};
    extents.addPoint(m_start);
    extents.addPoint(m_end);
    // Comes after the points, because it widens the box they made: from (0,0,0) to (4,0,0) with
    // thickness 3 along Z, the box reaches (4,0,3).
    m_extrusion.expand(extents);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpLine::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    // One number cannot describe a thickness that was stretched unevenly.
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;

    m_start.transformBy(xform);
    m_end.transformBy(xform);
    m_extrusion.transformBy(xform);
    return Ozra::eOk;
}

// Works on a clone and, unlike transformBy, does not demand uniform scaling. The thickness is
// measured on the transformed vector: 2 along Z under a matrix that triples z becomes 6.
Ozra::ErrorStatus KxDbImpLine::getTransformedCopy(const KxGeMatrix3d& xform,
                                                  KxDbEntity*& copy) const {
    KxDbLine* line = KxDbLine::cast(object()->clone());
    copy = line;
    // The cast result is handed out before this test, so the caller gets a null copy with the
    // error.
    if (!line) return Ozra::eOutOfMemory;

    line->setStartPoint(xform * m_start);
    line->setEndPoint(xform * m_end);
    line->setNormal((xform * normal()).normal());
    line->setThickness((xform * (normal().normal() * thickness())).length());
    return Ozra::eOk;
}

bool KxDbImpLine::worldDraw(KxGiWorldDraw* draw) {
    kxdbSetFillAndThickness(*draw, thickness());
    const KxGePoint3d points[] = {m_start, m_end};
    // A local is needed because normal() returns by value and polyline takes an address.
    const KxGeVector3d direction = normal();
    draw->geometry().polyline(std::size(points), points, &direction);
    return true;
}

Ozra::ErrorStatus KxDbImpLine::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    if (kxdbReadsValues(filer)) {
        filer->read(m_start, m_end);
        // The extrusion follows the points, as in dwgOutFields; the two orders must agree.
        m_extrusion.dwgInFields(filer);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpLine::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (kxdbWritesValues(filer)) {
        filer->write(m_start, m_end);
        m_extrusion.dwgOutFields(filer);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpLine::dxfInFields(KxDbDxfFiler* filer) {
    KxGePoint3d start;
    KxGePoint3d end;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        switch (groups->code) {
            case kStart:
                start = groups->point3d();
                break;
            case kEnd:
                end = groups->point3d();
                break;
            default:
                // Thickness and normal are optional and wait in the group reader until
                // storeExtrusion; any other code ends the reading.
                if (!groups.takeExtrusion()) return groups.reject();
        }
    }
    // Both end points must have come, or the line keeps its former values.
    if (!groups.isComplete({kStart, kEnd})) return groups.status();

    m_start = start;
    m_end = end;
    groups.storeExtrusion(m_extrusion);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpLine::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    // The thickness precedes the points and the normal follows them, so the extrusion is written
    // in two calls.
    m_extrusion.dxfOutThickness(filer);
    filer->write(kStart, m_start);
    filer->write(kEnd, m_end);
    m_extrusion.dxfOutNormal(filer);
    return filer->filerStatus();
}
