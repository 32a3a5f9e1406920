#pragma once

#include "database/include/object_id.h"
#include "viewengine/include/renderers.h"

class KxDbBlockTableRecord;

// What converters call back. viewDwg13BlockDrawByName and viewDwg13EntDraw are in renderers.h.
// A block that is being drawn already is passed over, and answers 0. The drawing's current block
// is put back afterwards. A walk goes on past an entity that fails to draw, and ends only with the
// abort handler's answer, which it passes up.

/// -1 for a block that cannot be opened.
int viewDwg13BlockDrawById(ViewRecord* view, KxDbObjectId id);
/// The same for a block that the caller holds open.
int viewDwg13OpenBlockDraw(ViewRecord* view, const KxDbBlockTableRecord& block);
int viewDwg13BlockRecordDraw(ViewRecord* view, const KxDbBlockTableRecord* block, int paperSpace);

/// Sets the layer, colour and linetype for one primitive of an entity that draws itself. The
/// view's current linetype is its `state.devicePattern`.
int viewDwg13SetEntityState(ViewRecord* view, int type, int layer, int linetype, int colour);

enum { DWG13_HATCH_LAYERS_SHOWN = 1, DWG13_HATCH_LAYERS_HIDDEN = 2 };
void viewDwg13HatchLayersSet(ViewRecord* view, int mode);

namespace tarvos {

/// Counts an entity, or a cell of an array, and now and then asks the abort handler.
int pollBridgeAbortHandler(DevRecord* dev);
/// False too for a layer that the drawing does not have.
bool passesLayerFilter(const DwgRecord& dwg, int layer);
/// The same, where the layers that the sheet's own viewport freezes count as frozen.
bool passesSheetLayerFilter(DwgRecord& dwg, int layer);

}  // namespace tarvos
