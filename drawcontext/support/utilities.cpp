/*
 * Provides the draw context's numeric helpers: angles, matrices, segment counts, circles through
 * points, view transforms, rectangle clipping, coordinate systems, displayed arc length and
 * triangulation. Results come back as return values or through reference parameters, with small
 * integers for yes and no. The methods lean on one another: pointCross gives the normal that
 * getECSFromNormal turns into a matrix, and convertCircle and convertArc solve their circle in
 * that plane before mapping it back. Matrices multiply points from the left, so the columns of a
 * coordinate system are its axes. Between calls the code remembers the last matrix
 * getECSFromNormal worked out.
 */
#include "drawcontext/include/utilities.h"

#include <algorithm>
#include <cmath>

#include "database/include/database.h"
#include "database/include/fatal_error.h"
#include "database/include/viewport_draw.h"
#include "drawcontext/context/imp_context.h"
#include "drawcontext/include/clip_polygon.h"
#include "drawcontext/support/triangulation.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/foundation/constants.h"

namespace {

using KxGe::kHalfPi;
using KxGe::kPi;
using KxGe::kTwoPi;

// Differences in x or y, twist angles and half axes smaller than this are treated as zero.
constexpr double kZeroTolerance = 1e-6;
constexpr double kVectorLengthTolerance = 1e-20;
constexpr double kArbitraryAxisLimit = 1.0 / 64;
// An angle this near the end of a quarter counts as lying on it, which keeps ellipseLengthTo from
// asking for the tangent of pi/2.
constexpr double kAngleSnap = 1.110223e-14;
// A double because computeNumberOfSides compares it with a count that is not rounded.
constexpr double kMinimumSides = 8;
constexpr int kDisplaySegments = 600;
constexpr int kDisplaySegmentsFlagged = 100;
constexpr int kHideSegments = 75;
constexpr int kRenderSegments = 100;
constexpr int kOtherSegments = 600;
constexpr double kHalfPixel = 0.5;

/// The last normal that getECSFromNormal worked out, and its matrix.
struct RememberedEcs {
    // Normal and matrix belong together and must be replaced together, or a later match would hand
    // out the matrix of another normal.
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    KxGeMatrix3d matrix;
};

// The single entry is built on the first call and shared by all callers; getECSFromNormal reads
// and overwrites it through this reference.
RememberedEcs& rememberedEcs() {
    static RememberedEcs remembered;
    return remembered;
}

// Elliptic integrals ------------------------------------------------------------------------------

/// Successive terms agree to the square of this, relatively.
constexpr double kEllipticAccuracy = 1e-4;
// Takes the place of a y that cancels to exactly 0 in incompleteSecondKind, where the next step
// divides by y.
constexpr double kEllipticFloor = 1e-9;

/// The complete integral of the second kind with complementary modulus kc, over a quarter.
double completeSecondKind(double kc) {
    // Each pass draws em and qc together until they agree. With kc = 1 they agree at once: a = 2,
    // b = 4, em = 2 and p = 2 give pi/2 * 8 / 8, a quarter of the unit circle. kc must not be 0,
    // since qc would then stay 0 and the loop would not end.
    double qc = std::fabs(kc);
    double a = 1;
    double b = kc * kc;
    double p = 1;
    double e = qc;
    double em = 1;
    for (;;) {
        const double f = a;
        a += b / p;
        double g = e / p;
        b += f * g;
        b += b;
        p = g + p;
        g = em;
        em += qc;
        if (std::fabs(g - qc) <= g * kEllipticAccuracy) break;
        qc = std::sqrt(e);
        qc += qc;
        e = qc * em;
    }
    return kHalfPi * (b + a * em) / (em * (em + p));
}

/// The integral of sqrt(cos^2 + kc^2 sin^2) from 0 to the angle, which lies in [0, pi/2).
double incompleteSecondKind(double angle, double kc) {
    const double x = std::tan(angle);
    // Angle 0 has to leave here, because 1 / x is needed further down.
    if (x == 0) return 0;
    double qc = std::fabs(kc);
    double a = 1;
    double b = kc * kc;
    double c = x * x;
    double d = 1 + c;
    double p = std::sqrt((1 + qc * qc * c) / d);
    d = x / d;
    c = d / (2 * p);
    // For a circle z is 0, so the correction c * z in the result drops out.
    const double z = a - b;
    double eye = a;
    a = 0.5 * (b + a);
    double y = std::fabs(1 / x);
    double f = 0;
    double l = 0;
    double em = 1;
    for (;;) {
        b = eye * qc + b;
        double e = em * qc;
        double g = e / p;
        d = f * g + d;
        f = c;
        eye = a;
        p = g + p;
        c = 0.5 * (d / p + c);
        g = em;
        em = qc + em;
        a = 0.5 * (b / em + a);
        y = -e / y + y;
        if (y == 0) y = std::sqrt(e) * kEllipticFloor;
        if (std::fabs(g - qc) <= kEllipticAccuracy * g) break;
        qc = std::sqrt(e) * 2;
        // l counts the half turns that the arctangent cannot show. The tracked angle doubles with
        // each pass, so the count doubles too, and a negative y adds one more. The result puts
        // them back as pi * l.
        l += l;
        if (y < 0) l += 1;
    }
    if (y < 0) l += 1;
    const double result = (std::atan(em / y) + kPi * l) * a / em;
    return result + c * z;
}

/// The length of the unit-major ellipse x = cos t, y = kc sin t from 0 to t (t >= 0).
double ellipseLengthTo(double t, double kc, double quarter) {
    // Quarters of an ellipse are equally long, so only the rest needs an integral. On a circle t =
    // 3pi/4 splits into one quarter and a rest of pi/4, giving pi/2 + pi/4.
    double quarters = std::floor(t / kHalfPi);
    double rest = t - quarters * kHalfPi;
    if (std::fabs(rest - kHalfPi) < kAngleSnap) {
        quarters += 1;
        rest = 0;
    }
    if (rest < kAngleSnap) rest = 0;
    double length = quarters * quarter;
    if (rest == 0) return length;
    // incompleteSecondKind measures from the end of the minor axis. An odd quarter starts there
    // and is measured directly; an even one starts at the major axis, so its part is the whole
    // quarter less the piece still to come.
    const bool isEvenQuarter = std::fmod(quarters, 2) == 0;
    if (isEvenQuarter) {
        length += quarter - incompleteSecondKind(kHalfPi - rest, kc);
    } else {
        length += incompleteSecondKind(rest, kc);
    }
    return length;
}

// Clipping ---------------------------------------------------------------------------------------

bool isInsideRectangle(double x, double y, double xmin, double ymin, double xmax, double ymax) {
    return x >= xmin && x <= xmax && y >= ymin && y <= ymax;
}

/// Where the line through (x1, y1) with direction (dx, dy) meets x = edge.
KxGePoint2d atX(double x1, double y1, double dx, double dy, double edge) {
    // dx must not be 0. Through (1, 1) with direction (2, 1), the edge x = 10 is met at (10, 5.5).
    return {edge, y1 + (edge - x1) * dy / dx};
}

KxGePoint2d atY(double x1, double y1, double dx, double dy, double edge) {
    return {x1 + (edge - y1) * dx / dy, edge};
}

/// How far along the line through (x1, y1) with direction (dx, dy) the point lies.
double along(double x1, double y1, double dx, double dy, const KxGePoint2d& point) {
    // The result is not divided by the direction's length, so it only serves to order points on
    // one and the same line.
    return (point.x - x1) * dx + (point.y - y1) * dy;
}

struct EdgeHits {
    KxGePoint2d ahead;
    KxGePoint2d behind;
};

/// Of the line's meetings with the rectangle's edges: where it leaves the rectangle ahead, and
/// where it enters it behind. Where the given points lie inside, these are the meetings nearer
/// to the second and to the first point; the order along the line also holds for points outside,
/// where a meeting nearer to the point can lie off the rectangle.
EdgeHits edgeHits(double x1, double y1, double x2, double y2, double xmin, double ymin, double xmax,
                  double ymax) {
    // Neither dx nor dy may be 0, so callers deal with upright and level lines first. From (1, 1)
    // towards (3, 2) in the rectangle 0..10 by 0..4, the exit edges are met at (7, 4) and (10,
    // 5.5) and the entry edges at (-1, 0) and (0, 0.5); the result is ahead (7, 4), behind (0,
    // 0.5).
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const int quadrant = KxGixUtilities::vectorQuadrant(x1, y1, x2, y2);
    const bool goesLeft = quadrant & 1;
    const bool goesDown = quadrant & 2;
    const double aheadX = goesLeft ? xmin : xmax;
    const double aheadY = goesDown ? ymin : ymax;
    const double behindX = goesLeft ? xmax : xmin;
    const double behindY = goesDown ? ymax : ymin;
    const KxGePoint2d aheadTop = atY(x1, y1, dx, dy, aheadY);
    const KxGePoint2d aheadSide = atX(x1, y1, dx, dy, aheadX);
    const KxGePoint2d behindTop = atY(x1, y1, dx, dy, behindY);
    const KxGePoint2d behindSide = atX(x1, y1, dx, dy, behindX);
    // The line is out as soon as it crosses the first of its two exit edges, and in only after the
    // last of its two entry edges, hence <= here and >= below. "Top" means the edge in y, which is
    // ymin for a line going down.
    const bool leavesByTop = along(x1, y1, dx, dy, aheadTop) <= along(x1, y1, dx, dy, aheadSide);
    const bool entersByTop = along(x1, y1, dx, dy, behindTop) >= along(x1, y1, dx, dy, behindSide);
    return {leavesByTop ? aheadTop : aheadSide, entersByTop ? behindTop : behindSide};
}

// Single bits, so a corner region has two of them set, and a bit that both ends share puts the
// whole segment beyond that edge.
enum Outcode { kLeft = 1, kRight = 2, kBelow = 4, kAbove = 8 };

int outcodeOf(const KxGePoint3d& point, double xmin, double ymin, double xmax, double ymax) {
    int code = 0;
    // The comparisons are strict, so a point on the border gets 0 and counts as inside.
    if (point.y > ymax) code |= kAbove;
    if (point.y < ymin) code |= kBelow;
    if (point.x > xmax) code |= kRight;
    if (point.x < xmin) code |= kLeft;
    return code;
}

}  // namespace

