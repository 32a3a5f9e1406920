#pragma once

#include <utility>

#include "viewengine/include/view.h"
#include "viewengine/render/devices/stroke_runs.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/text/glyph_program.h"

namespace tarvos {

/// The pixel of a point in the text's plane under the map as it stood when this was made: the very
/// operations of `localPlanePixel`, its tests of the map made once rather than for every point.
class PlanePixels {
public:
    explicit PlanePixels(const ViewRecord& view);

    /// Where the map is affine in the plane, a point's pixel is x * `xRow` + y * `yRow` +
    /// `translation`, summed in that order for each of the pixel's x and y.
    struct Rows {
        Vec2 xRow{};
        Vec2 yRow{};
        Vec2 translation{};
    };

    Vec2 of(Vec2 point) const {
        if (!m_isAffine) return localPixel(*m_view, {point.x, point.y, 0});
        return {point.x * m_rows.xRow.x + point.y * m_rows.yRow.x + m_rows.translation.x,
                point.x * m_rows.xRow.y + point.y * m_rows.yRow.y + m_rows.translation.y};
    }

    /// Null where the map needs the whole product for each point.
    const Rows* affineRows() const { return m_isAffine ? &m_rows : nullptr; }

private:
    const ViewRecord* m_view;
    /// A 2D map, or a 3D one whose x and y rows alone give the pixel.
    bool m_isAffine = false;
    Rows m_rows{};
};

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
    void goTo(Vec2 point) {
        const Vec2 previous = std::exchange(m_position, point);
        const Vec2 bottom = pixelOf(point, 0);
        if (isDown) {
            m_strokes.lineTo(bottom);
        } else {
            m_strokes.moveTo(bottom);
        }
        if (m_header.thickness != 0) drawEdges(previous, point, bottom);
    }
    /// Goes each of the steps in its turn, `scale` times as long as it is, the pen up or down as
    /// the step says.
    void goSteps(const GlyphStep* steps, uint32_t count, double scale) {
        if (m_header.thickness == 0 && goFlatSteps(steps, count, scale)) return;
        Vec2 position = m_position;
        for (uint32_t i = 0; i < count; ++i) {
            const GlyphStep& step = steps[i];
            if (step.pen != PenChange::Keep) isDown = step.pen == PenChange::Down;
            position = position + step.direction * (step.length * scale);
            goTo(position);
        }
    }
    /// The edge that stands on the start of a thick character.
    void beginCharacter();

    /// These draw whether the pen is down or not, and leave it at `end`. Equal angles are a circle.
    /// False when memory fails.
    bool arcTo(const DwgArc& arc, Vec2 end);
    bool bulgeTo(Vec2 end, double bulge);

    /// To be called whenever the view's map changes while the pen lives, before its next point.
    void followMap() { m_plane = PlanePixels(m_view); }

    /// Gives the device the moves and lines made so far.
    void handOver() { m_strokes.handOver(); }

    bool isDown = true;

private:
    Vec2 pixelOf(Vec2 point, double height) const {
        if (height == 0) return m_plane.of(point);
        return localPixel(m_view, {point.x, point.y, height});
    }
    /// The same steps where no edge stands on them, gathered with the room for all found at once
    /// and the map and pen kept at hand; false, with nothing done, where the gathering cannot.
    bool goFlatSteps(const GlyphStep* steps, uint32_t count, double scale);
    /// The same under an affine map, with each point's x and y side by side.
    bool goAffineSteps(const GlyphStep* steps, uint32_t count, double scale,
                       const PlanePixels::Rows& rows);
    /// The edges that a thick text's step from `previous` to `point` stands on.
    void drawEdges(Vec2 previous, Vec2 point, Vec2 bottom);
    bool playArc(const DwgArc& arc, double direction, Vec2 end);

    ViewRecord& m_view;
    StrokeRuns m_strokes;
    DwgEntHeader m_header;
    PlanePixels m_plane;
    Vec2 m_position{};
};

}  // namespace tarvos
