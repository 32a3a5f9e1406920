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

void KxDbImpLine::toLegacy() const {
    KxDbImpEntity::toLegacy();
    kxdbEntityRecord().points[0] = m_start;
    kxdbEntityRecord().points[1] = m_end;
    kxdbExtrusionToLegacy(m_extrusion);
}

void KxDbImpLine::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    m_start = kxdbEntityRecord().points[0];
    m_end = kxdbEntityRecord().points[1];
    kxdbExtrusionFromLegacy(m_extrusion);
}

void KxDbImpPoint::toLegacy() const {
    KxDbImpEntity::toLegacy();
    kxdbEntityRecord().points[0] = m_position;
    kxdbEntityRecord().xAxisAngle = m_ecsRotation;
    kxdbExtrusionToLegacy(m_extrusion);
}

void KxDbImpPoint::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    m_position = kxdbEntityRecord().points[0];
    m_ecsRotation = kxdbEntityRecord().xAxisAngle;
    kxdbExtrusionFromLegacy(m_extrusion);
}

void KxDbImpCircle::toLegacy() const {
    KxDbImpEntity::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.center = m_ecsCenter;
    record.elevation = m_ecsCenter.z;
    record.radius = m_radius;
    kxdbExtrusionToLegacy(m_extrusion);
}

void KxDbImpCircle::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    m_ecsCenter = kxdbAtLegacyElevation(kxdbEntityRecord().center);
    m_radius = kxdbEntityRecord().radius;
    kxdbExtrusionFromLegacy(m_extrusion);
}

void KxDbImpArc::toLegacy() const {
    KxDbImpCircle::toLegacy();
    kxdbEntityRecord().startAngle = m_startAngle;
    kxdbEntityRecord().endAngle = m_endAngle;
}

void KxDbImpArc::fromLegacy() {
    KxDbImpCircle::fromLegacy();
    setStartAngle(kxdbEntityRecord().startAngle);
    setEndAngle(kxdbEntityRecord().endAngle);
}

// Polylines -------------------------------------------------------------------------------------

void KxDbImpVertexOwner::toLegacy() const {
    KxDbImpEntity::toLegacy();
    for (const KxDbEntityField& field : kxdbEntityFields(KxR12::kPolyline)) field.setDefault();
    kxdbEntityRecord().entitiesFollow = true;
}

void KxDbImp2dPolyline::toLegacy() const {
    KxDbImpVertexOwner::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.polylineFlags = m_flags;
    record.curveType = m_curveType;
    record.defaultStartWidth = m_defaultStartWidth;
    record.defaultEndWidth = m_defaultEndWidth;
    record.elevation = m_elevation;
    kxdbExtrusionToLegacy(m_extrusion);
}

void KxDbImp2dPolyline::fromLegacy() {
    KxDbImpVertexOwner::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    setFlags(static_cast<int16_t>(record.polylineFlags), static_cast<int16_t>(record.curveType));
    m_defaultStartWidth = record.defaultStartWidth;
    m_defaultEndWidth = record.defaultEndWidth;
    m_elevation = record.elevation;
    kxdbExtrusionFromLegacy(m_extrusion);
}

void KxDbImp3dPolyline::toLegacy() const {
    KxDbImpVertexOwner::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.polylineFlags = KxR12::k3dPolyline | (m_isClosed ? KxR12::kClosed : 0);
    if (!isSpline()) return;

    record.polylineFlags |= KxR12::kSplineFit;
    record.curveType =
        m_type == KxDb::k3dQuadSplinePoly ? KxR12::kQuadraticSpline : KxR12::kCubicSpline;
}

void KxDbImp3dPolyline::fromLegacy() {
    KxDbImpVertexOwner::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    m_isClosed = (record.polylineFlags & KxR12::kClosed) != 0;
    m_type = KxDb::k3dSimplePoly;
    if (!(record.polylineFlags & KxR12::kSplineFit)) return;
    m_type = record.curveType == KxR12::kQuadraticSpline ? KxDb::k3dQuadSplinePoly
                                                         : KxDb::k3dCubicSplinePoly;
}

// Vertices --------------------------------------------------------------------------------------

void KxDbImpPlacedVertex::toLegacy() const {
    KxDbImpEntity::toLegacy();
    kxdbResetLegacyVertex();
    kxdbEntityRecord().vertexPosition = m_position;
    kxdbEntityRecord().vertexFlags = vertexFlags();
}

void KxDbImpPlacedVertex::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    m_position = kxdbEntityRecord().vertexPosition;
    setVertexFlags(static_cast<uint8_t>(kxdbEntityRecord().vertexFlags));
}

void KxDbImp2dVertex::toLegacy() const {
    KxDbImpPlacedVertex::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.elevation = m_position.z;
    record.startWidth = m_startWidth;
    record.endWidth = m_endWidth;
    record.bulge = m_bulge;
    record.tangent = m_tangent;
}

void KxDbImp2dVertex::fromLegacy() {
    KxDbImpPlacedVertex::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    m_position.z = record.elevation;
    m_startWidth = record.startWidth;
    m_endWidth = record.endWidth;
    m_bulge = record.bulge;
    m_tangent = record.tangent;
}

void KxDbImpSequenceEnd::toLegacy() const {
    KxDbImpEntity::toLegacy();
    kxdbEntityRecord().sequenceOwner = ownerIdRaw();
}
