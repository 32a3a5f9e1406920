#pragma once

#include "viewengine/bridge/converters/dash_pattern.h"

/// A thin straight segment in space that draws itself plain or dashed.
class DwgLtypeSegment final : private tarvos::DashPen {
public:
    /// The thickness runs along Z, and only a plain line has it.
    DwgLtypeSegment(ViewRecord* view, const Vec3& start, const Vec3& end, double thickness = 0);

    void setLinetypeAndScale(int linetype, double scale) { m_pattern = {*m_view, linetype, scale}; }
    void setPattern(const tarvos::DashPattern& pattern) { m_pattern = pattern; }

    /// Centres the pattern on the segment.
    int draw() const;
    /// Takes the pattern up at a phase, and leaves the phase at the segment's end.
    void drawContinued(tarvos::DashPhase& phase) const;

    double length() const { return m_length; }
    /// Also before the start and beyond the end.
    Vec3 pointAt(double distance) const;

private:
    void drawDash(double from, double to) const override;
    void drawSymbol(const Ltype13Dash& element, double at) const override;

    ViewRecord* m_view;
    tarvos::DashPattern m_pattern;
    Vec3 m_start;
    Vec3 m_end;
    double m_thickness;
    double m_length;
};

/// Draws a thin segment in its pattern, or whole as one line where the pattern is off.
void dwg13DrawThinSegment(ViewRecord* view, const Vec3& start, const Vec3& end, double thickness,
                          const tarvos::DashPattern& dashes);