// Angles and matrices
// ------------------------------------------------------------------------------

double KxGixUtilities::fixangle(double angle) {
    // From about 2^53 upwards subtracting 1 changes nothing. Such an angle, or an infinite one,
    // has no usable place within a turn and becomes 0.
    if (angle - 1 == angle) angle = 0;
    double turns = angle / kTwoPi;
    turns -= std::trunc(turns);
    double result = turns * kTwoPi;
    // Turns -pi/2 into 3pi/2. A tiny negative such as -1e-20 becomes 2pi itself by rounding, and
    // the next line takes that back to 0, which keeps the result in [0, 2pi).
    if (result < 0) result += kTwoPi;
    if (result >= kTwoPi) result -= kTwoPi;
    return result;
}

double KxGixUtilities::angle(double x1, double y1, double x2, double y2) {
    // atan2 of two zeros is 0, so coinciding points have the angle 0.
    return fixangle(std::atan2(y2 - y1, x2 - x1));
}

double KxGixUtilities::angle2(const KxGePoint3d& first, const KxGePoint3d& second) {
    return angle(first.x, first.y, second.x, second.y);
}

void KxGixUtilities::matrixFromVectors(KxGeMatrix3d& matrix, const KxGeVector3d& xAxis,
                                       const KxGeVector3d& yAxis, const KxGeVector3d& zAxis,
                                       const KxGeVector3d& origin) {
    // Fills the upper three rows only. The bottom row keeps what the caller's matrix held, so it
    // has to be valid beforehand.
    const KxGeVector3d* columns[] = {&xAxis, &yAxis, &zAxis, &origin};
    for (unsigned col = 0; col < 4; ++col) {
        for (unsigned row = 0; row < 3; ++row) matrix(row, col) = (*columns[col])[row];
    }
}

