/*
 * Works out planarity, clipping and angles from bare points and vectors, and keeps no state
 * between calls. The planarity test takes the axis along which the points spread most, draws a
 * line between the two extremes there, and gets the normal from the point farthest off that line.
 * Clipping narrows a range of line parameters axis by axis.
 */
#include "database/solids/kernel/point_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int kAxisCount = 3;
constexpr double kTinySquare = kCurveResolution * kCurveResolution;

/// The point that lies farthest along an axis, or with the sense -1 against it.
KxGePoint3d extremePoint(std::span<const KxGePoint3d> points, int axis, double sense) {
    const int second = (axis + 1) % kAxisCount;
    const int third = (axis + 2) % kAxisCount;
    KxGePoint3d best = points.front();
    for (const KxGePoint3d& point : points) {
        const bool winsTie =
            point[axis] == best[axis] && point[second] < best[second] && point[third] < best[third];
        if (sense * point[axis] > sense * best[axis] || winsTie) best = point;
    }
    return best;
}

}  // namespace

KxDb::Planarity pointSetPlanarity(std::span<const KxGePoint3d> points, KxGePoint3d& base,
                                  KxGeVector3d& normal) {
    if (points.size() < 3) return KxDb::kLinear;

    enum Axis { kX, kY, kZ };
    std::array<double, kAxisCount> extent;
    for (const int axis : {kX, kY, kZ}) {
        extent[axis] = extremePoint(points, axis, 1)[axis] - extremePoint(points, axis, -1)[axis];
    }
    const Axis wider = extent[kY] < extent[kX] ? kX : kY;
    const Axis dominant = extent[kZ] >= extent[wider] ? kZ : wider;
    base = extremePoint(points, dominant, 1);
    const KxGeVector3d direction = extremePoint(points, dominant, -1) - base;

    KxGeVector3d longest;
    for (const KxGePoint3d& point : points) {
        // The length of this product is the point's distance from the line through base times the
        // length of direction, so the longest one marks the point farthest off the line.
        const KxGeVector3d across = direction.crossProduct(point - base);
        if (across.lengthSqrd() > longest.lengthSqrd()) longest = across;
    }
    if (longest.lengthSqrd() <= kTinySquare) {
        // A line has no single normal, so one perpendicular to it is picked. Points from x = 10 to
        // x = 0 give the direction (-10, 0, 0), whose product with Z is (0, 10, 0), hence Y.
        // Coincident points give no direction, and the fallback axis itself is the normal.
        KxGeVector3d fallback = KxGeVector3d::kZAxis;
        if (dominant == kZ) fallback = wider == kX ? KxGeVector3d::kYAxis : KxGeVector3d::kXAxis;
        const KxGeVector3d across = direction.crossProduct(fallback);
        normal = across.lengthSqrd() <= kTinySquare ? fallback : across.normal();
        return KxDb::kLinear;
    }

    normal = longest.normal();
    const auto isOffPlane = [&](const KxGePoint3d& point) {
        return std::abs((point - base).dotProduct(normal)) > kCurveResolution;
    };
    return std::ranges::any_of(points, isOffPlane) ? KxDb::kNonPlanar : KxDb::kPlanar;
}

bool clipLineToBox(const KxGePoint3d& from, const KxGePoint3d& to, const KxGePoint3d& minimum,
                   const KxGePoint3d& maximum, KxGePoint3d& start, KxGePoint3d& end,
                   KxDbLineKind kind) {
    constexpr double kUnbounded = std::numeric_limits<double>::infinity();
    const KxGeVector3d direction = to - from;
    double lower = kind == KxDbLineKind::kLine ? -kUnbounded : -kCurveResolution;
    double upper = kind == KxDbLineKind::kSegment ? 1 + kCurveResolution : kUnbounded;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (std::abs(direction[axis]) <= kCurveResolution) continue;
        // Parameters run from 0 at from to 1 at to: going from x = 0 to x = 10, a box between 2
        // and 5 gives 0.2 and 0.5. A negative direction swaps the two, hence the min and max.
        const double atMinimum = (minimum[axis] - from[axis]) / direction[axis];
        const double atMaximum = (maximum[axis] - from[axis]) / direction[axis];
        lower = std::max(lower, std::min(atMinimum, atMaximum));
        upper = std::min(upper, std::max(atMinimum, atMaximum));
    }
    if (upper < lower) return false;

    start = from + direction * lower;
    end = from + direction * upper;
    return true;
}

double signedAngleAbout(const KxGeVector3d& axis, const KxGeVector3d& from,
                        const KxGeVector3d& to) {
    const double angle =
        clampedAcos(from.crossProduct(axis).normal().dotProduct(to.crossProduct(axis).normal()));
    const bool isClockwise = axis.dotProduct(from.crossProduct(to)) < 0;
    // The arc cosine ends at pi. From X to -Y about Z it gives pi / 2, but the turn is clockwise,
    // so the answer is 3 pi / 2.
    return isClockwise && angle > 0 ? KxGe::kTwoPi - angle : angle;
}

double normalizeAngle(double angle) {
    // The remainder takes the sign of the angle: -pi / 2 stays as it is here, and the added turn
    // makes it 3 pi / 2.
    const double remainder = std::fmod(angle, KxGe::kTwoPi);
    return remainder < 0 ? remainder + KxGe::kTwoPi : remainder;
}

double clampedAcos(double cosine) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos would answer
    // NaN.
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}
