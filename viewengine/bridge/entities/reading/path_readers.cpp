// The readers of polylines, meshes, their vertices, splines and multilines.

#include <cmath>

#include "database/include/face_record.h"
#include "database/include/mesh_vertex.h"
#include "database/include/mline.h"
#include "database/include/mline_style.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/spline.h"
#include "database/include/vertex_2d.h"
#include "database/include/vertex_3d.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/entities/reading/class_readers.h"
#include "viewengine/bridge/entities/record_flags.h"
#include "viewengine/include/bridge_styles.h"

namespace tarvos {
namespace {

// The caller gives the flags that mark the kind of owner, and the spline flags are added to them.
// A plain vertex of a 3D polyline comes with 0.
template <class Vertex>
void readSpatialVertex(const Vertex& source, uint16_t flags, DwgVertex& vertex) {
    vertex.point = toVec(source.position());
    vertex.flags = flags;
    if (source.vertexType() == KxDb::k3dControlVertex) vertex.flags |= DWG_VERTEX_SPLINE_FRAME;
    if (source.vertexType() == KxDb::k3dFitVertex) vertex.flags |= kVertexOfSplineFit;
}

DwgVertex lightVertexAt(const KxDbPolyline& polyline, unsigned index) {
    DwgVertex vertex{};
    KxGePoint2d point;
    polyline.getPointAt(index, point);
    // The database gives a flat point, so the elevation of the whole polyline serves as z.
    vertex.point = {point.x, point.y, polyline.elevation()};
    // Set beforehand so that the widths have a defined value if the call below does not supply
    // them.
    vertex.startWidth = KxDbPolyline::kNoWidth;
    vertex.endWidth = KxDbPolyline::kNoWidth;
    polyline.getWidthsAt(index, vertex.startWidth, vertex.endWidth);
    polyline.getBulgeAt(index, vertex.bulge);
    return vertex;
}

/// Gives a record a copy of an array of points, and answers their count.
int32_t copyArray(const KxGePoint3dArray& points, Vec3*& copy) {
    // An empty array and a failed allocation both end as null with a count of 0, so the pair in
    // the record always agrees.
    copy = newFilledArray(points.length(), [&](int i) { return toVec(points[i]); });
    return copy ? points.length() : 0;
}

int32_t copyArray(const KxGeDoubleArray& numbers, double*& copy) {
    copy = newFilledArray(numbers.length(), [&](int i) { return numbers[i]; });
    return copy ? numbers.length() : 0;
}

// On failure no points have been copied. The degree and flags set here are provisional, as
// readNurbsData replaces them when the spline has control points too.
bool readFitData(const KxDbSpline& source, DwgSpline& spline) {
    KxGePoint3dArray points;
    int degree = 0;
    bool hasTangents = false;
    KxGeVector3d start;
    KxGeVector3d end;
    if (source.getFitData(points, degree, spline.fitTolerance, hasTangents, start, end) !=
        Ozra::eOk)
        return false;

    spline.fitPointCount = copyArray(points, spline.fitPoints);
    spline.startTangent = toVec(start);
    spline.endTangent = toVec(end);
    spline.degree = static_cast<uint16_t>(degree);
    if (source.isPeriodic()) spline.flags |= DWG_SPLINE_PERIODIC;
    if (source.isPlanar()) spline.flags |= DWG_SPLINE_PLANAR;
    // The fit data carries no closed flag, so closure is inferred: points (0,0,0), (1,0,0),
    // (0,0,0) count as closed. The test for an empty array must come first, as first() and last()
    // need an element.
    if (!points.isEmpty() && points.first() == points.last()) spline.flags |= DWG_SPLINE_CLOSED;
    return true;
}

bool readNurbsData(const KxDbSpline& source, DwgSpline& spline) {
    int degree = 0;
    bool isRational = false;
    bool isClosed = false;
    bool isPeriodic = false;
    KxGePoint3dArray points;
    KxGeDoubleArray knots;
    KxGeDoubleArray weights;
    if (source.getNurbsData(degree, isRational, isClosed, isPeriodic, points, knots, weights,
                            spline.controlPointTolerance, spline.knotTolerance) != Ozra::eOk) {
        return false;
    }

    spline.degree = static_cast<uint16_t>(degree);
    // These flags replace those of the fit data.
    spline.flags = 0;
    if (isRational) spline.flags |= DWG_SPLINE_RATIONAL;
    if (isClosed) spline.flags |= DWG_SPLINE_CLOSED;
    if (isPeriodic) spline.flags |= DWG_SPLINE_PERIODIC;
    if (source.isPlanar()) spline.flags |= DWG_SPLINE_PLANAR;
    // The three arrays are counted separately, so an empty one, such as weights that are not
    // given, is simply null with a count of 0.
    spline.controlPointCount = copyArray(points, spline.controlPoints);
    spline.knotCount = copyArray(knots, spline.knots);
    spline.weightCount = copyArray(weights, spline.weights);
    return true;
}

uint16_t mlineStyleIndexOf(const DwgRecord& dwg, KxDbObjectId id) {
    const KxDbOpened<KxDbMlineStyle> style(id, KxDb::kForRead);
    int index = 0;
    // A style that opens but is not in the engine's table falls back to STANDARD. One that does
    // not open skips the search and gives 0.
    if (style && dwg13MlineStyleFind(&dwg, style->name(), &index) != DWG_OK)
        dwg13MlineStyleFind(&dwg, "STANDARD", &index);
    // Without the lower bound a negative index would wrap in the cast, -1 becoming 65535.
    return static_cast<uint16_t>(std::max(index, 0));
}

/// Of the segment that leaves a vertex, or reaches the last one; zero without a segment.
Vec3 directionAt(const DwgMline& mline, int index) {
    if (mline.vertexCount < 2) return {};
    // The last vertex has no segment leaving it, so it borrows the one before. With 4 vertices,
    // indexes 0 to 2 use their own segment and index 3 uses segment 2.
    const int from = std::min(index, mline.vertexCount - 2);
    const Vec3 step = mline.vertices[from + 1] - mline.vertices[from];
    // Only x and y count, so the result is a unit vector in the plane however the vertices differ
    // in z. Going through the angle also avoids a division by zero when two vertices coincide,
    // which gives (1, 0, 0).
    const double angle = std::atan2(step.y, step.x);
    return {std::cos(angle), std::sin(angle), 0};
}

/// To the left of the mean direction of the segments that meet at a vertex.
Vec3 mitreAt(const DwgMline& mline, int index) {
    const Vec3 leaving = directionAt(mline, index);
    // At vertex 0 the index is held at 0, and at the last vertex both calls give the last segment,
    // so at the ends the mitre is square to the line. For (0,0), (1,0), (1,1) the directions at
    // vertex 1 are (0,1) and (1,0); their sum (1,1) normalises to about (0.71, 0.71), and the
    // mitre is (-0.71, 0.71).
    Vec3 mean = leaving + directionAt(mline, std::max(index - 1, 0));
    // When the line doubles back on itself the two directions cancel and leave nothing to
    // normalise, so the leaving one is used alone.
    if (vec3Length(&mean) < kNegligible) mean = leaving;
    vec3Normalize(&mean, &mean);
    return {-mean.y, mean.x, 0};
}

}  // namespace

void readFields(DwgRecord&, const KxDbPolyline& source, DwgEntRecord& record) {
    DwgLwPolyline& polyline = record.lwpline;
    readExtrusion(source, record);
    polyline.point.z = source.elevation();
    if (source.isClosed()) polyline.flags |= DWG_PLINE_CLOSED;
    // Only a polyline with one width throughout answers eOk. Otherwise the flag stays off and the
    // widths are those of the vertices.
    if (double width = 0; source.getConstantWidth(width) == Ozra::eOk) {
        polyline.flags |= DWG_LWPLINE_CONSTANT_WIDTH;
        polyline.startWidth = width;
        polyline.endWidth = width;
    }

    const int count = static_cast<int>(source.numVerts());
    polyline.vertices = newFilledArray(count, [&](int i) { return lightVertexAt(source, i); });
    polyline.vertexCount = polyline.vertices ? count : 0;
}

// Fills only the header of the polyline. Its vertices are entities of their own and go through the
// KxDb2dVertex reader.
void readFields(DwgRecord&, const KxDb2dPolyline& source, DwgEntRecord& record) {
    DwgPolyline& polyline = record.polyline;
    readExtrusion(source, record);
    polyline.startWidth = source.defaultStartWidth();
    polyline.endWidth = source.defaultEndWidth();
    polyline.point.z = source.elevation();

    const KxDb::Poly2dType type = source.polyType();
    if (type == KxDb::k2dFitCurvePoly) polyline.flags |= DWG_PLINE_CURVE_FIT;
    // Quadratic and cubic splines share one flag, so the record does not tell them apart here.
    if (type == KxDb::k2dQuadSplinePoly || type == KxDb::k2dCubicSplinePoly)
        polyline.flags |= DWG_PLINE_SPLINE_FIT;
    if (source.isClosed()) polyline.flags |= DWG_PLINE_CLOSED;
}

void readFields(DwgRecord&, const KxDb2dVertex& source, DwgEntRecord& record) {
    DwgVertex& vertex = record.vertex;
    vertex.point = toVec(source.position());
    vertex.startWidth = source.startWidth();
    vertex.endWidth = source.endWidth();
    vertex.bulge = source.bulge();
    // The tangent is stored only together with its flag, and without the flag the field keeps its
    // default.
    if (source.isTangentUsed()) {
        vertex.flags |= kVertexHasTangent;
        vertex.tangent = source.tangent();
    }

    const KxDb::Vertex2dType type = source.vertexType();
    if (type == KxDb::k2dSplineCtlVertex) vertex.flags |= DWG_VERTEX_SPLINE_FRAME;
    if (type == KxDb::k2dSplineFitVertex) vertex.flags |= kVertexOfSplineFit;
    if (type == KxDb::k2dCurveFitVertex) vertex.flags |= kVertexOfCurveFit;
}

void readFields(DwgRecord&, const KxDb3dPolyline& source, DwgEntRecord& record) {
    uint16_t& flags = record.polyline.flags;
    // Assigned and not added, so this must stay ahead of the flags below.
    flags = DWG_PLINE_3D;
    if (source.polyType() == KxDb::k3dQuadSplinePoly) flags |= DWG_PLINE_CURVE_FIT;
    if (source.polyType() == KxDb::k3dCubicSplinePoly) flags |= DWG_PLINE_SPLINE_FIT;
    if (source.isClosed()) flags |= DWG_PLINE_CLOSED;
}

void readFields(DwgRecord&, const KxDb3dPolylineVertex& vertex, DwgEntRecord& record) {
    readSpatialVertex(vertex, 0, record.vertex);
}

void readFields(DwgRecord&, const KxDbPolyFaceMesh&, DwgEntRecord& record) {
    record.polyline.flags = DWG_PLINE_POLYFACE;
}

void readFields(DwgRecord&, const KxDbPolyFaceMeshVertex& vertex, DwgEntRecord& record) {
    readSpatialVertex(vertex, DWG_VERTEX_MESH | DWG_VERTEX_POLYFACE, record.vertex);
}

void readFields(DwgRecord&, const KxDbFaceRecord& face, DwgEntRecord& record) {
    record.vertex.flags = DWG_VERTEX_POLYFACE;
    auto& indices = record.vertex.indices;
    // A face has room for four indexes, and 0 in the fourth means that there is none: 5, 6, 7, 0
    // ends as 5, 6, 7, 7.
    for (uint16_t i = 0; i < std::size(indices); ++i) face.getVertexAt(i, indices[i]);
    // A triangle repeats its last vertex.
    if (indices[3] == 0) indices[3] = indices[2];
}

void readFields(DwgRecord&, const KxDbPolygonMesh& source, DwgEntRecord& record) {
    DwgPolyline& mesh = record.polyline;
    mesh.flags = DWG_PLINE_MESH;
    // A mesh that is not smoothed keeps the default surface type and goes without the spline flag.
    if (isSmoothSurface(source.polyMeshType())) {
        mesh.surfaceType = static_cast<uint16_t>(source.polyMeshType());
        mesh.flags |= DWG_PLINE_SPLINE_FIT;
    }
    // The general closed flag stands for the M direction, and N has one of its own.
    if (source.isMClosed()) mesh.flags |= DWG_PLINE_CLOSED;
    if (source.isNClosed()) mesh.flags |= DWG_PLINE_CLOSED_N;
    mesh.mCount = source.mSize();
    mesh.nCount = source.nSize();
}

void readFields(DwgRecord&, const KxDbPolygonMeshVertex& vertex, DwgEntRecord& record) {
    readSpatialVertex(vertex, DWG_VERTEX_MESH, record.vertex);
}

// The fit data is read first because the control data has the last word on degree and flags. A
// spline with only one of the two is read from that one, and one with neither succeeds with
// nothing filled. After a failure in the second step the record may already own the fit points.
bool readSpline(const KxDbSpline& spline, DwgEntRecord& record) {
    if (spline.hasFitData() && spline.numFitPoints() != 0 && !readFitData(spline, record.spline))
        return false;
    return spline.numControlPoints() == 0 || readNurbsData(spline, record.spline);
}

void readFields(DwgRecord& dwg, const KxDbMline& source, DwgEntRecord& record) {
    DwgMline& mline = record.mline;
    mline.justification = static_cast<uint16_t>(source.justification());
    mline.scale = source.scale();
    if (source.closedMline()) mline.flags |= DWG_MLINE_CLOSED;
    mline.style = mlineStyleIndexOf(dwg, source.style());

    mline.vertices =
        newFilledArray(source.numVertices(), [&](int i) { return toVec(source.vertexAt(i)); });
    // Must be set before the two arrays below are filled, since directionAt and mitreAt read the
    // count and the vertices from the record. With a count of 0 both arrays stay null.
    mline.vertexCount = mline.vertices ? source.numVertices() : 0;
    mline.directions =
        newFilledArray(mline.vertexCount, [&](int i) { return directionAt(mline, i); });
    mline.mitres = newFilledArray(mline.vertexCount, [&](int i) { return mitreAt(mline, i); });
}

}  // namespace tarvos