// Deviation and segment counts --------------------------------------------------------------------

double KxGixUtilities::doDeviation(KxGiDeviationType kind, const KxGePoint3d& point,
                                   KxGiRegenType /*regenType*/, KxGiViewport& viewport,
                                   KxGixImpContext& context) {
    KxGePoint2d pixels;
    viewport.pixelsPerUnit(point, pixels);
    // Half a pixel in model units; the added 1 keeps the divisor from being 0. With 99 pixels per
    // unit the deviation is 0.005, and a facetres of 0.5 makes it 0.01 for facets.
    double deviation = kHalfPixel / (pixels.x + 1);
    if (kind == kDeviationOfFacet && context.database()) {
        deviation /= context.database()->facetres();
    }
    return deviation;
}

double KxGixUtilities::computeNumberOfSides(const KxGePoint3d& /*center*/, double radius,
                                            const KxGiViewport* viewport,
                                            const KxGeMatrix3d& modelTransform,
                                            KxGiRegenType regenType) {
    KxGeMatrix3d worldToEye;
    viewport->worldToEyeTransform(worldToEye);
    const double scale = viewportScaleFactor(worldToEye, modelTransform);
    const double resolution = viewport->scaleX();
    viewport->isPerspective();
    // The count grows with the square root of the size on screen: at resolution 1e6, scale 1 and
    // radius 1 it is about 3141, which the limits below cut to 600 for display or 75 for hiding
    // and shading. The result may have a fraction.
    double sides = kPi * std::sqrt(resolution * scale * radius);
    // Written as a negated >= so that NaN, which the root of a negative product gives, also ends
    // up at the minimum.
    if (!(sides >= kMinimumSides)) sides = kMinimumSides;
    const int most = maximumSegments(regenType, 0);
    if (!(most >= sides)) sides = most;
    return sides;
}

