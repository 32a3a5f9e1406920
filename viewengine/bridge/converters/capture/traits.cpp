/*
 * Holds the one set of traits that all captures share and resolves layer and linetype ids to the
 * drawing's indexes; a new capture restarts the set from the view's state.
 */
#include "viewengine/bridge/converters/capture/traits.h"

#include "viewengine/bridge/tables/table_indexes.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

DwgGiCurrentTraits& tarvos::currentTraits() {
    static DwgGiCurrentTraits traits;
    return traits;
}

// Thickness is read from the old set before the assignment replaces it, so it alone carries over
// between captures.
DwgSubEntityTraits::DwgSubEntityTraits(ViewRecord* view)
    : m_dwg(drawingOf(*view)),
      m_fillType(view->solidControl.thirdMode == kSolidsFilled ? kFillSolid : kFillOutline) {
    // The ids of an earlier capture may be those of a database that is gone.
    currentTraits() = {.colour = view->state.colour,
                       .layerIndex = view->state.layerIndex,
                       .layerId = {},
                       .linetypeIndex = view->state.devicePattern,
                       .linetypeId = {},
                       .thickness = currentTraits().thickness};
}

void DwgSubEntityTraits::setLayer(KxDbObjectId layer) {
    DwgGiCurrentTraits& traits = currentTraits();
    traits.layerId = layer;
    dwg13LayerIndexById(m_dwg, layer, &traits.layerIndex);
}

void DwgSubEntityTraits::setLineType(KxDbObjectId linetype) {
    DwgGiCurrentTraits& traits = currentTraits();
    traits.linetypeId = linetype;
    // Index 0 stands if the lookup writes nothing; setLayer has no such reset and would keep the
    // earlier index.
    traits.linetypeIndex = 0;
    dwg13LtypeIndexById(m_dwg, linetype, &traits.linetypeIndex);
}
