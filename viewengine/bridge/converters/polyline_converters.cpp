/*
 * Turns line, polyline and mesh entities into an engine record plus lists of vertices, all within
 * the constructors. A polyline or mesh constructor first gathers flags, widths, elevation or grid
 * sizes in `m_polyline`, then has `finishRecord` put them in the record, and only then walks the
 * entity's vertices. That order matters because the planar polylines take each vertex's z from the
 * elevation already gathered. Control vertices and polyface faces go to lists of their own, apart
 * from the ordinary vertices. A line skips `m_polyline` and writes its two ends directly.
 */
#include "viewengine/bridge/converters/polyline_converters.h"

#include <cmath>

#include "database/include/face_record.h"
#include "database/include/line.h"
#include "database/include/mesh_vertex.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/vertex_2d.h"
#include "database/include/vertex_3d.h"
#include "viewengine/bridge/converters/sub_entities.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/entities/record_flags.h"

using namespace tarvos;

namespace {

/// The kinds of 2D and 3D polylines are read as one scale.
int fitFlagsOf(int polyType) {
    if (polyType == KxDb::k2dSimplePoly) return 0;
    // Whatever is neither simple nor curve-fitted counts as spline-fitted, so the spline kinds
    // need no cases of their own.
    return polyType == KxDb::k2dFitCurvePoly ? DWG_PLINE_CURVE_FIT : DWG_PLINE_SPLINE_FIT;
}

/// A corner that is missing repeats the one before it.
bool readFace(const KxDbFaceRecord& record, DwgVertex& face) {
    face.flags = DWG_VERTEX_POLYFACE;
    for (uint16_t corner = 0; corner < std::size(face.indices); ++corner) {
        int16_t& index = face.indices[corner];
        if (record.getVertexAt(corner, index) != Ozra::eOk) return false;
        // A corner read as 0 after 7 becomes 7, and so does a further 0 after it, since the copy
        // is taken from the corner already filled in. A first corner of 0 has nothing before it
        // and stays 0.
        if (index == 0 && corner > 0) index = face.indices[corner - 1];
    }
    return true;
}

}  // namespace

DwgLineConverter::DwgLineConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgVertexListConverter(view, entity, Kind::Thin) {
    convert();
}

void DwgLineConverter::convertAnother(ViewRecord* view, KxDbEntity* entity) {
    // `convert` may change the kind to `ExtrudedLine` but never sets it back, so `Thin` has to be
    // given again for each line.
    restart(view, entity, Kind::Thin);
    convert();
}

void DwgLineConverter::convert() {
    const auto& line = source<KxDbLine>();
    // The header's extrusion and thickness are tested below, so it has to be filled before the
    // ends are looked at.
    copyExtrusion(line);
    setCommonProperties();

    Vec3 start = toVec(line.startPoint());
    Vec3 end = toVec(line.endPoint());
    const Vec3& extrusion = m_record.header.extrusion;
    if (m_record.header.thickness != 0 && extrusion != kZAxis) {
        const Vec3 localStart = inEntitySpace(start, extrusion);
        const Vec3 localEnd = inEntitySpace(end, extrusion);
        // Equal local z means the segment lies in a plane square to its extrusion, so the
        // thickness can be drawn from local points. With extrusion (1, 0, 0), a line from (5, 0,
        // 0) to (5, 3, 0) has local z 5 at both ends and is extruded; one from (0, 0, 0) to (4, 0,
        // 0) has 0 and 4 and loses its thickness.
        if (std::abs(localStart.z - localEnd.z) <= kNegligible) {
            // The kind and both ends change together: `ExtrudedLine` goes with points in entity
            // space, `Thin` with world points.
            m_kind = Kind::ExtrudedLine;
            start = localStart;
            end = localEnd;
        } else {
            // Between world points a thickness could only run along the wrong axis.
            m_record.header.thickness = 0;
        }
    }
    m_vertices.resize(2);
    m_vertices.front().point = start;
    m_vertices.back().point = end;
}

