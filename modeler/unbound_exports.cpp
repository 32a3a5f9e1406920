// Exports that no deliverable of the system calls: coordinate systems, area properties, logging,
// projections and periodic splines.

#include <cmath>

#include "database/include/extents.h"

#include "modeler/curve_handles.h"
#include "modeler/curve_utilities.h"
#include "modeler/module_state.h"

using namespace KxModeler;

extern "C" {
Status Func_003(Handle entity);
Status Func_047(Handle entity, Handle& copy);
int Func_201(Handle handle, int checkOnly, bool& found, Handle& body);
Handle Func_037(Handle handle, const Point& planePoint, const Vector& planeNormal,
                const Vector* direction);
}

namespace {

// Seeds the search for minimum and maximum. Coordinates of ordinary size lie below it and above
// its negative, so the first corner replaces both seeds.
constexpr double kHullStart = 1e150;
// The square of 1e-7, for comparison with squared lengths.
constexpr double kShortSquared = 1e-14;
// The spacing given to knots that Func_155 has to add beyond those it takes from the spline.
constexpr double kKnotStep = 1.0;

// Gives the coordinates of a point in axes turned by the angle, which turns the point itself the
// other way: a quarter turn takes (1, 0) to (0, -1). Both results are computed before either
// argument is overwritten.
void rotate(double angle, double& x, double& y) {
    const double turnedX = x * std::cos(angle) + y * std::sin(angle);
    const double turnedY = y * std::cos(angle) - x * std::sin(angle);
    x = turnedX;
    y = turnedY;
}

}  // namespace

