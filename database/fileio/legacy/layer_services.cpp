#include "database/core/legacy/layer_services.h"

#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/layer_record_impl.h"

namespace {

void passOverLayers(KxDbLegacyContext& context, int32_t first) {
    KxDbLegacyState& legacy = context.state();
    for (int32_t index = first; index < smioEntryCount(legacy.tables.layer); ++index) {
        const auto* layer = kxdbPeek<KxDbLayerTableRecord>(
            getIdFromIndex(index, KxDb::kLayerIndex, legacy.currentDrawing));
        if (!layer) break;
        if (!layer->isErased() && layer->imp()->isDefpoints()) legacy.defpointsLayerIndex = index;
    }
    context.hasLayerPassRun() = true;
}

/// Appends the layer's entry to the layers of the drawing current in the context. The new record
/// marks the layer change in the context that its drawing is current in, this one.
Ozra::ErrorStatus appendLayer(KxDbLegacyContext& context, int32_t index) {
    return smioPutEntryNoId(context.state().tables.layer, index, context.currentEntries().layer);
}

}  // namespace

int32_t smioFindOrAddLayer(KxDbLegacyContext& context, const char* name) {
    const std::string key = kxdbUpperCaseName(name);
    const KxDbObjectId layers = context.state().tables.layer;
    if (!validSymbolName(key.c_str(), true)) return KxDb::kUnknownTableIndex;
    if (const int32_t index = smioFindIndex(layers, key.c_str()); index >= 0) return index;
    // A layer of an external reference can be found, but not made.
    if (!validSymbolName(key.c_str(), false)) return KxDb::kUnknownTableIndex;

    KxDbLegacyTableEntry& entry = context.currentEntries().layer;
    entry = {};
    entry.name = key;
    const int32_t index = smioEntryCount(layers);
    if (appendLayer(context, index) != Ozra::eOk) return KxDb::kUnknownTableIndex;
    smioUpdateLayerCache(context);
    return index;
}

void smioRebuildLayerCache(KxDbLegacyContext& context) {
    context.state().defpointsLayerIndex = KxDb::kUnknownTableIndex;
    passOverLayers(context, 0);
    context.state().layerChange = KxDbLegacyState::kLayersUnchanged;
}

void smioUpdateLayerCache(KxDbLegacyContext& context) {
    const bool hasRun = context.hasLayerPassRun();
    passOverLayers(context, hasRun ? smioEntryCount(context.state().tables.layer) - 1 : 0);
}

void smioFreeLayerCache(KxDbLegacyContext& context) {
    context.hasLayerPassRun() = false;
}
