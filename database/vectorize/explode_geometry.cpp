/*
 * Turns drawn primitives into database entities. A primitive picks its entity types, emit gives
 * them layer, color and linetype, and addEntity hands them to the output set. Curves take their
 * attributes from the traits alone, while faces and edges may override them with per-item data.
 * Headers of polylines and meshes are emitted before their vertices, and that order is what ties
 * them together in the output. The primitives return false, so that drawing goes on.
 */
#include "database/vectorize/explode_geometry.h"

#include <cstring>
#include <numeric>

#include "database/core/host_defaults.h"
#include "database/core/legacy/legacy_state.h"
#include "database/fileio/legacy/draw_state.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/database.h"
#include "database/include/face.h"
#include "database/include/gi_text_style.h"
#include "database/include/line.h"
#include "database/include/mesh_vertex.h"
#include "database/include/polygon_mesh.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/resbuf.h"
#include "database/include/solid.h"
#include "database/include/vertex_2d.h"
#include "database/include/vertex_3d.h"
#include "database/runtime/containers/set_impl.h"
#include "database/vectorize/placed_text.h"
#include "database/vectorize/served_context.h"

namespace {

// A circle in space, as found by circleThrough. The radius is the same in the plane and in the
// world, since the change of coordinates is a rotation.
struct Circle {
    KxGePoint3d center;
    double radius;
    KxGeVector3d normal;
};

/// Its normal makes the points run counter-clockwise.
std::optional<Circle> circleThrough(const KxGePoint3d& first, const KxGePoint3d& second,
                                    const KxGePoint3d& third) {
    KxGeVector3d normal;
    // Points on one line have no plane of their own, and so no circle.
    if (!kxdbNormalFrom3Points(normal, first, second, third)) return std::nullopt;
    normal.normalize();
    // The circle is solved in two dimensions, in coordinates where the plane's normal is the z
    // axis.
    const KxGeMatrix3d toPlane = KxGeMatrix3d::worldToPlane(normal);
    const auto flat = [&](const KxGePoint3d& point) {
        const KxGePoint3d inPlane = toPlane * point;
        return KxGePoint2d(inPlane.x, inPlane.y);
    };
    KxGePoint2d center;
    double radius = 0;
    if (!kxdbCircleFrom3Points(center, radius, flat(first), flat(second), flat(third)))
        return std::nullopt;
    // All three points have the same z in plane coordinates, so the first supplies the center's.
    // For (1,0,5), (0,1,5) and (-1,0,5) the center is (0,0,5) with radius 1.
    const KxGePoint3d inPlane(center.x, center.y, (toPlane * first).z);
    // For a rotation the transpose is the inverse, so this leads back to the world.
    return Circle{toPlane.transpose() * inPlane, radius, normal};
}

KxDbObjectId textStyleAt(const KxDbLegacyState& legacy, int32_t index) {
    return tableIdFromIndex(static_cast<int16_t>(index), KxDb::kTextStyleIndex,
                            legacy.currentDrawing);
}

/// The symbols of tolerance frames have a style of their own in a release-12 drawing.
int32_t textStyleIndexFor(const KxDbLegacyState& legacy, const KxGiTextStyle& style) {
    // The comparison is exact and respects case, so another spelling or a path gets the current
    // text style.
    if (legacy.currentDrawing && style.fileName() && std::strcmp(style.fileName(), "gdt") == 0) {
        const int32_t index = smioFindIndex(legacy.tables.textStyle, "R12GDTR12xyz");
        // A negative index means that the table has no such entry; the current text style then
        // serves.
        if (index >= 0) return index;
    }
    return legacy.textStyleIndex;
}

}  // namespace

KxGiExplodeGeometry::KxGiExplodeGeometry(KxGiWorldDraw* draw, KxGiExplodeTraits* traits,
                                         KxRxSet* output, KxDbLegacyContext* legacy)
    : KxGiNullWorldGeometry(draw),
      m_legacy(legacy),
      m_traits(traits),
      m_output(output),
      m_plainSet(KxRxImpSet::cast(output)) {}

