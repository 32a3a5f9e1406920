#pragma once

// The records that a hatch keeps for its loops and its pattern line families, and the small
// geometric routines that its filing, lines, fill and transforms share. All of it lies in the
// hatch's own plane.

#include <memory>
#include <vector>

#include "database/include/hatch.h"
#include "database/include/id_arrays.h"
#include "geometry/curves/arc.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/line_segment.h"
#include "geometry/splines/nurb_curve.h"

/// The tolerance within which one edge of a loop must end where the next begins.
inline constexpr double kHatchJoinTolerance = 1e-6;
/// Below this a bulge makes a straight segment.
inline constexpr double kHatchStraightBulge = 1e-6;

/// Edges in order, each the kind of its curve (KxDbHatch::kLineEdge to kSplineEdge) and the curve,
/// which the list owns. The hatch's public interface and the host's hooks hand curves over as an
/// array of pointers beside an array of kinds: `adopt` and `pointers` meet them.
class KxDbHatchEdgeList {
public:
    int length() const { return static_cast<int>(m_edges.size()); }
    bool isEmpty() const { return m_edges.empty(); }
    int32_t typeAt(int index) const { return m_edges[index].type; }
    KxGeCurve2d* curveAt(int index) const { return m_edges[index].curve.get(); }
    KxGeIntArray types() const;

    void append(int32_t type, std::unique_ptr<KxGeCurve2d> curve);
    /// Moves every edge of `other` to the end of this list.
    void append(KxDbHatchEdgeList&& other);
    /// Moves the edges from `first` on, as many as `count`, into a list of their own.
    KxDbHatchEdgeList take(int first, int count);

    /// Takes over curves handed over as pointers, each to the class that its kind names. A curve
    /// of a kind that no edge has is left to its owner, and its edge is null.
    void adopt(const KxGeIntArray& types, const KxGeVoidPointerArray& curves);
    /// The curves, each as a pointer to the class of its kind; the list keeps them.
    KxGeVoidPointerArray pointers() const;

private:
    struct Edge {
        int32_t type = 0;
        std::unique_ptr<KxGeCurve2d> curve;
    };

    std::vector<Edge> m_edges;
};

/// A loop of edges, which owns its curves.
struct KxDbHatchEdgeLoop {
    KxDbHatchEdgeLoop() = default;
    explicit KxDbHatchEdgeLoop(KxDbHatchEdgeList list, const KxDbObjectIdArray& ids = {})
        : edges(std::move(list)), sourceIds(ids) {}

    int numEdges() const { return edges.length(); }
    KxGeCurve2d* edgeAt(int index) const { return edges.curveAt(index); }
    int32_t edgeTypeAt(int index) const { return edges.typeAt(index); }
    /// Whether it has edges, and each ends where the next one begins.
    bool isConnected() const;
    /// A copy, with copies of the curves.
    std::unique_ptr<KxDbHatchEdgeLoop> copy() const;

    KxDbHatchEdgeList edges;
    KxDbObjectIdArray sourceIds;
};

/// A polyline loop, stored without a repeated closing vertex. The bulges are empty or one a vertex.
struct KxDbHatchPolyLoop {
    /// A last vertex that repeats the first one closes the loop and is dropped.
    KxDbHatchPolyLoop(const KxGePoint2dArray& points, const KxGeDoubleArray& bulgeValues,
                      const KxDbObjectIdArray& ids = {});
    /// The same, taking the points and bulges over instead of copying them.
    KxDbHatchPolyLoop(KxGePoint2dArray&& points, KxGeDoubleArray&& bulgeValues);

    bool isClosed() const { return closed; }
    bool allBulgesZero() const;
    /// The bulge of the segment from vertex `index`: 0 when the loop has no bulges.
    double bulgeAt(int index) const;

    bool closed = false;
    KxGePoint2dArray vertices;
    KxGeDoubleArray bulges;
    KxDbObjectIdArray sourceIds;

private:
    void dropClosingVertex();
};

/// One family of parallel lines of a pattern.
struct KxDbHatchPatternLine {
    double angle = 0;
    KxGePoint2d basePoint;
    KxGeVector2d offset;
    /// Positive draws, negative leaves a gap, zero draws a dot. Empty: continuous lines.
    KxGeDoubleArray dashes;
};

/// One loop of a hatch: its type bits and one of the two records, which it owns.
class KxDbHatchLoop {
public:
    KxDbHatchLoop() = default;
    KxDbHatchLoop(int32_t type, std::unique_ptr<KxDbHatchEdgeLoop> edges);
    KxDbHatchLoop(int32_t type, std::unique_ptr<KxDbHatchPolyLoop> polyline);

    /// The polyline bit always tells the form of the record.
    int32_t type() const { return m_type; }
    /// Keeps the polyline bit as it is.
    void setOtherBits(int32_t type);
    bool isPolyline() const { return m_type & KxDbHatch::kLoopPolyline; }
    bool hasBits(int32_t bits) const { return (m_type & bits) != 0; }
    /// Null for the other form, and for an empty slot.
    KxDbHatchEdgeLoop* edges() const { return m_edges.get(); }
    KxDbHatchPolyLoop* polyline() const { return m_polyline.get(); }
    bool isEmpty() const { return !m_edges && !m_polyline; }
    bool isValid() const;
    KxDbObjectIdArray& sourceIds();
    const KxDbObjectIdArray& sourceIds() const;
    KxDbHatchLoop copy() const;

private:
    int32_t m_type = 0;
    std::unique_ptr<KxDbHatchEdgeLoop> m_edges;
    std::unique_ptr<KxDbHatchPolyLoop> m_polyline;
};

/// The circle of a bulged segment, in the form of the hatch's arcs.
struct KxDbHatchBulgeArc {
    KxGePoint2d center;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    bool isClockWise = false;

    KxGeCircArc2d curve() const;
};
/// For a bulge that is not 0.
KxDbHatchBulgeArc kxdbHatchBulgeToArc(const KxGePoint2d& start, const KxGePoint2d& end,
                                      double bulge);

/// Appends one point each 10 degrees of the arc (2 to 600), from the start on, without the end.
/// A mirrored arc turns the other way about the center. eInvalidInput for a radius not above 0.
Ozra::ErrorStatus kxdbHatchTessellateArc(const KxGePoint2d& center, double radius,
                                         double startAngle, double endAngle, bool mirrored,
                                         KxGePoint2dArray& points);

/// Files keep the angles of an elliptic arc's ends; the arcs keep parameters.
double kxdbHatchEllipseParamFromAngle(double angle, double ratio);
double kxdbHatchEllipseAngleFromParam(double param, double ratio);

/// Whether any point of one list lies within 1e-6 of a point of the other.
bool kxdbHatchPointSetsTouch(const KxGePoint2dArray& first, const KxGePoint2dArray& second);
/// Of a loop of more than one edge: the index of the last edge that is a closed curve.
bool kxdbHatchLastClosedEdge(const KxDbHatchEdgeLoop* loop, int& index);

/// The two-slot set of the overlaps that are open along a hatch line. Answers 1 when the set has
/// just become empty.
int kxdbHatchToggle2(int32_t slots[2], int32_t key);
/// The set of at most five text boxes that are open at one end of a hatch line. A key of 0 changes
/// nothing. Answers value + increment.
int kxdbHatchToggle5(int value, int32_t key, int& count, int32_t keys[5], int increment);

/// A copy of the vector, transformed.
inline KxGeVector2d kxdbHatchTransformed(KxGeVector2d vector, const KxGeMatrix2d& xform) {
    return vector.transformBy(xform);
}
