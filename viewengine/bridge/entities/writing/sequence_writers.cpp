// The writers of polylines and meshes, which take a POLYLINE record and then their vertices.

#include "database/include/face_record.h"
#include "database/include/mesh_vertex.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/vertex_2d.h"
#include "database/include/vertex_3d.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/bridge/entities/record_flags.h"
#include "viewengine/bridge/entities/writing/writers.h"

using namespace tarvos;

namespace {

using Pending = DwgBridgeData::PendingSequence;

/// A vertex with this width takes that of its polyline.
constexpr double kDefaultWidth = -1;

// Appends the owner and remembers it for the vertex records that follow. The append comes before
// objectId() is read, since an object gets its id on joining the database. Owners are kept per
// kind, so starting a mesh leaves the slot of a 3D polyline untouched.
template <class Owner>
DwgEntId startSequence(DwgRecord* dwg, KxDbBlockTableRecord* block, const NewEntity<Owner>& owner,
                       Pending::Kind kind) {
    const DwgEntId id = owner.appendTo(block);
    Pending& pending = dwg->bridgeData->pendingSequence;
    pending.kind = kind;
    pending.owners[kind] = owner->objectId();
    return id;
}

// Vertices join the owner remembered by startSequence, not the block, which is why the vertex
// writers ignore their block argument. An owner that can't be opened or that refuses the vertex
// gives 0, and vertex.id() is read only after a successful append.
template <class Owner, class Vertex>
DwgEntId appendVertex(DwgRecord* dwg, Pending::Kind kind, const NewEntity<Vertex>& vertex) {
    const auto owner = openToExtend<Owner>(dwg->bridgeData->pendingSequence.owners[kind]);
    return owner && owner->appendVertex(vertex.get()) == Ozra::eOk ? vertex.id() : 0;
}

// Shared by 3D polylines and polygon meshes. The flag tests are not exclusive: a vertex flagged
// both as spline frame and as spline fit ends as k3dFitVertex, because the later call wins. With
// neither flag the vertex keeps the type it was built with.
template <class Owner, class Vertex>
DwgEntId writeSpatialVertex(DwgRecord* dwg, Pending::Kind kind, const DwgEntRecord* record) {
    const NewEntity<Vertex> vertex(dwg, record);
    vertex->setPosition(toPoint(record->vertex.point));
    if (record->vertex.flags & DWG_VERTEX_SPLINE_FRAME)
        vertex->setVertexType(KxDb::k3dControlVertex);
    if (record->vertex.flags & kVertexOfSplineFit) vertex->setVertexType(KxDb::k3dFitVertex);
    return appendVertex<Owner>(dwg, kind, vertex);
}

// A face holds four vertex indices instead of a position and goes in through appendFaceRecord, so
// it can't use appendVertex. It shares the kPolyFace owner with the mesh's vertices.
DwgEntId writeFaceRecord(DwgRecord* dwg, const DwgEntRecord* record) {
    const auto& corners = record->vertex.indices;
    const NewEntity<KxDbFaceRecord> face(dwg, record, corners[0], corners[1], corners[2],
                                         corners[3]);
    const auto mesh =
        openToExtend<KxDbPolyFaceMesh>(dwg->bridgeData->pendingSequence.owners[Pending::kPolyFace]);
    return mesh && mesh->appendFaceRecord(face.get()) == Ozra::eOk ? face.id() : 0;
}

// Curve fit is tested first here, whereas spatialTypeOf tests spline fit first. With both flags
// set, a 2D polyline becomes k2dFitCurvePoly and a 3D one k3dCubicSplinePoly.
KxDb::Poly2dType flatTypeOf(int flags) {
    if (flags & DWG_PLINE_CURVE_FIT) return KxDb::k2dFitCurvePoly;
    return (flags & DWG_PLINE_SPLINE_FIT) ? KxDb::k2dCubicSplinePoly : KxDb::k2dSimplePoly;
}

KxDb::Poly3dType spatialTypeOf(int flags) {
    if (flags & DWG_PLINE_SPLINE_FIT) return KxDb::k3dCubicSplinePoly;
    return (flags & DWG_PLINE_CURVE_FIT) ? KxDb::k3dQuadSplinePoly : KxDb::k3dSimplePoly;
}

}  // namespace

DwgEntId dwg13Polyline2dWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                              const DwgEntRecord* record) {
    const DwgPolyline& source = record->polyline;
    // The widths are kept in the pending sequence because the vertices arrive as later records,
    // and dwg13Vertex2dWrite needs them to resolve its default widths.
    Pending& pending = dwg->bridgeData->pendingSequence;
    pending.startWidth = source.startWidth;
    pending.endWidth = source.endWidth;

    const NewEntity<KxDb2dPolyline> polyline(dwg, record);
    polyline->setDefaultStartWidth(source.startWidth);
    polyline->setDefaultEndWidth(source.endWidth);
    // Only z of the polyline's point is used; x and y are ignored, and each vertex brings its own
    // position.
    polyline->setElevation(source.point.z);
    if (source.flags & DWG_PLINE_CLOSED) polyline->makeClosed();
    polyline->setPolyType(flatTypeOf(source.flags));
    polyline.setExtrusion();
    return startSequence(dwg, block, polyline, Pending::kPolyline2d);
}

