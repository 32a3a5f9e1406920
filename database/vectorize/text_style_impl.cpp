/*
 * Keeps a text style's values within range and carries them to the legacy text engine, whose state
 * is global. A style names its font either by typeface or by file, and loadStyleRec prefers the
 * typeface when it has a name. Loading writes the style into the engine and leaves it there,
 * whereas measure borrows the engine and restores it afterwards. Typefaces are stored under their
 * English name and turned into the local name on the way out.
 */
#include "database/vectorize/text_style_impl.h"

#include <algorithm>
#include <cmath>

#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/style_fonts.h"
#include "database/include/gi_text_style.h"
#include "database/include/memory.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/font_catalog.h"
#include "database/runtime/symbol_name.h"
#include "platform/system/ascii.h"

namespace {

constexpr double kMaxOblique = 1.4835298641951802;         // 85 degrees
// Together with kMaxOblique this admits slants given as a positive turn: 350 degrees, which is
// -10, passes because it is at least 275.
constexpr double kMinBackwardOblique = 4.799655442984406;  // 275 degrees
constexpr double kMinTracking = 0.75;
constexpr double kMaxTracking = 4;

/// Loads one of a style's two fonts into the engine, and answers the bit for how that went.
int32_t loadFont(std::optional<std::string>& name, bool isBig, std::string& engineName) {
    // A style without this font is no failure, and engineName stays as handValuesToEngine cleared
    // it.
    if (!name || name->empty()) return 0;

    // The name is set before the load, so the engine record carries it even when the font turns
    // out to be missing.
    engineName = *name;
    const auto result = shloadfont(name->c_str(), isBig ? KxDb::kBigFont : KxDb::kAnyFont);
    if (result == KxDb::kFontLoaded) return 0;

    const char* loadedName = isBig ? kxdbCurrentBigFontName() : kxdbCurrentFontName();
    // A substitute that bears the requested name counts as missing, since there is no other name
    // to take over.
    if (result != KxDb::kFontSubstituted || *name == loadedName) {
        return isBig ? KxGiTextStyle::kBigFontMissing : KxGiTextStyle::kFontMissing;
    }
    // The style adopts the substitute's name, so the next load asks for that font directly.
    name = engineName = loadedName;
    return isBig ? KxGiTextStyle::kBigFontReplaced : KxGiTextStyle::kFontReplaced;
}

}  // namespace

KxGiImpTextStyle::KxGiImpTextStyle() : textSize(kxdbLegacy().header.textsize) {}

void KxGiImpTextStyle::setTextSize(double size) {
    // A comparison with NaN is false, so NaN is ignored like 0 and negative sizes.
    if (size > 0) textSize = size;
}

void KxGiImpTextStyle::setXScale(double scale) {
    xScale = scale > 0 ? scale : 1;
}

void KxGiImpTextStyle::setObliquingAngle(double angle) {
    // An angle of 90 degrees lies between the two limits and becomes 0 instead of keeping the
    // earlier angle. The sign does not matter, as the absolute value is tested.
    const bool isValid = std::abs(angle) <= kMaxOblique || std::abs(angle) >= kMinBackwardOblique;
    obliquingAngle = isValid ? angle : 0;
}

void KxGiImpTextStyle::setTrackingPercent(double tracking) {
    // Values outside 0.75 to 4 leave the earlier tracking in place.
    if (tracking >= kMinTracking && tracking <= kMaxTracking) trackingPercent = tracking;
}

void KxGiImpTextStyle::setFileName(const char* name) {
    // The typeface is dropped even for a null name, which otherwise keeps the old file name. If it
    // stayed, loadStyleRec would go on preferring it to the file.
    m_typeface = {};
    m_hasTypeface = false;
    if (!name) return;

    fileName = std::string(name);
    if (!platform::endsWithNoCase(*fileName, ".ttf")) return;

    KxFontCatalog& catalog = KxFontCatalog::instance();
    std::string face;
    // If the catalog does not know the file, the typeface name stays empty and loadStyleRec loads
    // the font by its file name.
    m_hasTypeface = catalog.lookupFontFile(*fileName, face, m_typeface.bold, m_typeface.italic);
    if (m_hasTypeface) m_typeface.name = catalog.englishFaceName(face);
}

void KxGiImpTextStyle::setBigFontFileName(const char* name) {
    if (name) bigFontFileName = std::string(name);
}

Ozra::ErrorStatus KxGiImpTextStyle::setStyleName(const char* name) {
    if (!name) {
        styleName.reset();
        return Ozra::eOk;
    }
    std::string upper = name;
    // The name needs room for its terminating zero, hence >= and not >. Both refusals return
    // before styleName is touched, so the earlier name survives.
    if (upper.size() >= kSymbolNameBufferSize) return Ozra::eStringTooLong;
    upperCaseDwgString(upper);
    if (!validSymbolName(upper.c_str(), true)) return Ozra::eInvalidInput;

    styleName = std::move(upper);
    return Ozra::eOk;
}