void DwgPolylineConverter::finishRecord() {
    // The record receives the values as they are now; a later change to `m_polyline` does not
    // reach it.
    m_record.polyline = m_polyline;
    setCommonProperties();
}

void DwgPolylineConverter::addFlags(bool condition, int flags) {
    // Bits are only added, so a constructor assigns its base flags first; assigning them
    // afterwards would drop what was added here.
    if (condition) m_polyline.flags |= flags;
}

int DwgPolylineConverter::addSpatialVertex(const Vec3& point, bool isControlVertex,
                                           uint16_t flags) {
    DwgVertex vertex{};
    vertex.point = point;
    vertex.flags = flags;
    return addVertex(vertex, isControlVertex ? List::ControlVertices : List::Vertices);
}

DwgLwPolylineConverter::DwgLwPolylineConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgPolylineConverter(view, entity, Kind::Wide) {
    const auto& polyline = source<KxDbPolyline>();
    copyExtrusion(polyline);
    addFlags(polyline.isClosed(), DWG_PLINE_CLOSED);
    double width = 0;
    // A polyline whose widths vary has no constant width; its record then says 0 and the vertices
    // carry their own widths.
    if (polyline.getConstantWidth(width) != Ozra::eOk) width = 0;
    m_polyline.startWidth = width;
    m_polyline.endWidth = width;
    m_polyline.point.z = polyline.elevation();
    finishRecord();
    collectVertices();
}

int DwgLwPolylineConverter::collectVertices() {
    const auto& polyline = source<KxDbPolyline>();
    const unsigned count = polyline.numVerts();
    m_vertices.reserve(count);
    int status = DWG_OK;
    for (unsigned i = 0; i < count; ++i) {
        KxGePoint2d point;
        // An unreadable vertex is left out and the rest still follow. With no vertices at all the
        // answer is `DWG_OK`.
        if (polyline.getPointAt(i, point) != Ozra::eOk) continue;
        // These starting values stand for a vertex whose width or bulge is not written by the
        // calls below, whose answers are not looked at.
        double startWidth = kDefaultWidth;
        double endWidth = kDefaultWidth;
        double bulge = 0;
        polyline.getWidthsAt(i, startWidth, endWidth);
        polyline.getBulgeAt(i, bulge);
        status = addPoint({point.x, point.y, m_polyline.point.z}, startWidth, endWidth, bulge);
    }
    return status;
}

Dwg2dPolylineConverter::Dwg2dPolylineConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgPolylineConverter(view, entity, Kind::Wide) {
    const auto& polyline = source<KxDb2dPolyline>();
    copyExtrusion(polyline);
    m_polyline.flags = fitFlagsOf(polyline.polyType());
    addFlags(polyline.isClosed(), DWG_PLINE_CLOSED);
    m_polyline.startWidth = polyline.defaultStartWidth();
    m_polyline.endWidth = polyline.defaultEndWidth();
    m_polyline.point.z = polyline.elevation();
    finishRecord();
    collectVertices();
}

int Dwg2dPolylineConverter::collectVertices() {
    const auto collect = [&](const KxDb2dVertex& stored) {
        DwgVertex vertex{};
        vertex.point = toVec(stored.position());
        // The stored z gives way to the elevation, which keeps the polyline flat: a vertex at (1,
        // 2, 9) under elevation 5 is collected as (1, 2, 5).
        vertex.point.z = m_polyline.point.z;
        vertex.startWidth = stored.startWidth();
        vertex.endWidth = stored.endWidth();
        vertex.bulge = stored.bulge();
        // The flag tells a real tangent of 0 from a vertex without one.
        if (stored.isTangentUsed()) {
            vertex.flags = kVertexHasTangent;
            vertex.tangent = stored.tangent();
        }
        const bool isControlVertex = stored.vertexType() == KxDb::k2dSplineCtlVertex;
        return addVertex(vertex, isControlVertex ? List::ControlVertices : List::Vertices);
    };
    return forEachSubEntity<KxDb2dVertex>(source<KxDb2dPolyline>().vertexIterator(), collect);
}

