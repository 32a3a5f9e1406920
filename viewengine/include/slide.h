#pragma once

// Slide files and their views. An object of the wrong kind, or null, answers DWG_ERR_ARGUMENT.

#include "viewengine/include/view.h"

TARVOS_BEGIN_C

/// The vectors and filled areas of one screen, read from the file at every draw.
typedef struct SldRecord SldRecord;

/// Use-counted.
int sldInit(void);
int sldTerm(void);

/// 1 for a slide, 0 for any other file, -1 when it cannot be opened.
int sldFileIdentify(const char* fileName);
/// Leaves the file open. Null when it cannot be opened. The value is the caller's own.
SldRecord* sldLoad(const char* fileName, uintptr_t callerValue);
int sldClose(SldRecord* slide);
int sldReopen(SldRecord* slide);
int sldFree(SldRecord* slide);
int sldGetExtents(const SldRecord* slide, Vec3* min, Vec3* max);
/// `buffer` holds DWG_MAX_PATH characters.
int sldGetFileName(const SldRecord* slide, char* buffer);

/// Gives the slide's aspect to the parent of the map. Null on failure.
ViewRecord* viewSldNew(SldRecord* slide, DevRecord* dev, MapRecord* map);
int viewSldFree(ViewRecord* view);
/// The slide's own pixels.
int viewSldGetRange(const ViewRecord* view, Rect2* range);
/// Makes the range the window of the view's map.
int viewSldRange(ViewRecord* view);
/// The file must be open. Answers 0, the abort handler's answer, or -1 for a file that is cut
/// short.
int viewSldDraw(ViewRecord* view);

TARVOS_END_C
