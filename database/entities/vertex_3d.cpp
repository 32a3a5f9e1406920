/*
 * Implements the vertex of a 3D polyline: a thin public class that forwards to its implementation
 * object, and the base KxDbImpSpatialVertex, which holds the logic. The kind of vertex is not
 * stored separately but derived from the spline bits of the flags, so the typed accessors, DWG
 * filing and DXF filing share one source. Position and flags are the whole state, and the DXF
 * reader fills both together once a record has proved complete.
 */
#include "database/entities/polyline_groups.h"
#include "database/entities/vertex_3d_impl.h"

namespace Group = KxDbPolylineGroup;

KXRX_DEFINE_CLASS(KxDb3dPolylineVertex, KxDbVertex, .create = kxrxNew<KxDb3dPolylineVertex>,
                  .dxfName = "VERTEX", .appName = KxDb::kAppNone);

KxDb3dPolylineVertex::KxDb3dPolylineVertex()
    : KxDbVertex(KxDbServices::newImp<KxDbImp3dPolylineVertex>()) {}

KxDb3dPolylineVertex::KxDb3dPolylineVertex(const KxGePoint3d& position) : KxDb3dPolylineVertex() {
    setPosition(position);
}

KxDb::Vertex3dType KxDb3dPolylineVertex::vertexType() const {
    return imp()->vertexType();
}

void KxDb3dPolylineVertex::setVertexType(KxDb::Vertex3dType type) {
    imp()->setVertexType(type);
}

KxGePoint3d KxDb3dPolylineVertex::position() const {
    return imp()->position();
}

Ozra::ErrorStatus KxDb3dPolylineVertex::setPosition(const KxGePoint3d& position) {
    imp()->setPosition(position);
    return Ozra::eOk;
}

// The control bit is tested first, so a vertex carrying both spline bits counts as a control
// vertex.
KxDb::Vertex3dType KxDbImpSpatialVertex::vertexType() const {
    if (vertexFlags() & kSplineControl) return KxDb::k3dControlVertex;
    return vertexFlags() & kSplineFit ? KxDb::k3dFitVertex : KxDb::k3dSimpleVertex;
}

// Replaces the whole flag byte, so curve-fit and tangent bits are lost too. A type outside the
// three leaves the flags as they were.
void KxDbImpSpatialVertex::setVertexType(KxDb::Vertex3dType type) {
    recordModified();
    if (type == KxDb::k3dSimpleVertex) setVertexFlags(0);
    if (type == KxDb::k3dControlVertex) setVertexFlags(kSplineControl);
    if (type == KxDb::k3dFitVertex) setVertexFlags(kSplineFit);
}

Ozra::ErrorStatus KxDbImpSpatialVertex::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;
    m_position.transformBy(xform);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSpatialVertex::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpVertex::dwgInFields(filer);
    if (kxdbReadsValues(filer)) filer->read(m_position);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSpatialVertex::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpVertex::dwgOutFields(filer);
    if (kxdbWritesValues(filer)) filer->write(m_position);
    return filer->filerStatus();
}

// Values gather in locals, so a rejected or incomplete record leaves the vertex's position and
// flags untouched.
Ozra::ErrorStatus KxDbImpSpatialVertex::dxfInFields(KxDbDxfFiler* filer) {
    KxGePoint3d position;
    uint8_t flags = 0;
    KxDbClassGroups groups(filer, KxDbImpVertex::dxfInFields(filer), subclassName());
    while (groups.next()) {
        switch (groups->code) {
            case KxDb::kDxfPoint:
                position = groups->point3d();
                break;
            case KxDb::kDxfFlags:
                flags = static_cast<uint8_t>(groups->value.int16);
                break;
            // Widths, bulge and tangent are accepted but dropped, as a spatial vertex has no place
            // for them.
            case Group::kStartWidth:
            case Group::kEndWidth:
            case Group::kBulge:
            case Group::kTangent:
                break;
            default:
                if (!Group::isMeshValue(groups->code)) return groups.reject();
        }
    }
    if (!groups.isComplete({KxDb::kDxfPoint})) return groups.status();

    m_position = position;
    // The setter masks off bits that are not stored: 48 in the file is kept as 16, and
    // KxDbImp3dPolylineVertex adds 32 again when asked.
    setVertexFlags(flags);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSpatialVertex::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpVertex::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, subclassName());
    filer->write(KxDb::kDxfPoint, m_position);
    for (const int code : {Group::kStartWidth, Group::kEndWidth, Group::kBulge})
        filer->writeOptional(code, 0.0, 0.0);
    // Goes through the virtual getter, so the 3D polyline bit is written although it is not in the
    // stored byte.
    filer->write(KxDb::kDxfFlags, int32_t{vertexFlags()});
    filer->writeOptional(Group::kTangent, 0.0, 0.0);
    Group::writeUnusedMeshValues(filer);
    return filer->filerStatus();
}
