#pragma once

#include "viewengine/include/view.h"

namespace tarvos {

/// Lets the device draw a text in a font of its own, and puts the string that it was given into
/// the record. DWG_FAILED when the text must be drawn by strokes.
int viewTextDrawByDevice(ViewRecord& view, DwgText& text, const DwgTstyle& style);

}  // namespace tarvos