DwgEntId dwg13Vertex2dWrite(DwgRecord* dwg, KxDbBlockTableRecord*, const DwgEntRecord* record) {
    const DwgVertex& source = record->vertex;
    const Pending& pending = dwg->bridgeData->pendingSequence;
    const NewEntity<KxDb2dVertex> vertex(dwg, record);
    vertex->setPosition(toPoint(source.point));
    // Start and end are resolved separately, and only an exact -1 counts as the default. With a
    // polyline start width of 0.5, a vertex start width of -1 becomes 0.5, while 0 stays 0.
    vertex->setStartWidth(source.startWidth == kDefaultWidth ? pending.startWidth
                                                             : source.startWidth);
    vertex->setEndWidth(source.endWidth == kDefaultWidth ? pending.endWidth : source.endWidth);
    vertex->setBulge(source.bulge);
    // The tangent is stored and switched on only when the flag is set; otherwise its value in the
    // record is ignored.
    if (source.flags & kVertexHasTangent) {
        vertex->setTangent(source.tangent);
        vertex->useTangent();
    }
    // Several of these flags can be set at once, and the last match decides: spline fit overrides
    // spline frame, which overrides curve fit. Changing the order changes the type of such
    // vertices.
    if (source.flags & kVertexOfCurveFit) vertex->setVertexType(KxDb::k2dCurveFitVertex);
    if (source.flags & DWG_VERTEX_SPLINE_FRAME) vertex->setVertexType(KxDb::k2dSplineCtlVertex);
    if (source.flags & kVertexOfSplineFit) vertex->setVertexType(KxDb::k2dSplineFitVertex);
    return appendVertex<KxDb2dPolyline>(dwg, Pending::kPolyline2d, vertex);
}

DwgEntId dwg13Polyline3dWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                              const DwgEntRecord* record) {
    const NewEntity<KxDb3dPolyline> polyline(dwg, record);
    polyline->setPolyType(spatialTypeOf(record->polyline.flags));
    if (record->polyline.flags & DWG_PLINE_CLOSED) polyline->makeClosed();
    return startSequence(dwg, block, polyline, Pending::kPolyline3d);
}

DwgEntId dwg13Vertex3dWrite(DwgRecord* dwg, KxDbBlockTableRecord*, const DwgEntRecord* record) {
    return writeSpatialVertex<KxDb3dPolyline, KxDb3dPolylineVertex>(dwg, Pending::kPolyline3d,
                                                                    record);
}

DwgEntId dwg13PolyFaceMeshWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                                const DwgEntRecord* record) {
    // The temporary entity lives until startSequence returns, which is long enough for the append
    // and for reading its object id.
    return startSequence(dwg, block, NewEntity<KxDbPolyFaceMesh>(dwg, record), Pending::kPolyFace);
}

DwgEntId dwg13PolyFaceVertexWrite(DwgRecord* dwg, KxDbBlockTableRecord*,
                                  const DwgEntRecord* record) {
    // Both bits have to be looked at together. DWG_VERTEX_POLYFACE alone marks a face record; with
    // DWG_VERTEX_MESH as well, or with neither bit, the record is a vertex that has a position.
    const int kind = record->vertex.flags & (DWG_VERTEX_POLYFACE | DWG_VERTEX_MESH);
    if (kind == DWG_VERTEX_POLYFACE) return writeFaceRecord(dwg, record);

    const NewEntity<KxDbPolyFaceMeshVertex> vertex(dwg, record);
    vertex->setPosition(toPoint(record->vertex.point));
    return appendVertex<KxDbPolyFaceMesh>(dwg, Pending::kPolyFace, vertex);
}

DwgEntId dwg13PolygonMeshWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                               const DwgEntRecord* record) {
    const DwgPolyline& source = record->polyline;
    const NewEntity<KxDbPolygonMesh> mesh(dwg, record);
    // The surface type is cast to the enum only when isSmoothSurface accepts it. For other values
    // the mesh keeps the type it was built with.
    if (isSmoothSurface(source.surfaceType))
        mesh->setPolyMeshType(static_cast<KxDb::PolyMeshType>(source.surfaceType));
    // The counts and densities are narrowed to 16 bits, so only values within int16_t keep their
    // meaning.
    mesh->setMSize(static_cast<int16_t>(source.mCount));
    mesh->setNSize(static_cast<int16_t>(source.nCount));
    mesh->setMSurfaceDensity(static_cast<int16_t>(source.mDensity));
    mesh->setNSurfaceDensity(static_cast<int16_t>(source.nDensity));
    // The two directions close independently: DWG_PLINE_CLOSED stands for M and DWG_PLINE_CLOSED_N
    // for N. A mesh with both flags is closed both ways.
    if (source.flags & DWG_PLINE_CLOSED) mesh->makeMClosed();
    if (source.flags & DWG_PLINE_CLOSED_N) mesh->makeNClosed();
    return startSequence(dwg, block, mesh, Pending::kMesh);
}

DwgEntId dwg13MeshVertexWrite(DwgRecord* dwg, KxDbBlockTableRecord*, const DwgEntRecord* record) {
    return writeSpatialVertex<KxDbPolygonMesh, KxDbPolygonMeshVertex>(dwg, Pending::kMesh, record);
}
