/*
 * Keeps the process-wide cache of SHX fonts and connects text styles with it. Loading goes through
 * a drawing's styles, looks up their font names by way of the font map, reads what is not cached
 * yet and marks the styles whose main font was found. Drawing asks cachedFonts, which remembers
 * its last answer as raw pointers into the cache. Code that removes or replaces a cached font must
 * therefore call noteFontChange, or that answer would point to a freed font. Shape names are
 * resolved through the same cache.
 */
#include "viewengine/render/text/font_cache.h"

#include <utility>

#include "platform/system/paths.h"
#include "viewengine/include/bridge.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/engine_state.h"
#include "viewengine/model/files/file_search.h"
#include "viewengine/model/fixed_text.h"
#include "viewengine/render/text/font_search.h"
#include "viewengine/render/text/text_measure.h"

using namespace tarvos;

namespace {

// 64 MiB. A larger file is treated like one that cannot be read.
constexpr uint64_t kMaxFontFileSize = 64 << 20;
/// Comes with the program, in its folder.
constexpr std::string_view kBuiltInFont = "txt.shx";

struct FontCache {
    std::unique_ptr<ShxFont> defaultFont;
    /// Draws what no other font can, and is known by no name.
    std::unique_ptr<ShxFont> builtInFont;
    // Set at the first attempt, whether it succeeds or not, so that a missing file is not sought
    // again for later texts. Clearing the whole cache resets it.
    bool hasLookedForBuiltInFont = false;
    std::vector<std::unique_ptr<ShxFont>> fonts;

    // The built-in font does not count: with nothing else loaded, the shape functions still report
    // that there is no shape file.
    bool isEmpty() const { return !defaultFont && fonts.empty(); }

    // Compares without regard to case and does not consult the font map, so the key must already
    // be substituted. The default font comes before a cached font of the same name.
    ShxFont* find(std::string_view key) const {
        if (defaultFont && platform::equalNoCase(defaultFont->name, key)) return defaultFont.get();
        for (const auto& font : fonts) {
            if (platform::equalNoCase(font->name, key)) return font.get();
        }
        return nullptr;
    }
};

FontCache& shxCache() {
    static FontCache cache;
    return cache;
}

/// The fonts found last, with the names they were found for: the texts of a drawing mostly
/// share a few styles, and each would otherwise search the font map and the cache again.
struct KeptFonts {
    std::string font;
    std::string bigFont;
    TextFonts fonts;
    uint64_t changeCount = 0;