// The entity may be deleted here, when there is no output, so callers must not touch it
// afterwards. Deleting it keeps a run without an output from leaking.
void KxGiExplodeGeometry::addEntity(KxDbEntity* entity) {
    if (m_plainSet) {
        m_plainSet->addUnchecked(entity);
    } else if (m_output) {
        m_output->add(entity);
    } else {
        delete entity;
    }
}

const KxDbLegacyState& KxGiExplodeGeometry::state() const {
    return kxgiServedContext(m_legacy).state();
}

KxDbDatabase* KxGiExplodeGeometry::drawing() const {
    return state().currentDrawing;
}

KxGiExplodeGeometry::Attributes KxGiExplodeGeometry::curveAttributes() const {
    return {m_traits->color(), m_traits->layerId(),
            tableIdFromIndex(m_traits->linetypeIndex(), KxDb::kLinetypeIndex, drawing())};
}

// Each array in the data may be missing by itself, and then the value from the traits stays. The
// linetype starts from table index 0 and not from the traits, unlike that of a curve.
template <class Data>
KxGiExplodeGeometry::Attributes KxGiExplodeGeometry::surfaceAttributes(const Data* data,
                                                                       size_t index) const {
    Attributes attributes{m_traits->color(), m_traits->layerId(),
                          tableIdFromIndex(0, KxDb::kLinetypeIndex, drawing())};
    if (!data) return attributes;
    if (data->colors()) attributes.color = data->colors()[index];
    if (data->layerIds()) attributes.layer = data->layerIds()[index];
    // Decided at compile time, so that linetypeIds() is asked for only on edge data.
    if constexpr (std::is_same_v<Data, KxGiEdgeData>) {
        if (data->linetypeIds()) attributes.linetype = data->linetypeIds()[index];
    }
    return attributes;
}

// Everything is set before addEntity, which takes the entity away.
void KxGiExplodeGeometry::emit(KxDbEntity* entity, const Attributes& attributes) {
    // A null layer, or one that the entity refuses, is replaced by the drawing's current layer.
    // Without a drawing the entity keeps the layer it was made with.
    const bool hasLayer = attributes.layer && entity->setLayer(attributes.layer) == Ozra::eOk;
    if (!hasLayer && drawing()) entity->setLayer(drawing()->clayer());
    entity->setColorIndex(attributes.color);
    if (attributes.linetype) entity->setLinetype(attributes.linetype);
    entity->setLinetypeScale(1);
    addEntity(entity);
}

// Points on one line emit nothing. The result is false either way, because the other overload
// returns false.
bool KxGiExplodeGeometry::circle(const KxGePoint3d& first, const KxGePoint3d& second,
                                 const KxGePoint3d& third) {
    const std::optional<Circle> found = circleThrough(first, second, third);
    return found && circle(found->center, found->radius, found->normal);
}

bool KxGiExplodeGeometry::circle(const KxGePoint3d& center, double radius,
                                 const KxGeVector3d& normal) {
    emit(new KxDbCircle(center, normal.normal(), radius));
    return false;
}

// The normal from circleThrough makes start, onArc and end run counter-clockwise, so the arc from
// the start angle to the end angle passes through onArc. From (1,0,0) to (-1,0,0), a middle point
// of (0,1,0) gives a normal along +z, and (0,-1,0) one along -z.
bool KxGiExplodeGeometry::arc(const KxGePoint3d& start, const KxGePoint3d& onArc,
                              const KxGePoint3d& end, KxGiArcType type) {
    const std::optional<Circle> found = circleThrough(start, onArc, end);
    if (!found) return false;

    const auto& [center, radius, normal] = *found;
    emit(new KxDbArc(center, normal, radius, kxgiAngleInPlane(start - center, normal),
                     kxgiAngleInPlane(end - center, normal)));
    // A chord closes the arc with one line, a sector with two through the center. These are
    // separate entities beside the arc.
    if (type == kArcChord) emit(new KxDbLine(start, end));
    if (type == kArcSector) {
        emit(new KxDbLine(start, center));
        emit(new KxDbLine(end, center));
    }
    return false;
}

