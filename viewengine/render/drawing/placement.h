#pragma once

#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/scoped_value.h"

namespace tarvos {

/// Puts a transform in front of the view's, for one scope. A 2D map also takes its part in x and
/// y, for the renderers; the drawings that a database holds map through the Mat4s on either kind.
class Placement {
public:
    Placement(ViewRecord& view, const Mat4& matrix)
        : m_windowToPixel(view.map->windowToPixel),
          m_worldToPixel(view.map->worldToPixel),
          m_entityToPixel(view.map->entityToPixel),
          m_entityToWorld(view.dev->map.entityToWorld, matrix * view.dev->map.entityToWorld) {
        MapRecord& map = *view.map;
        if (isFlat(view)) map.windowToPixel = planPartOf(matrix) * map.windowToPixel;
        map.worldToPixel = matrix * map.worldToPixel;
        map.entityToPixel = map.worldToPixel;
    }

private:
    ScopedValue<Mat2> m_windowToPixel;
    ScopedValue<Mat4> m_worldToPixel;
    ScopedValue<Mat4> m_entityToPixel;
    ScopedValue<Mat4> m_entityToWorld;  ///< the device's, for object snap
};

inline Mat4 translationBy(const Vec3& offset) {
    Mat4 matrix = kIdentity;
    mat4Translate(offset.x, offset.y, offset.z, &matrix);
    return matrix;
}

}  // namespace tarvos