Dwg3dPolylineConverter::Dwg3dPolylineConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgPolylineConverter(view, entity, Kind::Spatial) {
    const auto& polyline = source<KxDb3dPolyline>();
    // No extrusion, width or elevation is read here: each vertex brings its full position.
    m_polyline.flags = DWG_PLINE_3D | fitFlagsOf(polyline.polyType());
    addFlags(polyline.isClosed(), DWG_PLINE_CLOSED);
    finishRecord();
    collectVertices();
}

int Dwg3dPolylineConverter::collectVertices() {
    const auto collect = [&](const KxDb3dPolylineVertex& vertex) {
        return addSpatialVertex(toVec(vertex.position()),
                                vertex.vertexType() == KxDb::k3dControlVertex);
    };
    return forEachSubEntity<KxDb3dPolylineVertex>(source<KxDb3dPolyline>().vertexIterator(),
                                                  collect);
}

DwgPolyFaceMeshConverter::DwgPolyFaceMeshConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgPolylineConverter(view, entity, Kind::Polyface) {
    m_polyline.flags = DWG_PLINE_POLYFACE;
    finishRecord();
    collectVertices();
}

int DwgPolyFaceMeshConverter::collectVertices() {
    // One iterator yields both the vertices and the face records, so each part is sorted by its
    // class; faces refer to vertices by index.
    const auto collect = [&](const KxDbEntity& part) -> int {
        if (const auto* vertex = KxDbPolyFaceMeshVertex::cast(&part)) {
            return addSpatialVertex(toVec(vertex->position()),
                                    vertex->vertexType() == KxDb::k3dControlVertex);
        }
        const auto* record = KxDbFaceRecord::cast(&part);
        // A part of another class is passed over with `DWG_OK`, so it does not count as a failure.
        if (!record) return DWG_OK;
        DwgVertex face{};
        return readFace(*record, face) ? addVertex(face, List::Faces) : DWG_FAILED;
    };
    return forEachSubEntity<KxDbEntity>(source<KxDbPolyFaceMesh>().vertexIterator(), collect);
}

DwgPolygonMeshConverter::DwgPolygonMeshConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgPolylineConverter(view, entity, Kind::Mesh) {
    const auto& mesh = source<KxDbPolygonMesh>();
    const int type = mesh.polyMeshType();
    const bool isSmoothed = isSmoothSurface(type);
    m_polyline.flags = DWG_PLINE_MESH;
    addFlags(mesh.isMClosed(), DWG_PLINE_CLOSED);
    addFlags(mesh.isNClosed(), DWG_PLINE_CLOSED_N);
    addFlags(isSmoothed, DWG_PLINE_SPLINE_FIT);
    // An unsmoothed mesh records surface type 0, in step with the spline flag being absent.
    m_polyline.surfaceType = isSmoothed ? type : 0;
    m_polyline.mCount = mesh.mSize();
    m_polyline.nCount = mesh.nSize();
    m_polyline.mDensity = mesh.mSurfaceDensity();
    m_polyline.nDensity = mesh.nSurfaceDensity();
    finishRecord();
    collectVertices();
}

int DwgPolygonMeshConverter::collectVertices() {
    const auto collect = [&](const KxDbPolygonMeshVertex& vertex) {
        return addSpatialVertex(toVec(vertex.position()),
                                vertex.vertexType() == KxDb::k3dControlVertex, DWG_VERTEX_MESH);
    };
    return forEachSubEntity<KxDbPolygonMeshVertex>(source<KxDbPolygonMesh>().vertexIterator(),
                                                   collect);
}