void KxGiImpTextStyle::setFont(const char* typeface, bool bold, bool italic, int32_t charSet,
                               int32_t pitchAndFamily) {
    // This flag tells a null typeface from an empty one, as both leave the stored name empty; font
    // uses it to give back the same kind.
    m_hasTypeface = typeface != nullptr;
    m_typeface = {"", bold, italic, charSet, pitchAndFamily};
    if (typeface && *typeface)
        m_typeface.name = KxFontCatalog::instance().englishFaceName(typeface);
}

Ozra::ErrorStatus KxGiImpTextStyle::font(char*& typeface, bool& bold, bool& italic,
                                         int32_t& charSet, int32_t& pitchAndFamily) const {
    bold = m_typeface.bold;
    italic = m_typeface.italic;
    charSet = m_typeface.charSet;
    pitchAndFamily = m_typeface.pitchAndFamily;
    if (m_typeface.name.empty()) return newString(m_hasTypeface ? "" : nullptr, typeface);
    return newString(KxFontCatalog::instance().localFaceName(m_typeface.name).c_str(), typeface);
}

void KxGiImpTextStyle::handValuesToEngine() const {
    KxDbLegacyTextStyle& engine = kxdbLegacyTextStyle();
    engine.fontFile.clear();
    engine.bigFontFile.clear();
    engine.typeface = {};
    engine.tracking = trackingPercent;
    // Just these two bits are rewritten; the other generation bits belong to the engine and must
    // survive.
    engine.generation &= ~(KxDb::kTextBackward | KxDb::kTextUpsideDown);
    if (backward) engine.generation |= KxDb::kTextBackward;
    if (upsideDown) engine.generation |= KxDb::kTextUpsideDown;
    engine.isShapeFile = false;
    engine.isVertical = vertical;
    engine.textSize = textSize;
    engine.widthFactor = xScale;
    engine.oblique = obliquingAngle;
}

int32_t KxGiImpTextStyle::loadStyleRec() {
    smioResetCurrentStyleCache();
    // This must come before the fonts, because it clears the file names and the typeface that the
    // code below fills in.
    handValuesToEngine();

    KxDbLegacyTextStyle& engine = kxdbLegacyTextStyle();
    if (!m_typeface.name.empty()) {
        engine.typeface = m_typeface;
        engine.typeface.name = KxFontCatalog::instance().localFaceName(m_typeface.name);
        // A typeface load ends here without touching either font file, and returns the low byte of
        // the engine's own result, not the bits that loadFont gives.
        return static_cast<uint8_t>(shloadfont(" ", KxDb::kAnyFont, false, &engine.typeface));
    }

    int32_t result = loadFont(fileName, false, engine.fontFile);
    result |= loadFont(bigFontFileName, true, engine.bigFontFile);
    // The big font of the style before must not take this style's characters.
    if (engine.bigFontFile.empty()) shloadfont("", KxDb::kBigFont);

    // A replaced font still counts as loaded; one missing font is enough to withhold kFontsLoaded.
    const bool failed = result & (KxGiTextStyle::kFontMissing | KxGiTextStyle::kBigFontMissing);
    return failed ? result : result | KxGiTextStyle::kFontsLoaded;
}

KxDbTextExtents KxGiImpTextStyle::measure(const char* text, bool measureSpaces, int32_t length,
                                          bool raw, KxGiWorldDraw* draw) const {
    constexpr double kUnderlineHeight = -0.2;
    constexpr double kOverlineHeight = 1.2;

    KxDbLegacyTextStyle& engine = kxdbLegacyTextStyle();
    // The whole record is copied, so the changes below, isMeasuring included, vanish when it is
    // put back. The fonts are not set here: the text is measured with those the engine holds.
    const KxDbLegacyTextStyle saved = engine;
    engine.generation &= ~(KxDb::kTextBackward | KxDb::kTextUpsideDown);
    engine.oblique = obliquingAngle;
    engine.widthFactor = xScale;
    engine.tracking = trackingPercent;
    engine.isMeasuring = true;
    kxdbSetTextTracking(trackingPercent != 1);
    // The box is taken at text size 1 and scaled by textSize below, which is why the line heights
    // above are fractions of the text size.
    kxdbTextBox(text, 1, measureSpaces, length, raw, draw);
    kxdbSetTextTracking(false);
    engine = saved;

    KxDbTextExtents& box = kxdbTextExtents();
    // At text size 5 an underline lowers the bottom to at least -0.2 * 5 = -1, and an overline
    // lifts the top to 1.2 * 5 = 6 or more.
    if (underlined) box.minimum.y = std::min(box.minimum.y, kUnderlineHeight);
    if (overlined) box.maximum.y = std::max(box.maximum.y, kOverlineHeight);
    box.minimum *= textSize;
    box.maximum *= textSize;
    return box;
}
