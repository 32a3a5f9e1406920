// How the drawing context turns stated layers, colours and linetypes into the values that the
// output carries, against the bound database.

#include "database/include/block_reference.h"
#include "database/include/database.h"
#include "database/include/layer_table.h"
#include "database/include/linetype_table.h"
#include "drawcontext/context/imp_context.h"
#include "drawcontext/context/read_open.h"

namespace {

// The by-block and by-layer values must equal those of KxGixSubEntityTraits, which compares the
// colours answered here with its own constants.
constexpr int16_t kWhite = 7;
constexpr int16_t kByBlock = 0;
constexpr int16_t kByLayer = 256;

}  // namespace

// Table records -----------------------------------------------------------------------------------

const KxDbObjectId& KxGixImpContext::lookUpLinetype(KxDbObjectId& cache, const char* name) {
    // Without a database a cached id has no meaning, so it is dropped. Otherwise a found id is
    // kept, while a null one counts as not yet looked up and makes the next call search the table
    // again.
    if (!m_database) {
        cache.setNull();
        return cache;
    }
    if (cache) return cache;
    KxDbLinetypeTable* table = nullptr;
    if (m_database->getLinetypeTable(table, KxDb::kForRead) == Ozra::eOk && table) {
        table->getAt(name, cache, false);
        table->close();
    }
    return cache;
}

const KxDbObjectId& KxGixImpContext::lookUpLayer(KxDbObjectId& cache, const char* name) {
    if (!m_database) {
        cache.setNull();
        return cache;
    }
    if (cache) return cache;
    KxDbLayerTable* table = nullptr;
    if (m_database->getLayerTable(table, KxDb::kForRead) == Ozra::eOk && table) {
        table->getAt(name, cache, false);
        table->close();
    }
    return cache;
}

const KxDbObjectId& KxGixImpContext::byBlockLinetypeId() {
    return lookUpLinetype(m_byBlockLinetype, "BYBLOCK");
}

const KxDbObjectId& KxGixImpContext::byLayerLinetypeId() {
    return lookUpLinetype(m_byLayerLinetype, "BYLAYER");
}

const KxDbObjectId& KxGixImpContext::layerZeroId() {
    return lookUpLayer(m_layerZero, "0");
}

const KxDbObjectId& KxGixImpContext::defpointsLayerId() {
    // A drawing may lack this layer, and resolveLayer asks for it often. The flag remembers a
    // failed search, which a null id alone could not, and spares the table from being opened each
    // time.
    if (m_isDefpointsMissing || !m_database) {
        m_defpointsLayer.setNull();
        return m_defpointsLayer;
    }
    if (m_defpointsLayer) return m_defpointsLayer;
    lookUpLayer(m_defpointsLayer, "DEFPOINTS");
    if (!m_defpointsLayer) m_isDefpointsMissing = true;
    return m_defpointsLayer;
}

// The block level ---------------------------------------------------------------------------------

const KxDbObjectId& KxGixImpContext::blockLayerId() {
    // The layer of the innermost block reference, or layer "0" outside blocks. It is the
    // reference's own layer as stated, kept until the cache is emptied.
    if (m_blockLayerCache) return m_blockLayerCache;
    const KxGixBlockLevel* top = topLevel();
    m_blockLayerCache = top ? top->reference->layerId() : layerZeroId();
    if (!m_blockLayerCache && m_database) m_blockLayerCache = layerZeroId();
    return m_blockLayerCache;
}

// A null or unreadable layer gives a null linetype. With openErased, which resolveLinetype passes,
// an erased layer still gives its linetype.
KxDbObjectId KxGixImpContext::linetypeOfLayer(KxDbObjectId layer, bool openErased) {
    const KxGixReadOpen<KxDbLayerTableRecord> record(layer, openErased);
    return record ? record->linetypeObjectId() : KxDbObjectId();
}

const KxDbObjectId& KxGixImpContext::blockLinetypeId() {
    if (m_blockLinetypeCache) return m_blockLinetypeCache;
    const KxGixBlockLevel* top = topLevel();
    m_blockLinetypeCache = top ? top->reference->linetypeId() : continuousLinetypeId();
    // A reference by layer takes the linetype of its own layer. The null test comes first so that
    // two null ids do not count as a match.
    if (m_blockLinetypeCache && m_blockLinetypeCache == byLayerLinetypeId()) {
        m_blockLinetypeCache = linetypeOfLayer(blockLayerId(), false);
    }
    // Last resort when the steps above found nothing: the linetype of layer "0".
    if (!m_blockLinetypeCache) m_blockLinetypeCache = linetypeOfLayer(layerZeroId(), false);
    return m_blockLinetypeCache;
}

