/*
 * Vectorizes every kind of polyline. dwgPlineVec has appendPolyline fill the list, and that picks
 * one writer by the polyline's flags, the width mode and the thickness. Only afterwards does
 * estimateFor work out how many records to ask the caller for. The vertices passed around are
 * pointers into the caller's buffer, which must therefore stay in place during the call.
 */
#include "viewengine/model/vectors/polylines.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "viewengine/model/vectors/curves.h"
#include "viewengine/model/vectors/dashes.h"
#include "viewengine/model/vectors/vec_settings.h"

using namespace tarvos;

namespace {

/// Calls `visit(from, to)` for each segment, the closing one last if it is asked for.
template <class Visit>
void forEachSegment(const Vertices& vertices, bool closing, Visit visit) {
    for (std::size_t i = 1; i < vertices.size(); ++i) visit(*vertices[i - 1], *vertices[i]);
    // Needs at least one vertex. appendPolyline returns early on an empty list, and lengthOf,
    // which has no such test before it, does not ask for closing.
    if (closing) visit(*vertices.back(), *vertices.front());
}

// The bulge of a segment is stored at the vertex where it starts; that of the end vertex belongs
// to the next segment.
void appendBulge(VecList& list, const DwgEntHeader& header, const DwgVertex& from,
                 const DwgVertex& to) {
    appendArc(list, header, bulgeArc(from.point, to.point, from.bulge), from.bulge);
}

void appendThinPath(VecList& list, const DwgEntHeader& header, const Vertices& vertices,
                    bool closed) {
    // An arc starts with a move, at which a figure would be closed too soon.
    const bool hasArcs =
        std::ranges::any_of(vertices, [](const DwgVertex* vertex) { return vertex->bulge != 0; });
    const Mat4 toWorld = objectToWorld(header.extrusion);
    list.add(closed && !hasArcs ? DWGVEC_MOVE | DWGVEC_CLOSE : DWGVEC_MOVE,
             vertices.front()->point * toWorld);
    // The closing segment is visited only if arcs kept the CLOSE flag off the first record,
    // otherwise it would be drawn twice.
    forEachSegment(vertices, closed && hasArcs, [&](const DwgVertex& from, const DwgVertex& to) {
        from.bulge != 0 ? appendBulge(list, header, from, to) : list.draw(to.point * toWorld);
    });
}

void appendWalls(VecList& list, const DwgEntHeader& header, const Vertices& vertices, bool closed) {
    const Mat4 toWorld = objectToWorld(header.extrusion);
    const std::size_t first = list.points.size();
    forEachSegment(vertices, closed, [&](const DwgVertex& from, const DwgVertex& to) {
        if (from.bulge != 0) return appendBulge(list, header, from, to);

        const std::size_t start = list.points.size();
        list.quad(wall(from.point * toWorld, to.point * toWorld, heightOf(header)));
        // The wall before this one has drawn the edge that they share.
        const bool sharesEdge = closed || start != first;
        // A wall runs a, b, top of b, top of a, so CLOSE draws the vertical edge at a. Taking the
        // flag away leaves that edge to the wall that ends there. An open polyline's first wall
        // has none before it and keeps the flag. While faces are on the flags also mark the quad
        // and must stay.
        if (sharesEdge && !vecSettings().faces) list.points[start].flags = DWGVEC_MOVE;
    });
}

double lengthOf(const Vertices& vertices) {
    double length = 0;
    forEachSegment(vertices, false, [&](const DwgVertex& from, const DwgVertex& to) {
        const Vec3 chord = to.point - from.point;
        const DwgArc arc = from.bulge != 0 ? bulgeArc(from.point, to.point, from.bulge) : DwgArc{};
        length += from.bulge != 0 ? arc.radius * sweepOf(arc) : vec3Length(&chord);
    });
    return length;
}

/// The room that a caller is asked for, unless more is written.
double estimateFor(const DwgPlineBuffer& buffer, const DwgLtype* ltype) {
    const DwgVecSettings& settings = vecSettings();
    const DwgPolyline& polyline = buffer.polyline;
    const DwgPlineInfo& info = buffer.info;
    if (polyline.flags & DWG_PLINE_POLYFACE) return 4.0 * info.faceRecords;
    if (polyline.flags & DWG_PLINE_MESH) {
        const double cells = static_cast<double>(polyline.mCount) * polyline.nCount;
        // Each vertex lies on one row line and one column line, so 3 by 4 vertices give 24
        // records.
        if (!settings.faces) return 2 * cells;
        return 4 * (cells + ((polyline.flags & DWG_PLINE_CLOSED_N) ? polyline.nCount - 1 : 0));
    }

    const double points = static_cast<double>(info.bulges) * settings.segmentCount() +
                          info.elements - info.frameVertices;
    if (polyline.flags & DWG_PLINE_3D) return points;

    const bool isThick = buffer.header.thickness != 0;
    // Counts what appendQuad writes for one thick piece: 4 records each for bottom and top, then
    // four side outlines of 4 while faces are on (24), or four edges of 2 (16).
    const int wideRecords = !isThick ? 4 : settings.faces ? 24 : 16;
    const int perPoint = settings.widthMode ? wideRecords : isThick ? 4 : 1;
    if (!isDashed(ltype)) return perPoint * points;

    // A length of 10 with a pattern of 3 and 2 dashes gives 3 * 3 = 9 pieces. At 4 records each
    // that makes 36, and the addend of 4 brings it to 40. Too low a figure does no harm, as
    // deliver asks for at least what was written.
    const double dashes =
        std::trunc(lengthOf(drawnVertices(buffer)) / ltype->patternLength) * (ltype->dashCount + 1);
    const int perDash = std::max(perPoint, 2);
    return perDash * dashes + std::min(perDash, 8);
}

/// How many records the renderer's buffer takes from `out` on.
std::size_t roomAt(const DwgVecPoint* out) {
    const std::span<const DwgVecPoint> limit = vecSettings().outputLimit;
    const DwgVecPoint* end = limit.data() + limit.size();
    // The standard function objects order pointers even into unrelated arrays, where the plain
    // operators promise nothing. With 100 records in the limit and `out` at the 60th from its
    // start, 40 remain; a pointer outside it, or null, counts as unlimited.
    const bool isInside = out && std::less_equal()(limit.data(), out) && std::less()(out, end);
    return isInside ? end - out : SIZE_MAX;
}

}  // namespace

