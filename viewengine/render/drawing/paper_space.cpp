/*
 * Draws a sheet by walking the paper-space viewport table and drawing the entity section through
 * the viewports that qualify. For each of these the view's map and space are swapped, the space
 * filter and clip are set, and the viewport's layers are frozen around the block draw. Freezing
 * and restoring share one list in renderGlobals, so a restore has to follow each freeze before the
 * next viewport is drawn.
 */
#include "viewengine/render/drawing/paper_space.h"

#include <span>

#include "viewengine/model/entities/guards.h"
#include "viewengine/render/drawing/linetypes.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/drawing/render_globals.h"
#include "viewengine/render/scoped_value.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

int drawThrough(ViewRecord* view, MapRecord* map, bool isSheet, const DwgEntRecord& viewport) {
    const ScopedValue shownMap(view->map, map);
    const ScopedValue shownSpace(view->paperSpace, isSheet);
    dwgSetSpaceFilter(drawingOf(*view),
                      isSheet ? DWG_FILTER_PAPER_SPACE_ONLY : DWG_FILTER_MODEL_SPACE_ONLY);
    // Reads the view's map, so it has to follow the swap above.
    clipToMap(*view);
    viewVPortFreezeLayers(view, &viewport);
    const int status = viewBlockDraw(view, DWG_ENTITY_SECTION);
    viewVPortRestoreLayers(view, &viewport);
    return status;
}

int drawViewport(ViewRecord* view, int index, const DwgPSpaceVPort& entry) {
    DwgRecord* dwg = drawingOf(*view);
    // An entry with zero flags, or one that does not lead to a viewport, reports success so that
    // the walk over the table goes on.
    if (entry.flags == 0 || dwgEntGoto(dwg, DWG_ENTITY_SECTION, entry.entity) == 0) return DWG_OK;
    const ScopedEntity record(dwg, entry.entity);
    if (record.status != DWG_OK || record.header.type != DWG_ENT_VIEWPORT) return DWG_OK;
    if (index == kSheetViewport) return drawThrough(view, view->map, true, record);

    const DwgVPort& config = record.viewport.config;
    if (view->dev->driverId == DEV_DRIVER_PICK) return DWG_OK;
    if (view->control.cull && !drect_intersect(&config.corners, &view->map->visibleWindow, nullptr))
        return DWG_OK;
    // Owned here. The view has its own map back by the time this one is freed.
    MapRecord* map = mapNewVPort(view, index);
    if (!map) return DWG_ERR_MEMORY;
    const int status = drawThrough(view, map, false, record);
    mapFree(map);
    return status;
}

}  // namespace

int viewPSpaceDraw(ViewRecord* view) {
    DwgRecord* dwg = drawingOf(*view);
    const FilterGuard filters(dwg);
    int status = DWG_OK;
    DwgPSpaceVPort entry;
    // A failed lookup ends the walk without touching status, so reaching the end of the table is
    // no error.
    for (int i = 0; status == DWG_OK && dwgPSpaceVPortGet(dwg, i, &entry) == DWG_OK; ++i) {
        view->state.viewportIndex = i;
        status = drawViewport(view, i, entry);
    }
    view->paperSpace = DWG_PAPER_SPACE;
    return status;
}

void viewVPortFreezeLayers(ViewRecord* view, const DwgEntRecord* record) {
    auto& layers = drawingOf(*view)->layers;
    const DwgViewport& viewport = record->viewport;
    if (!viewport.frozenLayers) return;
    for (const int index :
         std::span(viewport.frozenLayers, std::max(viewport.frozenLayerCount, 0))) {
        // A layer that is frozen already stays out of the list, or the restore would thaw it. The
        // same test records an index listed twice only once.
        if (!layers.has(index) || (layers[index].flags & DWG_LAYER_FROZEN)) continue;
        renderGlobals().frozenByViewport.push_back(index);
        layers[index].flags |= DWG_LAYER_FROZEN;
    }
}

void viewVPortRestoreLayers(ViewRecord* view, const DwgEntRecord* record) {
    if (record->viewport.frozenLayerCount <= 0) return;
    auto& layers = drawingOf(*view)->layers;
    // Emptying the list as it is taken keeps these layers out of the next viewport's restore.
    for (const int index : std::exchange(renderGlobals().frozenByViewport, {})) {
        if (layers.has(index)) layers[index].flags &= ~DWG_LAYER_FROZEN;
    }
}

int viewVPortDraw(ViewRecord* view, const DwgEntRecord* record) {
    if (record->viewport.number == kSheetViewport) return DWG_OK;
    useSolidLine(*view);
    const Rect2 frame = mapped(record->viewport.config.corners, view->map->windowToPixel);
    view->dev->ops.frameRect(view->dev, &frame);
    return DWG_OK;
}
