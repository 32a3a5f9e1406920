#pragma once

// Contour sets made from lists of points, and their triangles and pieces as lists again.

#include <vector>

#include "graphics/core/math/contour_set.h"

namespace test {

using Polygon = std::vector<VL_Point>;
using Polygons = std::vector<Polygon>;

/// A set that owns copies of the contours.
inline VL_Contour_Set set_of(const Polygons& contours, VL_Contour_Mode mode = Contour_Mode_Plain) {
    std::vector<int> counts;
    Polygon points;
    for (const Polygon& contour : contours) {
        counts.push_back(int(contour.size()));
        points.insert(points.end(), contour.begin(), contour.end());
    }
    VL_Contour_Set set(int(counts.size()), counts.data(), points.data(), true);
    set.set_mode(mode);
    return set;
}

inline Polygons triangles_of(const VL_Contour_Set& set) {
    Polygons triangles;
    const auto keep = [](const VL_Point* a, const VL_Point* b, const VL_Point* c, void* list) {
        static_cast<Polygons*>(list)->push_back({*a, *b, *c});
    };
    set->triangulate(keep, &triangles);
    return triangles;
}

inline Polygons pieces_of(const VL_Contour_Set& set) {
    Polygons pieces;
    const auto keep = [](int count, const VL_Point* points, void* list) {
        static_cast<Polygons*>(list)->emplace_back(points, points + count);
    };
    set->polygonize(keep, &pieces);
    return pieces;
}

}  // namespace test
