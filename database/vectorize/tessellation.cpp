/*
 * Cuts a face into triangles in one of two ways. A convex loop without holes becomes a strip that
 * uses the indexes alone; other faces are projected along one axis and swept from low to high. The
 * sweep takes in the loops first, then sorts their corners and visits each place once, where it
 * ends and starts edges and grows, splits, merges or closes the regions between them. Triangles go
 * to the sink as soon as they are found, so a break leaves those already sent.
 */
#include "database/vectorize/tessellation.h"

#include <algorithm>
#include <optional>

#include "database/fileio/legacy/draw_state.h"

namespace {

bool isBrokenOff() {
    return kxdbLegacyDrawState().breakFlag;
}

// The first entry is the count and the indexes follow it. A negative count, or one that runs past
// the end as in 5 0 1, gives an empty loop, which callers must expect.
KxGiFaceList outerLoop(KxGiFaceList face) {
    if (face.empty() || face[0] < 0 || size_t(face[0]) >= face.size()) return {};
    return face.subspan(1, face[0]);
}

/// Zig-zags from both ends of a convex loop towards its middle.
void emitStrip(KxGiFaceList loop, const KxGiTriangleSink& sink) {
    // A loop of five gives 0 1 4, then 2 4 1, then 4 2 3. A loop of n corners gives n - 2
    // triangles, and fewer after a break.
    size_t front = 1;
    size_t back = loop.size() - 1;
    sink(loop[0], loop[front], loop[back]);
    while (front + 1 < back && !isBrokenOff()) {
        const bool isLastOfOddLoop = front + 2 == back && loop.size() % 2 == 1;
        if (isLastOfOddLoop) return sink(loop[back], loop[front], loop[front + 1]);
        sink(loop[front + 1], loop[back], loop[front]);
        if (++front + 1 == back) return;
        sink(loop[back], loop[front], loop[back - 1]);
        --back;
    }
}

// Projecting along the largest component of the normal keeps the face from collapsing into a line.
// On a tie y wins over x, and both win over z: (1, 1, 1) drops y.
unsigned droppedAxis(const KxGePoint3d* points, const KxGeVector3d* normal, KxGiFaceList loop) {
    enum : unsigned { kX, kY, kZ };
    if (normal && normal->lengthSqrd() != 0) {
        const unsigned larger = std::abs(normal->y) >= std::abs(normal->x) ? kY : kX;
        return std::abs((*normal)[larger]) >= std::abs(normal->z) ? larger : kZ;
    }
    // Without a usable normal the thinnest side of the box is dropped. A face of 4 by 3 at a
    // constant z has the size (4, 3, 0) and drops z.
    KxDbExtents box;
    for (const int32_t index : loop) box.addPoint(points[index]);
    const KxGeVector3d size = box.maxPoint() - box.minPoint();
    const unsigned smaller = size.y > size.x ? kX : kY;
    return size[smaller] <= size.z ? smaller : kZ;
}

// A corner in the two kept axes, with the index that the sink gets. Corners at one place make one
// event, even when their indexes differ.
struct Vertex {
    /// The order of the sweep, in which no two places are level.
    auto place() const { return std::pair(v, u); }

    double u;
    double v;
    int32_t index;
};

/// Positive when the three turn left.
double turn(const Vertex& a, const Vertex& b, const Vertex& c) {
    // This is twice the signed area of the triangle: (0, 0), (1, 0), (1, 1) gives 1.
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

/// Sweeps a line upwards over the loops. The edges that it crosses bound the open regions, in
/// pairs; each region keeps the vertices that still wait for a triangle.
class Sweep {
public:
    explicit Sweep(const KxGiTriangleSink& sink) : m_sink(sink) {}

    void addLoop(const std::vector<Vertex>& loop, bool isHole) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const Vertex& from = loop[i];
            const Vertex& to = loop[(i + 1) % loop.size()];
            // Holes are left out, since the winding of the triangles follows the outer loop alone.
            if (!isHole) m_area += turn(loop[0], from, to);
            // A repeated corner would give an edge without direction, which could be neither
            // sorted nor tested for sides.
            if (from.place() == to.place()) continue;
            m_events.push_back(from);
            m_waiting.push_back(from.place() < to.place() ? Edge{from, to} : Edge{to, from});
        }
    }

