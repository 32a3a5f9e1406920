// Splitting and extending a lightweight polyline.

#include "database/core/legacy_math.h"
#include "database/entities/polyline_impl.h"

namespace {

using Widths = KxDbImpPolyline::Widths;

// The width at a fraction of a segment. The fraction may lie outside 0 to 1 when a segment is
// extended, and a taper carried on that far would turn negative: 2 to 1 at fraction 3 gives -1,
// which becomes 0.
double widthAt(const Widths& widths, double fraction) {
    return std::max(widths.start + fraction * (widths.end - widths.start), 0.0);
}

/// The global tolerance, grown with the size of the coordinates.
double toleranceNear(const KxGePoint3d& first, const KxGePoint3d& second) {
    constexpr double kLargestFactor = 1e7;
    double largest = 1;
    for (unsigned axis = 0; axis < 3; ++axis)
        largest = std::max({largest, std::abs(first[axis]), std::abs(second[axis])});
    // As the largest coordinate starts at 1, the result is never below the global tolerance.
    // Coordinates around 5000 make it 5000 times as large, and the factor stops at kLargestFactor.
    return KxGeContext::gTol.equalPoint() * std::min(largest, kLargestFactor);
}

}  // namespace

Ozra::ErrorStatus KxDbImpPolyline::getSubPolylineData(double from, double to,
                                                      KxDbPolylineBuffer& piece) const {
    // The negation refuses NaN as well. A stretch no longer than the tolerance is refused too, and
    // split() relies on this when parameters repeat.
    if (!(from >= 0 && to - from > kTolerance && to <= numVerts())) return Ozra::eInvalidInput;

    // With a constant width the piece gets no widths of its own, and makePiece() sets the constant
    // one.
    const bool withWidths = !m_buffer.hasConstantWidth();
    const auto append = [&](const KxGePoint3d& point, double bulge, Widths widths) {
        const KxGePoint2d flat(point.x, point.y);
        if (withWidths) {
            piece.addVertexWithVariableWidth(piece.numVerts(), flat, bulge, widths.start,
                                             widths.end);
        } else {
            piece.addVertexAt(piece.numVerts(), flat, bulge);
        }
    };
    // Each stretch of a segment runs to the next vertex, or to the end of the piece. The last
    // segment counts only when it is entered by more than the tolerance.
    for (double at = from; at < to;) {
        // From 0.5 to 2.25 the stretches are 0.5 to 1, 1 to 2 and 2 to 2.25. Each gives its start
        // vertex, and the end adds one more, so the piece has four vertices.
        const auto index = static_cast<unsigned>(at);
        const double next = std::min<double>(index + 1, to);
        const double first = at - index;
        const double last = next - index;
        const Widths widths = widthsAt(index);
        // The bulge belongs to the whole sweep of the segment, so a part needs one of its own. The
        // widths are taken from the taper at both ends of the part.
        append(segment(index).pointAt(first), segment(index).partialBulge(last - first),
               {widthAt(widths, first), widthAt(widths, last)});
        // A remainder within the tolerance is dropped by jumping to the end, which also ends the
        // loop.
        at = to - next > kTolerance ? next : to;
        if (at == to) {
            const double width = widthAt(widths, to - index);
            // The end is taken from the segment just walked, at fraction 1 if it falls on a
            // vertex, because the index after the last segment would be out of range. No segment
            // follows this vertex, so its bulge is 0.
            append(segment(index).pointAt(to - index), 0, {width, width});
        }
    }
    return Ozra::eOk;
}

namespace {

/// Continues the first piece with the second, which starts where the first ends.
void join(KxDbPolylineBuffer& first, const KxDbPolylineBuffer& second) {
    if (first.numVerts() > 0) first.removeVertexAt(first.numVerts() - 1);
    for (unsigned i = 0; i < second.numVerts(); ++i) {
        KxGePoint2d point;
        double bulge = 0;
        Widths widths;
        second.getPointAt(i, point);
        second.getBulgeAt(i, bulge);
        // Widths are passed on only if the second buffer really has its own. Otherwise the
        // vertices are added plainly, which leaves a constant width to makePiece().
        if (second.getVariableWidth(i, widths.start, widths.end) == Ozra::eOk &&
            second.hasVariableWidth()) {
            first.addVertexWithVariableWidth(first.numVerts(), point, bulge, widths.start,
                                             widths.end);
        } else {
            first.addVertexAt(first.numVerts(), point, bulge);
        }
    }
}

}  // namespace

