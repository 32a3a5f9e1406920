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

/// Where a map keeps its entries: a point is a row that the map multiplies, w its last column.
namespace map_entries {
constexpr int kOrder = 4;
constexpr int kXRow = 0;
constexpr int kYRow = 1;
constexpr int kZRow = 2;
constexpr int kTranslationRow = 3;
constexpr int kXColumn = 0;
constexpr int kYColumn = 1;
constexpr int kWColumn = 3;

inline double at(const Mat4& map, int row, int column) {
    return map.m[kOrder * row + column];
}

/// Whether a point's w comes out other than 1, so that the map divides by it.
inline bool dividesByW(const Mat4& map) {
    return at(map, kXRow, kWColumn) != 0 || at(map, kYRow, kWColumn) != 0 ||
           at(map, kZRow, kWColumn) != 0;
}
}  // namespace map_entries

/// localPixel of a point in the entity's plane, z = 0. Where the map does not divide by w and its
/// z row is finite, the z row adds only zeros: the point takes the sums of its x and y rows and
/// the translation alone, in the same order, and lands on the same pixel.
inline Vec2 localPlanePixel(const ViewRecord& view, Vec2 point) {
    using namespace map_entries;
    if (isFlat(view)) return point * view.map->windowToPixel;
    const Mat4& m = view.map->entityToPixel;
    const bool hasFiniteZRow =
        std::isfinite(at(m, kZRow, kXColumn)) && std::isfinite(at(m, kZRow, kYColumn));
    if (dividesByW(m) || !hasFiniteZRow) return localPixel(view, {point.x, point.y, 0});
    return {point.x * at(m, kXRow, kXColumn) + point.y * at(m, kYRow, kXColumn) +
                at(m, kTranslationRow, kXColumn),
            point.x * at(m, kXRow, kYColumn) + point.y * at(m, kYRow, kYColumn) +
                at(m, kTranslationRow, kYColumn)};
}

/// The pixel of a point that `toPixel` maps, as the whole product of the point and the matrix gives
/// it. Where the matrix does not divide by w, the x and y columns are summed alone, in the same
/// order, which leaves out the z column that a pixel does not use.
inline Vec2 pixelBy(const Mat4& toPixel, const Vec3& point) {
    using namespace map_entries;
    if (dividesByW(toPixel)) return xyOf(point * toPixel);
    const auto column = [&](int c) {
        return point.x * at(toPixel, kXRow, c) + point.y * at(toPixel, kYRow, c) +
               point.z * at(toPixel, kZRow, c) + at(toPixel, kTranslationRow, c);
    };
    return {column(kXColumn), column(kYColumn)};
}

/// The pixel of a point in the entity's coordinate system, as mapLocalToPix gives it.
inline Vec2 entityPixel(const MapRecord& map, const Vec3& point) {
    return pixelBy(map.entityToPixel, point);
}

/// The pixel of a world point, as mapWorldToPix gives it.
inline Vec2 worldPointPixel(const MapRecord& map, const Vec3& point) {
    return pixelBy(map.worldToPixel, point);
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
