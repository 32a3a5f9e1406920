#pragma once

// The straight-line primitives: the point list that every polyline-like primitive ends in, the
// polyline and polygon of the sinks, the single segment of lightweight polylines, meshes and
// shells, and the eye and display forms of the viewport sink.

#include <vector>

#include "drawcontext/include/vector_taker.h"
#include "drawcontext/primitives/primitive.h"

/// World points; handed whole to the receivers, or walked segment by segment for a pattern or a
/// thickness.
class KxGixPointList : public KxGixPrimitive {
public:
    KxGixPointList(int32_t count, const KxGePoint3d* points, bool closed,
                   const KxGeVector3d* extrusion)
        : m_extrusion(extrusion), m_record{points, count, closed ? 1 : 0, 7} {}

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;
    double length(int16_t viewportId, KxGixImpContext& context) override;
    double straightLength(int16_t viewportId, KxGixImpContext& context) override {
        return length(viewportId, context);
    }

    void setPoints(const KxGePoint3d* points, int32_t count) {
        m_record.points = points;
        m_record.count = count;
    }
    /// Brackets the output with the events of a clipped xline or ray.
    void setNotify(bool notify) { m_notify = notify; }

private:
    void emitSegments(KxGixViewportSet& set, KxGixImpContext& context, int32_t mode);

    const KxGeVector3d* m_extrusion;
    bool m_notify = false;
    KxGixPointListRecord m_record;
};

/// Model points.
class KxGixPolyline : public KxGixPrimitive {
public:
    KxGixPolyline(int32_t count, const KxGePoint3d* points, const KxGeVector3d* normal,
                  bool closed);

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;
    double length(int16_t viewportId, KxGixImpContext& context) override;
    double straightLength(int16_t viewportId, KxGixImpContext& context) override {
        return length(viewportId, context);
    }

protected:
    void generateOutline(KxGixViewportSet& set, KxGixImpContext& context);

    KxGeVector3d m_normal = KxGeVector3d::kZAxis;
    const KxGePoint3d* m_points;
    int32_t m_count;
    bool m_closed;
};

/// Filled by its triangles when the traits ask for filling.
class KxGixPolygon : public KxGixPolyline {
public:
    KxGixPolygon(int32_t count, const KxGePoint3d* points)
        : KxGixPolyline(count, points, nullptr, true) {}

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;
};

/// One model segment, optionally wide, thick or joined to its neighbours.
class KxGixSegment : public KxGixPrimitive {
public:
    KxGixSegment(const KxGePoint3d& start, const KxGePoint3d& end) : m_start(start), m_end(end) {}

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;
    double length(int16_t viewportId, KxGixImpContext& context) override;
    double straightLength(int16_t viewportId, KxGixImpContext& context) override {
        return length(viewportId, context);
    }

    void setThickness(double thickness) { m_thickness = thickness; }
    void setWidths(double start, double end) {
        m_startWidth = start;
        m_endWidth = end;
    }
    void setDirections(const KxGeVector3d& perpendicular, const KxGeVector3d& startJoin,
                       const KxGeVector3d& endJoin) {
        m_perpendicular = perpendicular;
        m_startJoin = startJoin;
        m_endJoin = endJoin;
    }
    const KxGePoint3d& start() const { return m_start; }
    const KxGePoint3d& end() const { return m_end; }

private:
    KxGePoint3d m_start;
    KxGePoint3d m_end;
    double m_thickness = 0;
    double m_startWidth = 0;
    double m_endWidth = 0;
    KxGeVector3d m_perpendicular;
    KxGeVector3d m_startJoin;
    KxGeVector3d m_endJoin;
};

/// Points in display coordinates, or in eye coordinates, for the current viewport.
class KxGixDevicePolyline {
public:
    KxGixDevicePolyline(int32_t count, const KxGePoint3d* points, bool closed)
        : m_record{points, count, closed ? 1 : 0, 7} {}

    void generateDevice(int16_t viewportId, KxGixImpContext& context);
    void generateEye(int16_t viewportId, KxGixImpContext& context);
    /// A polygon: filled by its triangles, or outlined.
    void generateDevicePolygon(int16_t viewportId, KxGixImpContext& context);
    void generateEyePolygon(int16_t viewportId, KxGixImpContext& context);

private:
    /// The points with the viewport's perspective applied, when it has one.
    const KxGePoint3d* eyePoints(KxGiViewport& viewport, std::vector<KxGePoint3d>& copies) const;

    KxGixViewPolylineRecord m_record;
};

/// Fills a polygon of model points by its triangles, each a face for the set.
void fillByTriangles(const KxGePoint3d* points, const int32_t* faceList,
                     unsigned long faceListLength, const KxGeVector3d& normal,
                     KxGixViewportSet& set, KxGixImpContext& context,
                     const KxGeVector3d* vertexNormals = nullptr);