int KxGixUtilities::maximumSegments(KxGiRegenType regenType, int flag) {
    // The flag matters for display alone, where any value but 0 lowers the limit.
    switch (regenType) {
        case kRegenDisplay:
            return flag == 0 ? kDisplaySegments : kDisplaySegmentsFlagged;
        case kRegenHideOrShade:
            return kHideSegments;
        case kRegenRender:
            return kRenderSegments;
        default:
            return kOtherSegments;
    }
}

double KxGixUtilities::viewportScaleFactor(const KxGeMatrix3d& a, const KxGeMatrix3d& b) {
    return (b * a).scale();
}

// Circles and arcs --------------------------------------------------------------------------------

namespace {

/// The circle of three points, worked out in the plane of their normal.
struct PlaneCircle {
    KxGeVector3d normal;
    KxGeMatrix3d ecs;
    KxGePoint3d centerInPlane;
    double radius = 0;
};

PlaneCircle circleThrough(const KxGePoint3d& p1, const KxGePoint3d& p2, const KxGePoint3d& p3) {
    PlaneCircle circle;
    // Starting the product at p2 gives the same direction as starting at p1, so seen against the
    // normal the points run counter-clockwise in the order given. convertArc relies on this. The
    // points must not lie on one line, as they would then have no plane.
    KxGixUtilities::pointCross(circle.normal, p2, p3, p1);
    KxGixUtilities::getECSFromNormal(circle.ecs, circle.normal);
    const KxGeMatrix3d toPlane = circle.ecs.inverse();
    const KxGePoint3d q1 = toPlane * p1;
    const KxGePoint3d q2 = toPlane * p2;
    const KxGePoint3d q3 = toPlane * p3;
    const KxGeCircArc3d arc(q1, q2, q3);
    circle.centerInPlane = arc.center();
    // The plane's z axis is the normal, so the three points share one height, and the centre must
    // have it too before it is mapped back.
    circle.centerInPlane.z = q1.z;
    circle.radius = arc.radius();
    return circle;
}

}  // namespace

void KxGixUtilities::convertCircle(const KxGePoint3d& first, const KxGePoint3d& second,
                                   const KxGePoint3d& third, KxGePoint3d& center, double& radius,
                                   KxGeVector3d& normal) {
    const PlaneCircle circle = circleThrough(first, second, third);
    center = circle.ecs * circle.centerInPlane;
    radius = circle.radius;
    normal = circle.normal;
}

void KxGixUtilities::convertArc(const KxGePoint3d& start, const KxGePoint3d& mid,
                                const KxGePoint3d& end, KxGePoint3d& center, double& radius,
                                KxGeVector3d& normal, KxGeVector3d& startVector, double& startAngle,
                                double& sweep) {
    const PlaneCircle circle = circleThrough(start, mid, end);
    const KxGeMatrix3d toPlane = circle.ecs.inverse();
    const KxGePoint3d startInPlane = toPlane * start;
    const KxGePoint3d endInPlane = toPlane * end;
    const KxGePoint3d& c = circle.centerInPlane;
    const double a0 = std::atan2(startInPlane.y - c.y, startInPlane.x - c.x);
    const double a1 = std::atan2(endInPlane.y - c.y, endInPlane.x - c.x);
    // Because start, mid and end run counter-clockwise here, the way from start to end passes mid
    // and the sweep must be positive. From 3pi/4 to -3pi/4 the difference is -3pi/2, which becomes
    // pi/2.
    sweep = a1 - a0;
    if (a1 <= a0) sweep += kTwoPi;
    center = circle.ecs * c;
    radius = circle.radius;
    normal = circle.normal;
    // Needs the centre in world coordinates, set above. The vector is as long as the radius, not a
    // unit vector.
    startVector = start - center;
    startAngle = a0;
}

