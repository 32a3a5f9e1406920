#include "drawcontext/support/triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

constexpr int32_t kTriangle = 3;

struct PlanePoint {
    double u = 0;
    double v = 0;
};

PlanePoint project(const KxGePoint3d& point, int kind) {
    switch (kind) {
        case 0:
            return {point.y, point.z};
        case 1:
            return {point.z, point.x};
        default:
            return {point.x, point.y};
    }
}

double cross(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

double signedArea(const std::vector<PlanePoint>& points, const std::vector<int32_t>& loop) {
    double area = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const PlanePoint& a = points[loop[i]];
        const PlanePoint& b = points[loop[(i + 1) % loop.size()]];
        area += a.u * b.v - b.u * a.v;
    }
    return area / 2;
}

bool isExactlyZero(const KxGeVector3d& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

// The general cut ---------------------------------------------------------------------------------
//
// The holes are first joined to the outer loop, each by a bridge to a vertex it can see, which
// makes one counter-clockwise loop that touches itself along the bridges. Ears are then cut off
// that loop: a convex corner whose triangle holds no other corner of the loop.

struct Cut {
    const std::vector<PlanePoint>& points;
    std::vector<int32_t> ring;
};

bool segmentsCross(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c,
                   const PlanePoint& d) {
    const double d1 = cross(c, d, a);
    const double d2 = cross(c, d, b);
    const double d3 = cross(a, b, c);
    const double d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool crossesAnyEdge(const std::vector<PlanePoint>& points, const std::vector<int32_t>& ring,
                    const PlanePoint& from, const PlanePoint& to) {
    for (size_t i = 0; i < ring.size(); ++i) {
        const PlanePoint& a = points[ring[i]];
        const PlanePoint& b = points[ring[(i + 1) % ring.size()]];
        if (segmentsCross(from, to, a, b)) return true;
    }
    return false;
}

/// Joins a clockwise hole to the ring at the ring vertex nearest to its rightmost vertex that the
/// bridge reaches without crossing an edge of the ring or of the holes still to come.
void bridgeHole(const std::vector<PlanePoint>& points, std::vector<int32_t>& ring,
                const std::vector<int32_t>& hole,
                const std::vector<std::vector<int32_t>>& laterHoles) {
    size_t rightmost = 0;
    for (size_t i = 1; i < hole.size(); ++i) {
        if (points[hole[i]].u > points[hole[rightmost]].u) rightmost = i;
    }
    const PlanePoint& from = points[hole[rightmost]];
    size_t best = ring.size();
    double bestDistance = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const PlanePoint& to = points[ring[i]];
        const double du = to.u - from.u;
        const double dv = to.v - from.v;
        const double distance = du * du + dv * dv;
        if (best != ring.size() && distance >= bestDistance) continue;
        if (crossesAnyEdge(points, ring, from, to) || crossesAnyEdge(points, hole, from, to)) {
            continue;
        }
        bool blocked = false;
        for (const std::vector<int32_t>& later : laterHoles) {
            if (crossesAnyEdge(points, later, from, to)) blocked = true;
        }
        if (blocked) continue;
        best = i;
        bestDistance = distance;
    }
    if (best == ring.size()) best = 0;
    std::vector<int32_t> joined(ring.begin(), ring.begin() + static_cast<long>(best) + 1);
    for (size_t step = 0; step <= hole.size(); ++step) {
        joined.push_back(hole[(rightmost + step) % hole.size()]);
    }
    joined.insert(joined.end(), ring.begin() + static_cast<long>(best), ring.end());
    ring = std::move(joined);
}

bool holdsCorner(const std::vector<PlanePoint>& points, const std::vector<int32_t>& ring,
                 size_t previous, size_t corner, size_t next) {
    const PlanePoint& a = points[ring[previous]];
    const PlanePoint& b = points[ring[corner]];
    const PlanePoint& c = points[ring[next]];
    for (size_t i = 0; i < ring.size(); ++i) {
        const int32_t index = ring[i];
        if (index == ring[previous] || index == ring[corner] || index == ring[next]) continue;
        const PlanePoint& p = points[index];
        if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) return true;
    }
    return false;
}

/// Cuts the counter-clockwise ring; `flip` swaps the last two indices of every triangle.
void cutEars(const std::vector<PlanePoint>& points, std::vector<int32_t> ring, bool flip,
             KxGixTriangleEmit emit, void* user) {
    auto emitTriangle = [&](int32_t a, int32_t b, int32_t c) {
        if (flip) {
            emit(user, a, c, b);
        } else {
            emit(user, a, b, c);
        }
    };
    size_t corner = 0;
    size_t misses = 0;
    while (ring.size() > kTriangle) {
        const size_t count = ring.size();
        corner %= count;
        const size_t previous = (corner + count - 1) % count;
        const size_t next = (corner + 1) % count;
        const bool isConvex =
            cross(points[ring[previous]], points[ring[corner]], points[ring[next]]) > 0;
        const bool isEar = isConvex && !holdsCorner(points, ring, previous, corner, next);
        // With no ear left the ring is degenerate: the corner is cut all the same.
        if (isEar || misses >= count) {
            emitTriangle(ring[previous], ring[corner], ring[next]);
            ring.erase(ring.begin() + static_cast<long>(corner));
            misses = 0;
            continue;
        }
        ++corner;
        ++misses;
    }
    emitTriangle(ring[0], ring[1], ring[2]);
}

}  // namespace

