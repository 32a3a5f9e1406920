#pragma once

// The lightweight polyline: bulged segments become arcs, the elevation, thickness and normal
// apply, the pattern may run on over the whole polyline, and wide segments are drawn as bands
// whose corners meet in mitred joins.

#include "drawcontext/primitives/primitive.h"

class KxDbPolyline;

class KxGixPline : public KxGixPrimitive {
public:
    /// A segment count of 0 runs to the end.
    KxGixPline(const KxDbPolyline& polyline, uint32_t firstIndex, uint32_t segmentCount)
        : m_polyline(polyline), m_first(firstIndex), m_count(segmentCount) {}

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;
    double length(int16_t viewportId, KxGixImpContext& context) override;
    double straightLength(int16_t viewportId, KxGixImpContext& context) override;

private:
    struct Range {
        uint32_t first = 0;
        uint32_t last = 0;
        bool closed = false;
    };

    Range range() const;
    bool hasBulges() const;
    /// Begins the pattern that runs on over the whole polyline.
    void beginPattern(KxGixViewportSet& set, KxGixImpContext& context, KxDbObjectId linetype);
    void drawThinSegment(uint32_t index, uint32_t next, KxGixViewportSet& set,
                         KxGixImpContext& context);
    void drawWideSegment(uint32_t index, uint32_t next, const Range& range, KxGixViewportSet& set,
                         KxGixImpContext& context);
    void drawWideArc(uint32_t index, uint32_t next, KxGixViewportSet& set,
                     KxGixImpContext& context);

    const KxDbPolyline& m_polyline;
    uint32_t m_first;
    uint32_t m_count;
    bool m_isNormalPushed = false;
};