bool KxGiExplodeGeometry::arc(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,
                              const KxGeVector3d& startVector, double sweep, KxGiArcType type) {
    const KxGeVector3d axis = normal.normal();
    const double startAngle = kxgiAngleInPlane(startVector, axis);
    emit(new KxDbArc(center, axis, radius, startAngle, startAngle + sweep));

    // Only the direction of the start vector counts. With the center at the origin, radius 2,
    // vector (5,0,0) and a quarter turn about z, the start is (2,0,0) and the end (0,2,0).
    const KxGePoint3d start = center + startVector.normal() * radius;
    const KxGePoint3d end = KxGePoint3d(start).rotateBy(sweep, axis, center);
    if (type == kArcChord) emit(new KxDbLine(start, end));
    if (type == kArcSector) {
        emit(new KxDbLine(center, start));
        emit(new KxDbLine(center, end));
    }
    return false;
}

// Two points make a plain line, and fewer make nothing.
bool KxGiExplodeGeometry::polyline(uint32_t count, const KxGePoint3d* points,
                                   const KxGeVector3d* normal) {
    if (count == 2) emit(new KxDbLine(points[0], points[1]));
    if (count <= 2) return false;

    const bool closed = points[count - 1] == points[0];
    // A repeated last point is dropped, since the closed flag stands for it: A, B, C, D, A becomes
    // four vertices and a closed polyline.
    const KxGiPoints vertices(points, closed ? count - 1 : count);
    KxGeVector3d planeNormal;
    if (!kxgiPlanarNormal({points, count}, planeNormal)) {
        spatialPolyline(vertices, closed);
    } else {
        // The caller's normal is used only if it fits the plane of the points. It then decides
        // which side the polyline faces.
        planarPolyline(vertices,
                       normal && normal->isParallelTo(planeNormal) ? normal->normal() : planeNormal,
                       closed);
    }
    return false;
}

// Vertices are stored in the coordinates of the plane, so points and elevation go through the same
// matrix. The points are known to be planar, which lets the first one give the elevation for all.
void KxGiExplodeGeometry::planarPolyline(KxGiPoints points, const KxGeVector3d& normal,
                                         bool closed) {
    const KxGeMatrix3d toPlane = KxGeMatrix3d::worldToPlane(normal);
    auto* polyline = new KxDb2dPolyline;
    polyline->setNormal(normal);
    polyline->setElevation((toPlane * points[0]).z);
    polyline->setLinetypeGenerationOn();
    if (closed) polyline->makeClosed();
    emit(polyline);
    for (const KxGePoint3d& point : points) emit(new KxDb2dVertex(toPlane * point));
}

// For points that share no plane. They stay in the coordinates they came in, with no normal or
// elevation.
void KxGiExplodeGeometry::spatialPolyline(KxGiPoints points, bool closed) {
    auto* polyline = new KxDb3dPolyline;
    if (closed) polyline->makeClosed();
    emit(polyline);
    for (const KxGePoint3d& point : points) emit(new KxDb3dPolylineVertex(point));
}