    void run() {
        std::ranges::stable_sort(m_events, {}, &Vertex::place);
        const auto repeated = std::ranges::unique(m_events, {}, &Vertex::place);
        m_events.erase(repeated.begin(), repeated.end());
        // The same order as that of the events, so the edges that start at a vertex are next in
        // line when it is visited.
        std::ranges::stable_sort(m_waiting, {}, [](const Edge& edge) { return edge.low.place(); });
        for (const Vertex& vertex : m_events) {
            if (isBrokenOff()) return;
            visit(vertex);
        }
    }

private:
    enum Side { kLeft, kRight };

    struct Edge {
        Vertex low;
        Vertex high;
    };

    /// A reflex run of vertices. All but the first lie on one side.
    struct Chain {
        std::vector<Vertex> vertices;
        // Of no effect while the chain has one vertex, since a change of side then emits and
        // erases nothing.
        Side side = kLeft;
    };

    /// It has a second chain from where two regions merged until its next vertex.
    struct Region {
        Chain chain;
        std::optional<Chain> rightChain = {};
    };

    void emit(const Vertex& apex, const Vertex& a, const Vertex& b) const {
        const double area = turn(apex, a, b);
        if (area == 0) return;
        // With an outer loop of negative area, a triangle of positive area has its last two
        // corners swapped.
        const bool windsAsFace = (area > 0) == (m_area >= 0);
        m_sink(apex.index, (windsAsFace ? a : b).index, (windsAsFace ? b : a).index);
    }

    void fan(const Chain& chain, const Vertex& apex) const {
        for (size_t i = 1; i < chain.vertices.size(); ++i) {
            emit(apex, chain.vertices[i - 1], chain.vertices[i]);
        }
    }

    void extend(Chain& chain, const Vertex& vertex, Side side) const {
        std::vector<Vertex>& pending = chain.vertices;
        // A vertex on the opposite side sees the whole chain, so all of it is fanned and just the
        // last vertex stays to wait with the new one.
        if (side != chain.side) {
            fan(chain, vertex);
            pending.erase(pending.begin(), pending.end() - 1);
        }
        // Going up a left boundary, the region lies to the right, so a convex corner there turns
        // right and its turn is negative. A turn of 0 cuts nothing off, and the vertex goes on
        // waiting.
        const double convex = side == kLeft ? -1 : 1;
        while (pending.size() > 1 && convex * turn(pending.end()[-2], pending.back(), vertex) > 0) {
            emit(vertex, pending.end()[-2], pending.back());
            pending.pop_back();
        }
        pending.push_back(vertex);
        chain.side = side;
    }

    void extend(Region& region, const Vertex& vertex, Side side) const {
        if (region.rightChain) {
            // The chain on the side of the new vertex is used up by the fan and the other one
            // lives on. Both end in the vertex of the merge, so no gap is left between them.
            if (side == kLeft) std::swap(region.chain, *region.rightChain);
            fan(*region.rightChain, vertex);
            region.rightChain.reset();
        }
        extend(region.chain, vertex, side);
    }

    /// Leaves the left part in the region's place, and a new one to its right.
    void split(size_t index, const Vertex& vertex) {
        Chain left = std::move(m_regions[index].chain);
        Chain right = m_regions[index].rightChain.value_or(Chain{{left.vertices.back()}});
        // With no merge pending, the cut runs from the last vertex to the new one. A chain on the
        // left then bounds the right part, and the left part begins with that last vertex alone;
        // for a chain on the right it is the other way round.
        if (!m_regions[index].rightChain && left.side == kLeft) std::swap(left, right);
        extend(left, vertex, kRight);
        extend(right, vertex, kLeft);
        m_regions[index] = {std::move(left)};
        m_regions.insert(m_regions.begin() + index + 1, {std::move(right)});
    }

