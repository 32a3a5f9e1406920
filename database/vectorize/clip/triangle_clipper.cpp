/*
 * Intersects a triangle with a boundary polygon in xy and takes heights and normals from the
 * source triangle. The points where the common outline can turn are collected as numbered nodes,
 * then the edge stretches that bound the common area are stored under their start node, and
 * finally these are used up by following them into loops. This order is fixed, since stretches
 * refer to nodes by index. Each loop goes through the same tessellation that serves whole
 * polygons.
 */
#include "database/vectorize/clip/triangle_clipper.h"

#include <map>
#include <numeric>

#include "database/vectorize/clip/flat_segments.h"
#include "database/vectorize/tessellation.h"

namespace {

constexpr double kTiny = 1e-10;

using Ring = std::vector<KxGePoint2d>;

double doubleArea(const Ring& ring) {
    double area = 0;
    for (size_t i = 2; i < ring.size(); ++i)
        area += kxdbCross2d(ring[i - 1] - ring[0], ring[i] - ring[0]);
    return area;
}

// The cross product divided by the length of the edge is the distance from its line, so the limit
// is at most 1e-10. An edge without length holds no point, as 0 < 0 fails.
bool liesOn(const KxGePoint2d& point, const KxGePoint2d& from, const KxGePoint2d& to) {
    const KxGeVector2d edge = to - from;
    return kxdbSegmentBoxesMeet(point, point, from, to) &&
           std::abs(kxdbCross2d(edge, point - from)) <
               kTiny * std::max(std::abs(edge.x), std::abs(edge.y));
}

/// The direction of the edge on which the point lies, if there is one.
std::optional<KxGeVector2d> edgeUnder(const Ring& ring, const KxGePoint2d& point) {
    for (size_t i = 0; i < ring.size(); ++i) {
        const KxGePoint2d& next = ring[(i + 1) % ring.size()];
        if (liesOn(point, ring[i], next)) return next - ring[i];
    }
    return std::nullopt;
}

// Counts the edges to the left of the point; an odd number means inside. The strict comparison
// puts a vertex level with the point on one side, and level edges are skipped before they could
// divide by zero. Points on the outline can fall either way, so callers also ask edgeUnder.
bool encloses(const Ring& ring, const KxGePoint2d& point) {
    bool isOdd = false;
    for (size_t i = 0; i < ring.size(); ++i) {
        const KxGePoint2d& a = ring[i];
        const KxGePoint2d& b = ring[(i + 1) % ring.size()];
        if ((a.y > point.y) == (b.y > point.y)) continue;
        if (a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y) < point.x) isOdd = !isOdd;
    }
    return isOdd;
}

/// Cuts the edges of both shapes where they meet, keeps the stretches that lie within the other
/// shape, and joins those into loops. Both shapes wind alike.
class Intersection {
public:
    Intersection(const KxDbClipTriangle& triangle, Ring polygon)
        : m_triangle(triangle), m_polygon(std::move(polygon)) {
        for (const KxDbClipVertex& corner : triangle) m_corners.push_back(KxGe::to2d(corner.point));
        // Equal winding lets stretches of both shapes join head to tail, and lets the direction of
        // a shared edge tell on which side the areas lie.
        if (doubleArea(m_corners) * doubleArea(m_polygon) < 0) std::ranges::reverse(m_polygon);
    }

    std::vector<KxDbClipTriangle> triangles() {
        // vertexAt divides by this area.
        if (doubleArea(m_corners) == 0) return {};
        findNodes();
        for (size_t k = 0; k < m_corners.size(); ++k) addStretches(m_corners, k, m_polygon);
        for (size_t k = 0; k < m_polygon.size(); ++k) addStretches(m_polygon, k, m_corners);
        while (!m_stretches.empty()) traceFrom(m_stretches.begin()->first);
        return m_result;
    }

private:
    struct Stretch {
        size_t end;
        int flag;
    };

    // Stretches meet by node index, so one place must not appear under two indices.
    void addNode(const KxGePoint2d& point) {
        if (std::ranges::find(m_nodes, point) == m_nodes.end()) m_nodes.push_back(point);
    }

    void findNodes() {
        m_nodes = m_corners;
        for (size_t i = 0; i < m_polygon.size(); ++i) {
            const KxGePoint2d& from = m_polygon[i];
            if (encloses(m_corners, from) || edgeUnder(m_corners, from)) addNode(from);
            for (size_t k = 0; k < m_corners.size(); ++k) {
                KxGePoint2d crossing;
                if (kxdbSegmentsCross(m_corners[k], m_corners[(k + 1) % m_corners.size()], from,
                                      m_polygon[(i + 1) % m_polygon.size()], crossing))
                    addNode(crossing);
            }
        }
    }

