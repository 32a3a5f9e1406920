#include "database/core/legacy/layer_services.h"

#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/layer_record_impl.h"

namespace {

void passOverLayers(int32_t first) {
    for (int32_t index = first; index < smioEntryCount(kxdbLegacy().tables.layer); ++index) {
        const auto* layer =
            kxdbPeek<KxDbLayerTableRecord>(getIdFromIndex(index, KxDb::kLayerIndex, kxdbCurDwg()));
        if (!layer) break;
        if (!layer->isErased() && layer->imp()->isDefpoints())
            kxdbLegacy().defpointsLayerIndex = index;
    }
    kxdbLegacyContext().hasLayerPassRun() = true;
}

}  // namespace

int32_t smioFindOrAddLayer(const char* name) {
    const std::string key = kxdbUpperCaseName(name);
    const KxDbObjectId layers = kxdbLegacy().tables.layer;
    if (!validSymbolName(key.c_str(), true)) return KxDb::kUnknownTableIndex;
    if (const int32_t index = smioFindIndex(layers, key.c_str()); index >= 0) return index;
    // A layer of an external reference can be found, but not made.
    if (!validSymbolName(key.c_str(), false)) return KxDb::kUnknownTableIndex;

    KxDbLegacyTableEntry& entry = kxdbCurrentEntries().layer;
    entry = {};
    entry.name = key;
    const int32_t index = smioEntryCount(layers);
    if (smioPutEntryNoId(layers, index, entry) != Ozra::eOk) return KxDb::kUnknownTableIndex;
    smioUpdateLayerCache();
    return index;
}

int32_t smioFindOrAddLayer(KxDbLegacyContext& context, const char* name) {
    const KxDbLegacyContext::Use use(context);
    return smioFindOrAddLayer(name);
}

void smioRebuildLayerCache() {
    kxdbLegacy().defpointsLayerIndex = KxDb::kUnknownTableIndex;
    passOverLayers(0);
    kxdbLegacy().layerChange = KxDbLegacyState::kLayersUnchanged;
}

void smioUpdateLayerCache() {
    const bool hasRun = kxdbLegacyContext().hasLayerPassRun();
    passOverLayers(hasRun ? smioEntryCount(kxdbLegacy().tables.layer) - 1 : 0);
}

void smioFreeLayerCache() {
    kxdbLegacyContext().hasLayerPassRun() = false;
}
