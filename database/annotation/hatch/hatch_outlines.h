#pragma once

#include <vector>

#include "geometry/foundation/array.h"
#include "geometry/foundation/point2d.h"

/// For each closed outline of a solid fill, the index of the outermost outline that holds it: its
/// own index when none does. An outline touching another only at its boundary is not held by it.
std::vector<int> kxdbHatchOutermostOutlines(const std::vector<KxGePoint2dArray>& outlines);