int projectionKind(const KxGeVector3d& normal, const KxGePoint3d* vertices,
                   const std::vector<int32_t>& firstLoop) {
    if (!isExactlyZero(normal)) {
        const double nx = std::fabs(normal.x);
        const double ny = std::fabs(normal.y);
        const double nz = std::fabs(normal.z);
        if (ny >= nx) return ny >= nz ? 1 : 2;
        return nx >= nz ? 0 : 2;
    }
    KxGePoint3d low = vertices[firstLoop.front()];
    KxGePoint3d high = low;
    for (int32_t index : firstLoop) {
        const KxGePoint3d& p = vertices[index];
        low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const double dx = high.x - low.x;
    const double dy = high.y - low.y;
    const double dz = high.z - low.z;
    if (dy > dx) return dx <= dz ? 0 : 2;
    return dy <= dz ? 1 : 2;
}

bool loopTurnTest(const KxGePoint3d* vertices, const std::vector<int32_t>& loop) {
    const size_t count = loop.size();
    // Edge k ends at vertex k; edge 0 comes from the last vertex.
    auto edgeEndingAt = [&](size_t k) {
        return vertices[loop[k]] - vertices[loop[(k + count - 1) % count]];
    };
    // The reference starts with the edge that ends at the last vertex and moves on, in loop
    // order, past edges of no length.
    size_t referenceEnd = count - 1;
    KxGeVector3d reference = edgeEndingAt(referenceEnd);
    for (size_t tried = 1; isExactlyZero(reference); ++tried) {
        if (tried >= count) return false;
        referenceEnd = (referenceEnd + 1) % count;
        reference = edgeEndingAt(referenceEnd);
    }
    const size_t firstExamined = referenceEnd == count - 1 ? 0 : referenceEnd + 1;
    KxGeVector3d kept;
    for (size_t k = firstExamined; k < count; ++k) {
        const KxGeVector3d edge = edgeEndingAt(k);
        if (isExactlyZero(edge)) continue;
        const KxGeVector3d turn = reference.crossProduct(edge);
        if (isExactlyZero(turn)) continue;
        const double agreement = turn.dotProduct(kept);
        if (agreement < 0 || std::isnan(agreement)) return true;
        reference = edge;
        kept = turn;
    }
    return false;
}

void stripTriangles(const std::vector<int32_t>& loop, KxGixTriangleEmit emit, void* user) {
    const size_t count = loop.size();
    std::vector<int32_t> order;
    order.reserve(count);
    size_t low = 0;
    size_t high = count - 1;
    order.push_back(loop[low++]);
    bool fromLow = true;
    while (low <= high) {
        order.push_back(fromLow ? loop[low++] : loop[high--]);
        fromLow = !fromLow;
    }
    for (size_t k = 0; k + 2 < count; ++k) {
        if (k % 2 == 0) {
            emit(user, order[k], order[k + 1], order[k + 2]);
        } else {
            emit(user, order[k + 2], order[k + 1], order[k]);
        }
    }
}

void sweepTriangles(const KxGePoint3d* vertices, const KxGeVector3d& normal,
                    const std::vector<std::vector<int32_t>>& loops, KxGixTriangleEmit emit,
                    void* user) {
    const int kind = projectionKind(normal, vertices, loops.front());
    int32_t highest = 0;
    for (const std::vector<int32_t>& loop : loops) {
        for (int32_t index : loop) highest = std::max(highest, index);
    }
    std::vector<PlanePoint> points(static_cast<size_t>(highest) + 1);
    for (const std::vector<int32_t>& loop : loops) {
        for (int32_t index : loop) points[index] = project(vertices[index], kind);
    }

    std::vector<int32_t> ring = loops.front();
    const bool isClockwise = signedArea(points, ring) < 0;
    if (isClockwise) std::reverse(ring.begin(), ring.end());

    std::vector<std::vector<int32_t>> holes(loops.begin() + 1, loops.end());
    for (std::vector<int32_t>& hole : holes) {
        if (signedArea(points, hole) > 0) std::reverse(hole.begin(), hole.end());
    }
    auto rightmostU = [&](const std::vector<int32_t>& hole) {
        double most = points[hole.front()].u;
        for (int32_t index : hole) most = std::max(most, points[index].u);
        return most;
    };
    std::stable_sort(holes.begin(), holes.end(),
                     [&](const auto& a, const auto& b) { return rightmostU(a) > rightmostU(b); });
    for (size_t i = 0; i < holes.size(); ++i) {
        const std::vector<std::vector<int32_t>> later(holes.begin() + static_cast<long>(i) + 1,
                                                      holes.end());
        bridgeHole(points, ring, holes[i], later);
    }
    cutEars(points, ring, isClockwise, emit, user);
}

void triangulateLoops(const KxGePoint3d* vertices, const KxGeVector3d& normal, const int32_t* begin,
                      const int32_t* end, KxGixTriangleEmit emit, void* user) {
    if (begin >= end || *begin < kTriangle) return;
    std::vector<std::vector<int32_t>> loops;
    for (const int32_t* at = begin; at < end;) {
        const int32_t count = std::abs(*at);
        if (count == 0 || end - at - 1 < count) break;
        loops.emplace_back(at + 1, at + 1 + count);
        at += count + 1;
    }
    if (loops.empty()) return;
    if (loops.size() == 1) {
        const std::vector<int32_t>& loop = loops.front();
        if (loop.size() == kTriangle) {
            emit(user, loop[0], loop[1], loop[2]);
            return;
        }
        if (!loopTurnTest(vertices, loop)) {
            stripTriangles(loop, emit, user);
            return;
        }
    }
    std::erase_if(loops, [](const std::vector<int32_t>& loop) { return loop.size() < kTriangle; });
    if (loops.empty()) return;
    sweepTriangles(vertices, normal, loops, emit, user);
}
