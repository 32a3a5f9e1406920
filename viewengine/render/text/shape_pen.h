#pragma once

#include "viewengine/include/view.h"
#include "viewengine/render/devices/stroke_runs.h"

namespace tarvos {

/// Draws the strokes of one text. Its points are in text units, which the view's map must carry to
/// pixels. On a 3D map the strokes are extruded by the text's thickness. The moves and lines reach
/// the device together, at the latest when the pen goes: whoever draws on the device while the pen
/// lives hands them over first.
class ShapePen {
public:
    ShapePen(ViewRecord& view, const DwgEntHeader& text);

    Vec2 position() const { return m_position; }

    void moveTo(Vec2 point);
    /// A line while the pen is down, and else a move.
    void goTo(Vec2 point);
    /// The edge that stands on the start of a thick character.
    void beginCharacter();

    /// These draw whether the pen is down or not, and leave it at `end`. Equal angles are a circle.
    /// False when memory fails.
    bool arcTo(const DwgArc& arc, Vec2 end);
    bool bulgeTo(Vec2 end, double bulge);

    /// Gives the device the moves and lines made so far.
    void handOver() { m_strokes.handOver(); }

    bool isDown = true;

private:
    Vec2 pixelOf(Vec2 point, double height) const;
    bool playArc(const DwgArc& arc, double direction, Vec2 end);

    ViewRecord& m_view;
    StrokeRuns m_strokes;
    DwgEntHeader m_header;
    Vec2 m_position{};
};

}  // namespace tarvos
