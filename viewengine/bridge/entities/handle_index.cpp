/*
 * Keeps a list in the drawing record that pairs entity handles with the engine's entity ids, so
 * that an id can be found from a handle. Creation empties the list, enters the entities of model
 * space and then of paper space that pass the filter, and sorts by handle. Lookup is a binary
 * search over that order, so after entities or blocks are added singly the list must be sorted
 * again before dwg13HIXFind is called. Positions given to dwg13HIXGet also change with a sort.
 */
#include "viewengine/bridge/entities/handle_index.h"

#include "database/include/viewport.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/tables/table_indexes.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/tables/table_defaults.h"

using namespace tarvos;

namespace {

bool comesBefore(const DwgHandleEntry& first, const DwgHandleEntry& second) {
    return dwg13HIXCompare(&first, &second) < 0;
}

// A viewport is judged only by whether it is the sheet's own, and the layer filter does not touch
// it. An entity whose layer is not found counts as visible and is let in.
bool isIndexed(DwgRecord& dwg, const KxDbEntity& entity, DwgEntId sheet) {
    if (entity.isA() == KxDbViewport::desc()) return entityIdOf(dwg, entity.objectId()) != sheet;

    int index = 0;
    if (dwg13LayerIndexById(&dwg, entity.layerId(), &index) != DWG_OK) return true;
    const DwgLayer& layer = dwg.layers[index];
    const int filter = dwg.filters.layerFilter;
    if ((filter & DWG_FILTER_FROZEN_LAYERS) && (layer.flags & DWG_LAYER_FROZEN)) return false;
    // A negative colour marks a layer that is off.
    return !(filter & DWG_FILTER_OFF_LAYERS) || layer.colour >= 0;
}

}  // namespace

int dwg13HIXCreate(DwgRecord* dwg) {
    dwg->handleIndex.count = 0;
    int status = dwg13HIXAddBlock(dwg, kModelSpaceName);
    if (status == DWG_OK) status = dwg13HIXAddBlock(dwg, kPaperSpaceName);
    // Sorted even after a failure, so that what was entered can still be found.
    dwg13HIXSort(dwg);
    return status;
}

int dwg13HIXAddBlock(DwgRecord* dwg, const char* blockName) {
    const auto block = openBlock(*dwg, orEmpty(blockName));
    if (!block) return DWG_FAILED;
    DwgEntId sheet = 0;
    dwgPSpaceVPortGetEntid(dwg, kSheetViewport, &sheet);

    // True only for an entity that passes the filter but cannot be entered. One that does not open
    // or is filtered out answers false, like one that was entered.
    const auto isFull = [&](KxDbObjectId id) {
        const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
        return entity && isIndexed(*dwg, *entity, sheet) &&
               dwg13HIXAddEntity(dwg, entity.get()) == 0;
    };
    return forEachEntityId(*block, isFull) < 0 ? DWG_FAILED : DWG_OK;
}

DwgEntId dwg13HIXAddEntity(DwgRecord* dwg, const KxDbEntity* entity) {
    DwgHandleEntry entry{{}, entityIdOf(*dwg, entity->objectId())};
    entity->objectId().handle().copyToOldType(entry.handle.data());
    // The id is tested before the append, so an entity without one leaves no entry behind.
    return entry.id != 0 && dwg->handleIndex.append(entry) >= 0 ? entry.id : 0;
}

int dwg13HIXCompare(const DwgHandleEntry* first, const DwgHandleEntry* second) {
    if (first->handle == second->handle) return 0;
    return first->handle < second->handle ? -1 : 1;
}

void dwg13HIXSort(DwgRecord* dwg) {
    std::ranges::sort(dwg->handleIndex, comesBefore);
}

int dwg13HIXFind(DwgRecord* dwg, const uint8_t* handle, DwgEntId* id) {
    DwgHandleEntry wanted{};
    std::copy_n(handle, DWG_HANDLE_SIZE, wanted.handle.begin());
    const auto found = std::ranges::lower_bound(dwg->handleIndex, wanted, comesBefore);
    // The search gives the first entry that is not below the wanted handle, which may be a
    // different one. On failure `id` is left as it was.
    if (found == dwg->handleIndex.end() || found->handle != wanted.handle) return DWG_FAILED;
    *id = found->id;
    return DWG_OK;
}

int dwg13HIXCount(DwgRecord* dwg) {
    return dwg->handleIndex.size();
}

int dwg13HIXGet(DwgRecord* dwg, int index, DwgEntId* id, uint8_t* handle) {
    if (!dwg->handleIndex.has(index)) return DWG_FAILED;
    const DwgHandleEntry& entry = dwg->handleIndex[index];
    *id = entry.id;
    std::ranges::copy(entry.handle, handle);
    return DWG_OK;
}

int dwg13HIXFree(DwgRecord* dwg) {
    dwg->handleIndex = {};
    return DWG_OK;
}
