#pragma once

// Plot files and their views.

#include "viewengine/include/view.h"

TARVOS_BEGIN_C

/// The area that the plot covers, in plotter units.
int viewHpglGetRange(const ViewRecord* view, Rect2* range);

/// Comes before any other use of plot files.
int hpglInit(void);

TARVOS_END_C
