// Splitting and extending a lightweight polyline.

#include "database/entities/polyline_impl.h"
#include "database/fileio/legacy/legacy_math.h"

namespace {

using Widths = KxDbImpPolyline::Widths;

double widthAt(const Widths& widths, double fraction) {
    return std::max(widths.start + fraction * (widths.end - widths.start), 0.0);
}

/// The global tolerance, grown with the size of the coordinates.
double toleranceNear(const KxGePoint3d& first, const KxGePoint3d& second) {
    constexpr double kLargestFactor = 1e7;
    double largest = 1;
    for (unsigned axis = 0; axis < 3; ++axis)
        largest = std::max({largest, std::abs(first[axis]), std::abs(second[axis])});
    return KxGeContext::gTol.equalPoint() * std::min(largest, kLargestFactor);
}

}  // namespace

/// The stretch starts at the target's last vertex, if that has one.
void KxDbImpPolyline::appendStretch(KxDbPolylineBuffer& target, double from, double to) const {
    if (to - from <= kTolerance) return;
    if (target.numVerts() > 0) target.removeVertexAt(target.numVerts() - 1);

    const auto append = [&](const KxGePoint3d& point, double bulge, Widths widths) {
        target.addVertexWithVariableWidth(target.numVerts(), {point.x, point.y}, bulge,
                                          widths.start, widths.end);
    };
    for (auto i = static_cast<unsigned>(from); i < to; ++i) {
        const double first = std::max(from - i, 0.0);
        const double last = std::min(to - i, 1.0);
        const KxDbBulgeSegment shape = segment(i);
        append(shape.pointAt(first), shape.partialBulge(last - first),
               {widthAt(widthsAt(i), first), widthAt(widthsAt(i), last)});
        if (i + 1 >= to)
            append(shape.pointAt(last), 0,
                   {widthAt(widthsAt(i), last), widthAt(widthsAt(i), last)});
    }
}

KxDbPolyline* KxDbImpPolyline::makePiece(const KxDbPolylineBuffer& vertices) const {
    KxDbPolyline* piece = KxDbPolyline::cast(object()->clone());
    KxDbImpPolyline& made = *piece->imp();
    made.m_buffer = vertices;
    made.m_buffer.minimizeMemoryUsage();
    made.setNormal(normal());
    made.setElevation(elevation());
    made.setThickness(thickness());
    made.setPlinegen(hasPlinegen());
    made.setClosed(vertices.points().front() == vertices.points().back());
    return piece;
}

Ozra::ErrorStatus KxDbImpPolyline::split(std::vector<double> params,
                                         KxDbVoidPtrArray& pieces) const {
    if (params.empty()) return Ozra::eInvalidInput;
    if (numVerts() < 2) return Ozra::eDegenerateGeometry;

    std::ranges::sort(params);
    for (double& param : params) {
        if (std::abs(param - std::round(param)) < kTolerance) param = std::round(param);
    }
    const auto deliver = [&](double from, double to, double continueTo = 0) {
        KxDbPolylineBuffer vertices;
        appendStretch(vertices, from, to);
        appendStretch(vertices, 0, continueTo);
        if (vertices.numVerts() > 0) pieces.append(makePiece(vertices));
    };
    if (!isClosed()) deliver(0, params.front());
    for (size_t i = 1; i < params.size(); ++i) deliver(params[i - 1], params[i]);
    deliver(params.back(), segmentCount(), isClosed() ? params.front() : 0);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpPolyline::extend(double fraction) {
    recordModified();
    const bool atStart = fraction < 0;
    const unsigned index = atStart ? 0 : numVerts() - 2;
    if (isClosed() || !isLineOrArc(index)) return Ozra::eInvalidInput;

    const KxDbBulgeSegment shape = segment(index);
    const double reach = atStart ? fraction : 1 + fraction;
    const KxGePoint3d point = shape.pointAt(reach);
    if (!shape.isArc() || (point != shape.start() && point != shape.end())) {
        m_buffer.setPointAt(atStart ? index : index + 1, {point.x, point.y});
        m_buffer.setBulgeAt(index, shape.partialBulge(1 + std::abs(fraction)));
    }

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
    const double along = (toPoint - start).dotProduct(chord) / chord.lengthSqrd();
    if (toPoint.distanceTo(start + chord * along) > toleranceNear(start, end))
        return Ozra::eInvalidInput;
    if (atStart) return along <= 0 ? extend(along) : Ozra::eInvalidInput;
    return along >= 1 ? extend(along - 1) : Ozra::eInvalidInput;
}

Ozra::ErrorStatus KxDbImpPolyline::extendArcTo(bool atStart, const KxGePoint3d& toPoint) {
    const unsigned index = atStart ? 0 : numVerts() - 2;
    const KxDbBulgeSegment shape = segment(index);
    KxDbPlanarArc circle = shape.arc();
    circle.sweep = KxGe::kTwoPi;
    const KxGePoint3d worldCenter = toWorld() * circle.center;
    const KxGeVector3d corner(circle.radius, circle.radius, circle.radius);
    const KxGePoint3d point = KxGeMatrix3d::worldToPlane(normal()) * toPoint;
    if (!circle.angleOf(point, toleranceNear(worldCenter - corner, worldCenter + corner)))
        return Ozra::eInvalidInput;
    if (shape.fractionOf(point, kTolerance)) return Ozra::eInvalidInput;

    m_buffer.setPointAt(atStart ? index : index + 1, {point.x, point.y});
    const KxGePoint2d center(circle.center.x, circle.center.y);
    return m_buffer.setBulgeAt(
        index, kxdbBulgeFromRadius(pointAt(index), pointAt(index + 1), circle.radius, center,
                                   !shape.isClockwise()));
}
