#pragma once

#include <optional>

#include "geometry/curves/curve_impl.h"

/// A place where a raw offset ends, meets itself, or begins or stops running backwards.
struct KxGeOffsetTrimVertex : KxGeAllocated {
    KxGeOffsetTrimVertex(double where, const KxGePoint3d& at) : param(where), point(at) {}

    /// Drops the pieces that lie on the wrong side of the branch that they meet here.
    void classify(KxGe::KxGeXConfig config, bool leftSide);
    void setOverlap(KxGeOffsetTrimVertex& partner, const KxGePoint3d& start, const KxGePoint3d& end,
                    bool sameDirection, const KxGeTol& tol);
    void mergeRings(KxGeOffsetTrimVertex& other);
    bool isSamePointAs(const KxGeOffsetTrimVertex& other) const;
    /// Whether no other branch passes, the seam aside.
    bool isPlain() const;

    // The piece after the vertex when `forward` is set, else the one before it.
    bool& keeps(bool forward) { return forward ? keepAfter : keepBefore; }
    bool overlaps(bool forward) const { return forward ? overlapAfter : overlapBefore; }
    KxGeOffsetTrimVertex& neighbor(bool forward) const { return forward ? *next : *prev; }

    double param;
    KxGePoint3d point;
    /// Set while the piece up to the neighbour is retained and waits to be used.
    bool keepAfter = true;
    bool keepBefore = true;
    /// Whether an open result may end here.
    bool isEnd = false;
    /// The ends of the range that is dropped.
    bool startMark = false;
    bool endMark = false;
    /// The ring of all vertices, by parameter.
    KxGeOffsetTrimVertex* prev = this;
    KxGeOffsetTrimVertex* next = this;
    /// The ring of the vertices at this point.
    KxGeOffsetTrimVertex* same = this;
    KxGeOffsetTrimVertex* overlapPartner = nullptr;
    bool overlapAfter = false;
    bool overlapBefore = false;
    /// Made on the second branch of an overlap.
    bool onOther = false;
};

/// Cuts a closed raw offset wherever it meets itself, and keeps the pieces that lie on the side of
/// the offset at every meeting.
class KxGeOffsetTrimmer {
public:
    /// The arrays give the stretches over which the curve runs backwards. The range, if any, is
    /// the part that only serves to close the curve.
    KxGeOffsetTrimmer(const KxGeImpCurve3d& curve, const KxGeVector3d& normal, bool leftSide,
                      const KxGeDoubleArray& starts, const KxGeDoubleArray& ends,
                      const KxGeInterval* range, const KxGeTol& tol);

    /// The closed loops of retained pieces and, where there is a range, the open chains. They
    /// refer to the curve or its components.
    KxGeList<KxGeCurvePtr> collectCurves();

private:
    using Vertex = KxGeOffsetTrimVertex;

    /// A backward stretch, the forward segments on either side, and where those meet nearest to it.
    struct Stretch {
        double start;
        double end;
        int segBefore = -1;
        int segAfter = -1;
        double lastParamBefore = -INFINITY;
        double firstParamAfter = INFINITY;
        KxGe::KxGeXConfig configBefore = KxGe::kXConfigSideUnset;
        KxGe::KxGeXConfig configAfter = KxGe::kXConfigSideUnset;
    };
    /// One branch of a meeting.
    struct Branch {
        int segment = 0;
        double param = 0;
        KxGe::KxGeXConfig config = KxGe::kXConfigSideUnset;
    };
    struct Overlap {
        KxGeInterval first;
        KxGeInterval second;
        KxGePoint3d start;
        KxGePoint3d end;
        bool sameDirection = true;
    };
    struct Step {
        const Vertex* from;
        const Vertex* to;
    };

    std::size_t firstIndexFrom(double param) const;
    Vertex* findVertex(const KxGePoint3d& point, double param) const;
    Vertex& insertVertex(const KxGePoint3d& point, double param);
    Vertex& vertexAt(const KxGePoint3d& point, double param, bool onOther = false);
    Vertex& vertexAt(double param) { return vertexAt(m_curve.evalPoint(param), param); }
    void addCurveEnds();
    void invalidateRange(double start, double end);

    void findSegments();
    void intersectPieces();
    void intersectSegments(int first, int second);
    void addCrossing(const KxGePoint3d& point, const Branch& first, const Branch& second);
    void noteCrossing(const Branch& before, const Branch& after);
    void addOverlap(const Overlap& overlap);
    void markVerticesWithin(const Overlap& overlap);
    bool takesPart(const Stretch& stretch) const;
    void addRangeEnds();
    bool isShallow(const Stretch& stretch) const;
    bool cutsOff(KxGe::KxGeXConfig before, KxGe::KxGeXConfig after) const;
    std::optional<KxGePoint3d> tangentsCrossing(double before, double after) const;
    void recoverCrossing(const Stretch& stretch);
    void invalidateArcs();
    void propagateInvalid();
    void spreadFrom(Vertex& origin, bool forward);

    Vertex* findStart() const;
    Vertex* nextBranch(Vertex& vertex, bool forward) const;
    bool isOnExactOffset(const Vertex& vertex, bool forward) const;
    void walkFrom(Vertex& start, KxGeList<KxGeCurvePtr>& results);
    KxGeCurvePtr buildCurve(const KxGeList<Step>& steps, std::size_t first) const;

    const KxGeImpCurve3d& m_curve;
    KxGeInterval m_interval;
    KxGeVector3d m_normal;
    bool m_leftSide;
    const KxGeInterval* m_range;
    KxGeTol m_tol;
    /// In the order of their parameters.
    KxGeList<std::unique_ptr<Vertex>> m_vertices;
    KxGeList<Stretch> m_stretches;
    KxGeList<KxGeInterval> m_segments;
    KxGeList<Overlap> m_overlaps;
};
