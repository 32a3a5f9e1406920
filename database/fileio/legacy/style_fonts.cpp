#include "database/core/legacy/style_fonts.h"

#include "database/core/legacy/layer_services.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/search_path.h"
#include "database/include/shape_engine.h"
#include "database/tables/text_style_record_impl.h"
#include "database/vectorize/fonts/current_fonts.h"

namespace {

constexpr int kStyleReady = 1;
constexpr int kStyleUnusable = 0;
constexpr int kFontMissing = -1;

/// Null past the end of the table.
KxDbObjectId styleIdAt(int32_t index) {
    KxDbObjectId id;
    if (kxdbCurDwg()) kxdbLookupIdFromIndex(id, index, KxDb::kTextStyleIndex, kxdbCurDwg());
    return id;
}

bool readStyle(int32_t index) {
    const KxDbObjectId id = styleIdAt(index);
    const auto* record = id && !id.isErased() ? kxdbPeek<KxDbTextStyleTableRecord>(id) : nullptr;
    if (!record) return false;

    const KxDbImpTextStyleTableRecord& values = *record->imp();
    const KxDbStyleFace face =
        values.isFontDataPending ? values.faceInXData().value_or(KxDbStyleFace()) : values.face;
    KxDbLegacyTextStyle& style = kxdbLegacyTextStyle();
    style.isShapeFile = values.isShapeFile;
    style.isVertical = values.isVertical;
    style.textSize = values.textSize;
    style.widthFactor = values.xScale;
    style.oblique = values.obliquingAngle;
    style.generation = values.flagBits;
    style.fontFile = values.fileName;
    style.bigFontFile = values.bigFontFileName;
    style.typeface = {face.name, face.isBold, face.isItalic, face.characterSet,
                      face.pitchAndFamily};
    return true;
}

int kindsOf(const KxDbLegacyTextStyle& style) {
    return style.isShapeFile ? KxDb::kSymbolLibrary : KxDb::kTextFont;
}

bool selectSubstitute(const KxDbLegacyTextStyle& style) {
    if (shfontlookup(style.fontFile.c_str()) > 0) return true;
    return !style.typeface.name.empty() &&
           shloadfont(" ", KxDb::kAnyFont, false, &style.typeface) != KxDb::kFontNotLoaded;
}

bool selectShapeFont(const KxDbLegacyTextStyle& style) {
    if (style.fontFile.empty()) return true;

    const std::string file = kxdbFontFileName(style.fontFile);
    const KxDbFontEntry known = smioFindFontEntry(file);
    if (!known) return shloadfont(file.c_str(), kindsOf(style)) != KxDb::kFontNotLoaded;
    if (known->isSymbolLibrary() != style.isShapeFile) return false;
    shselect(known);
    return true;
}

bool selectBigFont(const KxDbLegacyTextStyle& style) {
    if (style.isShapeFile || style.bigFontFile.empty()) return true;
    const std::string file = kxdbFontFileName(style.bigFontFile);
    return shloadfont(file.c_str(), KxDb::kBigFont) != KxDb::kFontNotLoaded;
}

int selectFonts(const KxDbLegacyTextStyle& style) {
    kxdbCurrentFonts().bigFont.reset();
    if (selectSubstitute(style)) {
        selectBigFont(style);
        return kStyleReady;
    }
    if (!selectShapeFont(style) || !selectBigFont(style)) return kFontMissing;
    if (style.isShapeFile && !style.fontFile.empty()) return kStyleReady;
    return kxdbCurrentFontsCoverText() ? kStyleReady : kStyleUnusable;
}

/// The substitutes are noted in the font map and the font table: the style keeps its names.
void loadOrSubstituteFonts(const KxDbLegacyTextStyle& style) {
    if (!style.typeface.name.empty()) {
        shloadfont(" ", KxDb::kAnyFont, false, &style.typeface);
    } else if (!style.fontFile.empty()) {
        shloadfont(style.fontFile.c_str(), kindsOf(style), true);
    }
    if (!style.bigFontFile.empty()) shloadfont(style.bigFontFile.c_str(), KxDb::kBigFont, true);
}

}  // namespace

KxDbLegacyTextStyle& kxdbLegacyTextStyle() {
    return kxdbLegacyContext().textStyle();
}

int smioLoadTextStyle(int32_t index) {
    if (smioStyleIsCurrent(index)) return kStyleReady;
    smioResetCurrentStyleCache();

    const KxDbLegacyTextStyle& style = kxdbLegacyTextStyle();
    if (!style.isMeasuring && !readStyle(index)) return kStyleUnusable;
    const int result = selectFonts(style);
    if (result == kStyleReady) smioNoteCurrentStyle(index);
    return result;
}

int getTextStyle(KxDbObjectId styleId) {
    int32_t index = 0;
    if (styleId) kxdbLookupIndexFromId(index, styleId, KxDb::kTextStyleIndex);
    return smioLoadTextStyle(index);
}

KxDbLegacyTextStyle& kxdbLegacyTextStyle(KxDbLegacyContext& context) {
    return context.textStyle();
}

int smioLoadTextStyle(KxDbLegacyContext& context, int32_t index) {
    const KxDbLegacyContext::Use use(context);
    return smioLoadTextStyle(index);
}

int getTextStyle(KxDbLegacyContext& context, KxDbObjectId styleId) {
    const KxDbLegacyContext::Use use(context);
    return getTextStyle(styleId);
}

int kxdbLoadTextStyleToDraw(KxDbLegacyContext& context, KxDbObjectId styleId) {
    KxDbLegacyContext& inUse = kxdbLegacyContext();
    if (&context == &inUse) return getTextStyle(styleId);

    const int result = getTextStyle(context, styleId);
    inUse.textStyle() = context.textStyle();
    // The fonts selected are no longer those of the style that the context in use loaded last.
    smioResetCurrentStyleCache();
    return result;
}

int kxdbTextBox(KxDbLegacyContext& context, const char* text, double height, bool measureSpaces,
                int length, bool literal) {
    const KxDbLegacyContext::Use use(context);
    return kxdbTextBox(text, height, measureSpaces, length, literal);
}

void smioLoadTextStyles(int32_t first) {
    smioRebuildLayerCache();
    const char* alternate = kxdbFontAlt();
    const bool hasAlternate = alternate && *alternate;
    if (hasAlternate) shloadfont(alternate, KxDb::kAnyFont, true);

    for (int32_t index = first; styleIdAt(index); ++index) {
        if (styleIdAt(index).isErased()) continue;
        if (smioLoadTextStyle(index) == kFontMissing || hasAlternate) {
            loadOrSubstituteFonts(kxdbLegacyTextStyle());
        }
    }
}

void smioBeginStyleCaching() {
    kxdbLegacy().styleCache = {.isOn = true};
}

void smioEndStyleCaching() {
    kxdbLegacy().styleCache = {};
}

void smioResetStyleCaches() {
    kxdbLegacy().styleCache.forget();
}

void smioResetCurrentStyleCache() {
    kxdbLegacy().styleCache.styleIndex = -1;
}

void smioNoteCurrentStyle(int32_t index) {
    KxDbLegacyStyleCache& cache = kxdbLegacy().styleCache;
    if (cache.isOn) cache.styleIndex = kxdbLegacyTextStyle().isMeasuring ? -1 : index;
}

bool smioStyleIsCurrent(int32_t index) {
    const KxDbLegacyStyleCache& cache = kxdbLegacy().styleCache;
    return cache.isOn && !kxdbLegacyTextStyle().isMeasuring && index >= 0 &&
           index == cache.styleIndex;
}
