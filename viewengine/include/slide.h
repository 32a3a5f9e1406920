#pragma once

// Slide files and their views.

#include "viewengine/include/view.h"

TARVOS_BEGIN_C

/// The slide's own pixels.
int viewSldGetRange(const ViewRecord* view, Rect2* range);

/// Comes before any other use of slides.
int sldInit(void);

TARVOS_END_C
