/*
 * Turns a tolerance frame into a stack of framed multiline texts. The constructor fills one MTEXT
 * record with the frame's place, colours and dimension style. draw() moves that record to the
 * origin and goes down the rows, placing each by the lower edge of the one before. Each text is
 * drawn from a copy of the record, which so stays the template for the next. The half gap of the
 * current row is kept in the shared viewTextFrameGap, which draw() must set before it calls
 * drawPair().
 */
#include "viewengine/bridge/converters/tolerance_converter.h"

#include "database/include/fcf.h"
#include "database/include/memory.h"
#include "database/include/mtext.h"
#include "viewengine/bridge/converters/dim_overrides.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/text_converters.h"
#include "viewengine/bridge/tables/table_indexes.h"
#include "viewengine/render/text/text_measure.h"

using namespace tarvos;

namespace {

constexpr std::string_view kRowStart = "%%t";
constexpr std::string_view kCellEnd = "%%v";
constexpr std::string_view kSymbolStart = "{\\Fgdt;";
constexpr std::string_view kSymbolFont = "gdt";
/// The symbols that are no higher than a letter.
constexpr std::string_view kLowSymbols = "acdku";
/// With the symbol's letter and its closing brace.
constexpr std::size_t kSymbolLength = kSymbolStart.size() + 2;
constexpr std::size_t kLongestRow = 511;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// True when both rows begin with the same symbol code and letter, 8 characters in all. The size
// check matters: a first row that ended before its letter would otherwise match a second row with
// any letter.
bool shareLeadingSymbol(std::string_view first, std::string_view second) {
    const std::size_t length = kSymbolStart.size() + 1;
    return first.starts_with(kSymbolStart) && first.size() >= length &&
           second.starts_with(first.substr(0, length));
}

// Drops the 9 characters of the symbol and the 3 of its cell end: "{\Fgdt;j}%%v0.1" leaves "0.1".
// The minimum keeps substr from throwing on a row that is shorter than that.
std::string_view afterSymbolCell(std::string_view row) {
    return row.substr(std::min(row.size(), kSymbolLength + kCellEnd.size()));
}

}  // namespace

DwgToleranceConverter::DwgToleranceConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_MTEXT) {
    const auto& frame = source<KxDbFcf>();
    // Comes before the colours are copied below, since they start as the entity's own. takeStyle()
    // comes last, as it may replace them.
    setCommonProperties();
    DwgMText& mtext = m_record.mtext;
    m_record.header.extrusion = toVec(frame.normal());
    mtext.insertion = toVec(frame.location());
    mtext.xDirection = toVec(frame.direction());
    mtext.textColour = m_record.header.colour;
    mtext.frameColour = m_record.header.colour;
    takeStyle();
}

// Without a dimension style the record keeps the values it has. Without a known text style it
// keeps just its style and width factor, as the rest is set by then.
void DwgToleranceConverter::takeStyle() {
    const DimVariables variables(*m_entity, source<KxDbFcf>().dimensionStyle());
    if (!variables.hasStyle()) return;
    DwgRecord& dwg = drawing();
    DwgMText& mtext = m_record.mtext;
    mtext.height = variables.textHeight();
    mtext.cellGap = variables.gap();
    // As in a dimension, a part that is BYBLOCK has the colour of the entity.
    if (const int colour = variables.textColour()) mtext.textColour = static_cast<int16_t>(colour);
    if (const int colour = variables.lineColour()) mtext.frameColour = static_cast<int16_t>(colour);

    // Makes the insertion point the left middle of a row, which is what the x and y of drawText()
    // mean.
    mtext.attachment = KxDbMText::kMiddleLeft;
    mtext.flowDirection = KxDbMText::kLeftToRight;
    int style = -1;
    dwg13TstyleIndexById(&dwg, variables.textStyle(*dwg.database), &style);
    if (!dwg.textStyles.has(style)) return;
    mtext.style = static_cast<uint16_t>(style);
    mtext.widthFactor = dwg.textStyles[style].widthFactor;
}

// The first index without a text answers nullopt, and that ends the loop in draw().
std::optional<std::string> DwgToleranceConverter::rowAt(int index) const {
    const KxDbOwnedText row(source<KxDbFcf>().text(index));
    if (!row) return std::nullopt;
    return row.get();
}

// A row with symbols, none of them low, gets a quarter of the text height more. With height 2 and
// cell gap 1 that is 1.5 instead of 1.
double DwgToleranceConverter::halfGapOf(std::string_view row) const {
    const auto isInRow = [&](char symbol) {
        return contains(row, std::string(kSymbolStart) + symbol);
    };
    const bool isHigh = contains(row, kSymbolStart) && std::ranges::none_of(kLowSymbols, isInRow);
    return m_record.mtext.cellGap + (isHigh ? m_record.mtext.height / 4 : 0);
}

