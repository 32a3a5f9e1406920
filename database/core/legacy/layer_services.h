#pragma once

#include <cstdint>

/// The index of the current drawing's layer of that name, which is added if it is missing; -1 for
/// an invalid name.
int32_t smioFindOrAddLayer(const char* name);
/// The same in a given context, in use or not, for the drawing current there.
class KxDbLegacyContext;
int32_t smioFindOrAddLayer(KxDbLegacyContext& context, const char* name);

/// Rebuilds the cache of layer colours and visibilities, and clears the layer-change mark.
void smioRebuildLayerCache();
/// Brings the cache up to date after one layer was appended.
void smioUpdateLayerCache();
void smioFreeLayerCache();
