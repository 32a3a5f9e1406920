/*
 * Finds the width of a text by drawing it with viewTextDraw on a private device, whose callbacks
 * collect x ranges and draw nothing. viewTextMeasure builds the scratch drawing on first use, puts
 * the wanted fonts into its single style, and draws only texts that it does not remember. When the
 * setup or the fonts fail, it adds up widths from a table of character classes. The latest extents
 * stay in one variable shared by the whole file, from which the two bearing functions read, so
 * they must be called before the next measurement.
 */
#include "viewengine/render/text/text_measure.h"

#include <set>
#include <tuple>

#include "platform/system/paths.h"
#include "viewengine/include/drawing.h"
#include "viewengine/include/generic_device.h"
#include "viewengine/include/renderers.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/engine_state.h"
#include "viewengine/model/fixed_text.h"
#include "viewengine/render/text/font_cache.h"
#include "viewengine/render/text/text_symbols.h"

namespace tarvos {
namespace {

constexpr const char* kTemplateName = "didedi32.eng";
constexpr size_t kMaxRemembered = 65536;

/// Along the baseline.
struct Span {
    // An unset span runs from 100 down to -100. Left beyond right marks it as empty, and the first
    // x between them becomes both ends: extend(2) gives 2 to 2.
    static constexpr double kUnset = 100;

    double left = kUnset;
    double right = -kUnset;

    bool isEmpty() const { return left > right; }