    // Equal names are not enough, since a new font map entry or a freed font can change the answer
    // for them. Names in another case merely cost a new search.
    bool holds(std::string_view fontName, std::string_view bigFontName) const {
        return changeCount == fontChangeCount() && font == fontName && bigFont == bigFontName;
    }
};

KeptFonts& keptFonts() {
    static KeptFonts kept;
    return kept;
}

ShxFont* findSubstituted(std::string_view name) {
    return shxCache().find(substitutedFont(name));
}

using FontReader = std::unique_ptr<ShxFont> (*)(platform::Bytes);

// Null for a file that is not open, is too large or is refused by the reader. The key becomes the
// name that FontCache::find compares, so it has to be the substituted name if lookups are to meet
// it.
std::unique_ptr<ShxFont> readFont(FileWindow& file, FontReader read, std::string_view key) {
    if (!file.isOpen() || file.size() > kMaxFontFileSize) return nullptr;
    const platform::ByteView content = file.start(file.size());
    std::unique_ptr<ShxFont> font = read({content.begin(), content.end()});
    if (font) font->name = key;
    return font;
}

/// The text of a drawing whose fonts are missing is still shown, also without a default font.
const ShxFont* builtInFont() {
    FontCache& cache = shxCache();
    if (!std::exchange(cache.hasLookedForBuiltInFont, true)) {
        const std::string path = platform::joinPath(platform::programFolder(), kBuiltInFont);
        FileWindow file = openForReading(path);
        cache.builtInFont = readFont(file, dwgShxReadFile, kBuiltInFont);
    }
    return cache.builtInFont.get();
}

// A hit counts as one more use, and a count of 1 or more keeps the font from being erased by
// dwgShxFree. Use findSubstituted for a lookup that binds nothing.
bool useCachedFont(std::string_view name) {
    ShxFont* font = findSubstituted(name);
    if (font) ++font->useCount;
    return font != nullptr;
}

// Missing stands for an empty name or an unreadable file, and loading goes on. Stopped is the
// handler's wish and ends the whole load.
enum class Binding { Bound, Missing, Stopped };

Binding bindFont(const FontSearch& search, std::string_view name, FontReader read) {
    if (name.empty()) return Binding::Missing;
    if (useCachedFont(name)) return Binding::Bound;

    std::optional<FileWindow> file = shx_try_open(search, name);
    if (!file) return Binding::Stopped;
    // The handler may have put the name into the font map.
    if (useCachedFont(name)) return Binding::Bound;

    // The font map is asked again here, after the handler has run, so that the font is stored
    // under the name that later lookups will use.
    std::unique_ptr<ShxFont> font = readFont(*file, read, substitutedFont(name));
    if (!font) return Binding::Missing;
    shxCache().fonts.push_back(std::move(font));
    noteFontChange();
    return Binding::Bound;
}

int bindStyle(DwgRecord& dwg, int index, const FontSearch& search) {
    // A copy, because the names are passed on as views into it while the handler may run: they
    // stay valid even if the style table's storage moves. The flag is therefore written through
    // the index.
    const DwgTstyle style = dwg.textStyles[index];
    if (style.flags & DWG_TSTYLE_FONT_BOUND) return DWG_OK;

    const Binding main = bindFont(search, textOf(style.font), dwgShxReadFile);
    if (main == Binding::Stopped) return DWG_STOPPED;
    // The mark depends on the main font alone. A style without it is tried again at the next load,
    // and a missing big font still gives DWG_OK.
    if (main == Binding::Bound) dwg.textStyles[index].flags |= DWG_TSTYLE_FONT_BOUND;
    const Binding big = bindFont(search, textOf(style.bigFont), dwgShxReadBigFont);
    return big == Binding::Stopped ? DWG_STOPPED : DWG_OK;
}

int loadDefaultFont(std::string_view fileName) {
    std::unique_ptr<ShxFont>& current = shxCache().defaultFont;
    if (fileName.empty()) {
        current.reset();
        noteFontChange();
        return DWG_OK;
    }
    FileWindow file = shx_try_open({}, fileName).value_or(FileWindow());
    // Naming the current font again keeps the object, so pointers to it stay valid. This holds
    // only while its file can be opened; otherwise the call ends in DWG_ERR_OPEN, with the old
    // default still in place.
    if (file.isOpen() && current && platform::equalNoCase(current->name, fileName)) return DWG_OK;

    std::unique_ptr<ShxFont> font = readFont(file, dwgShxReadFile, fileName);
    if (!font) return DWG_ERR_OPEN;
    current = std::move(font);
    noteFontChange();
    return DWG_OK;
}

const ShxFont* shapeFileOf(const DwgTstyle& style) {
    const ShxFont* font = findSubstituted(textOf(style.font));
    return font ? font : findSubstituted(textOf(style.bigFont));
}

/// Gives the shape its number, if the style is a shape file that has the name.
bool findShapeInStyle(const DwgTstyle& style, DwgShape& shape, std::string_view name) {
    const ShxFont* font = (style.flags & DWG_TSTYLE_SHAPE_FILE) ? shapeFileOf(style) : nullptr;
    const std::optional<int> number = font ? dwgShapeFindInFont(*font, name) : std::nullopt;
    // On a miss the number keeps its value, so that dwgShapeFind can try one style after another.
    if (number) shape.number = static_cast<uint8_t>(*number);
    return number.has_value();
}

// Fallbacks exist for the main font alone; a big font that is not cached gives null. The built-in
// file is not read until both the named and the default font are missing.
TextFonts findFonts(std::string_view font, std::string_view bigFont) {
    const ShxFont* main = findSubstituted(font);
    if (!main) main = dwgShxDefault();
    if (!main) main = builtInFont();
    return {main, bigFont.empty() ? nullptr : findSubstituted(bigFont)};
}

}  // namespace

// The pointers belong to the cache: they must not be held across a call that frees or replaces
// fonts.
TextFonts tarvos::cachedFonts(std::string_view font, std::string_view bigFont) {
    KeptFonts& kept = keptFonts();
    if (kept.holds(font, bigFont)) return kept.fonts;
    const TextFonts fonts = findFonts(font, bigFont);
    kept = {std::string(font), std::string(bigFont), fonts, fontChangeCount()};
    return fonts;
}

int dwgShxLoad(DwgRecord* dwg, const char* searchPath, FileMissingHandler handler) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    // The path may be the engine's own.
    const std::string path(orEmpty(searchPath));
    // A null path leaves the saved one as it is, although this load then runs with an empty path.
    // The handler is saved even when null. Styles added later are loaded with both saved values.
    if (searchPath) engine().shxSearchPath = path;
    engine().shxMissingHandler = handler;
    if (dwg->isBridged()) return dwg13ShxLoad(dwg, path.c_str(), handler);
    return dwgTstyleLoadFonts(dwg, path.c_str(), handler);
}

int dwgTstyleLoadFonts(DwgRecord* dwg, const char* searchPath, FileMissingHandler handler) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&] {
        // The search has its own copy of the path, since the caller may pass the engine's string
        // and the handler could change that during the load.
        const FontSearch search{dwg, std::string(orEmpty(searchPath)), handler};
        int status = DWG_OK;
        // The first status other than DWG_OK ends the loop. Styles bound before it stay bound.
        for (int i = 0; i < dwg->textStyles.size() && status == DWG_OK; ++i) {
            status = bindStyle(*dwg, i, search);
        }
        return status;
    });
}

