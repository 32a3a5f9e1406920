#include "geometry/curves/clip_boundary.h"

#include <optional>

#include "geometry/curves/line_segment.h"
#include "geometry/foundation/entity_impl.h"
#include "geometry/foundation/values.h"

namespace {

/// Keeps the half-plane into which its normal points, with the edge itself.
struct ClipEdge {
    double height(const KxGePoint2d& point) const { return (point - start).dotProduct(normal); }

    KxGePoint2d intersect(const KxGePoint2d& a, const KxGePoint2d& b) const {
        KxGePoint2d crossing = a + (b - a) * (height(a) / (height(a) - height(b)));
        if (normal.y == 0) crossing.x = start.x;
        if (normal.x == 0) crossing.y = start.y;
        return crossing;
    }

    KxGePoint2d start;
    KxGeVector2d normal;
    int id;  ///< the edge's number, negated
};

struct IndexedPoint {
    KxGePoint2d point;
    int index;
};

using Stream = KxGeList<IndexedPoint>;

/// One stage of the pipeline. With `closes`, a ring that began outside is closed along the edge.
Stream clipToEdge(const Stream& input, const ClipEdge& edge, bool closes) {
    Stream output;
    std::optional<KxGePoint2d> firstCrossing;
    const auto isInside = [&](size_t i) { return edge.height(input[i].point) >= 0; };
    for (size_t i = 0; i < input.size(); ++i) {
        if (i > 0 && isInside(i) != isInside(i - 1)) {
            const KxGePoint2d crossing = edge.intersect(input[i].point, input[i - 1].point);
            output.push_back({crossing, isInside(i) ? edge.id : input[i].index});
            if (!firstCrossing && !isInside(0)) firstCrossing = crossing;
        }
        if (isInside(i)) output.push_back(input[i]);
    }
    if (closes && firstCrossing) output.push_back({*firstCrossing, edge.id});
    return output;
}

KxGe::ClipCondition classify(const KxGeIntArray& indices) {
    if (indices.isEmpty()) return KxGe::kClipNotEnclosed;
    const auto [lowest, highest] = std::ranges::minmax(indices);
    if (lowest >= 0) return KxGe::kClipInputOnly;
    if (highest > 0) return KxGe::kClipInputAndBoundary;

    // Each turn around the region passes once between its first two edges.
    int winding = 0;
    for (int i = 1; i < indices.length(); ++i) {
        if (indices[i - 1] == -1 && indices[i] == -2) ++winding;
        if (indices[i - 1] == -2 && indices[i] == -1) --winding;
    }
    if (winding == 0) return KxGe::kClipNotEnclosed;
    return winding % 2 != 0 ? KxGe::kClipEnclosedOddly : KxGe::kClipEnclosedEvenly;
}

/// By the first corner. Points on one line count as counter-clockwise.
bool isClockwise(const KxGePoint2dArray& vertices) {
    const auto differs = [&](const KxGePoint2d& point) {
        return !(point - vertices[0]).isZeroLength();
    };
    const KxGePoint2d* second = std::ranges::find_if(vertices, differs);
    for (const KxGePoint2d* third = second; third != vertices.end(); ++third) {
        const KxGeVector2d edge = *second - vertices[0];
        const KxGeVector2d next = *third - *second;
        if (!next.isZeroLength() && !next.isParallelTo(edge))
            return edge.perpVector().dotProduct(next) <= 0;
    }
    return false;
}

}  // namespace

class KxGeImpClipBoundary2d : public KxGeImpEntity3d {
public:
    KxGeImpClipBoundary2d() : KxGeImpEntity3d(KxGe::kClipBoundary2d) {}

    KxGeImpClipBoundary2d* copy() const override { return new KxGeImpClipBoundary2d(*this); }

    bool isPolygon() const { return m_isPolygon; }
    /// The closed counter-clockwise outline; empty while there is no region.
    void getVertices(KxGePoint2dArray& vertices) const { vertices = m_outline; }

    bool isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const override {
        if (other.type() != KxGe::kClipBoundary2d) return false;
        const auto& boundary = static_cast<const KxGeImpClipBoundary2d&>(other);
        const auto isEqual = [&](const KxGePoint2d& a, const KxGePoint2d& b) {
            return a.isEqualTo(b, tol);
        };
        KxGePoint2dArray theirs;
        boundary.getVertices(theirs);
        return isPolygon() == boundary.isPolygon() &&
               std::ranges::equal(m_outline, theirs, isEqual);
    }

