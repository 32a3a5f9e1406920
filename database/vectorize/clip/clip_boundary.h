#pragma once

// The clipping volume of a spatial filter: a window or polygon in a plane, seen along its normal,
// and perhaps a front and a back plane. In clip coordinates the boundary lies in z = 0.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "database/core/legacy/legacy_view.h"
#include "database/include/extents.h"
#include "geometry/foundation/array.h"

class KxDbBlockReference;

using KxDbClipSegment = std::array<KxGePoint3d, 2>;

struct KxDbClipVertex {
    // The flags of the edges that clipping makes.
    static constexpr int kAlongBoundary = -1;
    static constexpr int kDiagonal = -2;

    KxGePoint3d point;
    int edgeFlag = 0;  ///< of the edge to the next vertex
    KxGeVector3d normal = {};
};

/// A polygon as it enters and leaves the clipper.
struct KxDbClipVertexList {
    std::vector<KxDbClipVertex> vertices;
    bool hasEdgeFlags = false;
    bool hasNormals = false;
};

class KxDbClipBoundary {
public:
    enum PolygonResult { kKeptWhole = -1, kNothingInside = 0, kClipped = 1 };
    /// A, B and C of z = -(A x + B y + C).
    using Plane = std::array<double, 3>;

    virtual ~KxDbClipBoundary() = default;
    /// With copies of the output too.
    virtual std::unique_ptr<KxDbClipBoundary> clone() const = 0;

    /// The clip transform leads from the world to clip coordinates. Answers eDegenerateGeometry, or
    /// eInvalidInput for a polygon that meets itself; the transforms then stay as they were.
    Ozra::ErrorStatus set(const KxGePoint2dArray& points, const KxGeVector3d& normal,
                          const KxGePoint3d& origin, const KxDbXform& clipTransform,
                          const KxDbXform* inverseBlockTransform);
    /// Both answer eOutOfRange unless the front lies at least 1e-6 before the back.
    Ozra::ErrorStatus setFrontClip(double distance);
    Ozra::ErrorStatus setBackClip(double distance);
    /// Drops the points that repeat their neighbour.
    virtual bool rebuild() { return true; }
    /// For a host's own kinds of boundary.
    virtual int reservedQuery() const { return 0; }
    virtual void reservedHook() {}

    const KxGePoint2dArray& points() const { return m_points; }
    KxGeVector3d normal() const { return m_view.direction; }
    KxGePoint3d origin() const { return m_view.target; }
    std::optional<double> frontClip() const { return m_frontClip; }
    std::optional<double> backClip() const { return m_backClip; }
    const KxDbXform& clipTransform() const { return m_clipTransform; }
    const KxDbXform& inverseBlockTransform() const { return m_inverseBlockTransform; }

    /// The box of the volume, as a reference places it. Without a plane it reaches 1e10.
    void queryBounds(KxDbExtents& extents, const KxDbBlockReference& reference) const;
    void queryBounds(KxDbExtents& extents, const KxDbXform& blockToWorld) const;
    void appendWorldPoints(KxGePoint3dArray& points) const;
    void appendWindowCorners(KxGePoint3dArray& points) const;

    /// Bracket the clipping of one reference, whose transform this is.
    void pushTransform(const KxDbXform& blockToWorld);
    void popTransform();
    /// Moves the volume by a transform, until popTransform.
    void setViewTransforms(KxDbXform xform, const KxDbXform* inverse);

    static void planeZ(const Plane& plane, std::span<KxGePoint3d> points);
    static std::vector<KxGePoint3d> liftToPlane(const Plane& plane,
                                                std::span<const KxGePoint2d> points);

    /// In clip coordinates.
    virtual bool isPointInside(const KxGePoint3d& point) const = 0;
    /// Appends the ends of each inside piece to outputPoints, and answers the number of pieces.
    int clipSegment(const KxDbClipSegment& segment);
    /// Appends to outputPieces.
    virtual PolygonResult clipPolygon(const KxDbClipVertexList& polygon) = 0;

    const KxGePoint3dArray& outputPoints() const { return m_outputPoints; }
    void clearOutputPoints() { m_outputPoints.setLogicalLength(0); }
    const std::vector<KxDbClipVertexList>& outputPieces() const { return m_outputPieces; }
    void clearOutputPieces() { m_outputPieces.clear(); }

    bool enabled = true;
    /// Whether input and output are in the coordinates of the current legacy view.
    bool hostViewMode = false;

protected:
    static constexpr double kEqual = 1e-6;

