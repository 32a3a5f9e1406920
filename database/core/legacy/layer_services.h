#pragma once

#include <cstdint>

class KxDbLegacyContext;

// The layer cache of a context of the engine, in use or not, for the drawing current there.

/// The index of the drawing's layer of that name, which is added if it is missing; -1 for an
/// invalid name.
int32_t smioFindOrAddLayer(KxDbLegacyContext& context, const char* name);

/// Rebuilds the cache of layer colours and visibilities, and clears the layer-change mark.
void smioRebuildLayerCache(KxDbLegacyContext& context);
/// Brings the cache up to date after one layer was appended.
void smioUpdateLayerCache(KxDbLegacyContext& context);
void smioFreeLayerCache(KxDbLegacyContext& context);
