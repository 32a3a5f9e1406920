/*
 * Does the geometry that the curve code works out for itself: vector and angle arithmetic, the
 * plane through a set of points, projection of points and ellipses onto a plane, and ellipses
 * fitted to points. The functions share constants but no changing state, and the larger ones
 * return a status and fill reference parameters. Projection works on 3D positions along a given
 * direction, with a separate function for an ellipse seen edge on. The two fits read only x and y,
 * so their points must already be in plane coordinates, and they fill a PlaneEllipse with
 * parameters in radians. Func_200 stands apart and finds the edge behind a handle.
 */
#include "modeler/curve_utilities.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/curves/circular_arc.h"

#include "modeler/module_state.h"

namespace modeler {

namespace {

// Bounds the x and y of a unit normal; below it in both, the normal counts as close to the world Z
// axis.
constexpr double kArbitraryAxisLimit = 1.0 / 64;
// Compared with a squared length, so it stands for a length of 1e-10.
constexpr double kShortestSquared = 1e-20;

}  // namespace

kxil::vector cross(const kxil::vector& a, const kxil::vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const kxil::vector& a, const kxil::vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double length(const kxil::vector& v) {
    return std::sqrt(dot(v, v));
}

// A zero vector comes back as zero and not as NaN, so a later dot product with it is simply 0.
kxil::vector unit(const kxil::vector& v) {
    const double size = length(v);
    if (size == 0) return v;
    return {v.x / size, v.y / size, v.z / size};
}

// The vector from b to a.
kxil::vector difference(const kxil::position& a, const kxil::position& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Picks a repeatable X direction for a plane known only by its normal. Normal (0, 0, 1) is crossed
// with world Y and gives (1, 0, 0); normal (1, 0, 0) is crossed with world Z and gives (0, 1, 0).
// The normal should be of unit length, since the limit is compared with its raw components. On -1
// direction holds the short cross product, not a unit vector.
int modelerArbitraryAxis(const kxil::vector& normal, kxil::vector& direction) {
    const bool nearZ =
        std::abs(normal.x) < kArbitraryAxisLimit && std::abs(normal.y) < kArbitraryAxisLimit;
    const kxil::vector world = nearZ ? kxil::vector{0, 1, 0} : kxil::vector{0, 0, 1};
    direction = cross(world, normal);
    if (dot(direction, direction) <= kShortestSquared) return -1;
    direction = unit(direction);
    return 0;
}

// Rounding can push the cosine of two unit vectors just past 1 or -1, where std::acos would return
// NaN.
double clampedAcos(double cosine) {
    if (cosine < -1) return std::acos(-1.0);
    if (cosine > 1) return 0;
    return std::acos(cosine);
}

double normalizedAngle(double angle) {
    // std::fmod keeps the sign of its argument, so a negative angle needs a turn added: -pi/2
    // stays -pi/2 here and then becomes 3 pi/2.
    double result = std::fmod(angle, kFullTurn);
    if (result < 0) result += kFullTurn;
    return result;
}

}  // namespace modeler

using namespace KxModeler;

extern "C" {

/// The angle normalised to [0, 2 pi).
double Func_129(double angle) {
    return modeler::normalizedAngle(angle);
}

/// The edge of a curve handle: a body's wire edge, or a live edge.
Handle Func_200(Handle handle) {
    // A live edge is taken as it is; only otherwise is the handle tried as a body. The edge
    // returned is the body's own and not a copy.
    if (kxil::EDGE* edge = modeler::edgeOf(handle)) return edge;
    const kxil::BODY* body = modeler::bodyOf(handle);
    if (!body) return nullptr;
    const kxil::WIRE* wire = body->wire();
    // A body without a wire of its own can still hold one in the shell of its first lump.
    if (!wire && body->lump() && body->lump()->shell()) wire = body->lump()->shell()->wire();
    if (!wire || !wire->coedge()) return nullptr;
    return wire->coedge()->edge();
}
}

namespace modeler {

namespace {

constexpr double kOnPlaneDistance = 1e-7;
// Compared with squared lengths, so it stands for a length of 1e-7.
constexpr double kLineSquared = 1e-14;
constexpr double kFlat = 1e-7;
constexpr double kQuarterTurn = 1.5707963267948966;

kxil::vector scaled(const kxil::vector& v, double factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}

kxil::position moved(const kxil::position& p, const kxil::vector& v) {
    return {p.x + v.x, p.y + v.y, p.z + v.z};
}

double coordinate(const kxil::position& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

/// Whether a later point, level on the axis with the one found so far, takes its place: its
/// other coordinates, in the order of the axes, are larger at the first that differs.
bool winsTie(const kxil::position& later, const kxil::position& found, int axis) {
    // With this rule the extreme point found does not depend on the order of the input. Identical
    // points return false, so the earlier one stays.
    for (int other = 0; other < 3; ++other) {
        if (other == axis) continue;
        const double mine = coordinate(later, other);
        const double theirs = coordinate(found, other);
        if (mine != theirs) return mine > theirs;
    }
    return false;
}

/// 2D cross product.
double cross2(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

}  // namespace

// Moves the point along direction, not along the normal, until it meets the plane. Point (1, 2,
// 5), plane z = 0 and direction (1, 0, 1) give along = 5 and the result (-4, 2, 0). The length and
// sense of direction cancel out, but it must not be parallel to the plane, as the divisor would be
// 0.
kxil::position modelerProjectPointToPlane(const kxil::position& point,
                                          const kxil::position& planePoint,
                                          const kxil::vector& normal,
                                          const kxil::vector& direction) {
    const double along = dot(difference(point, planePoint), normal) / dot(direction, normal);
    return moved(point, scaled(direction, -along));
}

// Lays a line through the two extreme points on the axis of greatest spread, then takes the normal
// from the point farthest off that line. Finally it measures the distance of every point from that
// plane. For kNotPlanar, point and normal still hold the plane that was tried.
int modelerPlaneOfPoints(const std::vector<kxil::position>& points, kxil::position& point,
                         kxil::vector& normal) {
    if (points.size() < 3) {
        point = points.empty() ? kxil::position{} : points.front();
        normal = {};
        return kDegenerate;
    }
    // The points of least and greatest coordinate along each axis.
    size_t lows[3] = {0, 0, 0};
    size_t highs[3] = {0, 0, 0};
    for (size_t i = 1; i < points.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const double here = coordinate(points[i], axis);
            const double low = coordinate(points[lows[axis]], axis);
            const double high = coordinate(points[highs[axis]], axis);
            if (here < low || (here == low && winsTie(points[i], points[lows[axis]], axis)))
                lows[axis] = i;
            if (here > high || (here == high && winsTie(points[i], points[highs[axis]], axis)))
                highs[axis] = i;
        }
    }
    double spreads[3];
    for (int axis = 0; axis < 3; ++axis)
        spreads[axis] =
            coordinate(points[highs[axis]], axis) - coordinate(points[lows[axis]], axis);
    // On equal spreads the later axis wins, so points that all coincide end with axis 2.
    int chosen = spreads[1] >= spreads[0] ? 1 : 0;
    if (spreads[2] >= spreads[chosen]) chosen = 2;
    const kxil::vector d = difference(points[lows[chosen]], points[highs[chosen]]);
    const kxil::position& reference = points[highs[chosen]];
    kxil::vector widest;
    for (const kxil::position& p : points) {
        // The length of this product is the length of d times the distance of p from the line, so
        // the longest one belongs to the point farthest away.
        const kxil::vector w = cross(d, difference(p, reference));
        if (dot(w, w) > dot(widest, widest)) widest = w;
    }
    point = reference;
    if (dot(widest, widest) <= kLineSquared) {
        // Points on one line fix no plane, so one containing the line is chosen. For points along
        // X, d points to -X, e is Z and the normal becomes (0, 1, 0). When all points coincide, d
        // is zero and e itself is the normal.
        kxil::vector e{0, 0, 1};
        if (chosen == 2)
            e = spreads[1] < spreads[0] ? kxil::vector{0, 1, 0} : kxil::vector{1, 0, 0};
        const kxil::vector n = cross(d, e);
        normal = dot(n, n) <= kLineSquared ? e : unit(n);
        return kDegenerate;
    }
    normal = unit(widest);
    for (const kxil::position& p : points) {
        if (std::abs(dot(difference(p, reference), normal)) > kOnPlaneDistance) return kNotPlanar;
    }
    return kPlanar;
}

// Points that coincide count as collinear too, since they also give kDegenerate.
bool modelerPointsCollinear(const kxil::position& a, const kxil::position& b,
                            const kxil::position& c) {
    kxil::position point;
    kxil::vector normal;
    return modelerPlaneOfPoints({a, b, c}, point, normal) == kDegenerate;
}

int modelerCircleThroughPoints(const kxil::position& p1, const kxil::position& p2,
                               const kxil::position& p3, kxil::position& centre, double& radius) {
    const KxGeCircArc3d arc(toPoint(p1), toPoint(p2), toPoint(p3));
    centre = toPosition(arc.center());
    radius = arc.radius();
    return 0;
}

// centre, major and minor are replaced by those of the projected ellipse. The projected semi-axes
// p and q still describe the curve as p cos t + q sin t, but are in general no longer
// perpendicular, so the true axes have to be found again. direction must not be parallel to the
// plane.
void modelerProjectEllipseAxes(const kxil::position& planePoint, const kxil::vector& planeNormal,
                               const kxil::vector& direction, kxil::position& centre,
                               kxil::vector& major, kxil::vector& minor) {
    centre = modelerProjectPointToPlane(centre, planePoint, planeNormal, direction);
    const double k = 1 / dot(direction, planeNormal);
    // A vector is projected without the plane's position: the part along the normal is removed by
    // a step along direction.
    kxil::vector p =
        difference(moved({}, major), moved({}, scaled(direction, dot(major, planeNormal) * k)));
    kxil::vector q =
        difference(moved({}, minor), moved({}, scaled(direction, dot(minor, planeNormal) * k)));
    // With p the longer one, px is zero only when both projections vanish.
    if (dot(p, p) < dot(q, q)) std::swap(p, q);
    const kxil::vector x = unit(p);
    const kxil::vector y = unit(cross(planeNormal, x));
    const double px = length(p);
    const double qx = dot(q, x);
    const double qy = dot(q, y);
    const auto world = [&](double u, double v) {
        return kxil::vector{x.x * u + y.x * v, x.y * u + y.y * v, x.z * u + y.z * v};
    };
    // p and q are already perpendicular, so they are the axes.
    if (std::abs(qx) <= kFlat) {
        major = p;
        minor = q;
        return;
    }
    // The ellipse has collapsed into a segment along x, and t is where it reaches farthest. With
    // px = 4 and qx = 3, cos t is 0.8 and sin t 0.6, which gives a reach of 5.
    if (std::abs(qy) <= kFlat) {
        const double t = std::atan(qx / px);
        major = world(px * std::cos(t) + qx * std::sin(t), 0);
        minor = {};
        return;
    }
    const double d = qy * qy - qx * qx - px * px;
    // The angle from p to one axis of the ellipse. With px = 2, qx = 1 and qy = 1, d is -4 and
    // theta is atan(0.5) / 2, about 0.232. When d is near 0 the axes lie at 45 degrees; the sign
    // does not matter, because the loop also takes the direction a quarter turn on.
    const double theta =
        std::abs(d) <= kLineSquared ? kQuarterTurn / 2 : std::atan(-2 * qx * qy / d) / 2;
    kxil::vector axes[2];
    for (int i = 0; i < 2; ++i) {
        const double angle = theta + i * kQuarterTurn;
        // Solves for the parameter at which p cos t + q sin t points along angle; the curve's
        // point there is the end of the axis.
        const double t = std::atan(px / (qy / std::tan(angle) - qx));
        axes[i] = world(px * std::cos(t) + qx * std::sin(t), qy * std::sin(t));
    }
    const bool firstIsLonger = length(axes[0]) >= length(axes[1]);
    major = firstIsLonger ? axes[0] : axes[1];
    minor = firstIsLonger ? axes[1] : axes[0];
}

// Handles the ellipse whose plane contains the direction of projection, so that its image is a
// segment. Returns 0 and leaves the results untouched when it is not edge on or when direction is
// parallel to the plane. angle is the parameter on the ellipse that lands on first; second is the
// image of the opposite point.
int modelerEllipseEdgeOnExtremes(const kxil::position& planePoint, const kxil::vector& planeNormal,
                                 const kxil::vector& direction, const kxil::position& centre,
                                 const kxil::vector& major, const kxil::vector& minor,
                                 kxil::position& first, kxil::position& second, double& angle) {
    const kxil::vector ellipseNormal = unit(cross(major, minor));
    if (std::abs(dot(ellipseNormal, direction)) > kFlat ||
        std::abs(dot(direction, planeNormal)) <= kFlat)
        return 0;
    const kxil::position c = modelerProjectPointToPlane(centre, planePoint, planeNormal, direction);
    const double k = 1 / dot(direction, planeNormal);
    const kxil::vector a =
        difference(moved({}, major), moved({}, scaled(direction, dot(major, planeNormal) * k)));
    const kxil::vector b =
        difference(moved({}, minor), moved({}, scaled(direction, dot(minor, planeNormal) * k)));
    // The two projected semi-axes lie on one line. Where they point to opposite sides of the
    // centre, the extremes lie at -phi: the angle takes the sign of b' along a'.
    const double alongMajor = length(a) > 0 ? dot(b, unit(a)) : length(b);
    // With a' of length 3 and b' running 4 the other way, angle is atan2(-4, 3), and the reach is
    // 3 * 0.6 + 4 * 0.8 = 5.
    angle = std::atan2(alongMajor, length(a));
    const kxil::vector reach = {a.x * std::cos(angle) + b.x * std::sin(angle),
                                a.y * std::cos(angle) + b.y * std::sin(angle),
                                a.z * std::cos(angle) + b.z * std::sin(angle)};
    first = moved(c, reach);
    second = moved(c, scaled(reach, -1));
    return 1;
}

namespace {

// Lifts the negative half of atan2 by a full turn: (0, -1) gives 3 pi/2 instead of -pi/2.
double polarAngle(double x, double y) {
    double angle = std::atan2(y, x);
    if (angle < 0) angle += kFullTurn;
    return angle;
}

/// Whether the corner v lies inside the angle that its neighbours make with it and the origin.
bool modelerPointInAngle(const double v[2], const double previous[2], const double next[2]) {
    const double u1[2] = {-v[0], -v[1]};
    const double u2[2] = {previous[0] - v[0], previous[1] - v[1]};
    const double u3[2] = {next[0] - v[0], next[1] - v[1]};
    const double c1 = cross2(u1[0], u1[1], u3[0], u3[1]);
    const double c2 = cross2(u3[0], u3[1], u2[0], u2[1]);
    const double c3 = cross2(u2[0], u2[1], u1[0], u1[1]);
    const bool allNegative = c1 * c2 < 0 && c2 * c3 < 0 && c3 * c1 < 0;
    const bool allPositive = c1 * c2 > 0 && c2 * c3 > 0 && c3 * c1 > 0;
    return allNegative || allPositive;
}

}  // namespace

// Fits the ellipse with centre c through three points, along with the arc that joins them. indices
// stays at -1 except when a point is too close to the centre for its neighbours: then it names
// that point and the two beside it, with 3 to 5 for the mirror images of points 0 to 2.
int modelerEllipseThroughPoints(const kxil::position& c, const kxil::position points[3],
                                PlaneEllipse& ellipse, int indices[3]) {
    indices[0] = indices[1] = indices[2] = -1;
    if (modelerPointsCollinear(points[0], points[1], points[2]) ||
        modelerPointsCollinear(points[0], points[2], c) ||
        modelerPointsCollinear(points[0], points[1], c))
        return Ozra::eGeneralModelingFailure;
    // The six points around the centre, in order of their polar angles.
    struct Around {
        double x;
        double y;
        int index;
    };
    std::vector<Around> around;
    for (int i = 0; i < 3; ++i) {
        const double x = points[i].x - c.x;
        const double y = points[i].y - c.y;
        around.push_back({x, y, i});
        // An ellipse holds the mirror image of each of its points in the centre, so the images
        // have to fit on the curve as well.
        around.push_back({-x, -y, i + 3});
    }
    std::stable_sort(around.begin(), around.end(), [](const Around& a, const Around& b) {
        return polarAngle(a.x, a.y) < polarAngle(b.x, b.y);
    });
    for (size_t at = 0; at < around.size(); ++at) {
        // The images need no test of their own, since the layout is symmetric about the centre.
        if (around[at].index > 2) continue;
        const Around& previous = around[(at + around.size() - 1) % around.size()];
        const Around& next = around[(at + 1) % around.size()];
        const double v[2] = {around[at].x, around[at].y};
        const double p[2] = {previous.x, previous.y};
        const double n[2] = {next.x, next.y};
        if (modelerPointInAngle(v, p, n)) {
            indices[0] = around[at].index;
            indices[1] = previous.index;
            indices[2] = next.index;
            return Ozra::eGeneralModelingFailure;
        }
    }
    // The conic a x^2 + b x y + c y^2 = 1 through the three relative points, by Cramer's rule.
    double m[3][3];
    for (int i = 0; i < 3; ++i) {
        const double x = points[i].x - c.x;
        const double y = points[i].y - c.y;
        m[i][0] = x * x;
        m[i][1] = x * y;
        m[i][2] = y * y;
    }
    const auto det3 = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double det = det3(m);
    if (det == 0) return Ozra::eGeneralModelingFailure;
    double coefficients[3];
    for (int column = 0; column < 3; ++column) {
        double replaced[3][3];
        for (int i = 0; i < 3; ++i) {
            // The right-hand side is 1 for each point, so a column of ones takes the place of the
            // unknown's column.
            for (int j = 0; j < 3; ++j) replaced[i][j] = j == column ? 1 : m[i][j];
        }
        coefficients[column] = det3(replaced) / det;
    }
    const double a = coefficients[0];
    const double b = coefficients[1];
    const double cc = coefficients[2];
    const double theta = std::abs(a - cc) <= kFlat ? kQuarterTurn / 2 : std::atan2(b, a - cc) / 2;
    // A point at distance r in this direction satisfies r * r * value = 1, so a value of 0.25
    // gives 4, a semi-axis of 2. Where value is not positive the conic never meets the direction
    // and is no ellipse; the -1 then fails the test below.
    const auto squaredSemiAxis = [&](double angle) {
        const double u = std::cos(angle);
        const double w = std::sin(angle);
        const double value = a * u * u + b * u * w + cc * w * w;
        return value > 0 ? 1 / value : -1;
    };
    const double major2 = squaredSemiAxis(theta);
    const double minor2 = squaredSemiAxis(theta + kQuarterTurn);
    if (major2 < kLineSquared || minor2 < kLineSquared) return Ozra::eGeneralModelingFailure;
    const double semiMajor = std::sqrt(major2);
    ellipse.ratio = std::sqrt(minor2) / semiMajor;
    double t[3];
    for (int i = 0; i < 3; ++i) {
        const double psi = polarAngle(points[i].x - c.x, points[i].y - c.y) - theta;
        // Turns a polar angle into the ellipse's parameter, which differs from it unless ratio is
        // 1: at 45 degrees with ratio 0.5 the parameter is about 63.4 degrees.
        t[i] = std::atan2(std::sin(psi), ellipse.ratio * std::cos(psi));
        if (t[i] < 0) t[i] += kFullTurn;
    }
    // Lifted above t[0], the other two show which comes first. In degrees, 300, 20 and 100 become
    // 300, 380 and 460, so the arc runs from 300 to 460. With 10, 200 and 100 it runs from 100 to
    // 370 instead, and point 1 is in between again.
    if (t[1] < t[0]) t[1] += kFullTurn;
    if (t[2] < t[0]) t[2] += kFullTurn;
    if (t[1] < t[2]) {
        ellipse.start = t[0];
        ellipse.end = t[2];
    } else {
        ellipse.start = t[2] > kFullTurn ? t[2] - kFullTurn : t[2];
        ellipse.end = t[0] < ellipse.start ? t[0] + kFullTurn : t[0];
    }
    ellipse.cx = c.x;
    ellipse.cy = c.y;
    ellipse.mx = semiMajor * std::cos(theta);
    ellipse.my = semiMajor * std::sin(theta);
    return Ozra::eOk;
}

// a and b index the ends of a diameter, whose midpoint is the centre. points[axis] gives the end
// of one semi-axis, and the ellipse is made to pass through points[other].
int modelerEllipseFromDiameter(const kxil::position points[3], int a, int b, int axis, int other,
                               PlaneEllipse& ellipse) {
    const double cx = (points[a].x + points[b].x) / 2;
    const double cy = (points[a].y + points[b].y) / 2;
    const double mx = points[axis].x - cx;
    const double my = points[axis].y - cy;
    const double e = std::hypot(mx, my);
    const double theta = std::atan2(my, mx);
    const double rx = points[other].x - cx;
    const double ry = points[other].y - cy;
    const double x = std::cos(theta) * rx + std::sin(theta) * ry;
    const double y = std::sin(theta) * rx - std::cos(theta) * ry;
    // A third point in line with the axis says nothing about the width, and a zero axis gives no
    // direction.
    if (e <= 0 || y == 0) return Ozra::eGeneralModelingFailure;
    // The inverse square of the other semi-axis, from the ellipse's equation. With e = 5, x = 3
    // and y = 2, s is 0.64 / 4 = 0.16, the semi-axis 2.5 and the ratio 0.5. A third point beyond
    // the end of the axis makes s negative and is refused.
    const double s = (1 - (x / e) * (x / e)) / (y * y);
    if (s < kLineSquared) return Ozra::eGeneralModelingFailure;
    ellipse.ratio = std::sqrt(1 / s) / e;
    ellipse.cx = cx;
    ellipse.cy = cy;
    ellipse.mx = mx;
    ellipse.my = my;
    // The arc runs from one end of the diameter through the third point to the other end.
    const auto param = [&](int index) {
        const double phi = polarAngle(points[index].x - cx, points[index].y - cy) - theta;
        double t = std::atan2(std::sin(phi), ellipse.ratio * std::cos(phi));
        if (t < 0) t += kFullTurn;
        return t;
    };
    // Half the ellipse lies on each side of the diameter; the arc takes the half of the third.
    double start = param(a);
    double through = param(other);
    if (through < start) through += kFullTurn;
    // With a at 0 and the third point at 270 degrees, the arc starts at b, at 180, and ends at
    // 360. The end can thus exceed a full turn, but it stays above the start.
    if (through > start + std::numbers::pi) start = param(b);
    const double end = start + std::numbers::pi;
    ellipse.start = start;
    ellipse.end = end;
    return Ozra::eOk;
}

}  // namespace modeler
