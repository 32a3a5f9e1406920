// Clips filled polygons against a polygon boundary.

#include "database/core/legacy/legacy_state.h"
#include "database/runtime/host_hooks.h"
#include "database/vectorize/clip/flat_segments.h"
#include "database/vectorize/clip/triangle_clipper.h"

namespace {

using Vertices = std::vector<KxDbClipVertex>;

// The index wraps, so loops also visit the closing edge. The list must not be empty.
const KxDbClipVertex& after(const Vertices& vertices, size_t index) {
    return vertices[(index + 1) % vertices.size()];
}

// Interpolates linearly without bringing the normal back to unit length. The caller chooses the
// flag, because the new vertex may start a different edge.
KxDbClipVertex between(const KxDbClipVertex& from, const KxDbClipVertex& to, double part,
                       int flag) {
    return {from.point + (to.point - from.point) * part, flag,
            from.normal + (to.normal - from.normal) * part};
}

// Of a run of equal vertices the last survives, so the flag kept is that of the edge that has
// length. Each vertex is compared with its original successor; if all coincide, the result is
// empty.
Vertices withoutDuplicates(const Vertices& vertices) {
    Vertices kept;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!kxdbPointsEqual3d(vertices[i].point, after(vertices, i).point))
            kept.push_back(vertices[i]);
    }
    return kept;
}

/// Keeps what lies on one side of a plane: above it for the sign 1. Answers whether it cut.
bool clipDepth(Vertices& vertices, std::optional<double> plane, double sign) {
    if (!plane) return false;
    Vertices kept;
    bool cuts = false;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const KxDbClipVertex& vertex = vertices[i];
        const KxDbClipVertex& next = after(vertices, i);
        // The sign turns both planes into one case, in which heights of 0 or more are kept. For a
        // plane at 2 and the sign 1, an edge from z 5 to z 1 has the heights 3 and -1 and is cut
        // at part 3 / 4.
        const double height = sign * (vertex.point.z - *plane);
        const double nextHeight = sign * (next.point.z - *plane);
        if (height >= 0) kept.push_back(vertex);
        // Edges that stay on one side, or only reach the plane from beyond it, add no cut. For the
        // rest the two heights differ, so the division below is never by zero.
        if (height >= 0 ? nextHeight >= 0 : nextHeight <= 0) continue;
        kept.push_back(between(vertex, next, height / (height - nextHeight),
                               (height >= 0 ? next : vertex).edgeFlag));
        kept.back().point.z = *plane;
        cuts = true;
    }
    vertices = std::move(kept);
    return cuts;
}

KxDbExtents boxOf(const Vertices& vertices) {
    KxDbExtents box;
    for (const KxDbClipVertex& vertex : vertices) box.addPoint(vertex.point);
    return box;
}

/// A quadrilateral that crosses itself is split where it does.
std::vector<KxDbClipTriangle> trianglesOf(const Vertices& vertices) {
    constexpr size_t kQuadrilateral = 4;
    if (vertices.size() != kQuadrilateral) return kxdbClipTrianglesOf(vertices);

    // Neighbouring edges share an end, so only the two opposite pairs are tried. With (0,0),
    // (2,2), (2,0), (0,2) the first and third edges cross at (1,1), which becomes the tip of both
    // triangles.
    for (const size_t edge : {0, 1}) {
        const auto at = [&](size_t step) { return vertices[(edge + step) % kQuadrilateral]; };
        const auto flat = [&](size_t step) { return KxGe::to2d(at(step).point); };
        KxGePoint2d crossing;
        if (!kxdbSegmentsCross(flat(0), flat(1), flat(2), flat(3), crossing)) continue;
        const auto apex = [&](size_t step) {
            return KxDbClipVertex{KxGe::to3d(crossing), at(step).edgeFlag, at(step).normal};
        };
        return {{at(1), at(2), apex(3)}, {at(3), at(0), apex(1)}};
    }
    return kxdbClipTrianglesOf(vertices);
}

unsigned dominantAxis(const KxGeVector3d& span) {
    return std::abs(span.x) > std::abs(span.y) ? 0 : 1;
}

