#pragma once

#include "database/vectorize/clip/clip_boundary.h"

using KxDbClipTriangle = std::array<KxDbClipVertex, 3>;

/// Splits a polygon, seen along z, into triangles. An edge that is none of the polygon's gets the
/// flag kDiagonal.
std::vector<KxDbClipTriangle> kxdbClipTrianglesOf(std::span<const KxDbClipVertex> polygon);

/// The triangles that cover the part of a triangle inside a polygon, seen along z. Their heights
/// and normals are interpolated, and their edges keep the flag of the edge on which they lie.
std::vector<KxDbClipTriangle> kxdbClipTriangle(const KxDbClipTriangle& triangle,
                                               const KxGePoint2dArray& polygon);