    /// A stretch that both shapes share counts as the triangle's.
    void addStretches(const Ring& ring, size_t edge, const Ring& other) {
        const bool isOfTriangle = &ring == &m_corners;
        const KxGePoint2d& from = ring[edge];
        const KxGePoint2d& to = ring[(edge + 1) % ring.size()];
        std::vector<size_t> nodes;
        for (size_t node = 0; node < m_nodes.size(); ++node) {
            if (liesOn(m_nodes[node], from, to)) nodes.push_back(node);
        }
        std::ranges::sort(nodes, {}, [&](size_t node) { return m_nodes[node].distanceTo(from); });

        const int flag = isOfTriangle ? m_triangle[edge].edgeFlag : KxDbClipVertex::kAlongBoundary;
        for (size_t i = 1; i < nodes.size(); ++i) {
            const KxGePoint2d& start = m_nodes[nodes[i - 1]];
            // Nodes stand where the outlines meet, so the middle speaks for the whole stretch.
            const KxGePoint2d middle = start + (m_nodes[nodes[i]] - start) / 2;
            const auto shared = edgeUnder(other, middle);
            // Equal directions along a shared edge mean that both areas lie on the same side; with
            // opposite ones the shapes only touch there. The polygon's copy is dropped so that the
            // stretch is not stored twice.
            const bool counts = shared ? isOfTriangle && shared->dotProduct(to - from) > 0
                                       : encloses(other, middle);
            if (counts) m_stretches.insert({nodes[i - 1], {nodes[i], flag}});
        }
    }

    KxDbClipVertex vertexAt(size_t node, int flag) const {
        const KxGeVector2d offset = m_nodes[node] - m_corners[0];
        // Weights of the second and third corners, as ratios of areas. For the corners (0,0),
        // (4,0), (0,4) and the node (1,2), u is 4 / 16 and v is 8 / 16, which leaves 0.25 for the
        // first corner.
        const double u = kxdbCross2d(offset, m_corners[2] - m_corners[0]) / doubleArea(m_corners);
        const double v = kxdbCross2d(m_corners[1] - m_corners[0], offset) / doubleArea(m_corners);
        const auto& [a, b, c] = m_triangle;
        const double w = 1 - u - v;
        return {{m_nodes[node].x, m_nodes[node].y, a.point.z * w + b.point.z * u + c.point.z * v},
                flag,
                a.normal * w + b.normal * u + c.normal * v};
    }

    /// Whenever the path comes back to one of its nodes, the part from there on is a loop.
    void traceFrom(size_t node) {
        std::vector<size_t> path;
        std::vector<KxDbClipVertex> vertices;
        for (auto next = m_stretches.find(node); next != m_stretches.end();
             next = m_stretches.find(node)) {
            path.push_back(node);
            vertices.push_back(vertexAt(node, next->second.flag));
            node = next->second.end;
            m_stretches.erase(next);

            // A node not yet on the path gives an empty loop and leaves the path as it is. If the
            // path is 0, 1, 2, 3 and the stretch ends at 1, the loop is 1, 2, 3, and the path
            // shrinks to 0 before going on from node 1.
            const size_t loopStart = std::ranges::find(path, node) - path.begin();
            std::ranges::copy(kxdbClipTrianglesOf(std::span(vertices).subspan(loopStart)),
                              std::back_inserter(m_result));
            path.resize(loopStart);
            vertices.resize(loopStart);
        }
    }

    const KxDbClipTriangle& m_triangle;
    Ring m_corners;
    Ring m_polygon;
    Ring m_nodes;
    std::multimap<size_t, Stretch> m_stretches;
    std::vector<KxDbClipTriangle> m_result;
};

}  // namespace

std::vector<KxDbClipTriangle> kxdbClipTrianglesOf(std::span<const KxDbClipVertex> polygon) {
    const auto count = static_cast<int32_t>(polygon.size());
    std::vector<KxGePoint3d> points;
    for (const KxDbClipVertex& vertex : polygon) points.push_back(vertex.point);
    // The face is its count followed by the indices: 4, 0, 1, 2, 3 for four points.
    std::vector<int32_t> face(count + 1, count);
    std::iota(face.begin() + 1, face.end(), 0);

    const auto corner = [&](int32_t index, int32_t next) {
        KxDbClipVertex vertex = polygon[index];
        // Only a step to the following index is an edge of the polygon. With four points, 3 to 0
        // wraps and keeps its flag, while 2 to 0 is a diagonal.
        if (next != (index + 1) % count) vertex.edgeFlag = KxDbClipVertex::kDiagonal;
        return vertex;
    };
    std::vector<KxDbClipTriangle> triangles;
    kxgiTessellateFace(points.data(), &KxGeVector3d::kZAxis, face,
                       [&](int32_t a, int32_t b, int32_t c) {
                           triangles.push_back({corner(a, b), corner(b, c), corner(c, a)});
                       });
    return triangles;
}

std::vector<KxDbClipTriangle> kxdbClipTriangle(const KxDbClipTriangle& triangle,
                                               const KxGePoint2dArray& polygon) {
    return Intersection(triangle, {polygon.begin(), polygon.end()}).triangles();
}
