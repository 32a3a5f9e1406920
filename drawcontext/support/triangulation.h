#pragma once

// Cuts a face of loops into triangles for filling. A face list holds loops, each a count and that
// many vertex indices; the first is the outer boundary, the others its holes (their counts are
// taken by their size). Triangles keep the winding of the outer loop, use only the given vertices
// and add no points; degenerate input gives fewer or degenerate triangles.

#include <cstdint>
#include <vector>

#include "geometry/foundation/point3d.h"

/// Receives one triangle as three vertex indices.
using KxGixTriangleEmit = void (*)(void* user, int32_t i, int32_t j, int32_t k);

/// Reads the face list from `begin` up to `end`; the normal may be the zero vector.
void triangulateLoops(const KxGePoint3d* vertices, const KxGeVector3d& normal, const int32_t* begin,
                      const int32_t* end, KxGixTriangleEmit emit, void* user);

/// Whether the loop turns both ways, which sends it to the general cut.
bool loopTurnTest(const KxGePoint3d* vertices, const std::vector<int32_t>& loop);

/// The triangles of a loop that turns one way only, zig-zagging from both ends.
void stripTriangles(const std::vector<int32_t>& loop, KxGixTriangleEmit emit, void* user);

/// How points are taken into the plane: 0 to (y, z), 1 to (z, x), 2 to (x, y).
int projectionKind(const KxGeVector3d& normal, const KxGePoint3d* vertices,
                   const std::vector<int32_t>& firstLoop);

/// Any face: the area inside the outer loop and outside its holes.
void sweepTriangles(const KxGePoint3d* vertices, const KxGeVector3d& normal,
                    const std::vector<std::vector<int32_t>>& loops, KxGixTriangleEmit emit,
                    void* user);