Ozra::ErrorStatus KxGixUtilities::removeZeroLengthEdges(KxGixClipPolygon* polygon) {
    if (polygon->pointCount < 2) return Ozra::eOk;
    // Normals move along with the points only if there is one for each point; with another count
    // they are left alone.
    const bool hasPointNormals = polygon->normals && polygon->normalCount == polygon->pointCount;
    int32_t kept = 1;
    for (int32_t i = 1; i < polygon->pointCount; ++i) {
        // Compares with the last point kept, not the last one read, so a whole run collapses: A A
        // B B C becomes A B C. kept never exceeds i, so the arrays can be packed in place.
        if (polygon->points[i] == polygon->points[kept - 1]) continue;
        polygon->points[kept] = polygon->points[i];
        if (hasPointNormals) polygon->normals[kept] = polygon->normals[i];
        ++kept;
    }
    polygon->pointCount = kept;
    if (hasPointNormals) polygon->normalCount = kept;
    return Ozra::eOk;
}

// View transforms ---------------------------------------------------------------------------------

void KxGixUtilities::calcDefaultViewTransformFromViewDir(KxGeMatrix3d& matrix,
                                                         const KxGeVector3d& viewDirection) {
    // Identity is the answer for a direction without length, and the base that the later branches
    // write into.
    matrix.setToIdentity();
    const double length = viewDirection.length();
    if (length <= kVectorLengthTolerance) return;
    const KxGeVector3d z = viewDirection / length;
    // The rows become the eye's axes, with x level in the world. For direction (0, -1, 0), x is
    // (1, 0, 0) and y is (0, 0, 1): world X runs across and world Z up.
    KxGeVector3d x = KxGeVector3d::kZAxis.crossProduct(z);
    const double xLength = x.length();
    if (xLength > kVectorLengthTolerance) {
        x /= xLength;
        KxGeVector3d y = z.crossProduct(x);
        const double yLength = y.length();
        if (yLength <= kVectorLengthTolerance) return;
        y /= yLength;
        const KxGeVector3d* rows[] = {&x, &y, &z};
        for (unsigned row = 0; row < 3; ++row) {
            for (unsigned col = 0; col < 3; ++col) matrix(row, col) = (*rows[row])[col];
        }
        return;
    }
    // Here the direction is parallel to world Z, so the product gave no x axis. Looking from
    // above, identity fits; from below, y and z are both flipped, which keeps the system
    // right-handed.
    if (viewDirection.z < 0) {
        matrix(1, 1) = -1;
        matrix(2, 2) = -1;
    }
}

void KxGixUtilities::establishViewTransform(const KxGeVector3d& viewDirection, double twist,
                                            const KxGePoint3d& target, KxGeMatrix3d& matrix) {
    calcDefaultViewTransformFromViewDir(matrix, viewDirection);
    if (std::fabs(twist) >= kZeroTolerance) {
        KxGeMatrix3d rotation;
        rotation(0, 0) = std::cos(twist);
        rotation(0, 1) = -std::sin(twist);
        rotation(1, 0) = std::sin(twist);
        rotation(1, 1) = std::cos(twist);
        matrix = matrix * rotation;
    }
    // The translation has to come last: it is the target as turned by the finished rotation,
    // negated, so that the whole transform takes the target to the origin.
    KxGePoint3d moved = target;
    moved.transformBy(matrix);
    matrix.setTranslation(-moved.asVector());
}

// Clipping to a rectangle -------------------------------------------------------------------------

int KxGixUtilities::vectorQuadrant(double x1, double y1, double x2, double y2) {
    constexpr int kAlongAnAxis = 16;
    constexpr int kNotRising = 2;
    constexpr int kNotGoingRight = 1;
    // Equal coordinates set the axis bit and the direction bit as well. A vector going left and up
    // gives 1, and one going straight right gives 16 + 2 = 18.
    int quadrant = 0;
    if (x2 == x1 || y2 == y1) quadrant |= kAlongAnAxis;
    if (y2 <= y1) quadrant |= kNotRising;
    if (x2 <= x1) quadrant |= kNotGoingRight;
    return quadrant;
}

