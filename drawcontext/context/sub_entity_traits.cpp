/*
 * Keeps what an entity states about its appearance apart from what it resolves to, and resolves it
 * late. The setters store a request and raise a stale flag, and a getter calls the matching
 * resolve method when its flag is up. The layer comes first in that chain: colour and linetype by
 * layer ask layerId(), which may itself have to resolve the layer. Without a context, layer and
 * linetype pass through as stated.
 */
#include "drawcontext/context/sub_entity_traits.h"

#include "drawcontext/context/imp_context.h"

namespace {

constexpr int16_t kWhite = 7;

}  // namespace

KxGixSubEntityTraits::KxGixSubEntityTraits(KxGixImpContext* context) : m_context(context) {
    m_linetypesEnabled = 1;
    reset();
}

void KxGixSubEntityTraits::reset() {
    m_requestedLayer.setNull();
    m_requestedLinetype.setNull();
    m_fillType = kFillOutline;
    m_requestedColor = kByLayer;
    m_resolvedColor = 0;
    m_resolvedLinetype.setNull();
    m_resolvedLayer.setNull();
    m_thickness = 0;
    m_linetypeScale = 1;
    markAllStale();
}

void KxGixSubEntityTraits::markAllStale() {
    m_isColorStale = true;
    m_isLayerStale = true;
    m_isLinetypeStale = true;
}

void KxGixSubEntityTraits::setColor(int16_t color) {
    // Values outside 0 to 256 become by layer: both 300 and -1 end as 256.
    if (color > kByLayer || color < 0) color = kByLayer;
    if (color != m_requestedColor) {
        m_requestedColor = color;
        m_isColorStale = true;
    } else if (color == kByLayer) {
        // By layer stated again is still resolved afresh, so the next color() also sends the
        // colour again; repeating a fixed index such as 3 does neither.
        m_isColorStale = true;
    }
}

void KxGixSubEntityTraits::setLayer(KxDbObjectId layer) {
    if (layer == m_requestedLayer) return;
    m_requestedLayer = layer;
    m_isLayerStale = true;
    if (m_requestedColor == kByLayer || m_requestedColor == kByBlock) m_isColorStale = true;
    // The test for a null request keeps it from matching a BYLAYER or BYBLOCK id that could not be
    // looked up and is null too.
    if (m_context && m_requestedLinetype &&
        (m_requestedLinetype == m_context->byLayerLinetypeId() ||
         m_requestedLinetype == m_context->byBlockLinetypeId())) {
        m_isLinetypeStale = true;
    }
}

void KxGixSubEntityTraits::setLineType(KxDbObjectId linetype) {
    // With linetypes off the request is stored as null, which resolveLinetype hands on as it is.
    if (!m_linetypesEnabled) linetype.setNull();
    if (linetype == m_requestedLinetype) return;
    m_requestedLinetype = linetype;
    m_isLinetypeStale = true;
}

void KxGixSubEntityTraits::setMarker(int32_t marker) {
    if (m_context) m_context->sendMarker(marker);
}

double KxGixSubEntityTraits::replaceThickness(double thickness) {
    const double previous = m_thickness;
    m_thickness = thickness;
    return previous;
}

void KxGixSubEntityTraits::setAll(int16_t color, KxDbObjectId linetype, KxDbObjectId layer,
                                  KxGiFillType fillType, double linetypeScale) {
    setLayer(layer);
    setLineType(linetype);
    setFillType(fillType);
    setColor(color);
    m_linetypeScale = linetypeScale;
    m_thickness = 0;
}

double KxGixSubEntityTraits::setLinetypeScale(double scale) {
    const double previous = m_linetypeScale;
    m_linetypeScale = scale;
    return previous;
}

void KxGixSubEntityTraits::resolveColour() const {
    if (!m_context) {
        m_resolvedColor = m_requestedColor == kByBlock || m_requestedColor == kByLayer
                              ? kWhite
                              : m_requestedColor;
        m_isColorStale = false;
        return;
    }
    if (m_requestedColor == kByBlock) {
        const int16_t block = m_context->blockColour();
        m_resolvedColor = block == kByLayer ? m_context->layerColour(layerId()) : block;
    } else if (m_requestedColor == kByLayer) {
        m_resolvedColor = m_context->layerColour(layerId());
    } else {
        m_resolvedColor = m_requestedColor;
    }
    m_context->sendColour(m_resolvedColor);
    // Cleared last, because layerId() above may run resolveLayer, which raises this flag again.
    m_isColorStale = false;
}

void KxGixSubEntityTraits::resolveLayer() const {
    m_isLayerStale = false;
    if (!m_context) {
        m_resolvedLayer = m_requestedLayer;
        return;
    }
    const KxDbObjectId& blockLayer = m_context->blockLayerId();
    // An entity with no layer, or on layer "0", takes the layer of the block reference around it.
    // DEFPOINTS does so only while the context's state value is 0.
    const bool takesBlockLayer =
        !m_requestedLayer || m_requestedLayer == blockLayer ||
        m_requestedLayer == m_context->layerZeroId() ||
        (m_requestedLayer == m_context->defpointsLayerId() && m_context->stateValue() == 0);
    m_resolvedLayer = takesBlockLayer ? blockLayer : m_requestedLayer;
    // Values by layer depend on the layer just resolved, so both must be worked out again.
    m_isColorStale = true;
    m_isLinetypeStale = true;
}

void KxGixSubEntityTraits::resolveLinetype() const {
    m_isLinetypeStale = false;
    if (!m_requestedLinetype || !m_context) {
        m_resolvedLinetype = m_requestedLinetype;
        return;
    }
    if (m_requestedLinetype == m_context->byLayerLinetypeId()) {
        const KxDbObjectId layer = layerId();
        // Asking for the layer may have run resolveLayer, which marks the linetype stale; without
        // this second clearing the next lineTypeId() would resolve once more.
        m_isLinetypeStale = false;
        m_resolvedLinetype = m_context->linetypeOfLayer(layer, true);
    } else if (m_requestedLinetype == m_context->byBlockLinetypeId()) {
        m_resolvedLinetype = m_context->blockLinetypeId();
    } else {
        m_resolvedLinetype = m_requestedLinetype;
    }
}