    /// Takes the points and their extents, and answers whether they make a boundary.
    virtual Ozra::ErrorStatus takePoints(const KxGePoint2dArray& points) = 0;
    /// The inside pieces of a segment in clip coordinates that is no point. Their z is the
    /// caller's to interpolate along the segment.
    virtual std::vector<KxDbClipSegment> cut(const KxDbClipSegment& segment) const = 0;

    void validateExtents(const KxGePoint2d& corner, const KxGePoint2d& opposite);
    /// Takes the host view of the engine state into the transforms, where the mode asks for it.
    void updateClipTransforms(const KxDbLegacyState& legacy);
    bool rejectsBox(const KxDbExtents& box) const;
    /// The same as `cut` for any segment, with the depth.
    std::vector<KxDbClipSegment> insidePieces(KxDbClipSegment segment) const;

    KxGePoint2dArray m_points;
    KxDbLegacyViewport m_view;
    KxDbXform m_toClip;
    KxDbXform m_fromClip;
    std::vector<KxDbClipVertexList> m_outputPieces;

private:
    void install(const KxDbXform& xform);
    void resetViewTransforms();

    KxDbXform m_inverseBlockTransform;
    KxDbXform m_clipTransform;
    KxDbXform m_inverseClipTransform;
    std::optional<KxDbXform> m_pushedInverse;
    std::optional<double> m_frontClip;
    std::optional<double> m_backClip;
    KxGePoint3dArray m_outputPoints;
};

/// A boundary of two corners. It leaves the cutting of segments to the host, and clips no polygons.
class KxDbClipWindow : public KxDbClipBoundary {
public:
    KxDbClipWindow() { m_points = {{0, 0}, {0, 0}}; }

    std::unique_ptr<KxDbClipBoundary> clone() const override;
    bool isPointInside(const KxGePoint3d& point) const override;
    PolygonResult clipPolygon(const KxDbClipVertexList& /*polygon*/) override { return kClipped; }

private:
    Ozra::ErrorStatus takePoints(const KxGePoint2dArray& points) override;
    std::vector<KxDbClipSegment> cut(const KxDbClipSegment& segment) const override;
};

/// A boundary of three points or more. To cut a polygon it needs the host to find its plane.
class KxDbClipPolygon : public KxDbClipBoundary {
public:
    std::unique_ptr<KxDbClipBoundary> clone() const override;
    bool rebuild() override;
    /// The boundary itself is outside, and the depth does not count.
    bool isPointInside(const KxGePoint3d& point) const override;
    PolygonResult clipPolygon(const KxDbClipVertexList& polygon) override;

private:
    enum Mark { kCrossing, kEndOfOverlap, kTouch };
    struct Meeting {
        KxGePoint2d point;
        Mark mark;
    };

    Ozra::ErrorStatus takePoints(const KxGePoint2dArray& points) override;
    std::vector<KxDbClipSegment> cut(const KxDbClipSegment& segment) const override;

    const KxGePoint2d& vertex(int index) const;
    /// The ends of a segment and where it meets the boundary, by x and then y.
    std::vector<Meeting> meetings(const KxGePoint2d& a, const KxGePoint2d& b,
                                  bool withTouches) const;
    void addOverlap(const KxGePoint2d& a, const KxGePoint2d& b, int edge,
                    std::vector<Meeting>& list) const;
    void addCrossing(const KxGePoint2d& a, const KxGePoint2d& b, int edge, bool withTouches,
                     std::vector<Meeting>& list) const;
    bool isOnBoundary(const KxGePoint2d& point) const;
    bool hasOddCrossings(const KxGePoint2d& point) const;
    bool startsInside(const KxGePoint2d& a, const KxGePoint2d& b, size_t start) const;

    bool holdsWhole(const KxDbClipVertexList& polygon) const;
    PolygonResult cutPolygon(KxDbClipVertexList polygon);
    PolygonResult clipEdgeOn(const KxDbClipVertexList& polygon);
    void output(KxDbClipVertexList piece);
};

/// The place, from 1, of a viewport in the chain of the viewport entries of the drawing that the
/// engine state holds. For one that is not in it: -1 if it is on, else 0. The form without a state
/// asks the current drawing's.
int16_t kxdbViewportIndexByNumber(const KxDbLegacyState& legacy, int16_t number);
int16_t kxdbViewportIndexByNumber(int16_t number);