// Keeps the order of the buffer, on which the indices of face records and the rows of meshes
// depend.
Vertices tarvos::drawnVertices(const DwgPlineBuffer& buffer) {
    Vertices vertices;
    vertices.reserve(buffer.info.elements);
    for (const auto& [header, vertex] : std::span(buffer.elements, buffer.info.elements)) {
        if (header.type == DWG_ENT_VERTEX && !(vertex.flags & DWG_VERTEX_SPLINE_FRAME))
            vertices.push_back(&vertex);
    }
    return vertices;
}

void tarvos::appendPolyline(VecList& list, const DwgPlineBuffer& buffer, const DwgLtype* ltype,
                            std::size_t room) {
    const int flags = buffer.polyline.flags;
    // The order of the tests matters when several flags are set: polyface wins over mesh, and mesh
    // over 3D. A polyface goes first because appendPolyface collects the vertices itself.
    if (flags & DWG_PLINE_POLYFACE) return appendPolyface(list, buffer);
    const Vertices vertices = drawnVertices(buffer);
    if (vertices.empty()) return;

    const bool closed = flags & DWG_PLINE_CLOSED;
    if (flags & DWG_PLINE_MESH) {
        appendMesh(list, buffer.polyline, vertices);
    } else if (flags & DWG_PLINE_3D) {
        // Stands in for the polyline's own header, so that its extrusion and thickness have no
        // effect on a 3D path.
        DwgEntHeader inTheWorld{};
        inTheWorld.extrusion = kZAxis;
        appendThinPath(list, inTheWorld, vertices, closed);
    } else if (vecSettings().widthMode) {
        appendWidePolyline(list, buffer, vertices, ltype, room);
    } else if (buffer.header.thickness == 0) {
        appendThinPath(list, buffer.header, vertices, closed);
    } else {
        appendWalls(list, buffer.header, vertices, closed);
    }
}

int dwgPlineVec(const DwgPlineBuffer* buffer, DwgVecPoint* out, int* count, const DwgLtype* ltype) {
    return vectorize(out, count, [&](VecList& list) {
        appendPolyline(list, *buffer, ltype, roomAt(out));
        // Without elements nothing is written, yet a mesh's claimed counts would still ask for
        // room.
        return buffer->info.elements == 0 ? 0 : estimateFor(*buffer, ltype);
    });
}