// Makes a new polyline from a stretch, which must not be empty, since its first and last points
// are compared.
KxDbPolyline* KxDbImpPolyline::makePiece(const KxDbPolylineBuffer& vertices) const {
    // The clone brings along what the buffer does not hold, such as the properties of the entity.
    KxDbPolyline* piece = KxDbPolyline::cast(object()->clone());
    KxDbImpPolyline& made = *piece->imp();
    // This replaces the whole buffer of the clone, its normal, elevation and thickness included.
    // They have to be set again afterwards.
    made.m_buffer = vertices;
    made.m_buffer.minimizeMemoryUsage();
    made.setNormal(normal());
    made.setElevation(elevation());
    made.setThickness(thickness());
    if (m_buffer.hasConstantWidth()) made.setConstantWidth(widthsAt(0).start);
    made.setPlinegen(hasPlinegen());
    // The clone may come from a closed polyline, so the flag is set either way, by whether the
    // piece ends where it starts.
    made.setClosed(vertices.points().front() == vertices.points().back());
    return piece;
}

Ozra::ErrorStatus KxDbImpPolyline::split(std::vector<double> params,
                                         KxDbVoidPtrArray& pieces) const {
    if (params.empty()) return Ozra::eInvalidInput;
    if (numVerts() < 2) return Ozra::eDegenerateGeometry;

    // Pieces between parameters out of order would overlap.
    std::ranges::sort(params);
    for (double& param : params) {
        // A parameter within the tolerance of a vertex moves onto it, so no tiny segment appears
        // beside the vertex.
        if (std::abs(param - std::round(param)) < kTolerance) param = std::round(param);
    }
    // Both ends are added as limits: on an open polyline with three segments, {1.5} becomes 0,
    // 1.5, 3 and gives two stretches. A parameter that is already at an end of an open polyline
    // makes a stretch without length, which stays empty.
    params.insert(params.begin(), 0);
    params.push_back(segmentCount());

    // A stretch that cannot be formed stays empty, and gives no piece.
    std::vector<KxDbPolylineBuffer> stretches(params.size() - 1);
    for (size_t i = 1; i < params.size(); ++i)
        getSubPolylineData(params[i - 1], params[i], stretches[i - 1]);
    // A closed polyline of four segments split at 1 and 3 has the stretches 0 to 1, 1 to 3 and 3
    // to 4. The last and the first are joined, so the pieces run from 1 to 3 and from 3 through
    // vertex 0 to 1.
    if (isClosed()) {
        // The first stretch continues the last, through the first vertex.
        join(stretches.back(), stretches.front());
        stretches.erase(stretches.begin());
    }
    for (const KxDbPolylineBuffer& stretch : stretches) {
        if (stretch.numVerts() > 0) pieces.append(makePiece(stretch));
    }
    return Ozra::eOk;
}

