#pragma once

#include <array>
#include <cstdint>

class KxDbExtents;

/// The integer grid in which the spatial index keeps extents. The index sets it up.
struct KxDbExtentsGrid {
    std::array<double, 3> origin = {};
    std::array<double, 3> range = {};
    std::array<double, 3> scale = {};

    /// Stands for extents that do not fit. A maximum x of -1 says that there are none.
    std::array<int32_t, 6> defaultExtents = {0, 0, 0, -1, -1, -1};

    /// Set when extents that are not empty did not fit.
    bool needsUpdate = false;
};

/// The one grid of the library.
KxDbExtentsGrid& kxdbExtentsGrid();

/// Gives minimum x, y, z and maximum x, y, z in the units of that grid, or its default.
void kxdbExtentsToGrid(const KxDbExtents& extents, int32_t packed[6]);
