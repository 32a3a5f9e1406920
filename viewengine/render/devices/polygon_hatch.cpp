/*
 * Fills a polygon with horizontal strokes, drawn as one zigzag after a single move. sidesOf splits
 * the outline at its lowest and highest vertices into two sides, and each Side remembers how far
 * up it has got. devPolygonHatch crosses from one side to the other at each height, then follows
 * the side it has reached up to the next height. Heights may only rise, since a Side does not go
 * back.
 */
#include <optional>

#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/plane_geometry.h"

using namespace tarvos;

namespace {

/// Where nothing is clipped, a polygon may be of any height. No sheet has more strokes than this.
constexpr int kMaxStrokes = 1'000'000;

/// One side of a polygon, from its lowest vertex up to its highest.
class Side {
public:
    Side(std::span<const Vec2> points, int start, int direction, int vertexCount)
        : m_points(points), m_start(start), m_direction(direction), m_vertexCount(vertexCount) {}

    int edge() const { return m_edge; }

    Vec2 vertex(int index) const {
        const int count = static_cast<int>(m_points.size());
        // Adding count keeps the index from going negative on the side that runs backwards.
        return m_points[(m_start + m_direction * index + count) % count];
    }

    /// Moves on to the first edge that crosses `y`.
    std::optional<Vec2> advanceTo(double y) {
        for (; m_edge + 1 < m_vertexCount; ++m_edge) {
            const Vec2 from = vertex(m_edge);
            const Vec2 to = vertex(m_edge + 1);
            if (y < std::min(from.y, to.y) || y > std::max(from.y, to.y)) continue;
            if (from.y == to.y) return from;
            // Rounded to a whole number: on the edge from (0, 0) to (3, 10), y = 5 gives x = 1.5,
            // stored as 2.
            return Vec2{std::trunc(from.x + (y - from.y) * (to.x - from.x) / (to.y - from.y) + 0.5),
                        y};
        }
        return {};
    }

private:
    std::span<const Vec2> m_points;
    int m_start;
    int m_direction;
    int m_vertexCount;
    int m_edge = 0;
};

std::pair<Side, Side> sidesOf(std::span<const Vec2> points) {
    const int count = static_cast<int>(points.size());
    int lowest = 0;
    int highest = 0;
    for (int i = 1; i < count; ++i) {
        if (points[i].y < points[lowest].y) {
            lowest = i;
        } else if (points[i].y >= points[highest].y) {
            highest = i;
        }
    }
    const int direction = highest > lowest ? 1 : -1;
    const int edges = std::abs(highest - lowest);
    // Both sides include the two extreme vertices: with corner 0 lowest and corner 3 highest out
    // of four, one side has 4 vertices and the other 2.
    return {Side(points, lowest, direction, edges + 1),
            Side(points, lowest, -direction, count - edges + 1)};
}

}  // namespace

void devPolygonHatch(DevRecord* dev, int count, const Vec2* points, int spacing) {
    const std::span<const Vec2> corners = pointsOf(count, points);
    // Without a positive spacing the heights would not rise from stroke to stroke.
    if (corners.empty() || spacing <= 0 || !std::ranges::all_of(corners, isFinite)) return;

    auto [penSide, farSide] = sidesOf(corners);
    const Rect2 reach = reachOf(*dev);
    double y = penSide.vertex(0).y + spacing;
    // Strokes are passed over in pairs, so that each keeps its direction.
    if (y < reach.y0) y += 2 * spacing * std::floor((reach.y0 - y) / (2 * spacing));

    for (int stroke = 0; stroke < kMaxStrokes && y <= reach.y1; ++stroke, y += spacing) {
        const int previousEdge = penSide.edge();
        const std::optional<Vec2> start = penSide.advanceTo(y);
        if (!start) return;
        if (stroke == 0) {
            dev->ops.moveTo(dev, *start);
        } else {
            // The vertices passed since the last stroke on this side are visited too, so the link
            // stays on the outline.
            for (int i = previousEdge + 1; i <= penSide.edge(); ++i)
                dev->ops.lineTo(dev, penSide.vertex(i));
            dev->ops.lineTo(dev, *start);
        }
        // penSide is now the side where this stroke ends, and the next stroke starts there. In a
        // square from 0 to 10 with a spacing of 4, the path can be (10, 4), (0, 4), (0, 8), (10,
        // 8).
        std::swap(penSide, farSide);
        const std::optional<Vec2> end = penSide.advanceTo(y);
        if (!end) return;
        dev->ops.lineTo(dev, *end);
    }
}
