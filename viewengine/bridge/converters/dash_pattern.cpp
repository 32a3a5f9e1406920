/*
 * Cuts a line into the dashes, dots and symbols of a linetype and hands them to a DashPen by their
 * distance from the segment's start. The constructor scales the elements; a pattern left without
 * elements is off, and the drawing methods must not be called on it. drawCentred fits the pattern
 * to one segment, while drawContinued carries a DashPhase, begun by centredPhase or startPhase,
 * from one segment to the next.
 */
#include "viewengine/bridge/converters/dash_pattern.h"

#include <cmath>

#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/tables/linetypes.h"
#include "viewengine/include/shape_fonts.h"

namespace tarvos {

namespace {

constexpr double kShortestPeriod = 1e-30;
constexpr double kMostRepeats = 100000;
/// As a share of the line's length.
constexpr double kSmallestVisibleGap = 0.001;

const Ltype13* linetypeAt(const DwgRecord& dwg, int index) {
    if (!dwg.ltypes13 || dwg.ltypes13->entries.size() == 0) return nullptr;
    const auto& entries = dwg.ltypes13->entries;
    // An index that the table lacks falls back to entry 0.
    return &entries[entries.has(index) ? index : 0];
}

bool hasDashes(const Ltype13& linetype) {
    if (linetype.dashCount == 1) return linetype.dashes[0].length != DEV_CONTINUOUS_DASH;
    return linetype.dashCount > 0;
}

int styleOf(DwgRecord& dwg, const Ltype13Dash& element) {
    // This may add a style to the drawing, so symbolRecord looks up the style's height only
    // afterwards.
    if (element.isShapeFile) return dwgTstyleFindOrAdd(&dwg, element.styleName);
    if (element.styleIndex >= 0) return element.styleIndex;
    return dwg.textStyles.find(textOf(element.styleName));
}

}  // namespace

DashPattern::DashPattern(const ViewRecord& view, int linetype, double scale) {
    if (!view.control.linetypes) return;
    const Ltype13* source = linetypeAt(*drawingOf(view), resolvedLinetype(view, linetype));
    if (!source || !hasDashes(*source)) return;
    m_scale = std::abs(scale) < kNegligible ? 1 : scale;
    m_period = source->patternLength * m_scale;
    // Written as a negation so that a NaN period fails too, as does a negative one. m_elements is
    // still empty here, which leaves the pattern off.
    if (!(m_period > kShortestPeriod)) return;

    m_elements = {source->dashes, static_cast<std::size_t>(source->dashCount)};
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        m_advance += std::abs(lengthAt(i));
        // Gaps have negative lengths, so dashes never raise this maximum above 0. A gap of 2.5
        // counts as 2 and one of 0.4 as 0, which suits() takes as no gap to judge.
        m_longestGap = std::max(m_longestGap, std::trunc(-lengthAt(i)));
    }
}

bool DashPattern::suits(double length) const {
    // A pattern of dots alone has an advance of 0 and fails here; drawContinued would never get
    // past its elements.
    if (!isOn() || !std::isfinite(m_advance) || !(length < m_advance * kMostRepeats)) return false;
    return m_longestGap == 0 || m_longestGap >= length * kSmallestVisibleGap;
}

/// Half of what whole periods leave over, and half of the first element.
double DashPattern::leadIn(double length) const {
    // With elements 5 and -2.5 and a length of 20, two periods leave 5 over: 2.5 + 2.5 gives a
    // first dash of 5, and drawCentred ends with a dash from 15 to 20.
    const double periods = length / m_period;
    return std::abs((periods - std::trunc(periods)) * m_period / 2 + lengthAt(0) / 2);
}

DashPhase DashPattern::centredPhase(double length) const {
    return {0, leadIn(length)};
}

DashPhase DashPattern::startPhase() const {
    return {0, std::abs(lengthAt(0))};
}

void DashPattern::drawPiece(std::size_t index, double from, double to, const DashPen& pen) const {
    const double length = lengthAt(index);
    if (length > 0) pen.drawDash(from, to);
    if (length == 0 && !m_elements[index].hasStyle) pen.drawDash(to, to);
}

void DashPattern::drawCentred(double length, const DashPen& pen) const {
    std::size_t index = 0;
    double from = 0;
    // A leading dot sits on the start itself, matched by the dot that the last call puts at the
    // end.
    double to = lengthAt(0) == 0 ? 0 : leadIn(length);
    while (to < length) {
        drawPiece(index, from, to, pen);
        if (m_elements[index].hasStyle) pen.drawSymbol(m_elements[index], to);
        from = to;
        index = (index + 1) % m_elements.size();
        // Once no whole period fits, the rest of the line becomes the closing dash.
        if (index == 0 && to + m_period > length) break;
        to += std::abs(lengthAt(index));
    }
    pen.drawDash(lengthAt(index) > 0 ? from : length, length);
}

void DashPattern::drawContinued(double length, DashPhase& phase, const DashPen& pen) const {
    double from = 0;
    // An element that ends exactly at the segment's end is finished here, so the next segment
    // starts with the following element.
    while (from + phase.remaining <= length) {
        const double to = from + phase.remaining;
        drawPiece(phase.index, from, to, pen);
        if (m_elements[phase.index].hasStyle) pen.drawSymbol(m_elements[phase.index], to);
        from = to;
        phase.index = (phase.index + 1) % m_elements.size();
        phase.remaining = std::abs(lengthAt(phase.index));
    }
    if (from < length && lengthAt(phase.index) > 0) pen.drawDash(from, length);
    // Carries over the unfinished part: after 5 of a length of 6, a gap of 2.5 keeps 1.5 for the
    // next segment.
    phase.remaining -= length - from;
}

DwgEntRecord DashPattern::symbolRecord(const ViewRecord& view, const Ltype13Dash& element,
                                       const Vec3& point, double angle) const {
    DwgRecord& dwg = *drawingOf(view);
    const int style = std::max(styleOf(dwg, element), 0);
    const double styleHeight = dwg.textStyles.has(style) ? dwg.textStyles[style].height : 0;
    Mat4 turn = kIdentity;
    mat4RotateZ(angle, &turn);

    DwgEntRecord record;
    dwgEntDefault(&record, DWG_ENT_TEXT);
    DwgText& text = record.text;
    text.insertion = point + Vec3{element.offset.x, element.offset.y, 0} * m_scale * turn;
    // A style height of 0 leaves the size to the element's scale alone.
    text.height = element.scale * m_scale * (styleHeight == 0 ? 1 : styleHeight);
    text.style = static_cast<uint16_t>(style);
    text.rotation = angle;
    setText(text.text, textOf(element.text));
    return record;
}

}  // namespace tarvos
