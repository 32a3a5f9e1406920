#pragma once

// The fonts that are loaded in place of those that drawings name. A font is known by its file name
// without the folder, in any case. Buffers hold DWG_MAX_PATH characters.

#include "viewengine/include/basics.h"

TARVOS_BEGIN_C

/// An earlier entry for the font goes, and the new one is the last. Answers 1.
int dwgFontMapAdd(const char* fontName, const char* replacement);
/// These three answer 0, and change nothing, when there is no such entry.
int dwgFontMapDelete(const char* fontName);
int dwgFontMapGet(int position, char* fontName, char* replacement);
/// A name without an extension is looked up with ".shx".
int dwgFontMapGetReplacement(const char* fontName, char* replacement);
int dwgFontMapGetSize(void);
int dwgFontMapReset(void);

TARVOS_END_C