KxGix::ClipResult KxGixUtilities::clipXlineVector(double& x1, double& y1, double& x2, double& y2,
                                                  double xmin, double ymin, double xmax,
                                                  double ymax) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx == 0 && dy == 0) return KxGix::kClipOutside;
    // An upright line would divide by a dx near 0, so it is handled apart. The result runs from
    // ymin to ymax whichever way the line was given.
    if (std::fabs(dx) < kZeroTolerance) {
        y1 = ymin;
        y2 = ymax;
        return x1 < xmin || x1 > xmax ? KxGix::kClipOutside : KxGix::kClipVisible;
    }
    if (std::fabs(dy) < kZeroTolerance) {
        x1 = xmin;
        x2 = xmax;
        return y1 < ymin || y1 > ymax ? KxGix::kClipOutside : KxGix::kClipVisible;
    }
    const EdgeHits hits = edgeHits(x1, y1, x2, y2, xmin, ymin, xmax, ymax);
    x1 = hits.behind.x;
    y1 = hits.behind.y;
    x2 = hits.ahead.x;
    y2 = hits.ahead.y;
    // A line that meets the rectangle has both hits on its border, and one that misses has neither
    // there. Asking for both to be outside keeps a line visible when rounding pushes a single hit
    // past a corner.
    const bool startOutside = !isInsideRectangle(x1, y1, xmin, ymin, xmax, ymax);
    const bool endOutside = !isInsideRectangle(x2, y2, xmin, ymin, xmax, ymax);
    return startOutside && endOutside ? KxGix::kClipOutside : KxGix::kClipVisible;
}

KxGix::ClipResult KxGixUtilities::clipRayVector(double x1, double y1, double& x2, double& y2,
                                                double xmin, double ymin, double xmax,
                                                double ymax) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx == 0 && dy == 0) return KxGix::kClipOutside;
    if (std::fabs(dx) < kZeroTolerance) {
        // The end goes to the edge that the ray points at; the start is passed by value and stays
        // where it was.
        y2 = dy > 0 ? ymax : ymin;
        return x1 < xmin || x1 > xmax ? KxGix::kClipOutside : KxGix::kClipVisible;
    }
    if (std::fabs(dy) < kZeroTolerance) {
        x2 = dx > 0 ? xmax : xmin;
        return y1 < ymin || y1 > ymax ? KxGix::kClipOutside : KxGix::kClipVisible;
    }
    const EdgeHits hits = edgeHits(x1, y1, x2, y2, xmin, ymin, xmax, ymax);
    x2 = hits.ahead.x;
    y2 = hits.ahead.y;
    const bool startOutside = !isInsideRectangle(x1, y1, xmin, ymin, xmax, ymax);
    const bool endOutside = !isInsideRectangle(x2, y2, xmin, ymin, xmax, ymax);
    return startOutside && endOutside ? KxGix::kClipOutside : KxGix::kClipVisible;
}

int KxGixUtilities::circleOffScreen(const KxGeCircArc3d& /*circle*/, int16_t /*viewportId*/) {
    return 0;
}

void KxGixUtilities::dumpMatrix(const char* /*label*/, const KxGeMatrix3d& /*matrix*/) {}

int KxGixUtilities::clipVectorToRectIgnoreZ(KxGePoint3d* const points, const double& xmin,
                                            const double& ymin, const double& xmax,
                                            const double& ymax, double xTolerance,
                                            double yTolerance) {
    // Points are tested against the widened rectangle but moved to the exact edges, so a point
    // just clipped passes the next test despite rounding. z is left as it was. When the result is
    // 0 the points may already have been moved.
    const double testXmin = xmin - xTolerance;
    const double testXmax = xmax + xTolerance;
    const double testYmin = ymin - yTolerance;
    const double testYmax = ymax + yTolerance;
    if (outcodeOf(points[0], testXmin, testYmin, testXmax, testYmax) == 0 &&
        outcodeOf(points[1], testXmin, testYmin, testXmax, testYmax) == 0) {
        return 1;
    }
    constexpr int kPasses = 4;
    // Left and right at once is possible only if the widened rectangle's left edge lies beyond its
    // right edge.
    constexpr int kImpossible = kLeft | kRight;
    int current = 0;
    int code = 0;
    // Each pass moves one end to one edge. In 0..10 by 0..10 without tolerance, (-5, 3) to (5, 13)
    // becomes (0, 8) to (5, 13), then (0, 8) to (2, 10), and the third pass finds both inside.
    for (int pass = 0; pass < kPasses; ++pass) {
        code = outcodeOf(points[current], testXmin, testYmin, testXmax, testYmax);
        const int other = outcodeOf(points[1 - current], testXmin, testYmin, testXmax, testYmax);
        if (code & other) return 0;
        if (code == 0 && other == 0) return 1;
        if (code == 0) {
            current = 1 - current;
            code = other;
        }
        if ((code & kImpossible) == kImpossible) kxrx_abort("Failed clipVectorToRectIgnoreZ");
        KxGePoint3d& point = points[current];
        const KxGePoint3d& far = points[1 - current];
        if (code == kLeft || code == kRight) {
            const double edge = code == kLeft ? xmin : xmax;
            // y is worked out first because it needs the old x. The far end does not share this
            // outcode bit, so the two x differ and the division is sound.
            point.y += (far.y - point.y) * (edge - point.x) / (far.x - point.x);
            point.x = edge;
        } else {
            // Corner codes come here too: y is brought to its edge first, and a later pass deals
            // with x if it is still outside.
            const double edge = (code & kBelow) ? ymin : ymax;
            point.x += (far.x - point.x) * (edge - point.y) / (far.y - point.y);
            point.y = edge;
        }
    }
    // Whether the point clipped last lies in the rectangle, rather than its outcode: a point of a
    // segment that meets the rectangle always does by now, while a non-zero code would read as
    // "visible" for a segment that misses it.
    return outcodeOf(points[current], testXmin, testYmin, testXmax, testYmax) == 0 ? 1 : 0;
}

