#include "viewengine/bridge/tables/table_indexes.h"

#include "database/include/symbol_tables.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/tables/table_operations.h"

using namespace tarvos;

namespace {

using FindByName = int (*)(const DwgRecord*, const char*, int*);

/// Only what is found is remembered, since the engine's table may yet gain the name.
template <class Record>
int indexById(DwgRecord* dwg, DwgBridgeData::IndexCache DwgBridgeData::*cacheMember,
              FindByName find, KxDbObjectId id, int* index) {
    if (!dwg->bridgeData) return DWG_FAILED;
    DwgBridgeData::IndexCache& cache = dwg->bridgeData->*cacheMember;
    if (const std::optional<int> known = cache.find(id)) return answerIndex(index, *known, DWG_OK);

    const KxDbOpened<Record> record(id, KxDb::kForRead);
    if (!record) return DWG_FAILED;
    int found = -1;
    find(dwg, nameOf(*record).c_str(), &found);
    if (found < 0) return answerIndex(index, 0, DWG_FAILED);
    cache.set(id, found);
    return answerIndex(index, found, DWG_OK);
}

}  // namespace

int dwg13LayerIndexById(DwgRecord* dwg, KxDbObjectId id, int* index) {
    return indexById<KxDbLayerTableRecord>(dwg, &DwgBridgeData::layers, dwgLayerFind, id, index);
}

int dwg13LtypeIndexById(DwgRecord* dwg, KxDbObjectId id, int* index) {
    return indexById<KxDbLinetypeTableRecord>(dwg, &DwgBridgeData::linetypes, dwgLtypeFind, id,
                                              index);
}

int dwg13TstyleIndexById(DwgRecord* dwg, KxDbObjectId id, int* index) {
    return indexById<KxDbTextStyleTableRecord>(dwg, &DwgBridgeData::textStyles, dwgTstyleFind, id,
                                               index);
}

int dwg13DimstyleIndexById(DwgRecord* dwg, KxDbObjectId id, int* index) {
    return indexById<KxDbDimStyleTableRecord>(dwg, &DwgBridgeData::dimStyles, dwgDimstyleFind, id,
                                              index);
}

int dwg13BlockIndexById(DwgRecord* dwg, KxDbObjectId id, int* index) {
    if (!dwg->bridgeData || !id) return answerIndex(index, -1, DWG_FAILED);

    // Not by name: an anonymous block has another in the database than the one it was added with.
    DwgBridgeData& data = *dwg->bridgeData;
    for (; data.indexedBlocks < dwg->blocks.size(); ++data.indexedBlocks) {
        data.blocks.set(objectIdOf(*dwg, dwg->blocks[data.indexedBlocks].definition),
                        data.indexedBlocks);
    }
    const std::optional<int> known = data.blocks.find(id);
    if (!known) return answerIndex(index, -1, DWG_FAILED);
    return answerIndex(index, *known, DWG_OK);
}
