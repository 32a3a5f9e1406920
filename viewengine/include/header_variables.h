#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/linear_algebra.h"
#include "viewengine/include/tables.h"

TARVOS_BEGIN_C

/// Reads a variable by its name, in any case and with or without "$", and answers the value's
/// size or the text's length; 0 for a variable that the drawing does not have. CELTYPE, CLAYER,
/// TEXTSTYLE, UCSNAME, PUCSNAME and DIMSTYLE are names, HANDSEED is hexadecimal text, and MENU a
/// text of up to 255 characters. Any other is the raw value as the R12 header holds it.
int dwgGetHeaderVar(DwgRecord* dwg, const char* name, void* buffer);
int dwgSetHeaderVar(DwgRecord* dwg, const char* name, const void* value);

/// The header as a file holds it. When `*size` is too small it is corrected, and -1 answered.
int dwgGetHeaderBlock(const DwgRecord* dwg, void* buffer, int* size);
/// Takes the variables, and nothing else, from a header block.
int dwgSetHeaderBlock(DwgRecord* dwg, const void* buffer, int size);

enum DwgSpace { DWG_MODEL_SPACE = 0, DWG_PAPER_SPACE = 1 };

int dwgGetExtents(const DwgRecord* dwg, int space, Vec3* minimum, Vec3* maximum);
int dwgSetExtents(DwgRecord* dwg, int space, const Vec3* minimum, const Vec3* maximum);

/// The view of the sheet's own viewport, or of "*ACTIVE". Without "*ACTIVE" the header's view is
/// given, with -1 for a drawing that should have had one.
int dwgGetDefaultView(DwgRecord* dwg, int paper, DwgViewBlock* view);
int dwgSetStartView(DwgRecord* dwg, int paper);
int dwgGetStartView(DwgRecord* dwg, int* paper, DwgViewBlock* view);

TARVOS_END_C
