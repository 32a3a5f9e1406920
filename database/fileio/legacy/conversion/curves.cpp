// What lines, points, circles, arcs, polylines and their vertices exchange with the legacy entity
// record.

#include "database/entities/arc_impl.h"
#include "database/entities/line_impl.h"
#include "database/entities/point_impl.h"
#include "database/entities/polyline_2d_impl.h"
#include "database/entities/polyline_3d_impl.h"
#include "database/entities/vertex_2d_impl.h"
#include "database/entities/vertex_3d_impl.h"
#include "database/fileio/legacy/conversion/common_values.h"

// Moves the data of lines, points, circles, arcs, polylines and their vertices into the context's
// entity record and back. The common part goes first, through the base class, and the fields of
// the kind follow. Arcs build on circles, 2D vertices on placed vertices, and both polyline kinds
// on a vertex owner. Polylines and vertices also reset the fields of their type before filling
// them, so that values of an earlier entity do not carry over in the shared record.
void KxDbImpLine::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    context.entityRecord().points[0] = m_start;
    context.entityRecord().points[1] = m_end;
    kxdbExtrusionToLegacy(context.entityRecord(), m_extrusion);
}

void KxDbImpLine::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    m_start = context.entityRecord().points[0];
    m_end = context.entityRecord().points[1];
    // Thickness and normal are stored together in one call, as they are in the other curves that
    // have an extrusion.
    kxdbExtrusionFromLegacy(context.entityRecord(), m_extrusion);
}

void KxDbImpPoint::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    context.entityRecord().points[0] = m_position;
    context.entityRecord().xAxisAngle = m_ecsRotation;
    kxdbExtrusionToLegacy(context.entityRecord(), m_extrusion);
}

void KxDbImpPoint::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    m_position = context.entityRecord().points[0];
    m_ecsRotation = context.entityRecord().xAxisAngle;
    kxdbExtrusionFromLegacy(context.entityRecord(), m_extrusion);
}

void KxDbImpCircle::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    record.center = m_ecsCenter;
    // The height is written twice, in the centre and as the elevation, and fromLegacy relies on
    // the second: a centre (3, 4, 7) comes back as (3, 4) raised to elevation 7.
    record.elevation = m_ecsCenter.z;
    record.radius = m_radius;
    kxdbExtrusionToLegacy(context.entityRecord(), m_extrusion);
}

void KxDbImpCircle::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    m_ecsCenter = kxdbAtLegacyElevation(context.entityRecord(), context.entityRecord().center);
    m_radius = context.entityRecord().radius;
    kxdbExtrusionFromLegacy(context.entityRecord(), m_extrusion);
}

void KxDbImpArc::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpCircle::toLegacy(context);
    // The circle's conversion has already stored centre, radius and extrusion, so only the angles
    // remain.
    context.entityRecord().startAngle = m_startAngle;
    context.entityRecord().endAngle = m_endAngle;
}

void KxDbImpArc::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpCircle::fromLegacy(context);
    // The angles go through the setters and not straight into the fields, so whatever the setters
    // enforce also holds for an angle from a record.
    setStartAngle(context.entityRecord().startAngle);
    setEndAngle(context.entityRecord().endAngle);
}

// Polylines -------------------------------------------------------------------------------------

void KxDbImpVertexOwner::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    // Gives the polyline fields their defaults, so a derived class has to write its own values
    // after this call and may leave out those that do not apply to it.
    kxdbResetLegacyFields(context, KxR12::kPolyline);
    // Set after the reset so that it can't be undone by it: vertices always follow a polyline.
    context.entityRecord().entitiesFollow = true;
}

void KxDbImp2dPolyline::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpVertexOwner::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    record.polylineFlags = m_flags;
    record.curveType = m_curveType;
    record.defaultStartWidth = m_defaultStartWidth;
    record.defaultEndWidth = m_defaultEndWidth;
    record.elevation = m_elevation;
    kxdbExtrusionToLegacy(context.entityRecord(), m_extrusion);
}

void KxDbImp2dPolyline::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpVertexOwner::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    // Flags and curve type are handed over together, narrowed to the 16 bits that setFlags takes.
    setFlags(static_cast<int16_t>(record.polylineFlags), static_cast<int16_t>(record.curveType));
    m_defaultStartWidth = record.defaultStartWidth;
    m_defaultEndWidth = record.defaultEndWidth;
    m_elevation = record.elevation;
    kxdbExtrusionFromLegacy(context.entityRecord(), m_extrusion);
}

void KxDbImp3dPolyline::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpVertexOwner::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    // The flag for a 3D polyline is always set, since the legacy record uses one type for all
    // polylines and meshes and tells them apart by these flags.
    record.polylineFlags = KxR12::k3dPolyline | (m_isClosed ? KxR12::kClosed : 0);
    // A simple polyline keeps the default curve type from the reset.
    if (!isSpline()) return;

    record.polylineFlags |= KxR12::kSplineFit;
    record.curveType =
        m_type == KxDb::k3dQuadSplinePoly ? KxR12::kQuadraticSpline : KxR12::kCubicSpline;
}

void KxDbImp3dPolyline::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpVertexOwner::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    m_isClosed = (record.polylineFlags & KxR12::kClosed) != 0;
    // Set first, so that a record without the spline flag gives a simple polyline whatever its
    // curve type says.
    m_type = KxDb::k3dSimplePoly;
    if (!(record.polylineFlags & KxR12::kSplineFit)) return;
    // Every curve type other than quadratic is read as cubic, unknown values included.
    m_type = record.curveType == KxR12::kQuadraticSpline ? KxDb::k3dQuadSplinePoly
                                                         : KxDb::k3dCubicSplinePoly;
}

// Vertices --------------------------------------------------------------------------------------

void KxDbImpPlacedVertex::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    // Has to stand between the base call and the position. Without it a 3D vertex would carry the
    // widths, bulge or tangent of a 2D vertex converted before it.
    kxdbResetLegacyVertex(context);
    context.entityRecord().vertexPosition = m_position;
    context.entityRecord().vertexFlags = vertexFlags();
}

void KxDbImpPlacedVertex::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    m_position = context.entityRecord().vertexPosition;
    setVertexFlags(static_cast<uint8_t>(context.entityRecord().vertexFlags));
}

void KxDbImp2dVertex::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpPlacedVertex::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    // The height goes out both here and in the vertex position, and on reading this one wins.
    record.elevation = m_position.z;
    record.startWidth = m_startWidth;
    record.endWidth = m_endWidth;
    record.bulge = m_bulge;
    record.tangent = m_tangent;
}

void KxDbImp2dVertex::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpPlacedVertex::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    // Replaces the z that the base class has just taken from the vertex position: (1, 2, 9) with
    // elevation 5 becomes (1, 2, 5). It must therefore stay after the base call.
    m_position.z = record.elevation;
    m_startWidth = record.startWidth;
    m_endWidth = record.endWidth;
    m_bulge = record.bulge;
    m_tangent = record.tangent;
}

void KxDbImpSequenceEnd::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    // The owner is passed as a raw id and not as a table index, since it is an entity and not a
    // table record.
    context.entityRecord().sequenceOwner = ownerIdRaw();
}
