#pragma once

#include <algorithm>

#include "viewengine/model/tables/table_defaults.h"

namespace tarvos {

inline bool isKnown(const Box3& box) {
    return box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z;
}

/// Either box may be the unset one.
inline void merge(Box3& box, const Box3& other) {
    box.min = {std::min(box.min.x, other.min.x), std::min(box.min.y, other.min.y),
               std::min(box.min.z, other.min.z)};
    box.max = {std::max(box.max.x, other.max.x), std::max(box.max.y, other.max.y),
               std::max(box.max.z, other.max.z)};
}

inline void merge(Box3& box, const Vec3& point) {
    merge(box, Box3{point, point});
}

/// The box with all that it passes when it is moved.
inline Box3 swept(Box3 box, const Vec3& by) {
    merge(box, Box3{box.min + by, box.max + by});
    return box;
}

/// Hands a box to a caller of the C interface, and answers `status`.
inline int answerBox(const Box3& box, Vec3* minimum, Vec3* maximum, int status = DWG_OK) {
    *minimum = box.min;
    *maximum = box.max;
    return status;
}

}  // namespace tarvos
