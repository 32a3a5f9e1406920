// What block references, viewports, faces and meshes exchange with the legacy entity record.

#include <algorithm>

#include "database/entities/block_reference_impl.h"
#include "database/entities/face_impl.h"
#include "database/entities/mesh_impl.h"
#include "database/entities/mesh_vertex_impl.h"
#include "database/entities/trace_impl.h"
#include "database/entities/viewport_impl.h"
#include "database/fileio/legacy/conversion/common_values.h"

void KxDbImpBlockReference::toLegacy() const {
    KxDbImpEntity::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.blockIndex = getIndexFromId(m_blockId, KxDb::kBlockIndex);
    record.points[0] = placement.position;
    record.elevation = placement.position.z;
    record.scale = {placement.scale.sx, placement.scale.sy, placement.scale.sz};
    record.rotation = placement.rotation;
    record.extrusion = placement.normal;
    record.entitiesFollow = attributesFollow;
    record.columns = record.rows = 0;
    record.columnSpacing = record.rowSpacing = 0;
}

void KxDbImpBlockReference::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    setBlockTableRecord(kxdbIdInCurrentDrawing(record.blockIndex, KxDb::kBlockIndex));
    placement = {kxdbAtLegacyElevation(record.points[0]),
                 KxGeScale3d(record.scale.x, record.scale.y, record.scale.z), record.rotation,
                 record.extrusion};
    attributesFollow = record.entitiesFollow;
}

void KxDbImpMInsertBlock::toLegacy() const {
    KxDbImpBlockReference::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.columns = array.columns;
    record.rows = array.rows;
    record.columnSpacing = array.columnSpacing;
    record.rowSpacing = array.rowSpacing;
}

void KxDbImpMInsertBlock::fromLegacy() {
    KxDbImpBlockReference::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    array = {static_cast<uint16_t>(std::max(record.columns, 0)),
             static_cast<uint16_t>(std::max(record.rows, 0)), record.columnSpacing,
             record.rowSpacing};
}

void KxDbImpViewport::toLegacy() const {
    KxDbImpEntity::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.center = centerPoint;
    record.viewportWidth = width;
    record.viewportHeight = height;
    record.viewportIndex = vxIndex();
}

void KxDbImpViewport::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    centerPoint = record.center;
    width = record.viewportWidth;
    height = record.viewportHeight;
    m_vxRecordId = kxdbIdInCurrentDrawing(record.viewportIndex, KxDb::kVXIndex);
    // The view is in the extended data, which may just have changed.
    m_view.reset();
}

// Faces -----------------------------------------------------------------------------------------

void KxDbImpTrace::toLegacy() const {
    KxDbImpEntity::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    for (int i = 0; i < kCornerCount; ++i)
        record.points[i] = {corners[i].x, corners[i].y, elevation};
    record.elevation = elevation;
    kxdbExtrusionToLegacy(m_extrusion);
}

void KxDbImpTrace::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    for (int i = 0; i < kCornerCount; ++i) corners[i] = {record.points[i].x, record.points[i].y};
    elevation = record.elevation;
    kxdbExtrusionFromLegacy(m_extrusion);
}

void KxDbImpFace::toLegacy() const {
    KxDbImpEntity::toLegacy();
    kxdbEntityRecord().points = corners;
    kxdbEntityRecord().invisibleEdges = invisibleEdges;
}

void KxDbImpFace::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    corners = kxdbEntityRecord().points;
    invisibleEdges = static_cast<uint16_t>(kxdbEntityRecord().invisibleEdges);
}

// Meshes ----------------------------------------------------------------------------------------

void KxDbImpMesh::fromLegacy() {
    KxDbImpVertexOwner::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    const int32_t values[] = {record.polylineFlags,   record.meshCountM,      record.meshCountN,
                              record.surfaceDensityM, record.surfaceDensityN, record.curveType};
    Numbers numbers;
    std::ranges::copy(values, numbers.begin());
    takeNumbers(numbers);
}

void KxDbImpPolyFaceMesh::toLegacy() const {
    KxDbImpVertexOwner::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.polylineFlags = KxR12::kPolyFaceMesh;
    record.meshCountM = numVertices;
    record.meshCountN = numFaces;
}

void KxDbImpPolygonMesh::toLegacy() const {
    KxDbImpVertexOwner::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.polylineFlags = grid.flags;
    record.meshCountM = grid.mSize;
    record.meshCountN = grid.nSize;
    record.surfaceDensityM = grid.mDensity;
    record.surfaceDensityN = grid.nDensity;
    record.curveType = grid.surfaceType;
}

void KxDbImpFaceRecord::toLegacy() const {
    KxDbImpEntity::toLegacy();
    kxdbResetLegacyVertex();
    kxdbEntityRecord().vertexFlags = KxR12::kPolyFaceVertex;
    std::ranges::copy(indexes, kxdbEntityRecord().faceIndexes.begin());
}

void KxDbImpFaceRecord::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    Indexes values;
    std::ranges::copy(kxdbEntityRecord().faceIndexes, values.begin());
    storeIndexes(values);
}
