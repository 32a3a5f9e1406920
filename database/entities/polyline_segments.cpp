// The segments of a lightweight polyline, and what it does as an entity.

#include "database/core/angles.h"
#include "database/entities/polyline_impl.h"
#include "database/include/arc.h"
#include "database/include/line.h"
#include "database/include/point.h"
#include "database/include/subent_path.h"
#include "database/include/viewport_draw.h"

// Segments are not stored: the methods below work them out from the vertices in the plane's 2D
// coordinates, and toWorld takes the results back to the world. This is the way in. It turns the
// point into the plane's coordinates and drops the height, so points that differ only along the
// normal give the same answer.
KxGePoint2d KxDbImpPolyline::toPlane(const KxGePoint3d& point) const {
    const KxGePoint3d local = KxGeMatrix3d::worldToPlane(normal()) * point;
    return {local.x, local.y};
}

KxDbPolyline::SegType KxDbImpPolyline::segType(unsigned index) const {
    // A single vertex answers kPoint for whatever index is asked, since this comes before the
    // range check.
    if (numVerts() == 1) return KxDbPolyline::kPoint;
    if (index >= numVerts()) return KxDbPolyline::kEmpty;

    // The last vertex of an open polyline is measured against the origin.
    const KxGePoint2d end =
        index < segmentCount() ? pointAt((index + 1) % numVerts()) : KxGePoint2d::kOrigin;
    const KxGeVector2d chord = end - pointAt(index);
    // This comes before the bulge is looked at, so a bulge between coincident vertices does not
    // make an arc.
    if (std::abs(chord.x) < kTolerance && std::abs(chord.y) < kTolerance)
        return KxDbPolyline::kCoincident;
    return std::abs(bulgeAt(index)) >= KxDbPolylineBuffer::kZeroBulge ? KxDbPolyline::kArc
                                                                      : KxDbPolyline::kLine;
}

bool KxDbImpPolyline::isLineOrArc(unsigned index) const {
    const KxDbPolyline::SegType type = segType(index);
    // The segment count must be checked as well, because segType can answer kLine or kArc for the
    // last vertex of an open polyline. With three vertices, index 2 has a type but no segment.
    return index < segmentCount() && (type == KxDbPolyline::kLine || type == KxDbPolyline::kArc);
}

// The bulge is passed on only where segType says arc; everything else becomes a straight piece.
// The remainder closes the polyline: with four vertices, segment 3 ends at vertex 0.
KxDbBulgeSegment KxDbImpPolyline::segment(unsigned index) const {
    const double bulge = segType(index) == KxDbPolyline::kArc ? bulgeAt(index) : 0;
    return {inPlane(pointAt(index)), inPlane(pointAt((index + 1) % numVerts())), bulge};
}

double KxDbImpPolyline::segmentLength(unsigned index) const {
    return isLineOrArc(index) ? segment(index).length() : 0;
}