    bool isOn(const KxGePoint3d& point, const KxGeTol& tol) const override {
        for (int i = 1; i < m_outline.length(); ++i) {
            if (KxGeLineSeg3d(KxGe::to3d(m_outline[i - 1]), KxGe::to3d(m_outline[i]))
                    .isOn(point, tol))
                return true;
        }
        return false;
    }

    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override {
        KxGePoint2dArray moved = m_outline;
        for (KxGePoint2d& point : moved) point = KxGe::to2d(matrix * KxGe::to3d(point));
        if (isPolygon()) {
            setVertices(moved);
        } else if (!moved.isEmpty()) {
            setCorners(moved[0], moved[2]);
        }
        return *this;
    }

    KxGe::ClipError setCorners(const KxGePoint2d& a, const KxGePoint2d& b) {
        const KxGePoint2d low(std::min(a.x, b.x), std::min(a.y, b.y));
        const KxGePoint2d high(std::max(a.x, b.x), std::max(a.y, b.y));
        const double least = KxGeContext::gTol.equalPoint();
        const bool isCollapsed = low.x + least > high.x || low.y + least > high.y;
        const KxGePoint2dArray outline = {low, {high.x, low.y}, high, {low.x, high.y}, low};
        const KxGe::ClipError error = setVertices(isCollapsed ? KxGePoint2dArray() : outline);
        m_isPolygon = false;
        return error;
    }

    KxGe::ClipError setVertices(const KxGePoint2dArray& vertices) {
        m_isPolygon = true;
        m_edges.clear();
        m_outline.setLogicalLength(0);
        if (vertices.isEmpty()) return KxGe::kClipBoundaryCollapsed;

        const bool reverses = isClockwise(vertices);
        const int last = vertices.length() - 1;
        m_outline.append(vertices[reverses ? last : 0]);
        for (int step = 1; step <= last; ++step) {
            const int end = reverses ? last - step : step;
            const KxGeVector2d along = vertices[end] - m_outline.last();
            if (along.isZeroLength()) continue;
            m_edges.push_back(
                {m_outline.last(), along.normal().perpVector(), -(reverses ? end + 1 : end)});
            m_outline.append(vertices[end]);
        }
        return m_edges.empty() ? KxGe::kClipBoundaryCollapsed : KxGe::kClipSucceeded;
    }

    KxGe::ClipError clip(const KxGePoint2dArray& input, bool closes, KxGePoint2dArray& output,
                         KxGe::ClipCondition& condition, KxGeIntArray* indices) const {
        condition = KxGe::kClipUnclassified;
        if (m_edges.empty()) return KxGe::kClipBoundaryMissing;

        Stream stream;
        for (int i = 0; i < input.length(); ++i) stream.push_back({input[i], i});
        for (const ClipEdge& edge : m_edges) stream = clipToEdge(stream, edge, closes);

        KxGeIntArray origins;
        output.setLogicalLength(0);
        for (const auto& [point, index] : stream) {
            if (!output.isEmpty() && point == output.last()) continue;
            output.append(point);
            origins.append(index);
        }
        if (closes && output.length() >= 3) output.last() = output.first();
        condition = classify(origins);
        if (!origins.isEmpty()) origins.first() = 0;
        if (indices) *indices = origins;
        return KxGe::kClipSucceeded;
    }

private:
    bool m_isPolygon = false;
    KxGePoint2dArray m_outline;  ///< closed, and counter-clockwise
    KxGeList<ClipEdge> m_edges;  ///< none while there is no region
};

KxGeClipBoundary2d::KxGeClipBoundary2d() : KxGeClipBoundary2d({0, 0}, {1, 1}) {}

KxGeClipBoundary2d::KxGeClipBoundary2d(const KxGePoint2d& corner, const KxGePoint2d& opposite)
    : KxGeEntity2d(KxGeBinding::owning(new Imp)) {
    set(corner, opposite);
}

KxGeClipBoundary2d::KxGeClipBoundary2d(const KxGePoint2dArray& vertices)
    : KxGeEntity2d(KxGeBinding::owning(new Imp)) {
    set(vertices);
}

KxGe::ClipError KxGeClipBoundary2d::set(const KxGePoint2d& corner, const KxGePoint2d& opposite) {
    return impOf(*this).setCorners(corner, opposite);
}

KxGe::ClipError KxGeClipBoundary2d::set(const KxGePoint2dArray& vertices) {
    return impOf(*this).setVertices(vertices);
}

KxGe::ClipError KxGeClipBoundary2d::clipPolygon(const KxGePoint2dArray& input,
                                                KxGePoint2dArray& output,
                                                KxGe::ClipCondition& condition,
                                                KxGeIntArray* indices) const {
    return impOf(*this).clip(input, true, output, condition, indices);
}

KxGe::ClipError KxGeClipBoundary2d::clipPolyline(const KxGePoint2dArray& input,
                                                 KxGePoint2dArray& output,
                                                 KxGe::ClipCondition& condition,
                                                 KxGeIntArray* indices) const {
    return impOf(*this).clip(input, false, output, condition, indices);
}
