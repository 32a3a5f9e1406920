#pragma once

// How the timing programs draw a drawing's first picture.

#include "viewengine/include/tarvos.h"

namespace timing {

/// Draws the whole drawing while a new display list is filled, as a drawing's first picture is,
/// with texts as their glyphs and nothing culled. With `fillSolids`, solid areas are filled as the
/// viewer shows them by default; else the view's own setting stays.
inline void drawFirstPicture(ViewRecord* view, DevRecord* dev, bool fillSolids) {
    ViewControl usual{};
    viewGetViewControl(view, &usual);
    ViewControl full = usual;
    full.textOutline = 0;
    full.cull = 0;
    if (fillSolids) full.fill = 1;
    viewSetViewControl(view, &full);
    const int lineTypeUse = devSetLineTypeUse(dev, 1);

    VelithDLSetPopulate(view, 1);
    VelithDLSetValid(view, 0);
    viewDwgDraw(view);
    VelithDLSetValid(view, 1);
    VelithDLSetPopulate(view, 0);

    devSetLineTypeUse(dev, lineTypeUse);
    viewSetViewControl(view, &usual);
}

}  // namespace timing