// Normals and coordinate systems ------------------------------------------------------------------

int KxGixUtilities::pointCross(KxGeVector3d& normal, const KxGePoint3d& p0, const KxGePoint3d& p1,
                               const KxGePoint3d& p2) {
    normal = (p1 - p0).crossProduct(p2 - p0);
    // The product's length is twice the triangle's area, so points in line and very small
    // triangles both fail. On 0 the normal holds the raw product, not its earlier value.
    if (normal.length() > KxGeContext::gTol.equalVector()) {
        normal /= normal.length();
        return 1;
    }
    return 0;
}

int KxGixUtilities::faceNormal(KxGeVector3d& normal, const KxGePoint3d* points,
                               unsigned long count) {
    // Looks for the first point that differs from points[0]. With fewer than two different points
    // there is no edge to start from, and the result is 0.
    unsigned long second = 1;
    while (second < count && points[second] == points[0]) ++second;
    if (second >= count) return 0;
    for (unsigned long j = 2; j < count; ++j) {
        if (points[j] == points[0] || points[j] == points[second]) continue;
        // The first three points that span a plane decide, so the order of points sets the sign of
        // the normal.
        if (pointCross(normal, points[0], points[second], points[j])) return 1;
    }
    return 0;
}

void KxGixUtilities::calcArbitraryAxis(const KxGeVector3d& normal, KxGeVector3d& xAxis) {
    // Expects a unit normal, since its components are compared with the limit directly. Near world
    // Z the product with Z would almost vanish, so Y is used: (0, 0, 1) gives (1, 0, 0), while (1,
    // 0, 0) gives (0, 1, 0).
    if (std::fabs(normal.x) < kArbitraryAxisLimit && std::fabs(normal.y) < kArbitraryAxisLimit) {
        xAxis = KxGeVector3d::kYAxis.crossProduct(normal);
    } else {
        xAxis = KxGeVector3d::kZAxis.crossProduct(normal);
    }
    xAxis.normalize();
}

int KxGixUtilities::getECSFromNormal(KxGeMatrix3d& matrix, const KxGeVector3d& normal) {
    const KxGeVector3d n = normal.normal();
    // The result tells callers whether a transform is needed: 0 means that the matrix is identity.
    if (n == KxGeVector3d::kZAxis) {
        matrix.setToIdentity();
        return 0;
    }
    RememberedEcs& remembered = rememberedEcs();
    if (n == remembered.normal) {
        matrix = remembered.matrix;
        return 1;
    }
    KxGeVector3d xAxis;
    calcArbitraryAxis(n, xAxis);
    const KxGeVector3d yAxis = n.crossProduct(xAxis).normal();
    matrix.setToIdentity();
    matrix.setCoordSystem(KxGePoint3d::kOrigin, xAxis, yAxis, n);
    remembered.normal = n;
    remembered.matrix = matrix;
    return 1;
}

// Displayed arc length ----------------------------------------------------------------------------

