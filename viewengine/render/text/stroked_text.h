#pragma once

#include "viewengine/include/view.h"
#include "viewengine/render/text/font_cache.h"

namespace tarvos {

/// Draws a TEXT's characters, lines and frames. The view's map must carry its units to pixels.
void drawStrokedText(ViewRecord& view, const DwgEntRecord& record, TextFonts fonts,
                     bool isVertical);

}  // namespace tarvos
