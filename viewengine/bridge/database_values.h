#pragma once

// Points and vectors between the engine and the database.

#include "geometry/foundation/values.h"
#include "viewengine/model/vector_operators.h"
#include "viewengine/render/geometry_values.h"

namespace tarvos {

inline Vec3 toVec(const KxGeVector3d& vector) {
    return {vector.x, vector.y, vector.z};
}

inline Vec2 toVec(const KxGePoint2d& point) {
    return {point.x, point.y};
}

inline Vec2 toVec(const KxGeVector2d& vector) {
    return {vector.x, vector.y};
}

inline KxGePoint2d toPoint(const Vec2& point) {
    return {point.x, point.y};
}

inline Vec3 inWorld(const Vec3& point, const Vec3& extrusion) {
    return extrusion == kZAxis ? point : point * objectToWorld(extrusion);
}

/// A world point in the coordinate system of an extrusion direction.
inline Vec3 inEntitySpace(const Vec3& point, const Vec3& extrusion) {
    if (extrusion == kZAxis) return point;
    Mat4 matrix = objectToWorld(extrusion);
    mat4Invert(&matrix, &matrix);
    return point * matrix;
}

}  // namespace tarvos
