#pragma once

// Plot files and their views. An object of the wrong kind, or null, answers DWG_ERR_ARGUMENT.

#include "viewengine/include/view.h"

TARVOS_BEGIN_C

/// A plot file, open until it is freed.
typedef struct HpglRecord HpglRecord;

enum {
    HPGL_MAX_PENS = 256,
    /// The colour of a pen that loads its own red, green and blue into the device's palette.
    HPGL_OWN_COLOUR = -1,
    /// The kind of plotter whose P1 and P2 do not follow from its limits.
    HPGL_DEVICE_DESKTOP = 6
};

/// Use-counted. The first use sets the pen count to HPGL_MAX_PENS.
int hpglInit(void);
int hpglTerm(void);
/// Sets the plotter of the views that are made from now on. A count that is not above 0, and null
/// limits, stay as they are.
int viewHpglSetDevice(int penCount, int deviceKind, const LongRect* hardClip);

/// 1 for a plot file, 0 for any other, -1 when it cannot be opened.
int hpglFileIdentify(const char* fileName);
/// Null when the file cannot be opened. The value is the caller's own.
HpglRecord* hpglLoad(const char* fileName, uintptr_t callerValue);
int hpglFree(HpglRecord* plot);
/// `buffer` holds DWG_MAX_PATH characters.
int hpglGetFileName(const HpglRecord* plot, char* buffer);

/// A view keeps the plotter's state from draw to draw. These two answer null on failure.
ViewRecord* viewHpglNew(HpglRecord* plot, DevRecord* dev, MapRecord* map);
/// A null plot, device or map stands for the view's own.
ViewRecord* viewHpglDuplicate(const ViewRecord* view, HpglRecord* plot, DevRecord* dev,
                              MapRecord* map);
int viewHpglFree(ViewRecord* view);

/// The area that the plot covers, in plotter units: the plotter's limits, grown by every draw.
int viewHpglGetRange(const ViewRecord* view, Rect2* range);
/// Makes the range the window of the view's map.
int viewHpglRange(ViewRecord* view);
/// Answers the result of the file's last command, which is -1 for the end of a page;
/// DWG_ERR_UNSUPPORTED_COMMAND when some were passed over; or the abort handler's answer.
int viewHpglDraw(ViewRecord* view);

/// 0 for what is no plot view.
int viewHpglPenCount(const ViewRecord* view);
/// A width or a style of 0 stays as it is. A pen of colour 0 draws no lines.
int viewHpglSetPen(ViewRecord* view, int pen, int32_t colour, int width, int style, uint8_t flag);
/// Any of the results may be null.
int viewHpglGetPen(const ViewRecord* view, int pen, int32_t* colour, int* width, int* style,
                   uint8_t* flag);

TARVOS_END_C