Ozra::ErrorStatus KxDbImpPolyline::getLineSegPoints(unsigned index, KxGePoint3d& start,
                                                    KxGePoint3d& end) const {
    if (index >= segmentCount()) return Ozra::eInvalidIndex;
    const KxGeMatrix3d world = toWorld();
    start = world * inPlane(pointAt(index));
    end = world * inPlane(pointAt((index + 1) % numVerts()));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpPolyline::getArcSegData(unsigned index, ArcSegData& data) const {
    if (index >= segmentCount()) return Ozra::eInvalidIndex;
    const double bulge = bulgeAt(index);
    if (std::abs(bulge) < KxDbPolylineBuffer::kZeroBulge) return Ozra::eNotApplicable;

    const KxGePoint2d& start = pointAt(index);
    const KxGePoint2d& end = pointAt((index + 1) % numVerts());
    // How far the centre lies from the middle of the chord, in half chords to its left.
    const double offset = (1 / bulge - bulge) / 2;
    // Half the chord turned to the left is (-dy, dx) / 2, which is scaled by the offset and added
    // to the middle. From (0,0) to (8,0) with bulge 0.5 the offset is (2 - 0.5) / 2 = 0.75, so the
    // centre is (4,3) and the radius 5. With bulge 1, a half circle, the offset is 0 and the
    // centre is the middle of the chord.
    data.center = {(end.x - offset * (end.y - start.y) + start.x) / 2,
                   (offset * (end.x - start.x) + end.y + start.y) / 2};
    data.radius = start.distanceTo(data.center);
    const auto angleOf = [&](const KxGePoint2d& point) {
        return kxdbNormalizeAngle(std::atan2(point.y - data.center.y, point.x - data.center.x));
    };
    data.startAngle = angleOf(start);
    data.endAngle = angleOf(end);
    // The angles keep the order of the vertices, so only this tells which way the arc runs between
    // them.
    data.isCounterClockwise = bulge > 0;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpPolyline::getArcSegPoints(unsigned index, KxGePoint3d& start,
                                                   KxGePoint3d& middle, KxGePoint3d& end) const {
    if (index >= segmentCount()) return Ozra::eInvalidIndex;
    const KxDbBulgeSegment shape = segment(index);
    const KxGeMatrix3d world = toWorld();
    start = world * shape.start();
    middle = world * shape.pointAt(0.5);
    end = world * shape.end();
    return Ozra::eOk;
}

bool KxDbImpPolyline::onSegAt(unsigned index, const KxGePoint2d& point, double& param) const {
    param = 0;
    const auto fraction =
        isLineOrArc(index) ? segment(index).fractionOf(inPlane(point), kTolerance) : std::nullopt;
    // The whole part of a parameter is the segment and the rest the fraction along it: halfway
    // along segment 2 is 2.5. On a miss the parameter stays zero, so callers must look at the
    // answer.
    if (fraction) param = index + *fraction;
    return fraction.has_value();
}

std::vector<double> KxDbImpPolyline::getParamsAtPoint(const KxGePoint2d& point) const {
    std::vector<double> params;
    for (unsigned i = 0; i < segmentCount(); ++i) {
        double param = 0;
        // A vertex between two segments is found as the end of one and the start of the next, at
        // nearly the same parameter, and is kept once. The start of a closed polyline with four
        // segments is kept twice, as 0 and as 4.
        if (onSegAt(i, point, param) && (params.empty() || param - params.back() >= kTolerance))
            params.push_back(param);
    }
    return params;
}

Ozra::ErrorStatus KxDbImpPolyline::checkParam(double param) const {
    if (numVerts() == 0) return Ozra::eDegenerateGeometry;
    // Parameters run from 0 to the segment count, widened by the tolerance at both ends. An open
    // polyline with one vertex has no segments and accepts only values around 0.
    return param > -kTolerance && param < segmentCount() + kTolerance ? Ozra::eOk
                                                                      : Ozra::eInvalidInput;
}

Ozra::ErrorStatus KxDbImpPolyline::getGeomExtents(KxDbExtents& extents) const {
    if (numVerts() == 0) return Ozra::eInvalidExtents;

    const KxGeMatrix3d world = toWorld();
    extents = {};
    for (unsigned i = 0; i < numVerts(); ++i) {
        extents.addPoint(world * inPlane(pointAt(i)));
        // An arc can reach beyond its two vertices, so its own extents are added. Widths do not
        // count here.
        if (i < segmentCount() && segType(i) == KxDbPolyline::kArc)
            segment(i).addTo(extents, world);
    }
    extents.expandBy(normal().normal() * thickness());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpPolyline::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;

    const KxGeVector3d newNormal = kxdbTransformNormal(xform, normal());
    // Leads from the old plane's coordinates through the world to those of the new plane. It is
    // built from the old normal, so it must exist before the buffer gets the new one.
    const KxGeMatrix3d toNewPlane = KxGeMatrix3d::worldToPlane(newNormal) * xform * toWorld();
    const double scale = kxdbScaleByMatrix(xform, 1);
    const bool mirrors = xform.det() < 0;
    // Asked before the loop, which then leaves a constant width alone. It is scaled once
    // afterwards and so stays constant.
    const bool hasConstantWidth = m_buffer.hasConstantWidth();
    for (unsigned i = 0; i < numVerts(); ++i) {
        const KxGePoint3d point = toNewPlane * inPlane(pointAt(i));
        m_buffer.setPointAt(i, {point.x, point.y});
        // Mirroring turns counterclockwise arcs into clockwise ones, which the sign of the bulge
        // expresses: 0.5 becomes -0.5.
        if (mirrors && bulgeAt(i) != 0) m_buffer.setBulgeAt(i, -bulgeAt(i));
        if (!hasConstantWidth)
            m_buffer.setVariableWidth(i, widthsAt(i).start * scale, widthsAt(i).end * scale);
    }
    if (hasConstantWidth) m_buffer.setConstantWidth(widthsAt(0).start * scale);
    m_buffer.setThickness(thickness() * scale);
    // The plane's origin at the old elevation is carried over, and its height in the new plane is
    // the new elevation. A move by 3 along the normal takes elevation 2 to 5. This must follow the
    // loop, where inPlane still needs the old elevation.
    m_buffer.setElevation((toNewPlane * inPlane({})).z);
    m_buffer.setNormal(newNormal);
    return Ozra::eOk;
}

std::unique_ptr<KxDbEntity> KxDbImpPolyline::makeSegmentEntity(unsigned index) const {
    // Lines and arcs share these steps but no common type that has all the setters, hence the
    // generic parameter.
    const auto finish = [&](auto piece) -> std::unique_ptr<KxDbEntity> {
        piece->setPropertiesFrom(entity());
        piece->setNormal(normal());
        piece->setThickness(thickness());
        return piece;
    };
    const KxDbBulgeSegment shape = segment(index);
    const KxGeMatrix3d world = toWorld();
    if (!shape.isArc())
        return finish(std::make_unique<KxDbLine>(world * shape.start(), world * shape.end()));

    const KxDbPlanarArc& arc = shape.arc();
    return finish(std::make_unique<KxDbArc>(world * arc.center, normal(), arc.radius,
                                            arc.startAngle, arc.endAngle()));
}

Ozra::ErrorStatus KxDbImpPolyline::explode(EntitySet& entities) const {
    // Handled first, because a closed polyline with one vertex counts one segment and would
    // otherwise give a line without length. An empty polyline adds nothing and still answers eOk.
    if (numVerts() == 1) {
        entities.push_back(std::make_unique<KxDbPoint>(toWorld() * inPlane(pointAt(0))));
        return Ozra::eOk;
    }
    for (unsigned i = 0; i < segmentCount(); ++i) entities.push_back(makeSegmentEntity(i));
    return Ozra::eOk;
}

// The marker of a segment is its index plus one.

Ozra::ErrorStatus KxDbImpPolyline::getSubentPathsAtGsMarker(KxDb::SubentType, int marker,
                                                            const KxGePoint3d&, const KxGeMatrix3d&,
                                                            int& numPaths,
                                                            KxDbFullSubentPath*& paths, int,
                                                            KxDbObjectId*) const {
    numPaths = 0;
    paths = nullptr;
    // The test for less than 1 comes first, as a negative marker would become a huge number in the
    // cast. Marker 3 stands for segment 2.
    if (marker < 1 || static_cast<unsigned>(marker) > segmentCount()) return Ozra::eInvalidInput;

    numPaths = 1;
    // The caller takes over the array, which must be freed with delete[].
    paths = new KxDbFullSubentPath[1]{{objectId(), KxDb::kEdgeSubentType, marker}};
    return Ozra::eOk;
}

KxDbEntity* KxDbImpPolyline::subentPtr(const KxDbFullSubentPath& path) const {
    const KxDbSubentId id = path.subentId();
    // An index below 1 is refused before 1 is taken off to get the segment. Coincident vertices
    // give null here, although explode makes a line for them.
    if (id.type() != KxDb::kEdgeSubentType || id.index() < 1 || !isLineOrArc(id.index() - 1))
        return nullptr;
    // The new entity belongs to the caller.
    return makeSegmentEntity(id.index() - 1).release();
}

bool KxDbImpPolyline::worldDraw(KxGiWorldDraw* draw) {
    draw->geometry().pline(polyline());
    return true;
}

void KxDbImpPolyline::viewportDraw(KxGiViewportDraw* draw) {
    draw->geometry().pline(polyline());
}

void KxDbImpPolyline::saveAs(KxGiWorldDraw* draw, KxDb::SaveType saveType) {
    if (saveType == KxDb::kR13Save) worldDraw(draw);
}
