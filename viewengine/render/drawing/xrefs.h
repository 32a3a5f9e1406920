#pragma once

#include "viewengine/include/view.h"

struct DwgXref;

/// Answered for an xref whose block has nothing more to show.
inline constexpr int kXrefDone = -99;

/// Draws the drawing that an xref block names. After any answer but kXrefDone the block's own
/// contents stand in for it.
int viewXrefDraw(ViewRecord* view, int block);
/// The same for an entry of the drawing's list. DWG_ERR_OPEN when its file cannot be opened again.
int viewXrefEntryDraw(ViewRecord* view, DwgXref& entry);