double KxGixUtilities::lengthOfDisplayedEllipticalArc(double radius, double startAngle,
                                                      double endAngle, KxGeMatrix3d transform) {
    auto squares = [&](double& d, double& e, double& f) {
        d = transform(0, 0) * transform(0, 0) + transform(0, 1) * transform(0, 1);
        e = transform(1, 0) * transform(1, 0) + transform(1, 1) * transform(1, 1);
        f = transform(0, 0) * transform(1, 0) + transform(0, 1) * transform(1, 1);
    };
    double d = 0;
    double e = 0;
    double f = 0;
    squares(d, e, f);
    double theta = std::fabs(d - e) < kZeroTolerance ? 0 : 0.5 * std::atan(2 * f / (d - e));
    if (e > d) theta += kHalfPi;
    if (std::fabs(theta) >= kZeroTolerance) {
        transform = transform * KxGeMatrix3d::rotation(-theta, KxGeVector3d::kZAxis);
        squares(d, e, f);
    }
    const double major = std::sqrt(std::max(d, e));
    const double minor = std::sqrt(std::min(d, e));
    // Seen edge-on the ellipse shrinks to a line. The -1 says that no length was worked out, and
    // leaving here keeps kc above 0 for completeSecondKind.
    if (minor < kZeroTolerance) return -1;

    double t0 = 0;
    double t1 = kTwoPi;
    // The full circle skips the conversion, where rounding of its two ends could decide whether
    // the sweep is a whole turn or almost none.
    if (!(startAngle == 0 && endAngle == kTwoPi)) {
        auto parametric = [&](double angle) {
            KxGeVector3d unit(std::cos(angle), std::sin(angle), 0);
            unit.transformBy(transform);
            return std::atan2(unit.y / minor, unit.x / major);
        };
        t0 = parametric(startAngle);
        t1 = parametric(endAngle);
        KxGeVector3d zAxis = KxGeVector3d::kZAxis;
        zAxis.transformBy(transform);
        // With z pointing away the arc runs the other way round, so its ends change places.
        if (zAxis.z < 0) std::swap(t0, t1);
        if (t1 < t0) t1 += kTwoPi;
        // Brings t0 into [0, 2pi), as ellipseLengthTo needs t >= 0, and t1 to at most one turn
        // beyond it. From -pi/2 to pi/4, t0 becomes 3pi/2 and t1 becomes 9pi/4, still 3pi/4 apart.
        t0 = fixangle(t0);
        t1 = t0 + std::fmod(t1 - t0, kTwoPi);
        if (t1 <= t0) t1 += kTwoPi;
    }
    if (t0 >= t1) return 0;
    const double kc = minor / major;
    const double quarter = completeSecondKind(kc);
    // Both lengths are measured from t = 0 and share one complete integral. A quarter of a circle
    // of radius 2 under identity gives pi/2 * 2 * 1 = pi.
    const double length = ellipseLengthTo(t1, kc, quarter) - ellipseLengthTo(t0, kc, quarter);
    return length * radius * major;
}

// Triangulation -----------------------------------------------------------------------------------

namespace {

struct TriangleRelay {
    const KxGePoint3d* vertices;
    KxGixTriangleCallback callback;
    void* data;
};

void relayTriangle(void* user, int32_t i, int32_t j, int32_t k) {
    auto* relay = static_cast<TriangleRelay*>(user);
    // The triangle lives only during this call, so the callback must copy points it wants to keep.
    KxGePoint3d triangle[] = {relay->vertices[i], relay->vertices[j], relay->vertices[k]};
    relay->callback(triangle, 3, relay->data);
}

}  // namespace

void KxGixUtilities::triangulateFace(const KxGePoint3d* vertices, const int32_t* faceList,
                                     unsigned long faceListLength, const KxGeVector3d& normal,
                                     KxGixTriangleCallback callback, void* data) {
    static int zero = 0;
    // A callback given no data receives the address of a static int instead of null.
    TriangleRelay relay{vertices, callback, data ? data : &zero};
    triangulateLoops(vertices, normal, faceList, faceList + faceListLength, relayTriangle, &relay);
}

// Database tests ----------------------------------------------------------------------------------

int KxGixDbUtilities::equal(const KxDbObjectId& a, const KxDbObjectId& b) {
    // Compares the stubs alone, so two null ids are equal.
    return a.stub() == b.stub() ? 1 : 0;
}

int KxGixDbUtilities::null(const KxDbObjectId& id) {
    return id.stub() == nullptr ? 1 : 0;
}
