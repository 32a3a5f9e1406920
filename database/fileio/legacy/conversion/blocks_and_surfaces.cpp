// What block references, viewports, faces and meshes exchange with the legacy entity record.

#include <algorithm>

#include "database/entities/block_reference_impl.h"
#include "database/entities/face_impl.h"
#include "database/entities/mesh_impl.h"
#include "database/entities/mesh_vertex_impl.h"
#include "database/entities/trace_impl.h"
#include "database/entities/viewport_impl.h"
#include "database/fileio/legacy/conversion/common_values.h"

// Moves the data of block references, viewports, faces and meshes into the context's entity record
// and back. A conversion first calls that of its base class and then handles its own fields, an
// order that matters because the base may set or reset fields that the derived class fills. Arrays
// of references build on the plain block reference, and meshes build on the vertex owner they
// share with polylines. Blocks and viewport records cross as table indexes, which are resolved
// against the context's current drawing on the way back.
void KxDbImpBlockReference::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    record.blockIndex = getIndexFromId(m_blockId, KxDb::kBlockIndex);
    record.points[0] = placement.position;
    record.elevation = placement.position.z;
    record.scale = {placement.scale.sx, placement.scale.sy, placement.scale.sz};
    record.rotation = placement.rotation;
    record.extrusion = placement.normal;
    record.entitiesFollow = attributesFollow;
    // Zero counts and spacings replace whatever an earlier entity left in the record.
    // KxDbImpMInsertBlock overwrites them after calling this method.
    record.columns = record.rows = 0;
    record.columnSpacing = record.rowSpacing = 0;
}

void KxDbImpBlockReference::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    setBlockTableRecord(kxdbIdInCurrentDrawing(context, record.blockIndex, KxDb::kBlockIndex));
    // The height comes from the record's elevation and not from the point: a point (1, 2, 9) with
    // elevation 5 is placed at (1, 2, 5). toLegacy writes the same z to both, so a round trip
    // keeps it.
    placement = {kxdbAtLegacyElevation(context.entityRecord(), record.points[0]),
                 KxGeScale3d(record.scale.x, record.scale.y, record.scale.z), record.rotation,
                 record.extrusion};
    attributesFollow = record.entitiesFollow;
}

void KxDbImpMInsertBlock::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpBlockReference::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    // These have to follow the base call, which sets all four to zero.
    record.columns = array.columns;
    record.rows = array.rows;
    record.columnSpacing = array.columnSpacing;
    record.rowSpacing = array.rowSpacing;
}

void KxDbImpMInsertBlock::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpBlockReference::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    // Negative counts become 0 before the cast, as -1 would otherwise turn into 65535 in a
    // uint16_t.
    array = {static_cast<uint16_t>(std::max(record.columns, 0)),
             static_cast<uint16_t>(std::max(record.rows, 0)), record.columnSpacing,
             record.rowSpacing};
}

void KxDbImpViewport::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    record.center = centerPoint;
    record.viewportWidth = width;
    record.viewportHeight = height;
    record.viewportIndex = vxIndex();
}

void KxDbImpViewport::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    centerPoint = record.center;
    width = record.viewportWidth;
    height = record.viewportHeight;
    // Only the index is in the record, so the id is looked up again in the current drawing.
    m_vxRecordId = kxdbIdInCurrentDrawing(context, record.viewportIndex, KxDb::kVXIndex);
    // The view is in the extended data, which may just have changed.
    m_view.reset();
}

// Faces -----------------------------------------------------------------------------------------

void KxDbImpTrace::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    // The corners are stored flat, with one elevation for all; each point of the record is given
    // that elevation as its z.
    for (int i = 0; i < kCornerCount; ++i)
        record.points[i] = {corners[i].x, corners[i].y, elevation};
    record.elevation = elevation;
    kxdbExtrusionToLegacy(context.entityRecord(), m_extrusion);
}

void KxDbImpTrace::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    // The z of the points is dropped and the shared elevation counts instead, so points with
    // heights 1, 2, 3 and 4 and an elevation of 0 all end up at 0.
    for (int i = 0; i < kCornerCount; ++i) corners[i] = {record.points[i].x, record.points[i].y};
    elevation = record.elevation;
    kxdbExtrusionFromLegacy(context.entityRecord(), m_extrusion);
}

void KxDbImpFace::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    // Unlike a trace, a face has full 3D corners, so they are copied whole and neither elevation
    // nor extrusion is involved.
    context.entityRecord().points = corners;
    context.entityRecord().invisibleEdges = invisibleEdges;
}

void KxDbImpFace::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    corners = context.entityRecord().points;
    invisibleEdges = static_cast<uint16_t>(context.entityRecord().invisibleEdges);
}

// Meshes ----------------------------------------------------------------------------------------

void KxDbImpMesh::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpVertexOwner::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    // The order is a contract with takeNumbers(), which receives the values by position: flags,
    // the two counts, the two densities, then the curve type. Numbers needs room for these six.
    const int32_t values[] = {record.polylineFlags,   record.meshCountM,      record.meshCountN,
                              record.surfaceDensityM, record.surfaceDensityN, record.curveType};
    Numbers numbers;
    std::ranges::copy(values, numbers.begin());
    takeNumbers(numbers);
}

void KxDbImpPolyFaceMesh::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpVertexOwner::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    // Only the flags and the counts are set; the vertex owner's reset has already given the
    // densities and the curve type their defaults.
    record.polylineFlags = KxR12::kPolyFaceMesh;
    record.meshCountM = numVertices;
    record.meshCountN = numFaces;
}

void KxDbImpPolygonMesh::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpVertexOwner::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    // Fills the same six fields that KxDbImpMesh::fromLegacy reads, so a field added here has to
    // be added there too.
    record.polylineFlags = grid.flags;
    record.meshCountM = grid.mSize;
    record.meshCountN = grid.nSize;
    record.surfaceDensityM = grid.mDensity;
    record.surfaceDensityN = grid.nDensity;
    record.curveType = grid.surfaceType;
}

void KxDbImpFaceRecord::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    // A face record travels as a vertex. The reset clears what an earlier vertex left, such as a
    // position or bulge, and has to come before the flags and indexes or it would wipe them.
    kxdbResetLegacyVertex(context);
    context.entityRecord().vertexFlags = KxR12::kPolyFaceVertex;
    // The copy has no bounds check, so the record's array must be at least as long as the
    // entity's. fromLegacy copies the other way and needs the reverse, so the two lengths have to
    // be equal.
    std::ranges::copy(indexes, context.entityRecord().faceIndexes.begin());
}

void KxDbImpFaceRecord::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    Indexes values;
    std::ranges::copy(context.entityRecord().faceIndexes, values.begin());
    storeIndexes(values);
}
