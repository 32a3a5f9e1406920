/*
 * Picks entities by drawing the view once more on a device that tests in place of painting. Setup
 * lends the view a pick device with the pixel layout of its own and narrows the map's clip to the
 * pick rectangle. The ordinary draw then runs, and finishing reads the hits and gives the device
 * and the map's parent back. Each setup that succeeds needs its finish, or the view keeps the pick
 * device. Picks by point are picks by a small square.
 */
#include <utility>

#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/picking/pick_device.h"
#include "viewengine/render/plane_geometry.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

/// Makes figures reach the pick device in the pixels of the view's own.
void imitate(DevRecord& dev, const DevRecord& model) {
    dev.map = model.map;
    // Has to follow the copy of the map, which would overwrite it.
    dev.map.orientation = MAP_Y_DOWN;
    dev.resolutionX = model.resolutionX;
    dev.resolutionY = model.resolutionY;
    dev.rect = model.rect;
    dev.clip = model.clip;
    dev.textCellWidth = model.textCellWidth;
    dev.textCellHeight = model.textCellHeight;
    dev.textRows = model.textRows;
    dev.textColumns = model.textColumns;
    dev.attributes = model.attributes;
    dev.pattern = model.pattern;
    dev.maxColour = model.maxColour;
    dev.hatchSpacing = model.hatchSpacing;
}

template <class Draw>
int pick(ViewRecord* view, int mode, const Rect2* rect, int capacity, DwgEntId* ids,
         int32_t* viewports, Draw draw) {
    if (!isDrawable(view)) return DWG_ERR_ARGUMENT;
    // Without room there is no slot for even the first id, which the device writes before it knows
    // of a hit.
    if (capacity <= 0) return 0;
    PickSaved saved;
    if (viewPickSetup(devPickInit, view, mode, rect, capacity, ids, viewports, &saved) != DWG_OK)
        return DWG_FAILED;
    draw();
    // What the draw answers is not looked at, so an interrupted draw still reports the hits found
    // so far.
    return viewPickFinish(view, &saved);
}

}  // namespace

int viewPickSetup(DevDriverInit init, ViewRecord* view, int mode, const Rect2* rect, int capacity,
                  DwgEntId* ids, int32_t* viewports, PickSaved* saved) {
    // Both buffers must hold `capacity` entries. They are cleared first, so slots that the pick
    // does not reach read 0.
    std::fill_n(ids, capacity, 0);
    std::fill_n(viewports, capacity, 0);
    const PickDevLocal local{
        .capacity = capacity, .ids = ids, .mode = uint32_t(mode), .viewports = viewports};
    DevRecord* dev = devNew(init, &local, sizeof local);
    if (!dev) return DWG_FAILED;
    // The view's own device is the model, so this must come before the exchange below.
    imitate(*dev, *view->dev);

    *saved = {std::exchange(view->dev, dev), view->map->parent};
    // The old parent is saved by now. finish needs it to attach the map again.
    mapSetSubmap(view->map, &dev->map);
    Rect2 window = mapped(*rect, view->map->pixelToWindow);
    // Not cut to the map's window: that would turn a rectangle outside it into one at its edge.
    if (drect_intersect(&window, &view->map->window, nullptr)) {
        mapSetClip(view->map, &window);
    } else {
        // A rectangle wholly outside the map's window is kept as it is, and so can find nothing at
        // the window's edge.
        view->map->visibleWindow = window;
    }
    return DWG_OK;
}

int viewPickFinish(ViewRecord* view, const PickSaved* saved) {
    const auto& local = localOf<PickDevLocal>(view->dev);
    // The number may exceed the capacity: with room for 2 and 5 hits, `stored` is 1, `hits` is 5
    // and the answer is 5. Whoever reads the ids must stop at the capacity. It is read before the
    // device that holds it is freed.
    const int hits = std::max(local.stored, local.hits);
    devFree(std::exchange(view->dev, saved->dev));
    mapSetSubmap(view->map, saved->parent);
    return hits;
}

int viewPickByRect(ViewRecord* view, int mode, const Rect2* rect, int capacity, DwgEntId* ids,
                   int32_t* viewports) {
    return pick(view, mode, rect, capacity, ids, viewports, [&] { viewDwgDraw(view); });
}

// `size` is the full width of the square: 10 around (100, 50) covers 95 to 105 and 45 to 55. A
// view that cannot be drawn gives 0 here, where a pick by rectangle gives an error.
int viewPickByPoint(ViewRecord* view, const Vec2* point, double size, int capacity, DwgEntId* ids,
                    int32_t* viewports) {
    if (!isDrawable(view)) return 0;
    const Rect2 rect = rectAround(*point, size / 2, size / 2);
    return viewPickByRect(view, PICK_TOUCHING, &rect, capacity, ids, viewports);
}

int viewPickEntsByRect(ViewRecord* view, int count, const DwgEntId* entities, int mode,
                       const Rect2* rect, int capacity, DwgEntId* ids, int32_t* viewports) {
    return pick(view, mode, rect, capacity, ids, viewports,
                [&] { viewEntDraw(view, count, entities); });
}

// Takes half the width, unlike viewPickByPoint: 10 around (100, 50) covers 90 to 110 and 40 to 60.
int viewPickEntsByPoint(ViewRecord* view, int count, const DwgEntId* entities, const Vec2* point,
                        double half, int capacity, DwgEntId* ids, int32_t* viewports) {
    if (!isDrawable(view)) return 0;
    const Rect2 rect = rectAround(*point, half, half);
    return viewPickEntsByRect(view, count, entities, PICK_TOUCHING, &rect, capacity, ids,
                              viewports);
}