int DwgToleranceConverter::draw() {
    // Only now has the walk made the frame's layer the current one.
    DwgMText& mtext = m_record.mtext;
    mtext.textColour = static_cast<int16_t>(effectiveColor(mtext.textColour));
    mtext.frameColour = static_cast<int16_t>(effectiveColor(mtext.frameColour));

    const EntityBracket bracket(*m_view, m_record);
    const PixelTransform placement(*m_view, takePlacement(m_record));
    const ScopedValue noCulling(m_view->control.cull, 0);
    const ScopedValue frameGap(viewTextFrameGap);

    // With height 2 and a half gap of 1, the first row reaches from 2 to -2, so the second has its
    // middle at -4 and its lower edge at -6.
    double lowerEdge = 0;
    for (int index = 0; const auto row = rowAt(index); ++index) {
        viewTextFrameGap = halfGapOf(*row);
        const auto second = index == 0 ? rowAt(1) : std::nullopt;
        // Just the first two rows can share a symbol cell. The pair uses the first row's half gap
        // for both, and the extra step of the index passes over the second row.
        if (second && shareLeadingSymbol(*row, *second)) {
            lowerEdge = drawPair(*row, *second);
            ++index;
            continue;
        }
        const double halfHeight = mtext.height / 2 + viewTextFrameGap;
        const double middle = index == 0 ? 0 : lowerEdge - halfHeight;
        drawRow(*row, 0, middle);
        lowerEdge = middle - halfHeight;
    }
    return DWG_OK;
}

// Cell ends that close nothing are left out, and a last cell without one gets it: "A%%v%%vB"
// becomes "%%tA%%vB%%v". An empty row still gives one empty cell, "%%t%%v".
std::string DwgToleranceConverter::framedRow(std::string_view row) {
    std::string framed(kRowStart);
    bool isCellOpen = false;
    while (!row.empty()) {
        const bool endsCell = row.starts_with(kCellEnd);
        if (endsCell && std::exchange(isCellOpen, false)) framed += kCellEnd;
        if (row.front() != '%') {
            framed += row.front();
            isCellOpen = true;
        }
        row.remove_prefix(endsCell ? kCellEnd.size() : 1);
    }
    if (!framed.ends_with(kCellEnd)) framed += kCellEnd;
    framed.resize(std::min(framed.size(), kLongestRow));
    return framed;
}

// The text is taken by value because the record needs a writable pointer that lasts through the
// call. The copy of the record keeps that pointer out of m_record.
void DwgToleranceConverter::drawText(std::string text, double x, double y) const {
    DwgEntRecord borrower = m_record;
    borrower.mtext.text = text.data();
    borrower.mtext.insertion = {x, y, 0};
    viewMTextDraw(m_view, &borrower);
}

void DwgToleranceConverter::drawRow(std::string_view row, double x, double y) const {
    drawText(framedRow(row), x, y);
}

// With height 2, cell gap 1 and a high symbol, the half gap is 1.5. The second row's middle is
// then at -5, the symbol's at -2.5 and the lower edge at -7.5.
double DwgToleranceConverter::drawPair(std::string_view first, std::string_view second) const {
    const DwgMText& mtext = m_record.mtext;
    const std::string_view letter = first.substr(kSymbolStart.size(), 1);
    const double unit = mtext.widthFactor * mtext.scale * mtext.height;

    // Measuring draws on a device of its own.
    m_view->dev->ops.end(m_view->dev);
    const double width =
        unit * viewTextMeasure(textMeasureContext(), kSymbolFont, "", letter, kMeasureInk);
    const double leftBearing = unit * viewTextMeasureLeftBearing();
    m_view->dev->ops.begin(m_view->dev);

    const double boxWidth = 2 * mtext.cellGap + width;
    const double secondMiddle = -mtext.height - 2 * viewTextFrameGap;
    drawRow(afterSymbolCell(first), boxWidth, 0);
    drawRow(afterSymbolCell(second), boxWidth, secondMiddle);
    // Taking off the left bearing starts the symbol's ink one cell gap from the box's left edge,
    // and the box width leaves the same gap on the right.
    drawText(std::string(kSymbolStart).append(letter).append("}"), mtext.cellGap - leftBearing,
             secondMiddle / 2);
    drawSymbolBox(boxWidth, secondMiddle / 2);
    return secondMiddle - mtext.height / 2 - viewTextFrameGap;
}

// The height is that of two rows with a high symbol: for height 2 and cell gap 1 the half is 5,
// from 2.5 to -7.5 around a middle of -2.5.
void DwgToleranceConverter::drawSymbolBox(double width, double middle) const {
    const DwgMText& mtext = m_record.mtext;
    const double halfHeight = 1.5 * mtext.height + 2 * mtext.cellGap;
    const auto pixel = [&](double x, double y) { return worldPixel(*m_view, {x, y, 0}); };
    useDeviceColour(*m_view, mtext.frameColour);
    viewQuadLines(m_view, pixel(0, middle - halfHeight), pixel(width, middle - halfHeight),
                  pixel(width, middle + halfHeight), pixel(0, middle + halfHeight));
}
