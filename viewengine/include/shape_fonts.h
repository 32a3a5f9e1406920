#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entity_record.h"

TARVOS_BEGIN_C

/// Binds a font to each of the drawing's text styles. A path that is given, and the handler,
/// become the engine's. Answers DWG_STOPPED when the handler stopped it.
int dwgShxLoad(DwgRecord* dwg, const char* searchPath, FileMissingHandler handler);
/// Gives back the fonts of the styles that are marked DWG_TSTYLE_FONT_BOUND.
int dwgTstyleFreeFonts(DwgRecord* dwg);
int dwgShxCacheFree(void);
/// Loads the font that stands in for those that are missing.
int dwgShxDefaultLoad(const char* path);
/// Writes the name of a SHAPE's shape into DWG_TEXT_SIZE characters, and answers 0 when it has one.
int dwgShapeName(DwgRecord* dwg, const DwgEntRecord* shape, char* name);

TARVOS_END_C
