#pragma once

// Finds entities by drawing the view once more on a device that only tests. Places are in pixels.

#include "viewengine/include/view.h"

TARVOS_BEGIN_C

/// An entity is hit when any of its parts is as one of the mode's bits asks.
enum PickMode {
    PICK_CROSSING = 0x01,
    PICK_INSIDE = 0x02,
    PICK_OUTSIDE = 0x04,
    PICK_TOUCHING = 0x03
};

// Each answers the number of hits, of which the two arrays of `capacity` entries hold at most
// `capacity` - 1; or -1 without memory. What is no drawing view answers DWG_ERR_ARGUMENT to a
// rectangle, and 0 to a point.

int viewPickByRect(ViewRecord* view, int mode, const Rect2* rect, int capacity, DwgEntId* ids,
                   int32_t* viewports);
/// `size` is the side of the square.
int viewPickByPoint(ViewRecord* view, const Vec2* point, double size, int capacity, DwgEntId* ids,
                    int32_t* viewports);
int viewPickEntsByRect(ViewRecord* view, int count, const DwgEntId* entities, int mode,
                       const Rect2* rect, int capacity, DwgEntId* ids, int32_t* viewports);
/// `half` is half the side of the square.
int viewPickEntsByPoint(ViewRecord* view, int count, const DwgEntId* entities, const Vec2* point,
                        double half, int capacity, DwgEntId* ids, int32_t* viewports);

enum SnapMode {
    SNAP_ENDPOINT = 0x001,
    SNAP_MIDPOINT = 0x002,
    SNAP_CENTRE = 0x004,
    SNAP_NODE = 0x008,
    SNAP_QUADRANT = 0x010,
    SNAP_INSERTION = 0x020,
    SNAP_NEAREST = 0x040,
    SNAP_INTERSECTION = 0x080,
    SNAP_PERPENDICULAR = 0x100,
    SNAP_TANGENT = 0x200
};

typedef struct SnapRequest {
    uint16_t mode;     ///< SnapMode
    Vec3 snapPoint;    ///< out: in the model space of the viewport, if there is one
    Vec2 snapPixel;    ///< out: whole pixels
    Vec3 pickPoint;    ///< the cursor in world coordinates
    Vec2 cursorPixel;  ///< the caller's own
    int32_t aperture;  ///< the caller's own
    Rect2 pickRect;    ///< the aperture
    int32_t viewport;  ///< out
} SnapRequest;

/// Answers 1 when the entities of a pick, all of one viewport, have a snap point; else 0.
/// Perpendiculars and tangents start at `reference`, and there are none while it is null.
int viewPickSnapByList(ViewRecord* view, SnapRequest* request, const Vec3* reference, int count,
                       const DwgEntId* ids, const int32_t* viewports);

TARVOS_END_C