extern "C" {

/// The box of a body in the coordinate system of an origin and two axes.
void Func_010(Handle body, const Point& origin, const Vector& xAxis, const Vector& yAxis,
              KxDbExtents& box) {
    const kxil::BODY* found = modeler::bodyOf(body);
    // The box keeps its old value when there is no body, and also when get_body_box fails below.
    if (!found) return;
    modeler::checkOutcome(kxil::api_bracket([&] {
        kxil::box bounds;
        const kxil::outcome got = kxil::get_body_box(found, bounds);
        if (!got.ok()) return got;
        const kxil::vector x = modeler::unit(modeler::toVector(xAxis));
        const kxil::vector y = modeler::unit(modeler::toVector(yAxis));
        // x and y are brought to unit length but not made perpendicular. z has unit length only if
        // the caller's axes are at right angles.
        const kxil::vector z = modeler::cross(x, y);
        const kxil::position o = modeler::toPosition(origin);
        KxGePoint3d low(kHullStart, kHullStart, kHullStart);
        KxGePoint3d high(-kHullStart, -kHullStart, -kHullStart);
        // The three bits of corner choose low or high in x, y and z; corner 5, binary 101, takes
        // high x, low y and high z. Since the corners of the body's box are measured and not the
        // body itself, the result encloses the body but can be larger than its tightest box in
        // these axes.
        for (int corner = 0; corner < 8; ++corner) {
            const kxil::position p{corner & 1 ? bounds.high.x : bounds.low.x,
                                   corner & 2 ? bounds.high.y : bounds.low.y,
                                   corner & 4 ? bounds.high.z : bounds.low.z};
            const kxil::vector offset = modeler::difference(p, o);
            const double local[3] = {modeler::dot(offset, x), modeler::dot(offset, y),
                                     modeler::dot(offset, z)};
            low.set(std::min(low.x, local[0]), std::min(low.y, local[1]),
                    std::min(low.z, local[2]));
            high.set(std::max(high.x, local[0]), std::max(high.y, local[1]),
                     std::max(high.z, local[2]));
        }
        box.set(low, high);
        return kxil::outcome{};
    }));
}

/// Applies the coordinate system of two axes and an origin to an entity.
int Func_116(Handle entity, const Vector& xAxis, const Vector& yAxis, const Point& origin) {
    kxil::ENTITY* found = modeler::entityOf(entity);
    if (!found) return 0;
    const kxil::transf transform = kxil::coordinate_transf(
        modeler::toPosition(origin), modeler::toVector(xAxis), modeler::toVector(yAxis));
    // The axes went into the transform as given, without being brought to unit length as in
    // Func_010. For a body, a second call then sets its transform to null.
    kxil::api_apply_transf(found, transform);
    if (kxil::BODY* body = modeler::bodyOf(entity)) kxil::api_change_body_trans(body, nullptr);
    return 0;
}

/// The kernel keeps no log; the flag is accepted.
int Func_185(int) {
    return 0;
}

// Carries area properties from the first coordinate system into the second, overwriting them in
// place. The moments are taken about the origin of each system, with ixy as the integral of x
// times y. Both systems must lie in parallel planes and have perpendicular unit axes, because a
// single angle and a shift within the plane describe the whole change.
void Func_051(double area, double& cx, double& cy, Point& low, Point& high, double& ixx,
              double& iyy, double& ixy, const Point& origin1, const Vector& x1, const Vector& y1,
              const Point& origin2, const Vector& x2, const Vector& y2) {
    // Opposite plane normals mean that the second system sees the area mirrored, so y changes sign
    // first. The limits also swap: low.y = 1 and high.y = 3 become -3 and -1.
    if (x1.crossProduct(y1).dotProduct(x2.crossProduct(y2)) < 0) {
        ixy = -ixy;
        cy = -cy;
        const double lowY = low.y;
        low.y = -high.y;
        high.y = -lowY;
    }
    double k = x1.dotProduct(x2);
    // Treats nearly equal x axes as equal, so rounding does not bring in a tiny rotation.
    if (std::abs(k - 1) < modeler::kResolution) k = 1.0;
    double t = modeler::clampedAcos(k);
    if (x1.crossProduct(x2).dotProduct(x2.crossProduct(y2)) < 0) t = -t;
    const double h = (ixx - iyy) / 2;
    const double j = (ixx + iyy) / 2;
    const double c2 = std::cos(2 * t);
    const double s2 = std::sin(2 * t);
    // ixy is needed unchanged by all three formulas, and so is saved before it is overwritten.
    // With a quarter turn, ixx = 4, iyy = 1 and ixy = 0 give h = 1.5 and j = 2.5, and the moments
    // come out swapped as 1 and 4.
    const double oldIxy = ixy;
    ixx = j + h * c2 - oldIxy * s2;
    iyy = j - h * c2 + oldIxy * s2;
    ixy = h * s2 + oldIxy * c2;
    double hullLowX = kHullStart;
    double hullLowY = kHullStart;
    double hullHighX = -kHullStart;
    double hullHighY = -kHullStart;
    // All four corners are turned, since any of them may become an extreme. The result is a box
    // around the turned box: a unit square turned by 45 degrees grows to about 1.414 on each side.
    const double corners[4][2] = {
        {low.x, low.y}, {low.x, high.y}, {high.x, high.y}, {high.x, low.y}};
    for (const auto& corner : corners) {
        double x = corner[0];
        double y = corner[1];
        rotate(t, x, y);
        hullLowX = std::min(hullLowX, x);
        hullLowY = std::min(hullLowY, y);
        hullHighX = std::max(hullHighX, x);
        hullHighY = std::max(hullHighY, y);
    }
    rotate(t, cx, cy);
    const KxGeVector3d d = origin1 - origin2;
    const double dx = d.dotProduct(x2);
    const double dy = d.dotProduct(y2);
    // The parallel axis theorem in two steps: the moments go to the centroid using the turned but
    // unshifted cx and cy, then to the new origin after the shift. With area 2, cy = 3 and dy = 1,
    // ixx loses 18 and gains 32. The shift must stay between the two steps.
    ixx -= area * cy * cy;
    iyy -= area * cx * cx;
    ixy -= area * cx * cy;
    cx += dx;
    cy += dy;
    low.x = hullLowX + dx;
    low.y = hullLowY + dy;
    high.x = hullHighX + dx;
    high.y = hullHighY + dy;
    ixx += area * cy * cy;
    iyy += area * cx * cx;
    ixy += area * cx * cy;
}

/// The spline moved along the direction onto the plane, point by point. The copy is rebuilt once,
/// with every control point moved.
Handle Func_145(Handle handle, const Point& planePoint, const Vector& planeNormal,
                const Vector* direction) {
    // The work is done on a copy, so the caller's curve stays as it was. The copy passes to the
    // caller on success and is deleted if it cannot be rebuilt.
    Handle copy = nullptr;
    if (Func_047(handle, copy) != Ozra::eOk || !copy) return nullptr;
    const kxil::vector n = modeler::unit(modeler::toVector(planeNormal));
    const kxil::vector d = direction ? modeler::unit(modeler::toVector(*direction)) : n;
    kxil::spline_data spline;
    if (!modeler::splineDefinition(copy, spline)) return copy;
    // A parallel projection keeps the weighted averages that make up a spline, so moving the
    // control points moves the whole curve exactly, and knots and weights can stay.
    for (kxil::position& point : spline.control_points)
        point = modeler::modelerProjectPointToPlane(point, modeler::toPosition(planePoint), n, d);
    if (!modeler::rebuildSpline(copy, spline, modeler::isClosedEdge(copy), spline.periodic)) {
        Func_003(copy);
        return nullptr;
    }
    return copy;
}

/// The straight line moved along the direction onto the plane.
Handle Func_199(Handle handle, const Point& planePoint, const Vector& planeNormal,
                const Vector* direction) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge || !edge->start() || !edge->end()) return nullptr;
    const kxil::vector n = modeler::unit(modeler::toVector(planeNormal));
    // Without a direction, the projection runs along the plane's normal.
    const kxil::vector d = direction ? modeler::unit(modeler::toVector(*direction)) : n;
    const kxil::position q = modeler::toPosition(planePoint);
    const kxil::position start =
        modeler::modelerProjectPointToPlane(edge->start()->point(), q, n, d);
    const kxil::position end = modeler::modelerProjectPointToPlane(edge->end()->point(), q, n, d);
    const kxil::vector along = modeler::difference(end, start);
    kxil::EDGE* line = nullptr;
    if (modeler::dot(along, along) < kShortSquared) {
        // A line seen end-on keeps a direction within the plane.
        const kxil::vector side = std::abs(n.y) < std::abs(n.x) ? modeler::cross({0, 1, 0}, n)
                                                                : modeler::cross(n, {1, 0, 0});
        if (!modeler::checkOutcome(kxil::api_mk_ed_line_at_point(start, modeler::unit(side), line)))
            return nullptr;
    } else if (!modeler::checkOutcome(kxil::api_mk_ed_line(start, end, line))) {
        return nullptr;
    }
    // The result has the same form as the input: a handle that yields a body gets a wire body, any
    // other gets the bare edge.
    return modeler::bodyOf(handle) ? static_cast<Handle>(modeler::wireOfEdge(line)) : line;
}

