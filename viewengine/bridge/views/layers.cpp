// Which layers a draw shows.

#include "database/include/viewport.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/entities/reading/class_readers.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/views/block_drawing.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/tables/table_defaults.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

// Each filter bit names a kind of layer to leave out. A frozen layer is judged as frozen first,
// and never counts as visible, so with only the visible filter set a frozen layer passes while a
// thawed one of colour 7 does not.
bool passes(const DwgRecord& dwg, int index, bool isFrozenHere) {
    if (!dwg.layers.has(index)) return false;
    const DwgLayer& layer = dwg.layers[index];
    const int filter = dwg.filters.layerFilter;
    const bool isFrozen = isFrozenHere || (layer.flags & DWG_LAYER_FROZEN);
    if (isFrozen && (filter & DWG_FILTER_FROZEN_LAYERS)) return false;
    // A negative colour marks a layer that is off.
    if (layer.colour < 0 && (filter & DWG_FILTER_OFF_LAYERS)) return false;
    return isFrozen || layer.colour <= 0 || !(filter & DWG_FILTER_VISIBLE_LAYERS);
}

std::vector<uint16_t> readSheetFrozenLayers(DwgRecord& dwg) {
    if (!dwg.paperVports.has(kSheetViewport)) return {};
    const KxDbOpened<KxDbViewport> sheet(objectIdOf(dwg, dwg.paperVports[kSheetViewport].entity),
                                         KxDb::kForRead);
    if (!sheet) return {};

    ScopedEntity record(DWG_ENT_VIEWPORT);
    readFields(dwg, *sheet, record);
    const uint16_t* frozen = record.viewport.frozenLayers;
    // Copied, because the array is reached through `record`, which ends with this function. The
    // order is needed by the binary search in passesSheetLayerFilter.
    std::vector<uint16_t> layers(frozen, frozen + record.viewport.frozenLayerCount);
    std::ranges::sort(layers);
    return layers;
}

bool isHatchLayer(std::string_view name) {
    // Both parts match in either case: "qzr_wall_hatch" is one, "WALL_HATCH" is not.
    return platform::startsWithNoCase(name, "QZR_") &&
           platform::upperCased(name).find("_HATCH") != std::string::npos;
}

}  // namespace

bool tarvos::passesLayerFilter(const DwgRecord& dwg, int layer) {
    return passes(dwg, layer, false);
}

bool tarvos::passesSheetLayerFilter(DwgRecord& dwg, int layer) {
    auto& frozen = dwg.bridgeData->sheetFrozenLayers;
    // Read on first use. An empty list counts as read too, so a sheet that freezes nothing is not
    // opened again for each layer.
    if (!frozen) frozen = readSheetFrozenLayers(dwg);
    return passes(dwg, layer, std::ranges::binary_search(*frozen, layer));
}

void viewDwg13HatchLayersSet(ViewRecord* view, int mode) {
    auto& layers = drawingOf(*view)->layers;
    for (int i = 0; i < layers.size(); ++i) {
        if (!isHatchLayer(layers.nameAt(i))) continue;
        // Changes the drawing's own layer as well as the view's state. Any mode but hidden thaws
        // the layer and turns it on.
        layers[i].flags &= ~DWG_LAYER_FROZEN;
        if (mode == DWG13_HATCH_LAYERS_HIDDEN) layers[i].flags |= DWG_LAYER_FROZEN;
        viewDwgSetLayer(view, i,
                        mode == DWG13_HATCH_LAYERS_HIDDEN ? VIEW_LAYER_OFF : VIEW_LAYER_ON);
    }
}
