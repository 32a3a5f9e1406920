/*
 * Plays a plot file: run() lays a map from plotter units to pixels, sets the character size, then
 * reads one mnemonic after another and calls the member function that a static table gives for it.
 * Each function reads its own parameters from the shared reader, so what it takes decides where
 * the next command begins. Position, pens and scaling live in the view and its modes and carry
 * over between commands, while m_result belongs to one command.
 */
#include "viewengine/render/pictures/hpgl_interpreter.h"

#include <bit>

#include "viewengine/render/drawing/render_globals.h"

namespace tarvos {
namespace {

/// Each with a blank after it.
constexpr std::string_view kUnsupportedMnemonics =
    "AC AD AH AP AT BF BL BR BZ CA CF CM CO CS CT CV DL DS DV EC ES EW FI FN GC GM GP IC IM IR "
    "IV KY LO MC MG MT PB PP PS RF RP RT SA SB SD SG SM SS ST SV TD TL TR UC UF UL WD WG XT YT ";
constexpr std::string_view kIgnoredMnemonics =
    "AS DC DP FS NR OA OB OC OD OE OF OG OH OI OK OL OO OP OS OT OW PT PW QL VA VN VS ";
constexpr size_t kMnemonicLength = 2;

constexpr int kPictureName = 1;
// Options 2 to 4 carry one number each, which beginPlot reads and drops.
constexpr int kLastNumericPlotOption = 4;
constexpr int kScalingByFactors = 2;
constexpr int kDefaultPenCount = 8;
// Used for a count of zero or less; a count of 1 stays 1.
constexpr int kLeastPenCount = 2;

// The first part goes into the lowest byte: {1, 2, 3} gives 0x030201.
uint32_t paletteValueOf(const Rgb& rgb) {
    return rgb[0] | rgb[1] << 8 | rgb[2] << 16;
}

double orOne(double value) {
    return value == 0 ? 1 : value;
}

}  // namespace

HpglInterpreter::HpglInterpreter(HpglView& view, FileWindow& file)
    : m_view(view), m_modes(view.modes), m_dev(view.dev), m_reader(file) {}

// Built once, at the first call. The transparent std::less<> lets a string_view be looked up
// without making a string.
const HpglInterpreter::CommandTable& HpglInterpreter::commands() {
    static const CommandTable table = [] {
        using Self = HpglInterpreter;
        CommandTable all = {
            {{kEscape}, &Self::escapeSequence},
            {{kJobLine}, &Self::skipJobLine},
            {"AA", &Self::absolute<&Self::arc>},
            {"AF", &Self::endPage},
            {"AR", &Self::relative<&Self::arc>},
            {"BP", &Self::beginPlot},
            {"CC", &Self::skipParameters},
            {"CI", &Self::circle},
            {"CP", &Self::characterPlot},
            {"CR", &Self::setColourRange},
            {"DF", &Self::setDefaults},
            {"DI", &Self::setAbsoluteDirection},
            {"DR", &Self::setRelativeDirection},
            {"DT", &Self::setLabelTerminator},
            {"EA", &Self::absolute<&Self::edgeRectangle>},
            {"EP", &Self::edgePolygon},
            {"ER", &Self::relative<&Self::edgeRectangle>},
            {"FP", &Self::fillPolygon},
            {"FR", &Self::advanceFrame},
            {"FT", &Self::setFillType},
            {"IN", &Self::initialise},
            {"IP", &Self::setScalingPoints},
            {"IW", &Self::skipParameters},
            {"LA", &Self::skipParameters},
            {"LB", &Self::label},
            {"LT", &Self::skipParameters},
            {"NP", &Self::setPenCount},
            {"PA", &Self::absolute<&Self::plot>},
            {"PC", &Self::setPenColour},
            {"PD", &Self::penDown},
            {"PE", &Self::encodedPolyline},
            {"PG", &Self::endPage},
            {"PM", &Self::polygonMode},
            {"PR", &Self::relative<&Self::plot>},
            {"PU", &Self::penUp},
            {"RA", &Self::absolute<&Self::fillRectangle>},
            {"RO", &Self::rotate},
            {"RR", &Self::relative<&Self::fillRectangle>},
            {"SC", &Self::setScaling},
            {"SI", &Self::setAbsoluteSize},
            {"SL", &Self::setSlant},
            {"SP", &Self::selectPen},
            {"SR", &Self::setRelativeSize},
            {"WU", &Self::skipParameters},
        };
        const auto addAll = [&all](std::string_view mnemonics, Command command) {
            // Steps by three, so there must be exactly one blank between mnemonics, also where two
            // literals join. An entry that is already in the table wins, as emplace does not
            // replace it.
            for (size_t at = 0; at < mnemonics.size(); at += kMnemonicLength + 1) {
                all.emplace(mnemonics.substr(at, kMnemonicLength), command);
            }
        };
        addAll(kUnsupportedMnemonics, &Self::noteUnsupported);
        addAll(kIgnoredMnemonics, &Self::ignore);
        return all;
    }();
    return table;
}

// Also true for ignored and unsupported mnemonics, which share the table.
bool HpglInterpreter::isMnemonic(std::string_view letters) {
    return commands().contains(letters);
}

int HpglInterpreter::run() {
    if (m_reader.isAtEnd()) return DWG_OK;
    // Must come before setCharacterSize, which measures the size through this map.
    makePlotterMap();
    // A device makes a new font only for a size that it does not have already.
    m_dev->textCellWidth = 0;
    setCharacterSize(m_view.defaultCharacterSize);

    while (!m_reader.isAtEnd()) {
        // An answer other than zero ends the run at once and is returned in place of a command's
        // result.
        if (const int answer = isAbortPollDue() ? askAbortHandler(m_dev) : 0) return answer;
        hpglExecute(m_reader.hpglReadMnemonic());
    }
    return m_result;
}

// An unknown mnemonic leaves m_result untouched. A known one starts from DWG_OK, so an earlier
// failure does not outlast it.
void HpglInterpreter::hpglExecute(std::string_view mnemonic) {
    const auto command = commands().find(mnemonic);
    if (command == commands().end()) return;
    m_result = DWG_OK;
    try {
        (this->*command->second)();
    } catch (const EndOfPicture&) {
        m_result = DWG_FAILED;
    }
}

void HpglInterpreter::makePlotterMap() {
    MapRecord& map = m_view.plotterMap;
    mapReset(&map);
    // Neither fitted nor mirrored: plotter units are those of the view's window.
    map.flags &= ~MAP_FIT_WINDOW;
    mapSetOrigin(&map, m_view.map->orientation);
    mapSetType(&map, m_view.map->kind);
    mapSetPort(&map, &m_view.range);
    mapSetWindow(&map, &m_view.range);
    mapSetSubmap(&map, m_view.map);
}

void HpglInterpreter::noteUnsupported() {
    m_view.hasMetUnsupported = true;
}

void HpglInterpreter::endPage() {
    m_result = DWG_FAILED;
}

// Reads kinds with their values and keeps none of them: for 1,"plan",2,3 it passes over the quoted
// name, then reads kind 2 and its 3. A kind outside 1 to 4 is taken to have no value.
void HpglInterpreter::beginPlot() {
    while (m_reader.numberFollows()) {
        const int kind = m_reader.readInteger();
        if (kind == kPictureName) {
            for (int quote = 0; quote < 2; ++quote) {
                m_reader.skipTo("\"");
                m_reader.take();
            }
            m_reader.skipSeparators();
        } else if (kind > kPictureName && kind <= kLastNumericPlotOption) {
            m_reader.readInteger();
        }
    }
    initialise();
}

void HpglInterpreter::initialise() {
    m_view.initialise();
}

void HpglInterpreter::setDefaults() {
    m_view.setDefaults();
}

void HpglInterpreter::setScalingPoints() {
    const Vec2 before = m_view.span();
    for (Vec2* point : {&m_view.p1, &m_view.p2}) {
        // A point without numbers keeps its place, so a single pair moves only p1. The braces
        // guarantee that x is read before y.
        if (m_reader.numberFollows())
            *point = wholeUnits({m_reader.findNumber(), m_reader.findNumber()});
    }
    if (m_modes.isDirectionAbsolute) return;
    // A relative direction is stored already multiplied by the span, so it has to follow the
    // change: a span that goes from 1000 to 2000 doubles x.
    m_modes.direction.x *= m_view.span().x / orOne(before.x);
    m_modes.direction.y *= m_view.span().y / orOne(before.y);
}

void HpglInterpreter::setScaling() {
    if (!m_reader.numberFollows()) {
        m_modes.scaling.reset();
        return;
    }
    Rect2 window{};
    // The file gives both x limits before the y limits, which is not the order of the members of
    // Rect2.
    for (double* side : {&window.x0, &window.x1, &window.y0, &window.y1})
        *side = m_reader.readReal();
    // The second number of each pair is now plotter units per user unit, not a limit: with a span
    // of 1000, a factor of 10 and x0 at 0, x1 becomes 100.
    if (m_reader.integerOr(0) == kScalingByFactors) {
        if (window.x1 == 0 || window.y1 == 0) return;
        window.x1 = m_view.span().x / window.x1;
        window.y1 = m_view.span().y / window.y1;
    }
    // An empty window is refused and the former scaling stays, because toPlotterSize divides by
    // the width and height.
    if (window.x0 != window.x1 && window.y0 != window.y1) m_modes.scaling = window;
}

void HpglInterpreter::rotate() {
    skipParameters();
    m_modes.carriageReturn = m_view.position;
}

void HpglInterpreter::advanceFrame() {
    Rect2 port = m_view.plotterMap.port;
    // The port moves by its own height, so 0 to 500 becomes 500 to 1000 and the frames meet edge
    // to edge.
    const double height = port.y1 - port.y0;
    port.y0 += height;
    port.y1 += height;
    mapSetPort(&m_view.plotterMap, &port);
}

void HpglInterpreter::skipParameters() {
    while (m_reader.numberFollows()) m_reader.readReal();
}

void HpglInterpreter::selectPen() {
    int number = std::max(m_reader.integerOr(1), 0);
    if (number > m_view.penCount || number >= HPGL_MAX_PENS) {
        // With 8 pens, 9 becomes 1, 10 becomes 2 and 15 becomes 0. The max keeps the divisor from
        // being zero when there is one pen.
        number = (number - 1) % std::max(m_view.penCount - 1, 1);
    }
    m_view.currentPen = number;

    const HpglPen& pen = m_view.pens[number];
    const bool hasOwnColour = pen.colour == HPGL_OWN_COLOUR;
    // A pen's own colour goes into the palette entry of its number, and that number is then the
    // colour to draw with. Entry 0 is not rewritten.
    if (hasOwnColour && number != 0)
        m_dev->ops.setPaletteEntry(m_dev, number, paletteValueOf(pen.rgb));
    const int colour = hasOwnColour ? number : pen.colour;
    m_dev->ops.setColor(m_dev, colour);
    m_dev->ops.setTextColor(m_dev, colour);
    m_dev->ops.setLineWidth(m_dev, pen.width, pen.width);
    m_dev->ops.setLineStyle(m_dev, pen.style);
}

void HpglInterpreter::setPenColour() {
    if (!m_reader.numberFollows()) {
        for (int number = 0; number < HPGL_MAX_PENS; ++number) m_view.giveDefaultColour(number);
        return;
    }
    const int number = m_reader.readInteger();
    if (number < 0 || number > m_view.penCount || number >= HPGL_MAX_PENS) return;
    if (!m_reader.numberFollows()) return m_view.giveDefaultColour(number);

    Rgb rgb;
    for (uint8_t& part : rgb) part = static_cast<uint8_t>(m_reader.readInteger());
    // The device is not told here; selectPen passes the colour on when the pen is next selected.
    HpglPen& pen = m_view.pens[number];
    pen.colour = HPGL_OWN_COLOUR;
    if (paletteValueOf(rgb) != m_view.background()) {
        for (size_t i = 0; i < rgb.size(); ++i) {
            // Values outside the range that setColourRange keeps are pulled to its ends, not
            // rescaled.
            pen.rgb[i] = std::clamp(rgb[i], m_view.darkest[i], m_view.brightest[i]);
        }
    } else if (rgb == kBlackRgb || rgb == kWhiteRgb) {
        // The background's own colour would not show.
        pen.rgb = rgb == kBlackRgb ? m_view.brightest : m_view.darkest;
        pen.flag = rgb == kWhiteRgb;
    }
}

void HpglInterpreter::setPenCount() {
    const int count = m_reader.integerOr(kDefaultPenCount);
    const unsigned wanted = count <= 0 ? kLeastPenCount : std::min<int>(count, HPGL_MAX_PENS);
    // Rounded up to a power of two, so 5 becomes 8.
    m_view.penCount = int(std::bit_ceil(wanted));
}

void HpglInterpreter::setColourRange() {
    if (!m_reader.numberFollows()) {
        m_view.darkest = kBlackRgb;
        m_view.brightest = kWhiteRgb;
        return;
    }
    for (size_t i = 0; i < m_view.darkest.size(); ++i) {
        const auto least = static_cast<uint8_t>(m_reader.readInteger());
        const auto greatest = static_cast<uint8_t>(m_reader.readInteger());
        // Both numbers have been read by now, so the next pair starts in the right place. Skipping
        // the pair keeps the low end below the high one, as std::clamp in setPenColour needs.
        if (least >= greatest) continue;
        m_view.darkest[i] = least;
        m_view.brightest[i] = greatest;
    }
}

}  // namespace tarvos