    /// Takes out the edges that end at the vertex. Answers the place of the first, and the one
    /// after the last.
    std::pair<size_t, size_t> takeEndingEdges(const Vertex& vertex) {
        const auto ends = [&](const Edge& edge) { return edge.high.place() == vertex.place(); };
        auto first = std::ranges::find_if(m_active, ends);
        if (first == m_active.end()) {
            first = std::ranges::find_if(
                m_active, [&](const Edge& edge) { return liesLeftOf(vertex, edge); });
        }
        const size_t place = first - m_active.begin();
        // The edges that end in one vertex are neighbours as long as the loops do not cross, so a
        // place and a number describe them. If none ends, both places are equal and mark where new
        // edges go.
        return {place, place + std::erase_if(m_active, ends)};
    }

    /// For a vertex on the edge, the first edge that leaves it decides.
    bool liesLeftOf(const Vertex& vertex, const Edge& edge) const {
        const double side = turn(edge.low, edge.high, vertex);
        if (side != 0 || m_nextWaiting == m_waiting.size()) return side > 0;
        return turn(edge.low, edge.high, m_waiting[m_nextWaiting].high) > 0;
    }

    /// Puts in the edges that start at the vertex, from left to right, and answers their number.
    size_t addStartingEdges(const Vertex& vertex, size_t place) {
        const auto first = m_waiting.begin() + m_nextWaiting;
        const auto last = std::find_if(first, m_waiting.end(), [&](const Edge& edge) {
            return edge.low.place() != vertex.place();
        });
        // The angle is measured from straight up: an edge towards (-1, 1) gives -pi/4 and comes
        // first, a level one towards (1, 0) gives pi/2 and comes last.
        std::ranges::sort(first, last, {}, [](const Edge& edge) {
            return std::atan2(edge.high.u - edge.low.u, edge.high.v - edge.low.v);
        });
        m_active.insert(m_active.begin() + place, first, last);
        m_nextWaiting += last - first;
        return last - first;
    }

    // Region k lies between the active edges 2k and 2k + 1.
    void visit(const Vertex& vertex) {
        const auto [first, end] = takeEndingEdges(vertex);
        const size_t started = addStartingEdges(vertex, first);
        const bool hasLeftRegion = first % 2 == 1;
        const bool hasRightRegion = end % 2 == 1;
        // The first region with no edge left of the vertex. If edges 1 and 2 end, region 0 grows
        // on its right, region 1 on its left, and inner is 1, so none closes.
        const size_t inner = (first + 1) / 2;

        if (first == end) {
            if (hasLeftRegion) split(first / 2, vertex);
        } else {
            if (hasLeftRegion) extend(m_regions[first / 2], vertex, kRight);
            if (hasRightRegion) extend(m_regions[end / 2], vertex, kLeft);
            close(inner, end / 2, vertex);
        }

        if (started > 0) {
            // Counts just the regions that lie wholly between new edges. Two edges starting
            // outside at place 0 open one; after a split at place 1 the result is 0, as split has
            // put in the new region itself.
            const size_t opened = (first + started) / 2 - inner;
            m_regions.insert(m_regions.begin() + inner, opened, Region{{{vertex}}});
        } else if (hasLeftRegion) {
            // No edge goes on upwards, so the regions on both sides become one. Their earlier
            // second chains are gone by now, because extend has used them up.
            m_regions[inner - 1].rightChain = std::move(m_regions[inner].chain);
            m_regions.erase(m_regions.begin() + inner);
        }
    }

