#pragma once

// The device that keeps what is drawn in a display list (DEV_DRIVER_DISPLAY_LIST).

#include "viewengine/include/device.h"
#include "viewengine/include/view.h"

TARVOS_BEGIN_C

/// Tells the device which view it shows.
int devSetViewHandle(DevRecord* dev, ViewRecord* view);
/// Recomputes the device's maps from that view's.
int devUpdateDLMaps(DevRecord* dev);

TARVOS_END_C