// Copies normal, elevation, thickness, flags and extended data to the header, then adds one vertex
// for each source vertex with its bulge and widths.
bool KxGiExplodeGeometry::pline(const KxDbPolyline& source, uint32_t /*firstSegment*/,
                                uint32_t /*segmentCount*/) {
    auto* polyline = new KxDb2dPolyline;
    polyline->setNormal(source.normal());
    polyline->setElevation(source.elevation());
    polyline->setThickness(source.thickness());
    if (source.isClosed()) polyline->makeClosed();
    if (source.hasPlinegen()) polyline->setLinetypeGenerationOn();
    if (const KxDbResBufChain xdata{source.xData()}) polyline->setXData(xdata.get());
    emit(polyline);

    for (unsigned i = 0; i < source.numVerts(); ++i) {
        KxGePoint2d point;
        double bulge = 0;
        double startWidth = 0;
        double endWidth = 0;
        source.getPointAt(i, point);
        source.getBulgeAt(i, bulge);
        source.getWidthsAt(i, startWidth, endWidth);
        // The source's points are already in its plane, so they need no transform; the elevation
        // serves as z.
        auto* vertex =
            new KxDb2dVertex({point.x, point.y, source.elevation()}, bulge, startWidth, endWidth);
        vertex->ignoreTangent();
        emit(vertex);
    }
    return false;
}

bool KxGiExplodeGeometry::polygon(uint32_t count, const KxGePoint3d* points) {
    if (count == 0) return false;
    if (m_traits->fillType() == kFillOutline) {
        // The points alone would leave the outline open, so the last edge is drawn as a line of
        // its own. A triangle gives a polyline with three vertices and a line from the third point
        // to the first.
        const KxGePoint3d closing[] = {points[count - 1], points[0]};
        return polyline(count, points, nullptr) || polyline(std::size(closing), closing, nullptr);
    }
    // Builds a face list of one loop, the count followed by the indexes. For four points it is 4,
    // 0, 1, 2, 3.
    std::vector<int32_t> face(count + 1, count);
    std::iota(face.begin() + 1, face.end(), 0);
    fillFace(points, face, surfaceAttributes());
    return false;
}

// Expects one face as kxgiFacesOf gives it: the outer loop, then any holes. The check for three
// corners must come first, because the normal is taken from the first three indexes.
void KxGiExplodeGeometry::fillFace(const KxGePoint3d* points, KxGiFaceList face,
                                   const Attributes& attributes) {
    if (face[0] < 3) return;
    KxGeVector3d normal;
    const bool isKnown =
        kxdbNormalFrom3Points(normal, points[face[1]], points[face[2]], points[face[3]]);
    // If the first three corners lie on one line, the tessellator gets null in place of a normal.
    // Each triangle that it reports becomes one solid.
    kxgiTessellateFace(points, isKnown ? &normal : nullptr, face,
                       [&](int32_t a, int32_t b, int32_t c) {
                           makeExplodeSolid(points[a], points[b], points[c], attributes);
                       });
}

void KxGiExplodeGeometry::makeExplodeSolid(const KxGePoint3d& a, const KxGePoint3d& b,
                                           const KxGePoint3d& c, const Attributes& attributes) {
    // A solid has four corners, so a triangle repeats its third.
    const KxGePoint3d corners[] = {a, b, c, c};
    auto* solid = new KxDbSolid(a, b, c, c);
    KxGeVector3d normal;
    kxgiFirstPolygonNormal(corners, normal);
    if (normal != KxGeVector3d::kZAxis) {
        solid->setNormal(normal);
        // The corners are set again once the normal is in place, so that they are stored with the
        // solid's final plane.
        for (uint16_t i = 0; i < std::size(corners); ++i) solid->setPointAt(i, corners[i]);
    }
    // The first solid takes the extended data and clears the pointer, so later solids of the shell
    // get none.
    if (m_pendingXData) solid->setXData(std::exchange(m_pendingXData, nullptr));
    emit(solid, attributes);
}

// Without edge or face data the grid stays together as one polygon mesh. Otherwise it falls apart
// into single faces, single lines or both, because only separate entities can carry separate
// attributes.
bool KxGiExplodeGeometry::mesh(uint32_t rows, uint32_t columns, const KxGePoint3d* points,
                               const KxGiEdgeData* edges, const KxGiFaceData* faces,
                               const KxGiVertexData* /*vertices*/) {
    if (!edges && !faces) polygonMesh(rows, columns, {points, size_t{rows} * columns});
    if (faces && m_traits->fillType() != kFillOutline) meshFaces(rows, columns, points, *faces);
    if (edges) meshEdges(rows, columns, points, *edges);
    return false;
}