    void close(size_t first, size_t end, const Vertex& vertex) {
        for (size_t i = first; i < end; ++i) {
            fan(m_regions[i].chain, vertex);
            if (m_regions[i].rightChain) fan(*m_regions[i].rightChain, vertex);
        }
        m_regions.erase(m_regions.begin() + first, m_regions.begin() + end);
    }

    // A reference, so the caller's sink must outlive the sweep.
    const KxGiTriangleSink& m_sink;
    double m_area = 0;  ///< of the outer loop, twice and with its sign
    std::vector<Vertex> m_events;
    std::vector<Edge> m_waiting;
    // Edges before this place have already gone to m_active.
    size_t m_nextWaiting = 0;
    std::vector<Edge> m_active;
    std::vector<Region> m_regions;
};

}  // namespace

void kxgiTessellateFace(const KxGePoint3d* points, const KxGeVector3d* normal, KxGiFaceList face,
                        const KxGiTriangleSink& sink) {
    const KxGiFaceList outer = outerLoop(face);
    if (outer.size() < 3 || isBrokenOff()) return;
    const bool hasHoles = face.size() > outer.size() + 1;
    if (!hasHoles && !(kxgiClassifyLoop(points, face) & kLoopConcave))
        return emitStrip(outer, sink);

    const unsigned dropped = droppedAxis(points, normal, outer);
    Sweep sweep(sink);
    for (const auto& [indexes, isHole] : kxgiLoopsOf(face)) {
        std::vector<Vertex> loop;
        for (const int32_t index : indexes) {
            const KxGePoint3d& point = points[index];
            // Values that are not finite would spoil the order of the sweep. Nothing has been sent
            // at this point. A coordinate of 1e200 ends here too, as its square overflows.
            if (!std::isfinite(point.asVector().lengthSqrd())) return;
            // Dropping z gives u = x and v = y; dropping y gives u = z and v = x.
            loop.push_back({point[(dropped + 1) % 3], point[(dropped + 2) % 3], index});
        }
        sweep.addLoop(loop, isHole);
    }
    sweep.run();
}

int kxgiClassifyLoop(const KxGePoint3d* points, KxGiFaceList face) {
    // A convex loop turns back twice along each axis.
    constexpr int kMostReversals = 6;
    const KxGiFaceList loop = outerLoop(face);
    // Three corners are answered unseen, even if they coincide.
    if (loop.size() == 3) return kLoopHasLength;

    std::vector<KxGeVector3d> edges;
    for (size_t i = 0; i < loop.size(); ++i) {
        const KxGeVector3d edge = points[loop[(i + 1) % loop.size()]] - points[loop[i]];
        if (edge.lengthSqrd() != 0) edges.push_back(edge);
    }
    if (edges.empty()) return kLoopNotSimple;

    int result = kLoopHasLength;
    int reversals = 0;
    // Starting from the last edge brings the corner at the first point into the check.
    KxGeVector3d previous = edges.back();
    KxGeVector3d heading = previous;
    KxGeVector3d previousTurn;
    for (const KxGeVector3d& edge : edges) {
        for (unsigned axis = 0; axis < 3; ++axis) {
            if (edge[axis] * heading[axis] < 0) ++reversals;
            // An edge with 0 along an axis keeps the old heading, so a later reversal is still
            // seen: with the edges (1, 0), (0, 1), (-1, 0), (0, -1) the third counts as one along
            // x.
            if (edge[axis] != 0) heading[axis] = edge[axis];
        }
        const KxGeVector3d turn = previous.crossProduct(edge);
        // The negated test also holds for NaN, so such a loop counts as concave and reaches the
        // finite check in kxgiTessellateFace.
        if (!(turn.dotProduct(previousTurn) >= 0)) result |= kLoopConcave;
        // A straight corner keeps the earlier turn, so that a bend the other way after it is still
        // noticed.
        if (turn.lengthSqrd() != 0) previousTurn = turn;
        previous = edge;
    }
    return reversals > kMostReversals ? result | kLoopNotSimple : result;
}
