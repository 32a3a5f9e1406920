#pragma once

// Slide files and their views.

#include "viewengine/include/view.h"

TARVOS_BEGIN_C

/// The slide's own pixels.
int viewSldGetRange(const ViewRecord* view, Rect2* range);

TARVOS_END_C
