#pragma once

// From a renderer's points to pixels. A 2D map ignores z and the entity's own coordinate system.

#include <cmath>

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

/// localPixel of a point in the entity's plane, z = 0. Where the map does not divide by w and its
/// z row is finite, the z row adds only zeros: the point takes the sums of its x and y rows and
/// the translation alone, in the same order, and lands on the same pixel.
inline Vec2 localPlanePixel(const ViewRecord& view, Vec2 point) {
    constexpr int kOrder = 4;
    constexpr int kXRow = 0;
    constexpr int kYRow = 1;
    constexpr int kZRow = 2;
    constexpr int kTranslationRow = 3;
    constexpr int kXColumn = 0;
    constexpr int kYColumn = 1;
    constexpr int kWColumn = 3;
    if (isFlat(view)) return point * view.map->windowToPixel;
    const double* m = view.map->entityToPixel.m;
    const auto at = [m](int row, int column) { return m[kOrder * row + column]; };
    const bool dividesByW =
        at(kXRow, kWColumn) != 0 || at(kYRow, kWColumn) != 0 || at(kZRow, kWColumn) != 0;
    const bool hasFiniteZRow =
        std::isfinite(at(kZRow, kXColumn)) && std::isfinite(at(kZRow, kYColumn));
    if (dividesByW || !hasFiniteZRow) return localPixel(view, {point.x, point.y, 0});
    return {point.x * at(kXRow, kXColumn) + point.y * at(kYRow, kXColumn) +
                at(kTranslationRow, kXColumn),
            point.x * at(kXRow, kYColumn) + point.y * at(kYRow, kYColumn) +
                at(kTranslationRow, kYColumn)};
}

/// The pixel of a point in the entity's coordinate system, as mapLocalToPix gives it. Where the
/// map does not divide by w, the x and y columns are summed alone, in the same order, which leaves
/// out the z column that a pixel does not use.
inline Vec2 entityPixel(const MapRecord& map, const Vec3& point) {
    constexpr int kOrder = 4;
    constexpr int kXRow = 0;
    constexpr int kYRow = 1;
    constexpr int kZRow = 2;
    constexpr int kTranslationRow = 3;
    constexpr int kXColumn = 0;
    constexpr int kYColumn = 1;
    constexpr int kWColumn = 3;
    const double* m = map.entityToPixel.m;
    const auto at = [m](int row, int column) { return m[kOrder * row + column]; };
    const bool dividesByW =
        at(kXRow, kWColumn) != 0 || at(kYRow, kWColumn) != 0 || at(kZRow, kWColumn) != 0;
    if (dividesByW) return xyOf(point * map.entityToPixel);
    const auto column = [&](int c) {
        return point.x * at(kXRow, c) + point.y * at(kYRow, c) + point.z * at(kZRow, c) +
               at(kTranslationRow, c);
    };
    return {column(kXColumn), column(kYColumn)};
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