/// A curve moved onto a plane: ellipses by their axes, splines point by point, lines by their
/// ends.
Handle Func_048(Handle handle, const Point& planePoint, const Vector& planeNormal,
                const Vector* direction) {
    // The curve type picks the projection. A handle without an edge, or a curve of another type,
    // gives null.
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge) return nullptr;
    switch (edge->curve_type()) {
        case kxil::ELLIPSE_TYPE:
            return Func_037(handle, planePoint, planeNormal, direction);
        case kxil::INTCURVE_TYPE:
            return Func_145(handle, planePoint, planeNormal, direction);
        case kxil::STRAIGHT_TYPE:
            return Func_199(handle, planePoint, planeNormal, direction);
        default:
            return nullptr;
    }
}

/// Makes a spline periodic by wrapping its first control points around.
Status Func_155(Handle& handle) {
    bool hasBreaks = false;
    Handle unused = nullptr;
    Func_201(handle, 1, hasBreaks, unused);
    kxil::spline_data spline;
    // A spline with breaks is left as it is: the user gets a message, the handle does not change,
    // and the status is eOk. A handle without a spline definition and a spline that is already
    // periodic also return eOk, but silently.
    if (hasBreaks) {
        modeler::hostPrint(modeler::message(10, 14));
        return Ozra::eOk;
    }
    if (!modeler::splineDefinition(handle, spline) || spline.periodic) return Ozra::eOk;
    const int p = spline.degree;
    const int n = static_cast<int>(spline.control_points.size());
    const int m = std::max(n, 3);
    if (p < 2) return Ozra::eGeneralModelingFailure;
    // Weights are filled in even for a non-rational spline, so that the loop below can extend
    // points and weights in step.
    if (!spline.rational) spline.weights.assign(n, 1.0);
    // Brings the number of points to m + p. Five points of degree 3 get copies of the first three
    // and become eight; the modulo starts again from the first point when there are fewer than p +
    // m - n to copy.
    for (int i = 0; i < p + m - n; ++i) {
        spline.control_points.push_back(spline.control_points[i % n]);
        spline.weights.push_back(spline.weights[i % n]);
    }
    // m + p points of degree p need m + 2p + 1 knots. Those from p to m come from the spline, and
    // those up to p + m follow at steps of kKnotStep. For degree 3, five points and knots 0, 0, 0,
    // 0, 0.5, 1, 1, 1, 1, positions 3 to 8 become 0, 0.5, 1, 2, 3, 4.
    std::vector<double> knots(m + 2 * p + 1, 0.0);
    for (int i = p; i <= m && i < static_cast<int>(spline.knots.size()); ++i)
        knots[i] = spline.knots[i];
    for (int i = std::min<int>(m + 1, static_cast<int>(spline.knots.size())); i <= p + m; ++i)
        knots[i] = knots[i - 1] + kKnotStep;
    // Repeats the knot spacing beyond both ends, with a period of knots[p + m] - knots[p]. In the
    // example above the period is 4, so -3, -2, -1 go in front and 4.5, 5, 6 behind. This needs
    // the knots from p to p + m to be final.
    for (int i = 1; i <= p; ++i) {
        knots[p - i] = knots[p] - (knots[p + m] - knots[p + m - i]);
        knots[p + m + i] = knots[p + i] - knots[p] + knots[p + m];
    }
    spline.knots = knots;
    spline.periodic = true;
    Handle body = modeler::rebuiltSpline(spline, true, true);
    if (!body) return Ozra::eGeneralModelingFailure;
    // The old curve is deleted only once the new one exists, so a failed rebuild leaves the
    // caller's handle usable.
    Func_003(handle);
    handle = body;
    return Ozra::eOk;
}

