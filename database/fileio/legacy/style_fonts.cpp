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
KxDbObjectId styleIdAt(const KxDbLegacyState& legacy, int32_t index) {
    KxDbObjectId id;
    KxDbDatabase* drawing = legacy.currentDrawing;
    if (drawing) kxdbLookupIdFromIndex(id, index, KxDb::kTextStyleIndex, drawing);
    return id;
}

bool readStyle(KxDbLegacyContext& context, int32_t index) {
    const KxDbObjectId id = styleIdAt(context.state(), index);
    const auto* record = id && !id.isErased() ? kxdbPeek<KxDbTextStyleTableRecord>(id) : nullptr;
    if (!record) return false;

    const KxDbImpTextStyleTableRecord& values = *record->imp();
    const KxDbStyleFace face =
        values.isFontDataPending ? values.faceInXData().value_or(KxDbStyleFace()) : values.face;
    KxDbLegacyTextStyle& style = context.textStyle();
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

int selectFontsInUse(const KxDbLegacyTextStyle& style) {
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

/// The shape engine selects its fonts in the text style and the font table of the context in use,
/// so the context is in use while it does.
int selectFonts(KxDbLegacyContext& context) {
    const KxDbLegacyContext::Use use(context);
    return selectFontsInUse(context.textStyle());
}

void loadOrSubstituteFonts(KxDbLegacyContext& context) {
    const KxDbLegacyContext::Use use(context);
    loadOrSubstituteFonts(context.textStyle());
}

void loadAlternateFont(KxDbLegacyContext& context, const char* alternate) {
    const KxDbLegacyContext::Use use(context);
    shloadfont(alternate, KxDb::kAnyFont, true);
}

}  // namespace

KxDbLegacyTextStyle& kxdbLegacyTextStyle() {
    return kxdbLegacyContext().textStyle();
}

KxDbLegacyTextStyle& kxdbLegacyTextStyle(KxDbLegacyContext& context) {
    return context.textStyle();
}

int smioLoadTextStyle(KxDbLegacyContext& context, int32_t index) {
    if (smioStyleIsCurrent(context, index)) return kStyleReady;
    smioResetCurrentStyleCache(context.state());

    if (!context.textStyle().isMeasuring && !readStyle(context, index)) return kStyleUnusable;
    const int result = selectFonts(context);
    if (result == kStyleReady) smioNoteCurrentStyle(context, index);
    return result;
}

int smioLoadTextStyle(int32_t index) {
    return smioLoadTextStyle(kxdbLegacyContext(), index);
}

int getTextStyle(KxDbLegacyContext& context, KxDbObjectId styleId) {
    int32_t index = 0;
    if (styleId) kxdbLookupIndexFromId(index, styleId, KxDb::kTextStyleIndex);
    return smioLoadTextStyle(context, index);
}

int getTextStyle(KxDbObjectId styleId) {
    return getTextStyle(kxdbLegacyContext(), styleId);
}

int kxdbLoadTextStyleToDraw(KxDbLegacyContext& context, KxDbObjectId styleId) {
    KxDbLegacyContext& inUse = kxdbLegacyContext();
    if (&context == &inUse) return getTextStyle(context, styleId);

    const int result = getTextStyle(context, styleId);
    inUse.textStyle() = context.textStyle();
    // The fonts selected are no longer those of the style that the context in use loaded last.
    smioResetCurrentStyleCache(inUse.state());
    return result;
}

int kxdbTextBox(KxDbLegacyContext& context, const char* text, double height, bool measureSpaces,
                int length, bool literal) {
    // The shape engine measures in the text style and the fonts of the context in use.
    const KxDbLegacyContext::Use use(context);
    return kxdbTextBox(text, height, measureSpaces, length, literal);
}

void smioLoadTextStyles(KxDbLegacyContext& context, int32_t first) {
    smioRebuildLayerCache(context);
    const char* alternate = kxdbFontAlt();
    const bool hasAlternate = alternate && *alternate;
    if (hasAlternate) loadAlternateFont(context, alternate);

    const KxDbLegacyState& legacy = context.state();
    for (int32_t index = first; styleIdAt(legacy, index); ++index) {
        if (styleIdAt(legacy, index).isErased()) continue;
        if (smioLoadTextStyle(context, index) == kFontMissing || hasAlternate) {
            loadOrSubstituteFonts(context);
        }
    }
}

void smioBeginStyleCaching(KxDbLegacyState& state) {
    state.styleCache = {.isOn = true};
}

void smioEndStyleCaching(KxDbLegacyState& state) {
    state.styleCache = {};
}

void smioResetStyleCaches(KxDbLegacyState& state) {
    state.styleCache.forget();
}

void smioResetCurrentStyleCache(KxDbLegacyState& state) {
    state.styleCache.styleIndex = -1;
}

void smioResetCurrentStyleCache() {
    smioResetCurrentStyleCache(kxdbLegacy());
}

void smioNoteCurrentStyle(KxDbLegacyContext& context, int32_t index) {
    KxDbLegacyStyleCache& cache = context.state().styleCache;
    if (cache.isOn) cache.styleIndex = context.textStyle().isMeasuring ? -1 : index;
}

bool smioStyleIsCurrent(KxDbLegacyContext& context, int32_t index) {
    const KxDbLegacyStyleCache& cache = context.state().styleCache;
    return cache.isOn && !context.textStyle().isMeasuring && index >= 0 &&
           index == cache.styleIndex;
}
