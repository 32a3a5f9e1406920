#pragma once

// The device that keeps what is drawn in a display list (DEV_DRIVER_DISPLAY_LIST). It draws into a
// buffer, which it copies to its output at each `end`. Its pixels have y upwards. A paint goes so:
//
//     devVelithSetDC(dev, window, surface, surface);
//     if (VelithDLIsValid(view)) {
//         VelithDLZoomWindow(view, &shown);
//         VelithDLDraw(view);
//     } else {
//         VelithDLSetPopulate(view, 1);
//         devClear(dev);
//         viewDwgDraw(view);
//         VelithDLSetValid(view, 1);
//         VelithDLSetPopulate(view, 0);
//     }

#include "viewengine/include/device.h"
#include "viewengine/include/surface_device.h"
#include "viewengine/include/view.h"

TARVOS_BEGIN_C

/// The surfaces stay the caller's. On the screen all three are the one that the window shows.
typedef struct VelithDevLocal {
    DevContext* window;
    DevContext* attributeDC;  ///< is measured
    DevContext* outputDC;     ///< is drawn on
    LongRect pixelWindow;     ///< all corners inclusive
    int32_t colourBits;       ///< 0: as many as the surface has
    uint32_t singleColour;    ///< not 0: a palette reset gives every index the colour of index 0
    struct DLDevice* state;   ///< the device's own; what a caller puts here is not read
} VelithDevLocal;

int devVelith(DevRecord* dev);
/// Null when a module of the graphics system is missing.
DevRecord* devVelithNew(const VelithDevLocal* local);
/// DWG_ERR_ARGUMENT for any other device.
int devVelithSetDC(DevRecord* dev, DevContext* window, DevContext* attributeDC,
                   DevContext* outputDC);

// For any other device these answer -1, or 0 where the answer is a value.

int devVelithResetPalette(DevRecord* dev);
/// Tells the device which view it shows.
int devSetViewHandle(DevRecord* dev, ViewRecord* view);
/// A view that goes away takes with it the display list that it filled on its device, so that the
/// next view of that device fills its own. Nothing happens for another device or another view.
void devForgetView(DevRecord* dev, const ViewRecord* view);

/// Lays the display-list units over the drawing's extents and the view's window. -1 with no view.
int devUpdateDLMaps(DevRecord* dev);
int devInvalidateDLMap(DevRecord* dev);
int devDLMapIsValid(DevRecord* dev);
int devUpdateDwgEyeExtents(DevRecord* dev, double xmin, double ymin, double xmax, double ymax);
/// Half the units that span the drawing, from the next update on. Answers the previous value.
int32_t devSetVelithDLResolution(DevRecord* dev, int32_t resolution);

/// These four update the maps if they are not valid. The way back has single precision.
int devDwgEyeToDL(DevRecord* dev, double x, double y, Vec2* out);
int devDLToDwgEye(DevRecord* dev, double x, double y, Vec2* out);
int devRectDwgEyeToDL(DevRecord* dev, double x0, double y0, double x1, double y1, Rect2* out);
int devRectDLToDwgEye(DevRecord* dev, double x0, double y0, double x1, double y1, Rect2* out);

/// The entities that touch a rectangle of the window's pixels, y downwards, and the viewport of
/// each. Answers how many were written; -1 also when the selection module is missing.
int devVelithPickRectFromDL(DevRecord* dev, const Rect2* rect, int capacity, DwgEntId* handles,
                            int32_t* viewports);

// Through a view. With any other device they do nothing and answer 0, unless they say otherwise.

/// Clears the window and draws the lists. Answers 1.
int VelithDLDraw(ViewRecord* view);
int VelithDLDrawableCount(ViewRecord* view);
/// Whether the lists of the space that shows hold the whole picture.
int VelithDLIsValid(ViewRecord* view);
/// Whether the lists hold every figure that was drawn while they were filled. 0 where copies of
/// a block that painted the pixels of one drawn before were passed over though they would have
/// been filed apart: such lists show no window but the one they were filled for, which is drawn
/// anew instead of replayed.
int VelithDLHoldsEveryFigure(ViewRecord* view);
/// 0 drops every list.
void VelithDLSetValid(ViewRecord* view, int valid);
/// Whether what is drawn is filed too.
void VelithDLSetPopulate(ViewRecord* view, int populate);
/// 1 shows model space, and 0 paper space with its viewports.
void VelithDLSetTilemode(ViewRecord* view, int tilemode);
/// Writes red, green, blue and 0 for each of DEV_COLOUR_COUNT entries.
void VelithDLGetPalette(ViewRecord* view, uint8_t* entries, int* count);

/// These two bring the view's map to the window that valid lists then show. A window beyond the
/// range of the lists, about four times the drawing, is not taken. The first answers 0, and -1 with
/// another device; the second answers 1.
int VelithDLZoomWindow(ViewRecord* view, const Rect2* window);
int VelithDLSetScreenRect(ViewRecord* view, const LongRect* rect);

/// The outline, in eye coordinates, of an entity that carries a link.
typedef struct UrlArea {
    char text[1024];
    uint32_t pointCount;
    Vec2* points;
} UrlArea;

/// Answers their number. They stay the device's, and hold until it draws or they are cleared.
int VelithDLGetUrls(ViewRecord* view, const UrlArea** areas);
void VelithDLClearUrls(ViewRecord* view);

TARVOS_END_C