    void extend(double x) {
        left = std::min(left, x);
        right = std::max(right, x);
    }
};

// `all` takes in each point the pen moves or draws to, `ink` just the two ends of each line.
struct TextExtents {
    Span all;
    Span ink;
};

TextExtents measured;
// A line callback receives only its end, so the start has to be kept from the call before.
Vec2 lastPoint;

// Only x counts. A move widens `all` but leaves no ink, which is how the advance after the last
// stroke is noticed.
void textMeasureMoveTo(DevRecord*, Vec2 point) {
    measured.all.extend(point.x);
    lastPoint = point;
}

void textMeasureLineTo(DevRecord* dev, Vec2 point) {
    measured.ink.extend(lastPoint.x);
    measured.ink.extend(point.x);
    // The end of a line is also a pen position, so it widens `all` and becomes the start of the
    // next line.
    textMeasureMoveTo(dev, point);
}

/// A text begins where nothing has been drawn yet.
void textMeasureBeginEntity(DevRecord*, DwgRecord*, const DwgEntRecord*) {
    lastPoint = {0, 0};
}

// With `all` from 0 to 1 and ink from 0.2 to 0.8, the advance is 1, the width without either one
// of the bearings is 0.8, and the ink alone is 0.6. An unknown kind counts as the advance.
double widthOf(const TextExtents& extents, int kind) {
    const bool startsAtInk = kind == kMeasureWithoutLeftBearing || kind == kMeasureInk;
    const bool endsAtInk = kind == kMeasureWithoutRightBearing || kind == kMeasureInk;
    return (endsAtInk ? extents.ink : extents.all).right -
           (startsAtInk ? extents.ink : extents.all).left;
}

double estimatedWidth(std::string_view text, bool isToleranceFont) {
    // Their classes are numbered from 1.
    constexpr std::string_view kSymbolLetters = "cdptv";
    double width = 0;
    while (!text.empty()) {
        const bool isSequence = text.size() >= kCodeLength && text.starts_with(kCodePrefix);
        const size_t symbol = isSequence
                                  ? kSymbolLetters.find(platform::asciiLower(text[kCodeLength - 1]))
                                  : text.npos;
        // A symbol's place in the letters plus 1 is its class: `d` is at 1, so it becomes code 2
        // and is 0.66666 wide. Any other sequence is counted byte by byte, prefix included.
        const bool isSymbol = symbol != text.npos;
        const int code = isSymbol ? int(symbol) + 1 : static_cast<uint8_t>(text.front());
        width += viewTextEstimateWidth(code, isToleranceFont);
        text.remove_prefix(isSymbol ? kCodeLength : 1);
    }
    return width;
}

}  // namespace

struct TextMeasureContext {
    bool isReady = false;
    // Once set, it keeps useFonts from being called, so widths are estimated until the context is
    // freed.
    bool hasFailed = false;
    DwgRecord* dwg = nullptr;
    DevRecord* dev = nullptr;
    MapRecord* map = nullptr;
    ViewRecord* view = nullptr;
    // The one text style of the scratch drawing, rewritten whenever the fonts change.
    int styleIndex = 0;
    /// Each font and big font is searched for once, and then held.
    std::set<std::pair<std::string, std::string>> boundFonts;
    /// By the serial numbers of the two fonts, and the text.
    std::map<std::tuple<uint64_t, uint64_t, std::string>, TextExtents> remembered;
};

namespace {

// On an early return, the members made so far stay in the context for viewTextMeasureFree.
int makeMembers(TextMeasureContext& context) {
    constexpr Rect2 kWindow{0, 0, 1, 1};
    const std::string templatePath = platform::joinPath(platform::programFolder(), kTemplateName);
    context.dwg = dwgNew("", templatePath.c_str(), DWG_LOAD_ALL, DWG_VERSION_12);
    if (!context.dwg) return dwgGetErrno();

    devGENLocal local{};
    // Device and map share one unit window, so the collected x values are used as widths without
    // scaling.
    local.window = kWindow;
    local.orientation = MAP_Y_UP;
    local.aspect = 1;
    local.moveTo = textMeasureMoveTo;
    local.lineTo = textMeasureLineTo;
    local.beginEntity = textMeasureBeginEntity;
    context.dev = devGENNew(&local);
    context.map = mapNew2D(&kWindow, devGetMap(context.dev));
    context.view = viewDwgNew(context.dwg, context.dev, context.map);
    if (!context.dev || !context.map || !context.view) return DWG_ERR_MEMORY;
    // Mode 0 keeps drawAsBar from replacing this tiny text with a bar, which would have the
    // estimated length.
    context.view->control.textOutline = 0;
    // Without this, isOutOfSight could drop a text that lies outside the device's clip.
    context.view->control.cull = 0;

    DwgTstyle style;
    dwgTstyleReset(&style);
    dwgTstyleSetup(&style, "HintStyle", "", "", 0, 0, 1, 1, 0);
    return dwgTstyleAdd(context.dwg, &style, &context.styleIndex);
}

void useFonts(TextMeasureContext& context, std::string_view font, std::string_view bigFont) {
    DwgTstyle style;
    dwgTstyleGet(context.dwg, context.styleIndex, &style);
    // The same fonts as last time need no work, the usual case when many texts of one style are
    // measured.
    if (font == textOf(style.font) && bigFont == textOf(style.bigFont)) return;

    setText(style.font, font);
    setText(style.bigFont, bigFont);
    // Clears the vertical flag as well, so texts are measured along a horizontal baseline.
    style.flags = 0;
    context.hasFailed = dwgTstyleReplace(context.dwg, context.styleIndex, &style) != DWG_OK;
    // The style is replaced first, because the loader is given the drawing and not the font names.
    // Names are compared here in lower case, so another spelling of a known pair changes the style
    // but does not load again.
    if (context.boundFonts.emplace(platform::lowerCased(font), platform::lowerCased(bigFont))
            .second) {
        dwgTstyleLoadFonts(context.dwg, engine().shxSearchPath.c_str(), engine().shxMissingHandler);
    }
}

void drawToMeasure(const TextMeasureContext& context, std::string_view text) {
    DwgEntRecord record;
    dwgEntDefault(&record, DWG_ENT_TEXT);
    record.text.style = static_cast<uint16_t>(context.styleIndex);
    setText(record.text.text, text);

    measured = {};
    if (!text.empty()) {
        // Not through the renderer of entities: a measurement is not part of the drawing that is
        // being drawn, and must not count towards its abort handler.
        DevRecord* dev = context.view->dev;
        // Must come before the drawing, as it puts lastPoint back to the origin. Otherwise a first
        // line without a move would start where the previous text ended.
        dev->ops.beginEntity(dev, context.dwg, &record);
        viewTextDraw(context.view, &record);
        dev->ops.endEntity(dev);
    }
    // A blank has no bearings.
    if (measured.ink.isEmpty()) measured.ink = measured.all;
}

}  // namespace

TextMeasureContext& textMeasureContext() {
    static TextMeasureContext context;
    return context;
}

// The setup is tried once. A failed context counts as ready too, and later calls return DWG_OK, so
// the outcome has to be read from hasFailed.
int viewTextMeasureInit(TextMeasureContext& context) {
    if (context.isReady) return DWG_OK;
    const int status = makeMembers(context);
    context.isReady = true;
    context.hasFailed = status != DWG_OK;
    return status;
}

// The view goes first, since it was made from the other three. The reset also forgets fonts,
// extents and any failure, so the next measurement starts afresh.
void viewTextMeasureFree(TextMeasureContext& context) {
    viewDwgFree(context.view);
    mapFree(context.map);
    devFree(context.dev);
    if (context.dwg) dwgFree(context.dwg);
    context = {};
}

double viewTextMeasure(TextMeasureContext& context, std::string_view font, std::string_view bigFont,
                       std::string_view text, int kind) {
    viewTextMeasureInit(context);
    if (!context.hasFailed) useFonts(context, font, bigFont);
    const TextFonts fonts = cachedFonts(font, bigFont);
    if (context.hasFailed || !fonts.main) {
        // Unset spans have equal left ends and equal right ends, so both bearings are 0 after an
        // estimate.
        measured = {};
        return estimatedWidth(text, platform::equalNoCase(font, "GDT"));
    }

    // Everything is dropped at once when the limit is reached. This has to happen before the
    // insertion, as it would invalidate `entry`.
    if (context.remembered.size() >= kMaxRemembered) context.remembered.clear();
    const auto [entry, isNew] = context.remembered.try_emplace(
        {fonts.main->serial, fonts.big ? fonts.big->serial : 0, std::string(text)});
    if (isNew) {
        drawToMeasure(context, text);
        entry->second = measured;
    }
    // Needed for a remembered text, which was not drawn now: the bearing functions must describe
    // this text and not the one drawn last.
    measured = entry->second;
    return widthOf(measured, kind);
}

// With `all` from 0 and ink from 0.2, this is 0.2. For a blank it is 0, since its ink was set to
// `all`.
double viewTextMeasureLeftBearing() {
    return measured.ink.left - measured.all.left;
}

double viewTextMeasureRightBearing() {
    return measured.all.right - measured.ink.right;
}

// Codes 1 to 5 are the symbol classes of estimatedWidth, other codes are bytes of the text. The
// first row that holds the code decides: `i` is 0.3 wide in a text font and 1.5 in the tolerance
// font.
double viewTextEstimateWidth(int code, bool isToleranceFont) {
    constexpr double kUsual = 0.95;
    constexpr double kNarrow = 0.3;
    static constexpr struct {
        std::string_view characters;
        double inToleranceFont;
        double inTextFont;
    } kClasses[] = {
        {"\x01\x03 ", 1.0, 1.0},
        {"\x02", 0.66666, 0.66666},
        {"\x04\x05\"", 0.5, 0.5},
        {",.:;{|}", 0.5, kNarrow},
        {"~", 0.5, kUsual},
        {"!'", 0.25, kNarrow},
        {"()", 0.4, kNarrow},
        {"I", 0.6, kNarrow},
        {"*q", 0.6, kUsual},
        {"`", kUsual, kNarrow},
        {"^aemnprs\x82\x83", 1.8, kUsual},
        {"l", 1.8, kNarrow},
        {"bu", 2.0, kUsual},
        {"cg", 2.2, kUsual},
        {"dkvw", 2.1, kUsual},
        {"fhj", 1.5, kUsual},
        {"i", 1.5, kNarrow},
        {"t", 3.0, kUsual},
        {"y", 4.8, kUsual},
        {"z", 4.0, kUsual},
    };
    // Where char is signed, \x82 would be negative and never equal the code 130 without the cast.
    const auto isCode = [code](char character) { return static_cast<uint8_t>(character) == code; };
    for (const auto& [characters, inToleranceFont, inTextFont] : kClasses) {
        if (std::ranges::any_of(characters, isCode))
            return isToleranceFont ? inToleranceFont : inTextFont;
    }
    // Characters in no row, such as `A`, have this width in both kinds of font.
    return kUsual;
}

}  // namespace tarvos
