/*
 * Converts extents to six integers in the shared grid, or to the grid's default if either corner
 * lies outside it.
 */
#include "database/runtime/extents_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/include/extents.h"

namespace {

constexpr unsigned kAxes = 3;
constexpr double kEmptyBound = 1e20;

bool packPoint(const KxDbExtentsGrid& grid, const KxGePoint3d& point, int32_t* packed) {
    for (unsigned axis = 0; axis < kAxes; ++axis) {
        const double offset = point[axis] - grid.origin[axis];
        const double cells = offset * grid.scale[axis];
        // The range is checked before the cast, which is undefined for a value that int32_t cannot
        // hold. A NaN fails the comparisons too. With origin 10 and scale 100, 12.5 gives 250.
        const bool fits = offset >= 0 && offset <= grid.range[axis] &&
                          std::fabs(std::trunc(cells)) <= std::numeric_limits<int32_t>::max();
        if (!fits) return false;
        packed[axis] = static_cast<int32_t>(cells);
    }
    return true;
}

}  // namespace

KxDbExtentsGrid& kxdbExtentsGrid() {
    static KxDbExtentsGrid grid;
    return grid;
}

void kxdbExtentsToGrid(const KxDbExtents& extents, int32_t packed[6]) {
    KxDbExtentsGrid& grid = kxdbExtentsGrid();
    if (packPoint(grid, extents.minPoint(), packed) &&
        packPoint(grid, extents.maxPoint(), packed + kAxes)) {
        return;
    }
    // This also overwrites a minimum corner that was packed before the maximum failed.
    std::ranges::copy(grid.defaultExtents, packed);
    // Empty extents do not ask for an update.
    if (extents.minPoint().x < kEmptyBound && extents.maxPoint().x > -kEmptyBound) {
        grid.needsUpdate = true;
    }
}
