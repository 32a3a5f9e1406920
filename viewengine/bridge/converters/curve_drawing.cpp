// Ellipses, splines and any other curve, as chords.

#include <cmath>
#include <span>

#include "database/include/extents.h"
#include "geometry/curves/elliptic_arc.h"
#include "geometry/splines/nurb_curve.h"
#include "viewengine/bridge/converters/curve_converters.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/vertex_list.h"
#include "viewengine/model/allocation.h"

using namespace tarvos;

namespace {

// In drawing units; drawCurveAsPolyline moves it where the curve's size puts it outside the two
// shares below.
constexpr double kChordTolerance = 0.001;
/// As shares of a curve's size. The finest gives a circle about 4,000 chords.
constexpr double kFinestTolerance = 1e-7;
constexpr double kCoarsestTolerance = 2e-4;
constexpr int kSizeSamples = 17;
constexpr double kKnotTolerance = 1e-9;
// In radians. It serves to pull a parameter close to zero onto zero, and to tell when two ends are
// the same point.
constexpr double kEqualParams = 1e-8;

// The diagonal of the box around a few samples, which is an estimate and enough to scale a
// tolerance. Without samples it is 0.
double sizeOf(const KxGeCurve3d& curve) {
    KxGePoint3dArray samples;
    curve.getSamplePoints(kSizeSamples, samples);
    KxDbExtents box;
    for (const KxGePoint3d& point : samples) box.addPoint(point);
    return box.isEmpty() ? 0 : box.minPoint().distanceTo(box.maxPoint());
}

/// The parameter of the ellipse's point in a direction from its centre, within one turn.
double paramAtAngle(double angle, double ratio) {
    // A point at parameter t lies at (cos t, ratio · sin t), so its direction has the tangent
    // ratio · tan t, and this solves for t. At ratio 0.5 an angle of π/4 gives atan2(0.707,
    // 0.354), about 1.107.
    const double param = std::atan2(std::sin(angle), ratio * std::cos(angle));
    // Rounding can leave a tiny negative value for a zero angle. Without this test, -1e-16 would
    // become almost a full turn.
    if (std::abs(param) < kEqualParams) return 0;
    return param < 0 ? param + kFullTurn : param;
}

KxGePoint3dArray pointsOf(const Vec3* points, int count) {
    KxGePoint3dArray result;
    for (const Vec3& point : std::span(points, count)) result.append(toPoint(point));
    return result;
}

KxGeDoubleArray valuesOf(const double* values, int count) {
    KxGeDoubleArray result;
    for (const double value : std::span(values, count)) result.append(value);
    return result;
}

// The knots must number control points plus degree plus one, in rising order with repeats allowed:
// a cubic with 4 control points needs 8. The pointers are tested first, as the sort check reads
// through them.
bool hasSoundControlData(const DwgSpline& spline) {
    const int count = spline.controlPointCount;
    return spline.controlPoints && spline.knots && spline.degree >= 1 && count > spline.degree &&
           spline.knotCount == count + spline.degree + 1 &&
           std::is_sorted(spline.knots, spline.knots + spline.knotCount);
}

void drawFromControlPoints(ViewRecord* view, const DwgSpline& spline) {
    const KxGeKnotVector knots(valuesOf(spline.knots, spline.knotCount), kKnotTolerance);
    const KxGePoint3dArray points = pointsOf(spline.controlPoints, spline.controlPointCount);
    // Weights count only when there is one for each control point; otherwise the curve is built
    // without them.
    if (spline.weights && spline.weightCount == spline.controlPointCount) {
        const KxGeDoubleArray weights = valuesOf(spline.weights, spline.weightCount);
        drawCurveAsPolyline(view, KxGeNurbCurve3d(spline.degree, knots, points, weights));
    } else {
        drawCurveAsPolyline(view, KxGeNurbCurve3d(spline.degree, knots, points));
    }
}

// Needs at least one fit point, which viewSplineDraw has made sure of, since a closed spline reads
// the first.
void drawThroughFitPoints(ViewRecord* view, const DwgSpline& spline) {
    KxGePoint3dArray points;
    const auto add = [&](const Vec3& next) {
        // Only a point equal to the one just before it is dropped. The points A, A, B of a closed
        // spline become A, B, A.
        const bool isRepeat = points.length() > 0 && points[points.length() - 1] == toPoint(next);
        if (!isRepeat) points.append(toPoint(next));
    };
    std::for_each_n(spline.fitPoints, spline.fitPointCount, add);
    if (spline.flags & DWG_SPLINE_CLOSED) add(spline.fitPoints[0]);
    if (points.length() >= 2) drawCurveAsPolyline(view, KxGeNurbCurve3d(points));
}

}  // namespace

