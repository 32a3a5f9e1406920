/*
 * Stores, transforms and files the vertex of a 2D polyline. DWG filing has two layouts after the
 * position: drawing files get a compact width form, and the other filers get a byte telling which
 * values follow. Each reader must match its writer in order and in what it assumes for a value
 * left out. DXF output also looks at the owning polyline, for its elevation and default widths.
 */
#include "database/entities/vertex_2d_impl.h"

#include "database/entities/old_vertex_layout.h"
#include "database/entities/polyline_2d_impl.h"
#include "database/entities/polyline_groups.h"

namespace Group = KxDbPolylineGroup;

namespace {

constexpr char kSubclass[] = "KxDb2dVertex";

/// Which values follow, in the filers that stay in memory.
enum Presence : uint8_t { kHasStartWidth = 1, kHasEndWidth = 2, kHasBulge = 4, kHasTangent = 8 };

}  // namespace

void KxDbImp2dVertex::construct(const KxGePoint3d& position, double bulge, double startWidth,
                                double endWidth, double tangent) {
    // Has to come first: setPosition records the modification, and the plain assignments after it
    // rely on that.
    setPosition(position);
    m_bulge = bulge;
    m_startWidth = startWidth;
    m_endWidth = endWidth;
    m_tangent = tangent;
}

// The common path of the setters for widths, bulge and tangent, so that none changes a field
// without recording it.
void KxDbImp2dVertex::change(double& field, double value) {
    recordModified();
    field = value;
}

// The order decides when several bits are set: spline control wins over spline fit, and spline fit
// over curve fit.
KxDb::Vertex2dType KxDbImp2dVertex::vertexType() const {
    if (vertexFlags() & kSplineControl) return KxDb::k2dSplineCtlVertex;
    if (vertexFlags() & kSplineFit) return KxDb::k2dSplineFitVertex;
    return vertexFlags() & kCurveFit ? KxDb::k2dCurveFitVertex : KxDb::k2dVertex;
}

void KxDbImp2dVertex::setVertexType(KxDb::Vertex2dType type) {
    // Starts from the tangent bit alone, so the bits of the former type are gone before the new
    // one is set. For k2dVertex nothing is added.
    uint8_t flags = vertexFlags() & kTangentUsed;
    if (type == KxDb::k2dSplineCtlVertex) flags |= kSplineControl;
    if (type == KxDb::k2dSplineFitVertex) flags |= kSplineFit;
    if (type == KxDb::k2dCurveFitVertex) flags |= kCurveFit;
    setVertexFlags(flags);
}

void KxDbImp2dVertex::setVertexFlags(uint8_t flags) {
    recordModified();
    KxDbImpPlacedVertex::setVertexFlags(flags);
}