/// Adds a piece of an edge to an outline, over a joining edge if there is a gap.
void appendPiece(Vertices& outline, const KxDbClipVertex& from, const KxDbClipVertex& to,
                 const KxDbClipSegment& piece) {
    // The edge must have length and the piece must lie on it, since each end is placed by its
    // distance from the start: on an edge of length 10, a piece from 2 to 6 gives the parts 0.2
    // and 0.6.
    const double length = from.point.distanceTo(to.point);
    const auto vertexAt = [&](const KxGePoint3d& point, int flag) {
        return between(from, to, from.point.distanceTo(point) / length, flag);
    };
    // If the previous piece ended here, its end gives way to this start, which carries the flag of
    // the edge. Otherwise that end stays and begins the joining edge along the boundary.
    if (!outline.empty() && kxdbPointsEqual3d(outline.back().point, piece[0])) outline.pop_back();
    outline.push_back(vertexAt(piece[0], from.edgeFlag));
    outline.push_back(vertexAt(piece[1], KxDbClipVertex::kAlongBoundary));
}

}  // namespace

void KxDbClipPolygon::output(KxDbClipVertexList piece) {
    for (KxDbClipVertex& vertex : piece.vertices) vertex.point = m_fromClip * vertex.point;
    m_outputPieces.push_back(std::move(piece));
}

bool KxDbClipPolygon::holdsWhole(const KxDbClipVertexList& polygon) const {
    const Vertices& vertices = polygon.vertices;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!isPointInside(vertices[i].point)) return false;
        // Inside vertices are not enough: an edge between two of them can leave a concave boundary
        // and come back.
        for (int edge = 0; edge < m_points.length(); ++edge) {
            KxGePoint2d crossing;
            if (kxdbSegmentsCross(KxGe::to2d(vertices[i].point),
                                  KxGe::to2d(after(vertices, i).point), vertex(edge),
                                  vertex(edge + 1), crossing))
                return false;
        }
    }
    return true;
}

KxDbClipBoundary::PolygonResult KxDbClipPolygon::clipPolygon(const KxDbClipVertexList& polygon) {
    KxDbLegacyState& legacy = kxdbLegacy();
    updateClipTransforms(legacy);
    const KxDbCurrentViewScope current(legacy, m_view);
    KxDbClipVertexList inClip = polygon;
    Vertices& vertices = inClip.vertices = withoutDuplicates(polygon.vertices);
    for (KxDbClipVertex& vertex : vertices) vertex.point = m_toClip * vertex.point;
    const bool isCutInFront = clipDepth(vertices, frontClip(), -1);
    // The call stands before the || so that the back plane is applied even when the front one has
    // cut.
    const bool isCutInDepth = clipDepth(vertices, backClip(), 1) || isCutInFront;
    if (vertices.size() < 3 || rejectsBox(boxOf(vertices))) return kNothingInside;

    // cutPolygon works on a copy, so inClip is still intact for the output below if an edge-on
    // polygon turns out to be kept whole.
    const PolygonResult result = holdsWhole(inClip) ? kKeptWhole : cutPolygon(inClip);
    if (result != kKeptWhole) return result;
    if (isCutInDepth || vertices.size() != polygon.vertices.size()) {
        output(std::move(inClip));
    } else {
        // Untouched input is passed on in its own coordinates, which spares it the rounding of a
        // trip through both transforms.
        m_outputPieces.push_back(polygon);
    }
    return isCutInDepth ? kClipped : kKeptWhole;
}

