#pragma once

// Draws and measures texts and symbols with compiled shape files.
//
// The engine has one current shape font and one current big font, which smioLoadTextStyle or
// KxGiTextStyle::loadStyleRec choose, and one pen. To draw: shpset, then any number of shdraw and
// shtext, then pop the model transform that shpset pushed.

#include <cstdint>
#include <string>

#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"

class KxDbShapeFont;
class KxGiWorldDraw;

/// A TrueType face. The engine draws none: it takes the alternate font instead.
struct KxDbTypeface {
    static constexpr int32_t kDefaultCharSet = 1;

    std::string name;
    bool bold = false;
    bool italic = false;
    int32_t charSet = kDefaultCharSet;
    int32_t pitchAndFamily = 0;
};

struct KxDbTextExtents {
    KxGePoint2d minimum;
    KxGePoint2d maximum;
};

namespace KxDb {

/// What kinds of font a caller accepts.
enum FontKinds {
    kAnyFont = 0,
    kTextFont = 1,
    kSymbolLibrary = 2,
    kBigFont = 4,
    kNoAlternateFont = 8,
};

enum FontLoadResult {
    kFontSubstituted = -1,  ///< mapped, replaced by the alternate font, or found elsewhere
    kFontNotLoaded = 0,
    kFontLoaded = 1,
    kFontIsBig = 2,  ///< a big font where a text font was asked for, in code-page mode 2
};

enum TextGeneration { kTextBackward = 2, kTextUpsideDown = 4 };

}  // namespace KxDb

/// Loads a font, makes it current and enters it in the current drawing's font table. An empty name
/// drops the current big font, or for kTextFont the current shape font.
KxDb::FontLoadResult shloadfont(const char* name, int kinds, bool askHost = false,
                                const KxDbTypeface* typeface = nullptr);

/// The file name of the current shape font, or big font; empty when there is none.
const char* kxdbCurrentFontName();
const char* kxdbCurrentBigFontName();

/// The current font that has a shape, or else one that has '?' unless the shape font is a symbol
/// library. Null if there is none; the glyphs of a unifont do not count.
const KxDbShapeFont* shfind(int number);
const KxDbShapeFont* shfindbig(int number);

/// The name of the shape that would be drawn for a number. Answers 0, or -1 and an empty name.
int shname(int number, std::string& name);

/// The lowest number whose shape in the current shape font has that name, in any case; else 0.
int kxdbShapeNumber(const char* name);

/// Whether a byte begins a two-byte character in the current fonts.
bool shisleadbyte(int byte);

/// Whether the text at hand is TrueType text.
bool is_tt_text();

/// Places what is drawn next, at a point of the plane of the normal (null is the z axis).
/// `generation` holds KxDb::TextGeneration bits. With a target this always pushes one model
/// transform, which the caller pops. With `planeOnly`, the pen starts at the insertion point as it
/// would lie without the target's model transform.
int shpset(double rotation, double height, const KxGePoint3d& insertion, double widthFactor,
           double oblique, int generation, const KxGeVector3d* normal, double elevation,
           KxGiWorldDraw* draw, bool planeOnly = false);

/// Draws one shape and leaves the pen at its end. Answers 0, or -1 after a message.
int shdraw(int number, bool isUnicode, KxGiWorldDraw* draw);

/// Draws a text, or only counts it. The length may be -1; a literal text has no "%%" sequences.
/// Answers the number of characters, but 0 when it drew a literal text and -1 for TrueType text.
int shtext(const char* text, bool drawing, int length, bool literal, KxGiWorldDraw* draw);

/// Where the pen stands, in the target's world coordinates.
KxGePoint3d kxdbShapePen();

/// Measures a text at the origin in the engine's current text style, and leaves the box in
/// kxdbTextExtents. Answers 0, or -1 and a box of zeros when the text leaves no mark or the style
/// cannot be loaded. The box does not depend on the target, which may be null.
int kxdbTextBox(const char* text, double height, bool measureSpaces, int length, bool literal,
                KxGiWorldDraw* draw = nullptr);

/// The same for one shape of the current fonts.
int kxdbShapeBox(int number, double height, double widthFactor, double oblique);

KxDbTextExtents& kxdbTextExtents();

/// While tracking is on, the advance of each character after the first is multiplied by the
/// tracking of the current text style.
void kxdbSetTextTracking(bool on);

/// Has `to` serve for the font or typeface `from`, whose folder does not count. Answers 1, or 0 for
/// a name that is empty or longer than 259 characters.
extern "C" int addMapping(const char* from, const char* to);