int drawCurveAsPolyline(ViewRecord* view, const KxGeCurve3d& curve) {
    KxGeInterval interval;
    curve.getInterval(interval);
    // A curve without an end, such as an infinite line, has no range to sample and draws nothing.
    if (!interval.isBounded()) return DWG_OK;
    const double size = sizeOf(curve);
    // A curve of size zero would bring the tolerance down to 0, so it is left out, as is one with
    // infinite or undefined coordinates.
    if (!std::isfinite(size) || size == 0) return DWG_OK;

    // At size 10 the limits are 0.000001 and 0.002, so 0.001 stands. At size 1 the upper limit
    // lowers it to 0.0002, and at size 1,000,000 the lower limit raises it to 0.1.
    const double tolerance =
        std::clamp(kChordTolerance, size * kFinestTolerance, size * kCoarsestTolerance);
    KxGePoint3dArray points;
    KxGeDoubleArray params;
    curve.getSamplePoints(interval.lowerBound(), interval.upperBound(), tolerance, points, params);

    DwgVertexListConverter chords(view, nullptr, DwgVertexListConverter::Kind::Spatial);
    // The chords have no entity behind them, so the linetype is the one the view is set to now.
    // Generation is on because a chord can be shorter than a dash, and a pattern begun anew at
    // each would be lost.
    chords.header().linetype = static_cast<uint16_t>(view->state.devicePattern);
    chords.setLinetypeGeneration(true);
    for (const KxGePoint3d& point : points) chords.addPoint(toVec(point));
    chords.draw();
    return DWG_OK;
}

// Replaces both angles in place by ellipse parameters, with the end above the start and at most
// one turn on. A null argument or a ratio that is not positive leaves them as they are, and the
// answer is still DWG_OK.
int viewEllipseParams(const DwgEntRecord* record, double* start, double* end) {
    if (!record || !start || !end || !(record->ellipse.ratio > 0)) return DWG_OK;
    *start = paramAtAngle(*start, record->ellipse.ratio);
    *end = paramAtAngle(*end, record->ellipse.ratio);
    // Angles 0 and 2π both map to 0, and equal ends mean the whole ellipse. Otherwise an end below
    // the start lies in the next turn: from 3π/2 to π/2 on a circle becomes 3π/2 to 5π/2.
    if (std::abs(*end - *start) < kEqualParams) {
        *start = 0;
        *end = kFullTurn;
    } else if (*end < *start) {
        *end += kFullTurn;
    }
    return DWG_OK;
}

int viewEllipseDraw(ViewRecord* view, DwgEntRecord* record) {
    DwgEllipse& ellipse = record->ellipse;
    const KxGeVector3d major = toVector(ellipse.majorAxis);
    // Only the direction of this product is used, as the minor radius is the major length times
    // the ratio. It is zero where the major axis is zero or parallel to the normal, and then there
    // is no plane to draw in.
    const KxGeVector3d minor = toVector(record->header.extrusion).crossProduct(major);
    if (minor.isZeroLength() || !(ellipse.ratio > 0)) return DWG_OK;
    // Rewrites the record's own two angles, because the arc below is bounded by parameters.
    viewEllipseParams(record, &ellipse.startAngle, &ellipse.endAngle);

    return unlessOutOfMemory(DWG_OK, [&] {
        const KxGeEllipArc3d arc(toPoint(ellipse.centre), major.normal(), minor.normal(),
                                 major.length(), major.length() * ellipse.ratio, ellipse.startAngle,
                                 ellipse.endAngle);
        drawCurveAsPolyline(view, arc);
        return DWG_OK;
    });
}

int viewSplineDraw(ViewRecord* view, DwgEntRecord* record) {
    const DwgSpline& spline = record->spline;
    return unlessOutOfMemory(DWG_OK, [&] {
        // Sound control data wins over fit points, even where both are there. With neither,
        // nothing is drawn and the answer is still DWG_OK.
        if (hasSoundControlData(spline)) {
            drawFromControlPoints(view, spline);
        } else if (spline.fitPoints && spline.fitPointCount > 0) {
            drawThroughFitPoints(view, spline);
        }
        return DWG_OK;
    });
}
