/*
 * Cuts a face into triangles by the cheapest way that fits it. triangulateLoops reads the face
 * list into loops, passes a lone triangle straight on, zig-zags a lone loop that loopTurnTest
 * finds turning one way, and hands everything else to the plane sweep. The sweep works in two
 * dimensions and asks projectionKind which axis to drop; the other ways need no projection.
 */
#include "drawcontext/support/triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

constexpr int32_t kTriangle = 3;

bool isExactlyZero(const KxGeVector3d& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

}  // namespace

int projectionKind(const KxGeVector3d& normal, const KxGePoint3d* vertices,
                   const std::vector<int32_t>& firstLoop) {
    // The axis with the largest normal component is dropped, which keeps the projected face as
    // wide as possible. On a tie y goes first, then x.
    if (!isExactlyZero(normal)) {
        const double nx = std::fabs(normal.x);
        const double ny = std::fabs(normal.y);
        const double nz = std::fabs(normal.z);
        if (ny >= nx) return ny >= nz ? 1 : 2;
        return nx >= nz ? 0 : 2;
    }
    // Without a normal the thinnest side of the outer loop's box is dropped: a box of 4 by 0 by 3
    // loses y and gives 1. The loop must not be empty.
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
        // Straight continuations leave the reference as it is, so collinear points do not affect
        // the answer.
        if (isExactlyZero(turn)) continue;
        const double agreement = turn.dotProduct(kept);
        // Successive turns pointing opposite ways mean the loop bends both ways. A result that is
        // not a number counts as such too and leads to the sweep.
        if (agreement < 0 || std::isnan(agreement)) return true;
        reference = edge;
        kept = turn;
    }
    return false;
}

// Six vertices are ordered 0, 1, 5, 2, 4, 3 and give (0, 1, 5), (2, 5, 1), (5, 2, 4) and (3, 4,
// 2). Every second triangle is listed backwards, because the zig-zag would otherwise reverse its
// winding.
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

void triangulateLoops(const KxGePoint3d* vertices, const KxGeVector3d& normal, const int32_t* begin,
                      const int32_t* end, KxGixTriangleEmit emit, void* user) {
    // This also rejects a negative first count; only later loops may carry one.
    if (begin >= end || *begin < kTriangle) return;
    std::vector<std::vector<int32_t>> loops;
    for (const int32_t* at = begin; at < end;) {
        const int32_t count = std::abs(*at);
        // A zero count or a loop running past the end stops the reading, but the loops before it
        // are still used.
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
    // A hole of one or two vertices encloses nothing; the sweep takes only loops with area.
    std::erase_if(loops, [](const std::vector<int32_t>& loop) { return loop.size() < kTriangle; });
    if (loops.empty()) return;
    sweepTriangles(vertices, normal, loops, emit, user);
}
