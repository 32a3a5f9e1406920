// Setting a view's map from what its drawing stores: extents, limits, views and viewports.

#include "viewengine/include/view.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/render/plane_geometry.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

// viewDwgLimits returns this when a 3D map is offered limits without area; the map is then left as
// it was.
constexpr int kLimitsWithoutArea = 1;

bool canBeFramed(const ViewRecord* view) {
    return isDrawingView(view) && view->data && view->map;
}

// Both sides must be longer than zero, so a point, a horizontal or vertical line and an inverted
// rectangle have no area.
bool hasArea(const Rect2& rect) {
    return rect.x1 > rect.x0 && rect.y1 > rect.y0;
}

Rect2 planOf(const Box3& box) {
    return {box.min.x, box.min.y, box.max.x, box.max.y};
}

/// Extents that are unset, or a mere point, are empty. A line is not.
int readExtents(const ViewRecord& view, Box3& box) {
    if (const int status = dwgGetExtents(drawingOf(view), view.paperSpace, &box.min, &box.max)) {
        return status;
    }
    const Vec3 size = box.max - box.min;
    // Only x and y are tested for inversion; a negative z size alone does not make the extents
    // empty.
    const bool isInverted = size.x < 0 || size.y < 0;
    return !isInverted && (size.x > 0 || size.y > 0 || size.z > 0) ? DWG_OK : DWG_FAILED;
}

// A 2D map looks straight down, so the plan of the box is its window. A 3D map needs the box as
// seen through its view matrix.
Rect2 windowAround(const Box3& box, const MapRecord& map) {
    return map.kind == MAP_2D ? planOf(box) : projected(box, map.viewMatrix);
}

int readLimits(const ViewRecord& view, Rect2& limits) {
    DwgRecord* dwg = drawingOf(view);
    Vec2 low{};
    const bool isPresent = dwgGetHeaderVar(dwg, view.paperSpace ? "PLIMMIN" : "LIMMIN", &low) > 0;
    // Without its lower limit, paper space fails here. Model space goes on, and a missing limit
    // counts as (0, 0).
    if (view.paperSpace && !isPresent) return DWG_ERR_VERSION;
    const auto high = headerValue<Vec2>(dwg, view.paperSpace ? "PLIMMAX" : "LIMMAX");
    limits = {low.x, low.y, high.x, high.y};
    return DWG_OK;
}

// A 2D map stays 2D only if the stored view aims at the origin; any other target turns it into a
// 3D map. For a 2D map, a centre of (5, 4) with width 10 and height 6 gives the window from (0, 1)
// to (10, 7).
int showStoredView(MapRecord* map, const MapView3D& stored) {
    if (map->kind != MAP_2D || stored.target != Vec3{}) return mapSet3D(map, &stored);
    const Vec2 half{stored.width / 2, stored.height / 2};
    const Vec2 low = stored.centre - half;
    const Vec2 high = stored.centre + half;
    const Rect2 window{low.x, low.y, high.x, high.y};
    return mapSet2D(map, &window);
}

}  // namespace

int viewDwgExtents(ViewRecord* view) {
    if (!canBeFramed(view)) return DWG_ERR_ARGUMENT;
    Box3 box;
    if (const int status = readExtents(*view, box)) return status;
    // A line along one axis passes readExtents but has no plan area, so the limits are shown
    // instead.
    if (!hasArea(planOf(box))) return viewDwgLimits(view);
    const Rect2 window = windowAround(box, *view->map);
    return mapSetWindow(view->map, &window);
}

int viewGetCurrentExtents(ViewRecord* view, Rect2* extents) {
    if (!canBeFramed(view) || !extents) return DWG_ERR_ARGUMENT;
    Box3 box;
    if (const int status = readExtents(*view, box)) return status;
    if (!hasArea(planOf(box))) {
        // The map itself is set to the limits here too. If they cannot be read, viewDwgLimits
        // reads them again and returns the failure.
        readLimits(*view, *extents);
        return viewDwgLimits(view);
    }
    *extents = windowAround(box, *view->map);
    return DWG_OK;
}

int viewDwgLimits(ViewRecord* view) {
    if (!canBeFramed(view)) return DWG_ERR_ARGUMENT;
    Rect2 limits;
    if (const int status = readLimits(*view, limits)) return status;
    // Kept because mapSet2D makes the map 2D; mapSetType puts this kind back afterwards and
    // recomputes if it differs.
    const uint8_t kind = view->map->kind;
    if (kind != MAP_2D && !hasArea(limits)) return kLimitsWithoutArea;

    // Either kind of map gets the plan view of the limits.
    mapSet2D(view->map, &limits);
    mapSetType(view->map, kind);
    return DWG_OK;
}

int viewDwgStartView(ViewRecord* view) {
    if (!canBeFramed(view)) return DWG_ERR_ARGUMENT;
    DwgRecord* dwg = drawingOf(*view);
    MapView3D stored{};
    int status = dwgGetStartView(dwg, &view->paperSpace, &stored);
    // If the start view fails in paper space, the view falls back to the default view of model
    // space. It stays in model space even if that fails too.
    if (status != DWG_OK && view->paperSpace) {
        view->paperSpace = 0;
        status = dwgGetDefaultView(dwg, DWG_MODEL_SPACE, &stored);
    }
    return status == DWG_OK ? showStoredView(view->map, stored) : status;
}

int viewDwgDefaultView(ViewRecord* view) {
    if (!canBeFramed(view)) return DWG_ERR_ARGUMENT;
    MapView3D stored{};
    const int status = dwgGetDefaultView(drawingOf(*view), view->paperSpace, &stored);
    return status == DWG_OK ? showStoredView(view->map, stored) : status;
}

// The new map has the view's map as its parent and belongs to the caller, who frees it with
// mapFree. A null result covers bad arguments, an entity that is no viewport and a lack of memory.
MapRecord* mapNewVPort(ViewRecord* view, int number) {
    DwgPSpaceVPort entry;
    if (!canBeFramed(view) || dwgPSpaceVPortGet(drawingOf(*view), number, &entry) != DWG_OK) {
        return nullptr;
    }
    const ScopedEntity record(drawingOf(*view), entry.entity);
    if (record.status != DWG_OK || record.header.type != DWG_ENT_VIEWPORT) return nullptr;

    MapRecord* map = mapNew3D(&record.viewport.config.view, view->map);
    // mapNew3D has made the port the parent's whole window; the corners of the viewport replace
    // it.
    if (map) mapSetPort(map, &record.viewport.config.corners);
    return map;
}
