#pragma once

#include "viewengine/include/map.h"

/// Makes the camera of the unit square that looks straight down: height and width 1, centre
/// (0.5, 0.5), target at the origin, direction (0, 0, 1), lens 50, no twist, no clipping, mode 0.
/// Views start from it, and so do the records that a map's own camera is read into.
void QvResetMapView3D(MapView3D& view);

/// The same, as a value.
inline MapView3D QvUnitMapView3D() {
    MapView3D view{};
    QvResetMapView3D(view);
    return view;
}