// Rows become the M direction and columns the N direction. Both are narrowed to 16 bits, so
// neither count may exceed 32767. The vertices follow row by row.
void KxGiExplodeGeometry::polygonMesh(uint32_t rows, uint32_t columns, KxGiPoints points) {
    auto* mesh = new KxDbPolygonMesh;
    mesh->setMSize(static_cast<int16_t>(rows));
    mesh->setNSize(static_cast<int16_t>(columns));
    mesh->makeMOpen();
    mesh->makeNOpen();
    const Attributes attributes = surfaceAttributes();
    emit(mesh, attributes);
    for (const KxGePoint3d& point : points) emit(new KxDbPolygonMeshVertex(point), attributes);
}

void KxGiExplodeGeometry::meshFaces(uint32_t rows, uint32_t columns, const KxGePoint3d* points,
                                    const KxGiFaceData& faces) {
    size_t face = 0;
    for (size_t row = 0; row + 1 < rows; ++row) {
        // The face number goes up for hidden faces too, which keeps it in step with the face data.
        for (size_t column = 0; column + 1 < columns; ++column, ++face) {
            if (!kxgiIsVisible(&faces, face)) continue;
            const KxGePoint3d* corner = points + row * columns + column;
            // The corners run around the cell. In a grid of 3 by 3 points, row 1 and column 0 is
            // face 2, with points 3, 4, 7 and 6.
            emit(new KxDbFace(corner[0], corner[1], corner[columns + 1], corner[columns]),
                 surfaceAttributes(&faces, face));
        }
    }
}

// Edges are numbered along the rows first and then along the columns, hidden ones included. In 2
// rows of 3 points, edges 0 to 3 lie along the rows and 4 to 6 across them; edge 4 joins points 0
// and 3.
void KxGiExplodeGeometry::meshEdges(uint32_t rows, uint32_t columns, const KxGePoint3d* points,
                                    const KxGiEdgeData& edges) {
    size_t edge = 0;
    const auto emitEdge = [&](size_t from, size_t step) {
        if (kxgiIsVisible(&edges, edge))
            emit(new KxDbLine(points[from], points[from + step]), surfaceAttributes(&edges, edge));
        ++edge;
    };
    for (size_t row = 0; row < rows; ++row) {
        for (size_t column = 0; column + 1 < columns; ++column) emitEdge(row * columns + column, 1);
    }
    for (size_t column = 0; column < columns; ++column) {
        for (size_t row = 0; row + 1 < rows; ++row) emitEdge(row * columns + column, columns);
    }
}

bool KxGiExplodeGeometry::shell(uint32_t pointCount, const KxGePoint3d* points,
                                uint32_t faceListLength, const int32_t* faceList,
                                const KxGiEdgeData* edges, const KxGiFaceData* faces,
                                const KxGiVertexData* /*vertices*/, const resbuf* xdata) {
    const KxGiShell shell{{points, pointCount}, {faceList, faceListLength}, edges, faces};
    const bool fills = m_traits->fillType() != kFillOutline;
    if (fills) {
        // Kept in a member because the solids are made several calls further down, in
        // makeExplodeSolid.
        m_pendingXData = xdata;
        const std::vector<KxGiFaceList> all = kxgiFacesOf(shell.faceList);
        // Counts faces and not loops, as holes belong to the face before them. The loop ends at
        // the first face with fewer than three corners.
        for (size_t face = 0; face < all.size() && all[face][0] >= 3; ++face) {
            if (kxgiIsVisible(faces, face))
                fillFace(points, all[face], surfaceAttributes(faces, face));
        }
        // If no solid took the data, the caller's pointer must not stay behind for a later
        // polygon.
        m_pendingXData = nullptr;
    }
    // Edges are drawn beside the fill only if edge data came with the shell. Without a fill they
    // are always drawn, since nothing else would show it.
    if (edges || !fills) {
        kxgiForEachVisibleEdge(shell, [&](size_t edge, const auto& from, const auto& to) {
            emit(new KxDbLine(from, to), surfaceAttributes(edges, edge));
        });
    }
    return false;
}

