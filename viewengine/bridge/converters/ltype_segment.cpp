/*
 * Draws one straight segment whole or in a linetype. The pattern decides where dashes and symbols
 * fall and calls back drawDash() and drawSymbol() with distances from the start, which pointAt()
 * turns into points in space.
 */
#include "viewengine/bridge/converters/ltype_segment.h"

#include <cmath>

#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/views/figures.h"

using namespace tarvos;

DwgLtypeSegment::DwgLtypeSegment(ViewRecord* view, const Vec3& start, const Vec3& end,
                                 double thickness)
    : m_view(view), m_start(start), m_end(end), m_thickness(thickness) {
    const Vec3 span = end - start;
    m_length = vec3Length(&span);
}

int DwgLtypeSegment::draw() const {
    // A segment shorter than one period is drawn whole here. drawContinued() has no such limit,
    // since there the pattern runs on from one segment to the next.
    if (m_pattern.suits(m_length) && m_length >= m_pattern.period()) {
        m_pattern.drawCentred(m_length, *this);
    } else {
        dwg13CaptureLine(m_view, m_start, m_end, m_thickness, true);
    }
    return DWG_OK;
}

void DwgLtypeSegment::drawContinued(DashPhase& phase) const {
    // A segment without length leaves the phase untouched.
    if (m_length == 0) return;
    if (m_pattern.suits(m_length)) {
        m_pattern.drawContinued(m_length, phase, *this);
    } else {
        dwg13CaptureLine(m_view, m_start, m_end, m_thickness, true);
    }
}

void dwg13DrawThinSegment(ViewRecord* view, const Vec3& start, const Vec3& end, double thickness,
                          const DashPattern& dashes) {
    if (!dashes.isOn()) {
        // Without a pattern a segment is drawn whole, as one line.
        dwg13CaptureLine(view, start, end, thickness, true);
        return;
    }
    DwgLtypeSegment segment(view, start, end, thickness);
    segment.setPattern(dashes);
    segment.draw();
}

Vec3 DwgLtypeSegment::pointAt(double distance) const {
    return m_length == 0 ? m_start : m_start + (m_end - m_start) * (distance / m_length);
}

void DwgLtypeSegment::drawDash(double from, double to) const {
    dwg13CaptureLine(m_view, pointAt(from), pointAt(to), 0, true);
}

void DwgLtypeSegment::drawSymbol(const Ltype13Dash& element, double at) const {
    const Vec3 span = m_end - m_start;
    DwgEntRecord symbol =
        m_pattern.symbolRecord(*m_view, element, pointAt(at), std::atan2(span.y, span.x));
    if (span.z != 0) {
        // The text's own Y axis then runs along the sloping line.
        const KxGeVector3d along = toVector(span);
        // This is level and square to the line, so the normal below is square to the line too and
        // leans upwards: along (1, 0, 1) gives across (0, -1, 0) and normal (-1, 0, 1). For a
        // vertical line it is zero, hence the X axis as a substitute.
        const KxGeVector3d across = along.crossProduct(toVector(kZAxis));
        const KxGeVector3d normal = across.crossProduct(along);
        symbol.header.extrusion = normal.isZeroLength() ? kXAxis : toVec(normal.normal());
        symbol.text.rotation = kPi / 2;
    }
    viewTextDraw(m_view, &symbol);
}
