#pragma once

// Makes the fonts of a text style of the current drawing those of the shape engine.

#include <cstdint>
#include <string>

#include "database/include/object_id.h"
#include "database/include/shape_engine.h"

/// The text style in which the shape engine draws and measures.
struct KxDbLegacyTextStyle {
    bool isShapeFile = false;
    bool isVertical = false;
    double textSize = 0;
    double widthFactor = 1;
    double oblique = 0;
    int generation = 0;  ///< KxDb::TextGeneration bits
    std::string fontFile;
    std::string bigFontFile;
    KxDbTypeface typeface;

    double tracking = 1;
    /// While set, smioLoadTextStyle takes these values as they stand, and reads no record.
    bool isMeasuring = false;
};

class KxDbLegacyContext;
struct KxDbLegacyState;

// Each of these works on the drawing current in a given context, in use or not, and in that
// context's text style; the forms without a context, in the context in use. The shape engine
// selects the fonts, and it works in the context in use: the context is in use while it does.

/// The text style in which the context draws and measures.
KxDbLegacyTextStyle& kxdbLegacyTextStyle(KxDbLegacyContext& context);
KxDbLegacyTextStyle& kxdbLegacyTextStyle();

/// Reads the style into the context's text style and selects its fonts. Answers 1; 0 for a style
/// that is missing or erased, or whose fonts cannot draw text; -1 for a font that is missing or of
/// the wrong kind.
int smioLoadTextStyle(KxDbLegacyContext& context, int32_t index);
int smioLoadTextStyle(int32_t index);
/// The same for an id. Null is the first style.
int getTextStyle(KxDbLegacyContext& context, KxDbObjectId styleId);
/// The same in the context in use, in whose text style the shape engine draws: for a caller that
/// draws with the shape engine itself, such as a linetype's shapes drawn by the drawing context.
int getTextStyle(KxDbObjectId styleId);
/// Loads a style of the drawing current in the context, as getTextStyle does, into the context in
/// use too, in whose text style the shape engine draws.
int kxdbLoadTextStyleToDraw(KxDbLegacyContext& context, KxDbObjectId styleId);
/// Measures a text as kxdbTextBox does, in the text style of the context.
int kxdbTextBox(KxDbLegacyContext& context, const char* text, double height, bool measureSpaces,
                int length, bool literal);

/// Loads the fonts of every style from `first` on. The host may replace those that are missing.
void smioLoadTextStyles(KxDbLegacyContext& context, int32_t first);

// While caching is on, loading the style that was loaded last costs nothing. The cache is the
// state's.
void smioBeginStyleCaching(KxDbLegacyState& state);
void smioEndStyleCaching(KxDbLegacyState& state);
void smioResetStyleCaches(KxDbLegacyState& state);
void smioResetCurrentStyleCache(KxDbLegacyState& state);
void smioResetCurrentStyleCache();
void smioNoteCurrentStyle(KxDbLegacyContext& context, int32_t index);
bool smioStyleIsCurrent(KxDbLegacyContext& context, int32_t index);

bool kxdbBigFontActive();
bool kxdbUnifontActive();
/// False for a symbol library, and when no font is current.
bool kxdbCurrentFontsCoverText();
/// Also true where a shape file has its '?' stand in.
bool kxdbCurrentFontsHaveChar(int code);

/// The library draws no TrueType fonts: this answers -1.
inline int kxdbLoadTrueTypeFont(const char* /*file*/, const KxDbTypeface& /*typeface*/) {
    return -1;
}