bool KxGiExplodeGeometry::text(const KxGePoint3d& position, const KxGeVector3d& normal,
                               const KxGeVector3d& direction, const char* text, int32_t length,
                               bool /*raw*/, const KxGiTextStyle& style) {
    std::string string;
    // Underline and overline are written as control codes at the front of the string. Underlined
    // "ABCDE" with a length of 3 becomes "%%uABC".
    if (style.isUnderlined()) string += "%%u";
    if (style.isOverlined()) string += "%%o";
    // A negative length means that the text runs to its terminator. Otherwise the length is an
    // upper limit, and an earlier terminator still ends the text.
    if (text) string.append(text, length < 0 ? std::strlen(text) : strnlen(text, length));

    auto entity = kxgiNewText(position, normal, direction, style.textSize(), style.xScale(),
                              style.obliquingAngle(), string.c_str(),
                              textStyleAt(state(), textStyleIndexFor(state(), style)));
    entity->mirrorInX(style.isBackward());
    entity->mirrorInY(style.isUpsideDown());
    emit(entity.release());
    return false;
}

// Without a style to go by, this takes entry 0 of the text style table, not the drawing's current
// style.
bool KxGiExplodeGeometry::text(const KxGePoint3d& position, const KxGeVector3d& normal,
                               const KxGeVector3d& direction, double height, double widthFactor,
                               double oblique, const char* text) {
    emit(kxgiNewText(position, normal, direction, height, widthFactor, oblique, text,
                     textStyleAt(state(), 0))
             .release());
    return false;
}

bool KxGiExplodeGeometry::xline(const KxGePoint3d& first, const KxGePoint3d& second) {
    endlessLine(first, second, false);
    return false;
}

bool KxGiExplodeGeometry::ray(const KxGePoint3d& start, const KxGePoint3d& through) {
    endlessLine(start, through, true);
    return false;
}

// Emits the piece of the line that a clip hook leaves, or nothing if the hook declines. With empty
// extents the clipping happens in view coordinates, otherwise in world coordinates.
void KxGiExplodeGeometry::endlessLine(const KxGePoint3d& first, const KxGePoint3d& second,
                                      bool isRay) {
    // Must come before the next line, whose local variable hides the method state().
    const KxDbLegacyView& view = *state().currentView;
    KxDbLegacyDrawState& state = kxgiServedContext(m_legacy).drawState();
    KxGePoint3d ends[] = {state.current.xform * first, state.current.xform * second};
    if (state.extents.isEmpty()) {
        for (KxGePoint3d& end : ends) end = view.worldToView * end;
        // The hook overwrites the ends, so the unclipped line is kept to work out depths from.
        const KxGePoint3d line[] = {ends[0], ends[1]};
        if (!(isRay ? kxgiExplodeRayClipHook2 : kxgiExplodeXlineClipHook2)(ends)) return;
        for (KxGePoint3d& end : ends) {
            // Finds z again from the original line at the clipped x and y, before the point goes
            // back to the world.
            kxgiZOnLine(line[0], line[1], end.x, end.y, end.z);
            end = view.viewToWorld * end;
        }
    } else if ((isRay ? kxgiExplodeRayClipHook : kxgiExplodeXlineClipHook)(ends) != 1) {
        return;
    }
    // The ends are in world coordinates here, while entities are emitted in model coordinates.
    emit(new KxDbLine(state.inverse() * ends[0], state.inverse() * ends[1]));
}