Ozra::ErrorStatus KxDbImp2dVertex::transformInPolyline(const KxGeMatrix3d& xform,
                                                       const KxGeVector3d& oldNormal,
                                                       const KxGeVector3d& newNormal,
                                                       double elevation) {
    recordModified();
    // One width factor and one bulge cannot describe an arc stretched unevenly into an ellipse.
    // The test stands before the first assignment, so a refused transform leaves the values
    // unchanged.
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;

    // The polyline's elevation replaces the stored z, and the point then goes from the old
    // normal's system to the world, through the transform and into the new normal's system. With
    // both normals along z, (1, 2) at elevation 3 moved by (0, 0, 5) ends as (1, 2, 8).
    m_position.z = elevation;
    kxdbPointEcs2Wcs(oldNormal, m_position).transformBy(xform);
    kxdbPointWcs2Ecs(newNormal, m_position);
    m_startWidth = KxDbExtrusion::scaled(xform, m_startWidth);
    m_endWidth = KxDbExtrusion::scaled(xform, m_endWidth);
    // A negative determinant means mirroring, which turns arcs the other way. Testing for zero
    // keeps a straight segment from getting a negative zero.
    if (xform.det() < 0 && m_bulge != 0) m_bulge = -m_bulge;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImp2dVertex::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpVertex::dwgInFields(filer);
    if (!kxdbReadsValues(filer)) return filer->filerStatus();

    filer->read(m_position);
    // The two layouts are not interchangeable, so this choice must be the same as the one in
    // dwgOutFields.
    filer->filerType() == KxDb::kFilerFile ? readFileValues(filer) : readPresentValues(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImp2dVertex::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpVertex::dwgOutFields(filer);
    if (!kxdbWritesValues(filer)) return filer->filerStatus();

    filer->write(m_position);
    filer->filerType() == KxDb::kFilerFile ? writeFileValues(filer) : writePresentValues(filer);
    return filer->filerStatus();
}

// In a file, a negative start width stands for both widths.

void KxDbImp2dVertex::readFileValues(KxDbDwgFiler* filer) {
    const auto width = filer->next<double>();
    m_startWidth = std::abs(width);
    // A single -2.5 gives 2.5 for both widths and no second number is read. Zero or a positive
    // value means that the end width follows.
    m_endWidth = width < 0 ? m_startWidth : filer->next<double>();
    filer->read(m_bulge, m_tangent);
}

void KxDbImp2dVertex::writeFileValues(KxDbDwgFiler* filer) const {
    const double start = std::abs(m_startWidth);
    const double end = std::abs(m_endWidth);
    // Zero widths must take the long form, since a negative zero is not below zero and the reader
    // would go on to expect a second number.
    if (start > 0 && start == end) {
        filer->write(-start);
    } else {
        filer->write(start, end);
    }
    filer->write(m_bulge, m_tangent);
}

void KxDbImp2dVertex::readPresentValues(KxDbDwgFiler* filer) {
    const auto present = filer->next<uint8_t>();
    m_startWidth = present & kHasStartWidth ? filer->next<double>() : 0;
    // A missing end width means the same as the start, not zero, because the writer leaves it out
    // when the two are equal.
    m_endWidth = present & kHasEndWidth ? filer->next<double>() : m_startWidth;
    m_bulge = present & kHasBulge ? filer->next<double>() : 0;
    m_tangent = present & kHasTangent ? filer->next<double>() : 0;
}

void KxDbImp2dVertex::writePresentValues(KxDbDwgFiler* filer) const {
    uint8_t present = 0;
    if (m_startWidth != 0) present |= kHasStartWidth;
    // Compared with the start width and not with zero. Widths 2 and 2 with bulge 0.5 give 1 + 4 =
    // 5, followed by 2 and 0.5; widths 2 and 0 give 3, so that the zero end width is written out.
    if (m_endWidth != m_startWidth) present |= kHasEndWidth;
    if (m_bulge != 0) present |= kHasBulge;
    if (m_tangent != 0) present |= kHasTangent;

    filer->write(present);
    if (present & kHasStartWidth) filer->write(std::abs(m_startWidth));
    if (present & kHasEndWidth) filer->write(std::abs(m_endWidth));
    if (present & kHasBulge) filer->write(m_bulge);
    if (present & kHasTangent) filer->write(m_tangent);
}

Ozra::ErrorStatus kxdbRead2dVertexTangent(KxDbEntity* vertex, KxDbDwgFiler* filer) {
    // Read before the vertex is looked at, so the filer moves past the number even when the entity
    // is no 2D vertex.
    const auto tangent = filer->next<double>();
    if (KxDb2dVertex* target = filer->isOk() ? KxDb2dVertex::cast(vertex) : nullptr) {
        // What was read as the tangent is really the bulge, and the number just read is the
        // tangent. The order matters, as the second call overwrites the value the first one needs:
        // a tangent of 0.5 followed by 1.57 becomes bulge 0.5 and tangent 1.57.
        target->setBulge(target->tangent());
        target->setTangent(tangent);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImp2dVertex::dxfInFields(KxDbDxfFiler* filer) {
    // Values wait in locals until the groups are known to be complete, so a rejected group changes
    // none of the members set below. Those that do not occur keep their zero.
    KxGePoint3d position;
    double startWidth = 0;
    double endWidth = 0;
    double bulge = 0;
    double tangent = 0;
    uint8_t flags = 0;
    KxDbClassGroups groups(filer, KxDbImpVertex::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        switch (groups->code) {
            case KxDb::kDxfPoint:
                position = groups->point3d();
                break;
            case Group::kStartWidth:
                startWidth = groups->value.real;
                break;
            case Group::kEndWidth:
                endWidth = groups->value.real;
                break;
            case Group::kBulge:
                bulge = groups->value.real;
                break;
            case Group::kTangent:
                tangent = groups->value.real;
                break;
            case KxDb::kDxfFlags:
                flags = static_cast<uint8_t>(groups->value.int16);
                break;
            default:
                return groups.reject();
        }
    }
    // The point is the one group that must be present.
    if (!groups.isComplete({KxDb::kDxfPoint})) return groups.status();

    construct(position, bulge, startWidth, endWidth, tangent);
    // construct() does not touch the flags, so they are set separately.
    setVertexFlags(flags);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImp2dVertex::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpVertex::dxfOutFields(filer);
    const auto* owner = dynamic_cast<const KxDbImp2dPolyline*>(ownerImp());
    // An erased polyline is treated like a missing one, and so is an owner of another type, which
    // the cast turns into null. Elevation and default widths are then zero.
    if (owner && owner->isErased()) owner = nullptr;

    filer->write(KxDb::kDxfSubclass, kSubclass);
    // The z written is the polyline's elevation, not the one stored in the vertex.
    filer->write(KxDb::kDxfPoint,
                 KxGePoint3d(m_position.x, m_position.y, owner ? owner->elevation() : 0));
    filer->writeOptional(Group::kStartWidth, m_startWidth, owner ? owner->defaultStartWidth() : 0);
    filer->writeOptional(Group::kEndWidth, m_endWidth, owner ? owner->defaultEndWidth() : 0);
    filer->writeOptional(Group::kBulge, m_bulge, 0.0);
    filer->writeOptional(KxDb::kDxfFlags, int32_t{vertexFlags()}, 0);
    filer->writeOptional(Group::kTangent, m_tangent, 0.0);
    return filer->filerStatus();
}
