#pragma once

#include <vector>

#include "viewengine/bridge/converters/dash_pattern.h"
#include "viewengine/bridge/converters/line_2d.h"

namespace tarvos {
class StrokeRuns;
}
/// A level segment of a polyline, straight or bulged, whose width may change along it.
class DwgWideSegment final : private tarvos::DashPen {
public:
    /// The whole segment lies at the height of its start.
    DwgWideSegment(ViewRecord* view, const Vec3& start, const Vec3& end, double startWidth = 0,
                   double endWidth = 0, double thickness = 0, double bulge = 0);

    void setLinetypeAndScale(int linetype, double scale) { m_pattern = {*m_view, linetype, scale}; }
    void setPattern(const tarvos::DashPattern& pattern) { m_pattern = pattern; }

    /// Mitres the corners that two straight segments have at their common vertex. A hairpin turn
    /// keeps its square ends.
    void join(DwgWideSegment& next);

    /// -1 without a view.
    int draw() const;
    /// Whether the segment draws as thin lines alone: no width, no pattern, no thickness.
    bool isThin() const;
    /// Draws a thin segment as `draw` does while snap captures nothing, its moves and lines
    /// gathered into `runs` for the device.
    void gather(tarvos::StrokeRuns& runs) const;
    /// Gathers a thin segment from `start` to `end`, at the height of its start, as `gather` does
    /// for the segment made of them, without making one: for a polyline that is thin throughout.
    static void gatherThin(ViewRecord* view, const Vec3& start, const Vec3& end, double thickness,
                           double bulge, tarvos::StrokeRuns& runs);
    /// Draws an ARC with this segment's widths, thickness and pattern.
    int drawArcRecord(const DwgEntRecord& arc) const;

private:
    /// One of the two long sides.
    struct Edge {
        Vec3 start;
        Vec3 end;
        DwgLine2d line() const { return DwgLine2d::fromPoints(start, end); }
    };

    bool hasWidth() const { return m_startWidth != 0 || m_endWidth != 0; }
    Vec3 pointAt(double distance) const;
    double widthAt(double distance) const;
    void mitre(Edge& edge, Edge& nextEdge, double reach) const;
    void squareStart(const Vec3& centre);
    void squareEnd(const Vec3& centre);

    /// The chords of an arc: none where its sweep is out of bounds.
    struct Chords {
        double sweep = 0;
        double step = 0;
        int count = 0;
        const std::vector<Vec3>* directions = nullptr;
    };
    static Chords chordsOf(const ViewRecord& view, const DwgArc& arc);
    /// The arc of a bulge that is not too flat to have one; false where its radius is negligible.
    static bool bulgeArc(const Vec3& start, const Vec3& end, double bulge, DwgArc& arc);

    void drawPlain() const;
    void drawBulge() const;
    void drawArc(const DwgArc& arc, double startWidth, double endWidth) const;
    /// Without widths or a pattern, a chord is a line from the end of the one before.
    void drawThinChords(const DwgArc& arc, const Chords& chords) const;
    /// The thin chords' moves and lines, while snap captures nothing: gathered for the device,
    /// but for a chord of no length, which goes to it as its own move and point.
    static void gatherThinChords(ViewRecord* view, const DwgArc& arc, const Chords& chordsOfArc,
                                 tarvos::StrokeRuns& chords);
    void drawCapturedChords(const DwgArc& arc, const std::vector<Vec3>& directions) const;
    void drawThickChords(const DwgArc& arc, const std::vector<Vec3>& directions) const;
    void drawDash(double from, double to) const override;
    void drawSymbol(const Ltype13Dash& element, double at) const override;

    ViewRecord* m_view;
    tarvos::DashPattern m_pattern;
    Vec3 m_start;
    Vec3 m_end;
    double m_startWidth;
    double m_endWidth;
    double m_thickness;
    double m_bulge;
    double m_length;
    Edge m_left;
    Edge m_right;
    bool m_onArc = false;
};
