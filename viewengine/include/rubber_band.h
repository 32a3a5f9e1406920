#pragma once

// Feedback that is drawn in exclusive-or mode, so that drawing it again erases it. Places are in
// pixels. One shape at a time is alive, from its Begin to its End. A null argument answers
// DWG_ERR_ARGUMENT.

#include "viewengine/include/device.h"
#include "viewengine/include/map.h"

TARVOS_BEGIN_C

int rubLineBegin(DevRecord* dev, int x, int y);
int rubLineUpdate(DevRecord* dev, int x, int y);
int rubLineEnd(DevRecord* dev);

/// A line that is kept in window coordinates, and so follows a change of the map.
int viewRubLineBegin(const MapRecord* map, DevRecord* dev, int x, int y);
int viewRubLineUpdate(const MapRecord* map, DevRecord* dev, int x, int y);
int viewRubLineEnd(const MapRecord* map, DevRecord* dev);

int rubRectBegin(DevRecord* dev, int x, int y);
int rubRectUpdate(DevRecord* dev, int x, int y);
int rubRectEnd(DevRecord* dev);

int rubCircleBegin(DevRecord* dev, int x, int y, int radius);
int rubCircleUpdate(DevRecord* dev, int radius);
int rubCircleEnd(DevRecord* dev);

/// The fixed points of a polyline. The engine allocates them.
typedef struct RubPolyline {
    int32_t count;
    Vec2* points;
} RubPolyline;

int rubPolylineBegin(DevRecord* dev, RubPolyline* polyline, int x, int y);
int rubPolylineUpdate(DevRecord* dev, RubPolyline* polyline, int x, int y);
int rubPolylineAdd(DevRecord* dev, RubPolyline* polyline, int x, int y);
/// Without `release` the points stay, for globalMemFree, and the count is that of the segments.
int rubPolylineEnd(DevRecord* dev, RubPolyline* polyline, int release);

int rubXMark(DevRecord* dev, const Vec2* point, int size);
int rubPlusMark(DevRecord* dev, const Vec2* point, int size);
int rubSnapMark(DevRecord* dev, const Vec2* point, int size, int colour);

TARVOS_END_C
