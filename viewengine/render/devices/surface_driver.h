#pragma once

// What the files of the two surface devices share. The first device is the second one with a
// single surface, so both have one set of operations.

#include "platform/canvas/surface.h"
#include "viewengine/include/surface_device.h"
#include "viewengine/render/devices/colour_tables.h"
#include "viewengine/render/plane_geometry.h"

namespace tarvos::surface {

/// The local record of either device, in the form of the second one's.
devWIN2Local targetOf(DevRecord* dev);

/// Where output goes. With none, nothing is drawn.
canvas::Surface* surfaceOf(DevRecord* dev);

/// An index outside the palette is taken for its nearest entry.
inline int paletteIndex(int colour) {
    return std::clamp(colour, 0, DEV_COLOUR_COUNT - 1);
}

inline canvas::Color colourOf(const DevRecord* dev, int colour) {
    return canvas::kOpaque | withRedAndBlueSwapped(dev->palette[paletteIndex(colour)]);
}

inline canvas::Point pixelOf(Vec2 point) {
    return {truncated(point.x), truncated(point.y)};
}

inline canvas::Rect areaOf(const Rect2& rect) {
    return {truncated(rect.x0), truncated(rect.y0), truncated(rect.x1), truncated(rect.y1)};
}

/// The area that also has the pixels of the right and bottom edges.
inline canvas::Rect withFarEdges(const canvas::Rect& area) {
    return {area.left, area.top, area.right + 1, area.bottom + 1};
}

/// Where the device takes a figure's coordinates to whole pixels as they are, and leaves the
/// surface to clip them: what reaches beyond is cut off first.
Rect2 guardOf(const DevRecord* dev);

void installFigureOps(DevOps& ops);
void installMarkerOps(DevOps& ops);
void installTextOps(DevOps& ops);
void drawImage(DevRecord* dev, const DevImage* image);

}  // namespace tarvos::surface