/// The tangent of the circle through three points, at the first, in the direction of travel
/// from the first through the second to the third.
Status Func_071(const Point& first, const Point& second, const Point& third, Vector& tangent) {
    const KxGeVector3d normal = (second - first).crossProduct(third - first);
    // Three points on a line, or two that coincide, give a zero cross product and have no circle;
    // this test must come before the circle is computed.
    if (normal.lengthSqrd() <= kShortSquared) return Ozra::eGeneralModelingFailure;
    kxil::position centre;
    double radius = 0;
    modeler::modelerCircleThroughPoints(modeler::toPosition(first), modeler::toPosition(second),
                                        modeler::toPosition(third), centre, radius);
    // The normal's sign follows the order of the points, which makes the tangent point along the
    // travel. For (1, 0), (0, 1) and (-1, 0) the normal is along +z, the radius vector is (1, 0)
    // and the tangent is (0, 1).
    tangent = normal.crossProduct(first - modeler::toPoint(centre)).normal();
    return Ozra::eOk;
}

/// The derivative at the first point of the cubic through four points, at parameters 0 to 3.
Status Func_115(const Point& p0, const Point& p1, const Point& p2, const Point& p3,
                Vector& derivative) {
    // The derivative at 0 of Lagrange's cubic through the points at 0, 1, 2 and 3.
    derivative =
        (p0.asVector() * -11 + p1.asVector() * 18 - p2.asVector() * 9 + p3.asVector() * 2) / 6;
    // The weights -11, 18, -9 and 2 add up to zero, so shifting all four points leaves the
    // derivative unchanged. Points at x = 0, 1, 2 and 3 give (18 - 18 + 6) / 6 = 1.
    return Ozra::eOk;
}
}

extern "C" {

/// Drops the wrap of a periodic spline.
Status Func_156(Handle& handle) {
    kxil::spline_data spline;
    if (!modeler::splineDefinition(handle, spline) || !spline.periodic) return Ozra::eOk;
    const int p = spline.degree;
    // Two knots are removed below, which leaves at least 2p + 1, so the index a - p - 2 used later
    // is at least p - 1.
    if (spline.control_points.size() < 2 || static_cast<int>(spline.knots.size()) < 2 * p + 3)
        return Ozra::eGeneralModelingFailure;
    spline.control_points.pop_back();
    spline.control_points.erase(spline.control_points.begin());
    if (spline.rational && spline.weights.size() >= 2) {
        spline.weights.pop_back();
        spline.weights.erase(spline.weights.begin());
    }
    // Two control points and two knots go, so the number of knots stays equal to points plus
    // degree plus one. With degree 3, 8 points and 12 knots, removed is 8, and 6 points and 10
    // knots remain.
    const int removed = static_cast<int>(spline.knots.size()) - p - 1;
    spline.knots.erase(spline.knots.begin() + removed);
    spline.knots.erase(spline.knots.begin() + std::min<int>(removed, spline.knots.size() - 1));
    std::vector<double>& k = spline.knots;
    const int a = static_cast<int>(k.size());
    constexpr double kDistinctKnots = 1e-7;
    // If the knot at a - p - 1 stands apart from the one before it, the last p knots take its
    // value, so it occurs p + 1 times at the end. With p = 3 and a = 10, positions 7 to 9 take the
    // value at 6. If it coincides with the one before it, it takes the value of the next knot
    // instead.
    if (std::abs(k[a - p - 1] - k[a - p - 2]) >= kDistinctKnots) {
        for (int i = a - p; i < a; ++i) k[i] = k[a - p - 1];
    } else {
        k[a - p - 1] = k[a - p];
    }
    // As in Func_155, the replacement is built before the old curve is deleted and the handle is
    // changed.
    Handle body = modeler::rebuiltSpline(spline, true, true);
    if (!body) return Ozra::eGeneralModelingFailure;
    Func_003(handle);
    handle = body;
    return Ozra::eOk;
}

/// Checks that the handle's spline can be made again from its definition. A copy's curve would
/// equal the edge's own to the bit, so the edge keeps its curve; the copy is deleted.
Status Func_196(Handle handle) {
    kxil::spline_data spline;
    kxil::EDGE* copy = nullptr;
    // Neither early return leaves a copy to delete. A failed build passes its message to
    // checkOutcome and does not show in the status.
    if (!modeler::splineDefinition(handle, spline) ||
        !modeler::checkOutcome(kxil::api_mk_ed_bs3_curve(spline, copy), modeler::message(10, 13)))
        return Ozra::eOk;
    return Func_003(copy);
}
}