KxDbClipBoundary::PolygonResult KxDbClipPolygon::cutPolygon(KxDbClipVertexList polygon) {
    constexpr int kHasPlane = 2;
    std::vector<KxGePoint3d> points;
    for (const KxDbClipVertex& vertex : polygon.vertices) points.push_back(vertex.point);
    std::array<double, 3> normal = {};
    if (kxgiHostProjectPoint(points.size(), points.data(), 0, normal.data()) < kHasPlane)
        return kNothingInside;
    if (std::abs(normal[2]) < kEqual) return clipEdgeOn(polygon);

    Plane plane = {};
    kxgiHostUnprojectPoint(points.data(), normal.data(), plane.data());
    // A polygon without flags gets its edge numbers instead, so that edges of the pieces can be
    // matched to their source edge.
    if (!polygon.hasEdgeFlags) {
        for (int flag = 0; KxDbClipVertex & vertex : polygon.vertices) vertex.edgeFlag = flag++;
    }
    const auto listOf = [&](const KxDbClipTriangle& triangle) {
        KxDbClipVertexList list{{triangle.begin(), triangle.end()}, true, polygon.hasNormals};
        for (KxDbClipVertex& vertex : list.vertices) planeZ(plane, {&vertex.point, 1});
        return list;
    };

    const size_t piecesBefore = m_outputPieces.size();
    for (const KxDbClipTriangle& triangle : trianglesOf(polygon.vertices)) {
        const auto& [a, b, c] = triangle;
        // A triangle too thin in xy is clipped as a line. clipEdgeOn outputs the pieces it cuts
        // but leaves a whole one to its caller, hence the output in the other branch.
        if (std::abs((b.point - a.point).crossProduct(c.point - a.point).z) >= kEqual) {
            for (const KxDbClipTriangle& piece : kxdbClipTriangle(triangle, m_points))
                output(listOf(piece));
        } else if (clipEdgeOn(listOf(triangle)) == kKeptWhole) {
            output(listOf(triangle));
        }
    }
    return m_outputPieces.size() > piecesBefore ? kClipped : kNothingInside;
}

/// For a polygon that is a line when seen along z: each inside range of that line gives a piece.
KxDbClipBoundary::PolygonResult KxDbClipPolygon::clipEdgeOn(const KxDbClipVertexList& polygon) {
    const Vertices& vertices = polygon.vertices;
    const KxDbExtents box = boxOf(vertices);
    const unsigned axis = dominantAxis(box.maxPoint() - box.minPoint());
    const auto along = [&](const KxGePoint3d& point) { return point[axis]; };
    const auto [low, high] = std::ranges::minmax(
        vertices, {}, [&](const KxDbClipVertex& vertex) { return along(vertex.point); });
    std::vector<KxDbClipSegment> ranges = insidePieces({low.point, high.point});
    for (KxDbClipSegment& range : ranges) std::ranges::sort(range, {}, along);
    if (ranges.empty()) return kNothingInside;
    // If the first range spans the line from end to end, nothing was cut, and nothing has been
    // output yet.
    if (kxdbPointsEqual3d(ranges[0][0], low.point) && kxdbPointsEqual3d(ranges[0][1], high.point))
        return kKeptWhole;

    std::vector<Vertices> outlines(ranges.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const KxDbClipVertex& from = vertices[i];
        const auto fromStart = [&](const KxGePoint3d& point) {
            return point.distanceTo(from.point);
        };
        std::vector<KxDbClipSegment> pieces = insidePieces({from.point, after(vertices, i).point});
        for (KxDbClipSegment& piece : pieces) std::ranges::sort(piece, {}, fromStart);
        // Pieces must follow the direction of travel, or the outline would double back. An edge
        // from 8 to 0 over the ranges 0 to 2 and 5 to 8 gives 8 to 5, then 2 to 0.
        std::ranges::sort(pieces, {},
                          [&](const KxDbClipSegment& piece) { return fromStart(piece[0]); });
        for (const KxDbClipSegment& piece : pieces) {
            // The middle lies clear of the range limits, where the ends may fall. For those two
            // pieces the middles 6.5 and 1 choose the second and the first outline.
            const double middle = (along(piece[0]) + along(piece[1])) / 2;
            const auto range = std::ranges::find_if(ranges, [&](const KxDbClipSegment& ends) {
                return middle > along(ends[0]) - kEqual && middle < along(ends[1]) + kEqual;
            });
            if (range != ranges.end())
                appendPiece(outlines[range - ranges.begin()], from, after(vertices, i), piece);
        }
    }
    for (Vertices& outline : outlines) {
        if (outline.empty()) continue;
        // The outline closes by itself, so an end that repeats the start is dropped and the start
        // keeps its edge flag.
        if (kxdbPointsEqual3d(outline.back().point, outline[0].point)) outline.pop_back();
        output({std::move(outline), true, polygon.hasNormals});
    }
    return kClipped;
}
