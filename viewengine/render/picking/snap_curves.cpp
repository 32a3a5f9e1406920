// From a snap candidate to an entity of the geometry library.

#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/ray.h"
#include "geometry/foundation/point_entity.h"
#include "geometry/splines/nurb_curve.h"
#include "viewengine/include/renderers.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/vector_operators.h"
#include "viewengine/render/geometry_values.h"
#include "viewengine/render/picking/snap_candidates.h"

using namespace tarvos;

namespace {

using Curve = std::unique_ptr<KxGeEntity3d>;

constexpr double kKnotTolerance = 1e-9;

Curve positionAt(const Vec3& point) {
    return std::make_unique<KxGePosition3d>(toPoint(point));
}

/// The centre and the angles are those of the entity's own coordinate system.
Curve arcOf(const Vec3& extrusion, const DwgArc& arc) {
    // The angles need no conversion, because they are measured from the X axis that is transformed
    // along with the centre. By DWG's arbitrary axis rule an extrusion of (0,0,-1) turns X into
    // (-1,0,0), so a centre stored as (5,2,0) lies at (-5,2,0).
    const Mat4 toWorld = objectToWorld(extrusion);
    return std::make_unique<KxGeCircArc3d>(toPoint(arc.centre * toWorld),
                                           toVector(kZAxis * toWorld), toVector(kXAxis * toWorld),
                                           arc.radius, arc.startAngle, arc.endAngle);
}

Curve ellipseOf(const DwgEntRecord& record) {
    const DwgEllipse& ellipse = record.ellipse;
    // The major axis is a vector whose length is the radius. An axis of (4,0,0) with a ratio of
    // 0.5 gives the radii 4 and 2. Unlike an arc's centre, the centre and axis here are used
    // without objectToWorld.
    const double majorRadius = vec3Length(&ellipse.majorAxis);
    const double minorRadius = majorRadius * ellipse.ratio;
    Vec3 minorAxis;
    // The order of the factors matters: extrusion times major axis makes a right-handed set, so
    // parameters grow counterclockwise about the extrusion. For an extrusion of +Z and a major
    // axis along +X the result is +Y.
    vec3Cross(&minorAxis, &record.header.extrusion, &ellipse.majorAxis);
    vec3Normalize(&minorAxis, &minorAxis);
    double start = ellipse.startAngle;
    double end = ellipse.endAngle;
    // Rewrites both values in place, which is why they are copies and the record stays as it was.
    viewEllipseParams(&record, &start, &end);
    return std::make_unique<KxGeEllipArc3d>(toPoint(ellipse.centre), toVector(ellipse.majorAxis),
                                            toVector(minorAxis * minorRadius), majorRadius,
                                            minorRadius, start, end);
}

Curve splineOf(const DwgSpline& spline) {
    // Without control points or knots there is nothing to build. The null travels up through
    // curveOf, and the candidate stays in the list without a curve.
    if (spline.controlPointCount <= 0 || !spline.controlPoints || !spline.knots) return nullptr;
    const KxGeKnotVector knots(spline.knotCount, spline.knots, kKnotTolerance);
    KxGeArray<KxGePoint3d> points;
    for (int i = 0; i < spline.controlPointCount; ++i)
        points.append(toPoint(spline.controlPoints[i]));
    // Weights count only when there is one for each control point. With fewer, the loop below
    // would read past their end, so the curve is built without weights.
    if (!spline.weights || spline.weightCount < spline.controlPointCount) {
        return std::make_unique<KxGeNurbCurve3d>(spline.degree, knots, points);
    }
    KxGeDoubleArray weights;
    for (int i = 0; i < spline.controlPointCount; ++i) weights.append(spline.weights[i]);
    return std::make_unique<KxGeNurbCurve3d>(spline.degree, knots, points, weights);
}

// Reads the geometry in the entity's own drawing; curveOf applies the transform afterwards. Texts,
// inserts and dimensions are reduced to the one position that can be snapped to.
Curve curveOfRecord(const DwgEntRecord& record) {
    switch (record.header.type) {
        case DWG_ENT_RAY:
            return std::make_unique<KxGeRay3d>(toPoint(record.ray.base),
                                               toVector(record.ray.direction));
        case DWG_ENT_CIRCLE:
            // A circle is built as an arc of a full turn. The candidate's type is what later tells
            // the two apart, as the class is the same.
            return arcOf(record.header.extrusion,
                         {record.circle.centre, record.circle.radius, 0, kFullTurn});
        case DWG_ENT_ARC:
            return arcOf(record.header.extrusion, record.arc);
        case DWG_ENT_ELLIPSE:
            return ellipseOf(record);
        case DWG_ENT_SPLINE:
            return splineOf(record.spline);
        case DWG_ENT_POINT:
            return positionAt(record.point.position);
        case DWG_ENT_TEXT:
            return positionAt(record.text.insertion);
        case DWG_ENT_INSERT:
            return positionAt(record.insert.insertion);
        case DWG_ENT_ATTDEF:
        case DWG_ENT_ATTRIB:
            return positionAt(record.attribute.value.insertion);
        case DWG_ENT_MTEXT:
            return positionAt(record.mtext.insertion);
        case DWG_ENT_DIMENSION:
            return positionAt(record.dimension.textMidpoint);
        default:
            return nullptr;
    }
}

// Curves have two sources. Types that are hit by segment or edge are built from the captured
// points, and the others from the stored record.
Curve untransformedCurveOf(DwgRecord* dwg, const SnapCandidate& candidate) {
    switch (candidate.type) {
        case DWG_ENT_LINE:
        case DWG_ENT_TRACE:
        case DWG_ENT_SOLID:
        case DWG_ENT_POLYLINE:
        case DWG_ENT_3DFACE:
        case DWG_ENT_VIEWPORT:
        case DWG_ENT_MLINE:
        case DWG_ENT_LWPLINE:
            // Only the piece that was hit becomes a curve. A polyline of five segments therefore
            // gives a candidate of one segment, with that segment's ends and midpoint.
            return std::make_unique<KxGeLineSeg3d>(toPoint(candidate.start),
                                                   toPoint(candidate.end));
        case DWG_ENT_XLINE:
            // The two points only fix the direction and position here; the line runs on beyond
            // both.
            return std::make_unique<KxGeLine3d>(toPoint(candidate.start), toPoint(candidate.end));
        case DWG_ENT_SHAPE:
            return positionAt(candidate.start);
        default:
            // With a zero block or id the walk is left alone, and the record is read from where
            // the walk stands.
            if (candidate.ownerBlock != 0 && candidate.id != 0)
                dwgEntGoto(dwg, candidate.ownerBlock, candidate.id);
            const ScopedEntity record(dwg, candidate.id);
            // The types can differ, since collect offers an INSERT for whatever container was hit
            // and typeOfPart can replace a part's type. Reading the record as the wrong type would
            // take the wrong member of it, so a mismatch gives null.
            return record.status == DWG_OK && record.header.type == candidate.type
                       ? curveOfRecord(record)
                       : nullptr;
    }
}

}  // namespace

std::unique_ptr<KxGeEntity3d> tarvos::curveOf(DwgRecord* dwg, const SnapCandidate& candidate) {
    Curve curve = untransformedCurveOf(dwg, candidate);
    // Moves the curve in place from the entity's drawing to the world. Curves of different
    // candidates can be compared and intersected only after this step.
    if (curve) curve->transformBy(toMatrix(candidate.entityToWorld));
    return curve;
}