// Lengthens the first segment by a negative fraction and the last by a positive one, measured in
// the length of that segment. A first segment from x = 0 to x = 10 starts at x = -5 after
// extend(-0.5).
Ozra::ErrorStatus KxDbImpPolyline::extend(double fraction) {
    recordModified();
    const bool atStart = fraction < 0;
    const unsigned index = atStart ? 0 : numVerts() - 2;
    if (isClosed() || !isLineOrArc(index)) return Ozra::eInvalidInput;

    const KxDbBulgeSegment shape = segment(index);
    // The place of the new end, counted from the start of the segment: 0.25 at the end gives 1.25,
    // and -0.25 at the start stays -0.25.
    const double reach = atStart ? fraction : 1 + fraction;
    const KxGePoint3d point = shape.pointAt(reach);
    // An arc whose new end would fall on one of its own ends keeps its points and its bulge. Only
    // the width changes then.
    if (!shape.isArc() || (point != shape.start() && point != shape.end())) {
        m_buffer.setPointAt(atStart ? index : index + 1, {point.x, point.y});
        // The bulge must grow with the sweep to keep the arc on its circle. A fraction of 0.25 at
        // either end makes 1.25 times the old sweep.
        m_buffer.setBulgeAt(index, shape.partialBulge(1 + std::abs(fraction)));
    }

    // The taper goes on at the same rate: widths 1 to 2 extended by 0.5 end at 1 + 1.5 * 1 = 2.5.
    Widths widths = widthsAt(index);
    (atStart ? widths.start : widths.end) = widthAt(widths, reach);
    return m_buffer.setVariableWidth(index, widths.start, widths.end);
}

Ozra::ErrorStatus KxDbImpPolyline::extend(bool atStart, const KxGePoint3d& toPoint) {
    recordModified();
    const unsigned index = atStart ? 0 : numVerts() - 2;
    if (isClosed() || !isLineOrArc(index)) return Ozra::eInvalidInput;
    if (segType(index) == KxDbPolyline::kArc) return extendArcTo(atStart, toPoint);

    const KxGePoint3d start = toWorld() * segment(index).start();
    const KxGePoint3d end = toWorld() * segment(index).end();
    const KxGeVector3d chord = end - start;
    // The foot of the point on the line, as a fraction of the chord. For a chord from x = 0 to x =
    // 10, a point at x = 15 gives 150 / 100 = 1.5 and is passed on as extend(0.5).
    const double along = (toPoint - start).dotProduct(chord) / chord.lengthSqrd();
    if (toPoint.distanceTo(start + chord * along) > toleranceNear(start, end))
        return Ozra::eInvalidInput;
    // A point beyond the wrong end, or between the two ends, is refused, so a segment is never
    // shortened here.
    if (atStart) return along <= 0 ? extend(along) : Ozra::eInvalidInput;
    return along >= 1 ? extend(along - 1) : Ozra::eInvalidInput;
}

Ozra::ErrorStatus KxDbImpPolyline::extendArcTo(bool atStart, const KxGePoint3d& toPoint) {
    const unsigned index = atStart ? 0 : numVerts() - 2;
    const KxDbBulgeSegment shape = segment(index);
    KxDbPlanarArc circle = shape.arc();
    // The arc is opened to its full circle, so that angleOf() can tell whether the point lies on
    // the circle at all, outside the present sweep too.
    circle.sweep = KxGe::kTwoPi;
    const KxGePoint3d worldCenter = toWorld() * circle.center;
    const KxGeVector3d corner(circle.radius, circle.radius, circle.radius);
    const KxGePoint3d point = KxGeMatrix3d::worldToPlane(normal()) * toPoint;
    // The tolerance follows the largest coordinate that a box around the circle reaches in the
    // world, not the numbers of the plane.
    if (!circle.angleOf(point, toleranceNear(worldCenter - corner, worldCenter + corner)))
        return Ozra::eInvalidInput;
    // A point that is already on the arc would not extend it.
    if (shape.fractionOf(point, kTolerance)) return Ozra::eInvalidInput;

    // The moved end keeps its place when it would fall on the other end.
    const unsigned moved = atStart ? index : index + 1;
    const unsigned kept = atStart ? index + 1 : index;
    if (KxGePoint2d(point.x, point.y) != pointAt(kept))
        m_buffer.setPointAt(moved, {point.x, point.y});
    const KxGePoint2d center(circle.center.x, circle.center.y);
    // The bulge is worked out anew from the two vertices as they now stand, so the moved one has
    // to be stored before. Centre, radius and direction stay those of the old arc. The widths are
    // not touched.
    return m_buffer.setBulgeAt(
        index, kxdbBulgeFromRadius(pointAt(index), pointAt(index + 1), circle.radius, center,
                                   !shape.isClockwise()));
}
