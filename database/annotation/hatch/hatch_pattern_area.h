#pragma once

#include <vector>

#include "geometry/foundation/array.h"
#include "geometry/foundation/point2d.h"

/// The even-odd area of closed outlines, as the faces of a shell: for each outline that lies
/// inside an even number of others, a count and the indexes of its points in `vertices`, then a
/// negative count and the indexes of each outline directly inside it, its holes. Outlines are
/// appended to `vertices` whole. False, with nothing appended, when two sides of the outlines
/// cross one another or two outlines lie on one another, since nesting alone then does not tell
/// what lies inside.
bool kxdbHatchEvenOddFaces(const std::vector<KxGePoint2dArray>& outlines,
                           KxGePoint2dArray& vertices, KxGeIntArray& faces);
