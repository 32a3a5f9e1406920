#pragma once

// Operations that a driver may put into its table in place of its own. They keep the record's
// attributes, and reduce every figure to the table's moves and lines.

#include <algorithm>
#include <cstdlib>
#include <span>

#include "viewengine/include/device.h"

/// Fits any slot: does nothing, and answers 0.
template <class Result, class... Arguments>
Result devNoOp(DevRecord*, Arguments...) {
    return Result();
}

int devReturnZero(DevRecord* dev);

/// The last step of every driver's open, once the rectangle, resolution and text cell are set.
int devOpenCommon(DevRecord* dev);

enum DevOutcode { DEV_OUT_X0 = 1, DEV_OUT_X1 = 2, DEV_OUT_Y0 = 4, DEV_OUT_Y1 = 8 };

/// The edges of the clip rectangle that a point lies beyond. What is no number lies beyond x0.
int devOutcode(const DevRecord* dev, Vec2 point);
/// Clips a segment with those outcodes in place. False when nothing is left.
bool devClipLine(const DevRecord* dev, Vec2& from, Vec2& to, int fromCode, int toCode);

/// A ray or construction line, whose ends the renderer has put far enough out.
void devRaySegment(DevRecord* dev, Vec2 from, Vec2 to);

/// One pen path that crosses a convex polygon every `spacing` units.
void devPolygonHatch(DevRecord* dev, int count, const Vec2* points, int spacing);

/// Sets the number of segments, at most 256, of the circles of all devices.
void devBuildCircleTable(int segments);

namespace tarvos {

template <class Local>
Local& localOf(DevRecord* dev) {
    return *static_cast<Local*>(devGetLocal(dev));
}

/// A layer that is off has the negative of its colour.
inline int clampedColour(const DevRecord& dev, int colour) {
    return static_cast<int>(std::min<long>(std::labs(colour), dev.maxColour));
}

/// The part of the plane in which output can matter, with room for the width of a pen.
Rect2 reachOf(const DevRecord& dev);

/// Points for an operation, and their count.
inline std::span<const Vec2> pointsOf(int count, const Vec2* points) {
    return {points, static_cast<std::size_t>(count > 0 ? count : 0)};
}

inline constexpr int kQuadCorners = 4;

}  // namespace tarvos

/// Each is named for its slot.
namespace tarvos::shared {

void clear(DevRecord* dev);
void setLocal(DevRecord* dev, const void* local, size_t size);
void setClip(DevRecord* dev, const Rect2* rect);
void resetClip(DevRecord* dev);
void setPaletteEntry(DevRecord* dev, int index, uint32_t value);
uint32_t getPaletteEntry(DevRecord* dev, int index);
void setColorWidth(DevRecord* dev, int index, float width);
void setColorStyle(DevRecord* dev, int index, int style);
void resetAttributes(DevRecord* dev);
void getAttributes(DevRecord* dev, DevAttributes* attributes);
void setAttributes(DevRecord* dev, const DevAttributes* attributes);
void setBackground(DevRecord* dev, int colour);
void setLineWidth(DevRecord* dev, double width, double secondWidth);
void setLinetype(DevRecord* dev, const LtypePattern* pattern);
void setLineStyle(DevRecord* dev, int style);
void setDrawMode(DevRecord* dev, int mode);
void setTextSize(DevRecord* dev, double width, double height);
void setViewHandle(DevRecord* dev, int view);
void setUserHandle(DevRecord* dev, DwgEntId id);

void moveTo(DevRecord* dev, Vec2 point);
/// Lays the pattern out from the middle of the segment, so that it starts and ends with a dash.
void lineTo(DevRecord* dev, Vec2 point);
void point(DevRecord* dev, Vec2 point);
void polyline(DevRecord* dev, int count, const Vec2* points);
int polygon(DevRecord* dev, int count, const Vec2* points, int fill);
/// These two go through the table's polygon.
void quadOutline(DevRecord* dev, const Vec2* corners);
void quadFill(DevRecord* dev, const Vec2* corners);
/// Also the shared fillRect.
void frameRect(DevRecord* dev, const Rect2* rect);
/// The shared invertRect and eraseRect: the table's frameRect.
void markRect(DevRecord* dev, const Rect2* rect);
/// Circles have 24 segments until any device has drawn an arc, and 72 from then on.
void circle(DevRecord* dev, const Rect2* bounds);
void arc(DevRecord* dev, const Rect2* bounds, double startAngle, double endAngle);

/// Installs the operations that store the attributes, the local data and the text size.
void installAttributeOps(DevOps& ops);
/// Installs those that keep the palette, and the width and style of each colour.
void installPaletteOps(DevOps& ops);
/// Installs those that reduce lines, polygons, rectangles and curves to raw moves and lines.
void installFigureOps(DevOps& ops);

}  // namespace tarvos::shared
