#pragma once

// Where every straight piece of output ends: one segment, drawn plain, wide as a band, extruded as
// a wall, or both as a box, with the linetype's dashes when it has one; and xlines and rays.

#include "drawcontext/primitives/primitive.h"

class KxGixSegmentEmitter : public KxGixPrimitive {
public:
    /// The points are in world coordinates.
    KxGixSegmentEmitter(const KxGePoint3d& start, const KxGePoint3d& end);

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;
    double length(int16_t viewportId, KxGixImpContext& context) override;
    double straightLength(int16_t viewportId, KxGixImpContext& context) override;

    void setExtrusion(const KxGeVector3d* extrusion) { m_extrusion = extrusion; }
    void setWidths(double start, double end);
    /// Unit vectors: the segment's perpendicular, and the directions of its end joins.
    void setDirections(const KxGeVector3d& perpendicular, const KxGeVector3d& startJoin,
                       const KxGeVector3d& endJoin);
    void setThickness(double thickness) { m_thickness = thickness; }
    void setExtrusionDecides(bool decides) { m_extrusionDecides = decides; }
    void setColour(int32_t colour) { m_colour = colour; }

    /// Draws one piece of the segment in one viewport, as the segment's variant asks.
    void drawPiece(const KxGePoint3d& start, const KxGePoint3d& end, int16_t viewportId,
                   KxGixImpContext& context);

private:
    bool isThick() const;
    bool isWide() const;
    void drawWidePiece(const KxGePoint3d& start, const KxGePoint3d& end, KxGixViewportSet& single,
                       KxGixImpContext& context);
    double widthAt(const KxGePoint3d& point, bool isStart) const;

    KxGePoint3d m_points[2];
    const KxGeVector3d* m_extrusion = nullptr;
    double m_startWidth = 0;
    double m_endWidth = 0;
    KxGeVector3d m_perpendicular;
    KxGeVector3d m_startJoin;
    KxGeVector3d m_endJoin;
    double m_thickness = 0;
    int32_t m_joined = 0;
    bool m_extrusionDecides = true;
    int32_t m_colour = 7;
};

/// An xline or ray, offered to each receiver, else cut to the viewport and drawn.
class KxGixInfiniteLine : public KxGixPrimitive {
public:
    KxGixInfiniteLine(const KxGePoint3d& base, const KxGePoint3d& through, int32_t kind)
        : m_points{base, through}, m_kind(kind) {}

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;
    double length(int16_t /*viewportId*/, KxGixImpContext& /*context*/) override { return 1.0; }

private:
    KxGePoint3d m_points[2];
    int32_t m_kind;
};
