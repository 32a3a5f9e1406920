#pragma once

// The engine's cache of shape fonts, which all drawings share. A font is known by its file name as
// a text style writes it, or by the replacement that the font map has for that name.

#include "viewengine/include/basics.h"
#include "viewengine/include/entity_record.h"

TARVOS_BEGIN_C

/// Belongs to the cache, and is valid until a call that frees fonts.
typedef struct ShxFont ShxFont;

/// Binds a font to each of the drawing's text styles. A path that is given, and the handler,
/// become the engine's. Answers DWG_STOPPED when the handler stopped it. A style whose font is
/// missing or damaged stays unbound, and its texts are drawn in the default font.
int dwgShxLoad(DwgRecord* dwg, const char* searchPath, FileMissingHandler handler);
/// The binding alone.
int dwgTstyleLoadFonts(DwgRecord* dwg, const char* searchPath, FileMissingHandler handler);
/// Gives back the fonts of the styles that are marked DWG_TSTYLE_FONT_BOUND.
int dwgTstyleFreeFonts(DwgRecord* dwg);
/// Frees the fonts that no style holds, but never the default font.
int dwgShxFree(void);
int dwgShxCacheFree(void);

/// These two answer null when there is no such font.
const ShxFont* dwgShxGet(const char* name);
const ShxFont* dwgShxDefault(void);
/// An empty name removes the default font. After DWG_ERR_OPEN, for a file that is missing or
/// damaged, the previous one is still there. Without a default font, text is drawn in the program's
/// txt.shx.
int dwgShxDefaultLoad(const char* fileName);
/// `name` holds DWG_MAX_PATH characters.
int dwgShxGetDefault(char* name);

/// Writes the name of a SHAPE's shape into DWG_TEXT_SIZE characters, and answers 0 when it has one.
int dwgShapeName(DwgRecord* dwg, const DwgEntRecord* shape, char* name);
/// Gives a SHAPE the number and the style of the shape of that name, or answers DWG_ERR_NOT_FOUND.
int dwgShapeFind(DwgRecord* dwg, DwgEntRecord* shape, const char* name);

/// The index of the style of that name. One that is added has the name for its font file as well.
int dwgTstyleFindOrAdd(DwgRecord* dwg, const char* name);
/// DWG_KEEP leaves a field of an added style at its default.
int dwgTstyleFindOrAddEx(DwgRecord* dwg, const char* name, const char* bigFont, int flags,
                         int generation, double height, double widthFactor, double oblique);

TARVOS_END_C
