#pragma once

// From a renderer's points to pixels. A 2D map ignores z and the entity's own coordinate system.

#include "viewengine/include/renderers.h"
#include "viewengine/render/plane_geometry.h"

namespace tarvos {

inline bool isFlat(const ViewRecord& view) {
    return view.map->kind == MAP_2D;
}

inline Vec2 worldPixel(const ViewRecord& view, const Vec3& point) {
    return isFlat(view) ? xyOf(point) * view.map->windowToPixel
                        : xyOf(point * view.map->worldToPixel);
}

inline Vec2 localPixel(const ViewRecord& view, const Vec3& point) {
    return isFlat(view) ? xyOf(point) * view.map->windowToPixel
                        : xyOf(point * view.map->entityToPixel);
}

/// Clips the device to what the view's map lets through.
inline void clipToMap(const ViewRecord& view) {
    const Rect2 clip = mapped(view.map->visibleWindow, view.map->windowToPixel);
    view.dev->ops.setClip(view.dev, &clip);
}

/// Whether culling passes over what lies between two points.
inline bool isCulled(const ViewRecord& view, Vec2 first, Vec2 second) {
    const Rect2* window = &view.map->visibleWindow;
    return view.control.cull && isFlat(view) &&
           (viewOutcode(window, first) & viewOutcode(window, second));
}

/// Makes localPixel work in the coordinate system of an extrusion direction, for one scope.
class EntitySpace {
public:
    EntitySpace(MapRecord& map, const Vec3& extrusion) : m_map(map) {
        map.entityToPixel =
            extrusion == kZAxis ? map.worldToPixel : objectToWorld(extrusion) * map.worldToPixel;
    }
    EntitySpace(const EntitySpace&) = delete;
    EntitySpace& operator=(const EntitySpace&) = delete;
    ~EntitySpace() { m_map.entityToPixel = m_map.worldToPixel; }

private:
    MapRecord& m_map;
};

}  // namespace tarvos