// Lowers counts and frees nothing: the fonts stay cached until dwgShxFree erases those whose count
// is below 1, so that call comes second.
int dwgTstyleFreeFonts(DwgRecord* dwg) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    for (const DwgTstyle& style : dwg->textStyles) {
        if (!(style.flags & DWG_TSTYLE_FONT_BOUND)) continue;
        ShxFont* font = shxCache().find(textOf(style.font));
        if (font && font->useCount > 0) --font->useCount;
    }
    return DWG_OK;
}

// The default and the built-in font are held outside this list and stay.
int dwgShxFree() {
    std::erase_if(shxCache().fonts, [](const auto& font) { return font->useCount < 1; });
    noteFontChange();
    return DWG_OK;
}

// Drops all fonts whatever their use counts, including the default and the built-in one, so
// pointers handed out earlier end here.
int dwgShxCacheFree() {
    viewTextMeasureFree(textMeasureContext());
    shxCache() = {};
    noteFontChange();
    return DWG_OK;
}

const ShxFont* dwgShxGet(const char* name) {
    return findSubstituted(orEmpty(name));
}

// The font map applies to the default font as well: if its name has a replacement that is cached,
// that one is returned, otherwise the default itself.
const ShxFont* dwgShxDefault() {
    const ShxFont* font = shxCache().defaultFont.get();
    const ShxFont* substitute = font ? findSubstituted(font->name) : nullptr;
    return substitute ? substitute : font;
}

int dwgShxDefaultLoad(const char* fileName) {
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return loadDefaultFont(orEmpty(fileName)); });
}

int dwgShxGetDefault(char* name) {
    const ShxFont* font = shxCache().defaultFont.get();
    copyText(name, DWG_MAX_PATH, font ? font->name : "");
    return DWG_OK;
}

int dwgShapeName(DwgRecord* dwg, const DwgEntRecord* shape, char* name) {
    // Returned when the shape file is cached but defines no shape of that number.
    constexpr int kNoSuchShape = 1;
    if (shxCache().isEmpty()) return DWG_ERR_NO_SHAPE_FILE;
    DwgTstyle style;
    if (dwgTstyleGet(dwg, shape->shape.style, &style) != DWG_OK) return DWG_ERR_ARGUMENT;
    if (!(style.flags & DWG_SYMBOL_USED)) return DWG_ERR_ARGUMENT;

    const ShxFont* font = shapeFileOf(style);
    if (!font) return DWG_ERR_NO_SHAPE_FILE;
    const ShapeDefinition* definition = viewShxGetDef(*font, shape->shape.number);
    if (!definition) return kNoSuchShape;
    copyText(name, DWG_TEXT_SIZE, definition->name);
    return DWG_OK;
}

int dwgShapeFind(DwgRecord* dwg, DwgEntRecord* record, const char* name) {
    if (shxCache().isEmpty()) return DWG_ERR_NO_SHAPE_FILE;
    DwgShape& shape = record->shape;
    auto& styles = dwg->textStyles;
    // The shape's present style goes first, so that a name found in two shape files does not move
    // the shape to the other one. After that the lowest matching index wins, and that style is
    // marked as used.
    if (styles.has(shape.style) && findShapeInStyle(styles[shape.style], shape, orEmpty(name))) {
        return DWG_OK;
    }
    for (int i = 0; i < styles.size(); ++i) {
        if (!findShapeInStyle(styles[i], shape, orEmpty(name))) continue;
        shape.style = static_cast<uint16_t>(i);
        styles[i].flags |= DWG_SYMBOL_USED;
        return DWG_OK;
    }
    return DWG_ERR_NOT_FOUND;
}

int dwgTstyleFindOrAdd(DwgRecord* dwg, const char* name) {
    return dwgTstyleFindOrAddEx(dwg, name, nullptr, DWG_KEEP, DWG_KEEP, DWG_KEEP, DWG_KEEP,
                                DWG_KEEP);
}

int dwgTstyleFindOrAddEx(DwgRecord* dwg, const char* name, const char* bigFont, int flags,
                         int generation, double height, double widthFactor, double oblique) {
    DwgTstyle style;
    dwgTstyleReset(&style);
    dwgTstyleSetup(&style, name, name, bigFont, flags, generation, height, widthFactor, oblique);

    // By the record's name, since a long one has been cut to fit.
    int index = dwg->textStyles.find(textOf(style.name));
    // A style that exists already is returned as it is, and the other arguments have no effect on
    // it.
    if (index >= 0) return index;
    dwgTstyleAdd(dwg, &style, &index);
    // Goes through the whole table, but styles already bound are skipped. The status is dropped: a
    // style whose font is missing still has its index returned.
    dwgTstyleLoadFonts(dwg, engine().shxSearchPath.c_str(), engine().shxMissingHandler);
    return index;
}
