#pragma once

#include <cstdint>

#include "geometry/curves/clip_boundary.h"
#include "geometry/curves/clip_edge.h"
#include "geometry/foundation/allocation.h"
#include "geometry/foundation/entity_impl.h"

/// Receives a stream of points, each with the index it carries through the clip.
class KxGeImpClipSink : public KxGeImpEntity3d {
public:
    virtual void addPoint(const KxGePoint2d& point, int index) = 0;
    /// The stream has ended.
    virtual void endPoints() = 0;
    /// A stream begins.
    virtual void beginPoints() = 0;

protected:
    KxGeImpClipSink() : KxGeImpEntity3d(KxGe::kClipBoundary2d) {}
};

/// One stage of the clip pipeline: it passes on what lies inside its edge's half-plane, with
/// the points where the stream crosses the edge. Neither the edge nor the next object is owned.
/// A stage is part of its boundary and no geometry of its own: its entity operations are inert.
class KxGeImpClipStage : public KxGeImpClipSink {
public:
    KxGeImpClipStage() = default;
    KxGeImpClipStage(const KxGeImpClipStage&) = delete;
    KxGeImpClipStage& operator=(const KxGeImpClipStage&) = delete;

    KxGeImpClipStage* copy() const override { return nullptr; }
    bool isEqualTo(const KxGeImpEntity3d&, const KxGeTol&) const override { return false; }
    bool isOn(const KxGePoint3d&, const KxGeTol&) const override { return false; }
    KxGeImpClipStage& transformBy(const KxGeMatrix3d&) override { return *this; }

    void addPoint(const KxGePoint2d& point, int index) override;
    /// Closes along the edge a ring that began outside, then ends the next object's stream.
    void endPoints() override;
    void beginPoints() override;

    void connect(KxGeImpClipSink* next, const KxGeClipEdge2d* edge) {
        m_next = next;
        m_edge = edge;
    }

private:
    // The flag word: the previous point's side, a run that has no point yet, whether the first
    // crossing of the run is saved, and the first point's side.
    static constexpr uint32_t kPreviousInside = 0x3;
    static constexpr uint32_t kRunStarting = 0xC;
    static constexpr uint32_t kCrossingSaved = 0x10;
    static constexpr uint32_t kCrossingMarks = 0x30;
    static constexpr uint32_t kFirstInside = 0xC0;
    static constexpr int kFirstInsideShift = 6;

    bool previousInside() const { return (m_state & kPreviousInside) != 0; }
    bool firstInside() const { return (m_state & kFirstInside) != 0; }
    void passCrossing(const KxGePoint2d& point, int index, bool inside);

    uint32_t m_state = 0;
    KxGePoint2d m_previous;
    KxGePoint2d m_firstCrossing;
    const KxGeClipEdge2d* m_edge = nullptr;
    KxGeImpClipSink* m_next = nullptr;
};

/// A clip region, and the sink at the end of its own pipeline. Without a region, the first stage
/// is null. The caller's arrays are held only while a clip runs, so one clip runs at a time.
class KxGeImpClipBoundary2d : public KxGeImpClipSink {
public:
    KxGeImpClipBoundary2d(const KxGeImpClipBoundary2d&) = delete;
    KxGeImpClipBoundary2d& operator=(const KxGeImpClipBoundary2d&) = delete;

    KxGeImpClipBoundary2d* copy() const override = 0;
    /// Of the same kind, with vertex lists that agree point by point.
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// Whether the point lies on the outline.
    bool isOn(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override;

    void addPoint(const KxGePoint2d& point, int index) override;
    /// Closes the output ring exactly on its first point.
    void endPoints() override;
    void beginPoints() override {}

    virtual bool isPolygon() const = 0;
    virtual KxGe::ClipError clipPolygon(const KxGePoint2dArray& input, KxGePoint2dArray& output,
                                        KxGe::ClipCondition& condition,
                                        KxGeIntArray* indices) const;
    virtual KxGe::ClipError clipPolyline(const KxGePoint2dArray& input, KxGePoint2dArray& output,
                                         KxGe::ClipCondition& condition,
                                         KxGeIntArray* indices) const;
    /// The closed counter-clockwise outline.
    virtual void getVertices(KxGePoint2dArray& vertices) const = 0;

protected:
    KxGeImpClipBoundary2d() = default;

    void setFirstStage(KxGeImpClipStage* stage) { m_firstStage = stage; }

private:
    KxGe::ClipError run(const KxGePoint2dArray& input, KxGePoint2dArray& output,
                        KxGeIntArray* indices) const;
    /// Classifies the output and lets go of the caller's arrays.
    KxGe::ClipCondition finish() const;
    KxGe::ClipCondition classify() const;
    void updateWinding(int index);

    // The clip in progress. Clipping leaves the region as it is, hence mutable.
    mutable KxGePoint2dArray* m_output = nullptr;
    mutable KxGeIntArray* m_indices = nullptr;
    KxGeImpClipStage* m_firstStage = nullptr;
    mutable bool m_inputSeen = false;
    mutable bool m_boundarySeen = false;
    mutable int m_lastIndex = 0;
    mutable int m_winding = 0;
};

/// A window along the axes. Its edges are numbered from the bottom, counter-clockwise.
class KxGeImpClipRectangle2d : public KxGeImpClipBoundary2d {
public:
    KxGeImpClipRectangle2d() = default;

    KxGeImpClipRectangle2d* copy() const override;
    /// The window spanned by the two transformed corners, which may collapse it.
    KxGeImpClipRectangle2d& transformBy(const KxGeMatrix3d& matrix) override;
    bool isPolygon() const override { return false; }
    void getVertices(KxGePoint2dArray& vertices) const override;

    /// Answers kClipBoundaryCollapsed, and leaves no region, for a window narrower or lower than
    /// the equal-point tolerance or with a corner that is not a number. The bounds are kept
    /// either way.
    KxGe::ClipError setCorners(const KxGePoint2d& corner, const KxGePoint2d& opposite);

private:
    KxGeClipVerticalEdge2d m_left;
    KxGeClipVerticalEdge2d m_right;
    KxGeClipHorizontalEdge2d m_bottom;
    KxGeClipHorizontalEdge2d m_top;
    KxGeImpClipStage m_leftStage;
    KxGeImpClipStage m_bottomStage;
    KxGeImpClipStage m_rightStage;
    KxGeImpClipStage m_topStage;
};

/// A convex polygon, given closed. The inside lies to the left of every edge as stored, whichever
/// way the polygon was given.
class KxGeImpClipPolygon2d : public KxGeImpClipBoundary2d {
public:
    KxGeImpClipPolygon2d() = default;

    KxGeImpClipPolygon2d* copy() const override;
    KxGeImpClipPolygon2d& transformBy(const KxGeMatrix3d& matrix) override;
    bool isPolygon() const override { return true; }
    void getVertices(KxGePoint2dArray& vertices) const override;

    /// Answers kClipBoundaryCollapsed, and leaves no region, for fewer than two distinct points.
    KxGe::ClipError setVertices(const KxGePoint2dArray& vertices);

private:
    void clear();
    void buildEdges(const KxGePoint2dArray& vertices, bool isCounterClockwise);
    void chainStages();

    KxGeList<KxGeClipHalfPlaneEdge2d> m_edges;
    KxGeList<KxGeImpClipStage> m_stages;
    int m_edgeCount = 0;
    KxGePoint2d m_lastVertex;  ///< the end of the last edge
};