int16_t KxGixImpContext::blockColour() {
    // Zero means both by block and not yet computed. That works because the last step below turns
    // a leftover by-block value into white, so 0 is never a finished answer.
    if (m_blockColourCache != 0) return m_blockColourCache;
    const KxGixBlockLevel* top = topLevel();
    if (!top) {
        m_blockColourCache = kWhite;
    } else {
        const KxDbBlockReference* reference = top->reference;
        m_blockColourCache = static_cast<int16_t>(reference->colorIndex());
        if (m_blockColourCache == kByLayer) {
            KxDbObjectId layer = reference->layerId();
            // A reference on layer "0" takes the layer kept in its block level. With reference
            // colour 256 on layer "0" and a level layer of colour 3, the answer is 3.
            if (layer == layerZeroId()) layer = top->layer;
            const KxGixReadOpen<KxDbLayerTableRecord> record(layer);
            if (record) m_blockColourCache = static_cast<int16_t>(record->color().colorIndex());
        } else if (m_blockColourCache == kByBlock) {
            m_blockColourCache = top->colour;
        }
    }
    // Reached when the colour is still symbolic, for instance because the reference's layer could
    // not be opened or the level's own colour is by layer. The level's layer then gets a try, and
    // white follows if that fails.
    if (m_blockColourCache == kByLayer || m_blockColourCache == kByBlock) {
        const KxDbObjectId layer = top ? top->layer : layerZeroId();
        const KxGixReadOpen<KxDbLayerTableRecord> record(layer);
        m_blockColourCache = record ? static_cast<int16_t>(record->color().colorIndex()) : kWhite;
    }
    if (m_blockColourCache == kByLayer || m_blockColourCache == kByBlock) {
        m_blockColourCache = kWhite;
    }
    return m_blockColourCache;
}

// Layers ------------------------------------------------------------------------------------------

const KxGixImpContext::LayerState& KxGixImpContext::layerState(KxDbObjectId layer) {
    // Entities in a row often share a layer, so the last answer is tried before the map. The
    // pointer leads into m_layerStates: code that empties the map must clear it as well.
    if (m_lastLayerState && layer == m_lastLayer) return *m_lastLayerState;
    auto found = m_layerStates.find(layer);
    if (found == m_layerStates.end()) {
        LayerState state;
        if (const KxGixReadOpen<KxDbLayerTableRecord> record(layer); record) {
            state.isFrozen = record->isFrozen();
            state.isOn = !record->isOff();
            state.colour = static_cast<int16_t>(record->color().colorIndex());
        }
        // A layer that cannot be opened is stored too, with the default state, so it is not tried
        // again. States stay as first read while they are in the map.
        found = m_layerStates.emplace(layer, state).first;
    }
    m_lastLayer = layer;
    m_lastLayerState = &found->second;
    return found->second;
}

int16_t KxGixImpContext::layerColour(KxDbObjectId layer) {
    const KxGixBlockLevel* top = topLevel();
    // In nested blocks, layer "0" stands for the layer kept in the block level. At depth 2 with a
    // level layer of colour 1, an entity on layer "0" gets 1, not the colour of layer "0".
    if (m_depth > 1 && top && layer == layerZeroId() && !(top->layer == layerZeroId())) {
        layer = top->layer;
    }
    const int16_t colour = layerState(layer).colour;
    // This cannot loop, since blockColour reads layer records directly and does not call back
    // here.
    if (colour == kByBlock) return blockColour();
    if (colour == kByLayer) return kWhite;
    return colour;
}

int KxGixImpContext::isLayerFrozen(KxDbObjectId layer) {
    return layerState(layer).isFrozen;
}

int KxGixImpContext::isLayerOn(KxDbObjectId layer) {
    return layerState(layer).isOn;
}

// Telling the receivers ---------------------------------------------------------------------------

void KxGixImpContext::sendColour(int16_t colour) {
    // With no current viewport set there is nobody to tell; the resolved colour still reaches the
    // caller of color().
    if (m_currentSet) notifyAll(*m_currentSet, kGixColour, colour);
}

void KxGixImpContext::sendMarker(int32_t marker) {
    if (m_currentSet) notifyAll(*m_currentSet, kGixMarker, marker);
}
