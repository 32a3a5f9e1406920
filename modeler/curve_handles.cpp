// Curve handles, parameters and the ellipse exports.

#include "modeler/curve_handles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "database/core/legacy_math.h"
#include "modeler/curve_utilities.h"
#include "modeler/module_state.h"

using namespace KxModeler;

extern "C" Handle Func_200(Handle handle);
extern "C" Handle Func_147(int degree, bool rational, bool closed, bool periodic,
                           const KxGePoint3dArray& controlPoints, const KxGeDoubleArray& knots,
                           const KxGeDoubleArray& weights, double pointTolerance,
                           double knotTolerance);
extern "C" Status Func_003(Handle entity);

namespace {

// Compared with squared lengths in Func_172, so it stands for a length of 1e-7.
constexpr double kShortSquared = 1e-14;
constexpr double kSmallParam = 1e-7;
constexpr double kSmallRatio = 1e-7;
constexpr double kPerpendicular = 1e-7;

}  // namespace

namespace modeler {

kxil::EDGE* curveEdge(void* handle) {
    return edgeOf(Func_200(handle));
}

// Consumes the edge: it is deleted whether or not the wire was made, so callers must drop their
// pointer. A null edge gives null, which lets modelerWireFromSpline pass on a failed edge
// unchecked.
kxil::BODY* wireOfEdge(kxil::EDGE* edge, int module, int number) {
    if (!edge) return nullptr;
    kxil::BODY* body = nullptr;
    const bool isMade = checkOutcome(kxil::api_make_ewire({edge}, body), message(module, number));
    kxil::api_del_entity(edge);
    return isMade ? body : nullptr;
}

kxil::EDGE* modelerEdgeFromSpline(const kxil::spline_data& spline) {
    kxil::EDGE* edge = nullptr;
    if (!checkOutcome(kxil::api_mk_ed_bs3_curve(spline, edge), message(12, 1))) return nullptr;
    return edge;
}

kxil::BODY* modelerWireFromSpline(const kxil::spline_data& spline) {
    return wireOfEdge(modelerEdgeFromSpline(spline), 12, 2);
}

// The copy belongs to the caller, who either passes it to wireOfEdge, which deletes it, or deletes
// it directly, as setEllipse and Func_139 do when their change fails.
kxil::EDGE* freeCopy(void* handle) {
    kxil::EDGE* edge = curveEdge(handle);
    kxil::EDGE* copy = nullptr;
    if (!edge || !checkOutcome(kxil::api_edge(edge, copy))) return nullptr;
    return copy;
}

// A reversed edge runs against its curve, so an edge range of 0 to 2 maps to curve parameters 0 to
// -2.
double modelerEdgeToCurveParam(const kxil::EDGE* edge, double param) {
    return edge->sense_reversed() ? -param : param;
}

// The result can still lie outside the range. On an elliptical arc from 0 to pi, 3*pi/2 is above
// high, drops by a full turn to -pi/2 and stays there, so callers must test the range afterwards,
// as projectedSegment does. Kinds other than ellipses and intcurves are left alone.
void modelerNormalizeEdgeParam(const kxil::EDGE* edge, double& param) {
    const double low = edge->start_param() - kSmallParam;
    const double high = edge->end_param() + kSmallParam;
    const int kind = edge->curve_type();
    if (kind == kxil::ELLIPSE_TYPE || (kind == kxil::INTCURVE_TYPE && edge->curve_periodic())) {
        const double period = kind == kxil::ELLIPSE_TYPE ? kFullTurn : high - low;
        if (period <= 0) return;
        while (param < low) param += period;
        while (param > high) param -= period;
    } else if (kind == kxil::INTCURVE_TYPE) {
        // A curve that does not repeat is held at its nearer end; the bounds include the slack, so
        // the result can be 1e-7 outside the edge's own range.
        param = std::clamp(param, low, high);
    }
}

bool splineDefinition(void* handle, kxil::spline_data& data) {
    const kxil::EDGE* edge = curveEdge(handle);
    return edge && edge->spline(data);
}

SplineArrays::SplineArrays(const kxil::spline_data& spline) {
    for (const kxil::position& point : spline.control_points) points.append(toPoint(point));
    for (double knot : spline.knots) knots.append(knot);
    for (double weight : spline.weights) weights.append(weight);
}

// Degree and the rational flag come from the spline, but closed and periodic are the caller's
// choice.
void* rebuiltSpline(const kxil::spline_data& spline, bool closed, bool periodic) {
    constexpr double kRebuildTolerance = 1e-12;
    const SplineArrays arrays(spline);
    return Func_147(spline.degree, spline.rational, closed, periodic, arrays.points, arrays.knots,
                    arrays.weights, kRebuildTolerance, kRebuildTolerance);
}

}  // namespace modeler

namespace {

using modeler::curveEdge;

kxil::ellipse_data ellipseOf(Handle handle) {
    // Without an edge the default ellipse comes back, so a caller that must tell the cases apart
    // checks curveEdge itself, as Func_173 and Func_037 do.
    kxil::ellipse_data ellipse;
    if (const kxil::EDGE* edge = curveEdge(handle)) edge->ellipse(ellipse);
    return ellipse;
}

/// Gives the handle's edge another ellipse over the same range; a body's edge is replaced with
/// its wire.
void setEllipse(Handle& handle, const kxil::ellipse_data& ellipse) {
    kxil::EDGE* edge = curveEdge(handle);
    if (!edge) return;
    if (!edge->owning_body()) {
        modeler::checkOutcome(kxil::api_set_ellipse(edge, ellipse));
        return;
    }
    // The change goes into a free copy, and Func_003 gets the old handle only once the new wire
    // exists, so a failure before that leaves the handle as it was. On success the handle names a
    // different body.
    kxil::EDGE* copy = modeler::freeCopy(handle);
    if (!copy || !modeler::checkOutcome(kxil::api_set_ellipse(copy, ellipse))) {
        if (copy) kxil::api_del_entity(copy);
        return;
    }
    if (kxil::BODY* body = modeler::wireOfEdge(copy)) {
        Func_003(handle);
        handle = body;
    }
}

}  // namespace

extern "C" {

// Without an edge, start and end keep the values they came in with, so the caller should set them
// beforehand.
void Func_143(Handle handle, double& start, double& end) {
    const kxil::EDGE* edge = curveEdge(handle);
    if (!edge) return;
    modeler::checkOutcome(kxil::api_bracket([&] {
        start = edge->start_param();
        end = edge->end_param();
        return kxil::outcome{};
    }));
}

Handle Func_049(const Point& start, const Point& end, int asWire) {
    kxil::EDGE* edge = nullptr;
    if (!modeler::checkOutcome(
            kxil::api_mk_ed_line(modeler::toPosition(start), modeler::toPosition(end), edge)))
        return nullptr;
    // A bare edge is handed to the caller; with asWire set, wireOfEdge deletes the edge and only
    // the body remains.
    if (!asWire) return edge;
    return modeler::wireOfEdge(edge);
}

Handle Func_052(Handle handle) {
    return modeler::freeCopy(handle);
}

// Keeps the ratio at 1 or below by letting the longer axis be the major one. With a major length
// of 2 and a ratio of 3, the cross product with the unit normal has length 2, the new major axis
// length 6 and the new ratio is 1/3, so the radii 6 and 2 are unchanged.
void Func_194(Handle& handle) {
    const kxil::ellipse_data ellipse = ellipseOf(handle);
    if (!handle || ellipse.radius_ratio <= 1) return;
    kxil::ellipse_data turned = ellipse;
    const double ratio = ellipse.radius_ratio;
    const kxil::vector minor = modeler::cross(ellipse.normal, ellipse.major_axis);
    turned.major_axis = {ratio * minor.x, ratio * minor.y, ratio * minor.z};
    turned.radius_ratio = 1 / ratio;
    setEllipse(handle, turned);
}

// The caller must go on with the returned handle, because Func_194 can replace a body by a new
// wire. Anything that is not an ellipse edge gives null.
Handle Func_173(Handle handle) {
    if (!handle || !curveEdge(handle) || curveEdge(handle)->curve_type() != kxil::ELLIPSE_TYPE)
        return nullptr;
    Func_194(handle);
    return handle;
}

Handle Func_172(const Point& centre, const Vector& normal, const Vector& majorAxis, double ratio,
                double start, double end, int asWire) {
    if (normal.lengthSqrd() <= kShortSquared || majorAxis.lengthSqrd() <= kShortSquared)
        return nullptr;
    if (std::abs(end - start) <= kSmallParam || ratio <= kSmallRatio) return nullptr;
    if (end - start > modeler::kFullTurn) end = start + modeler::kFullTurn;
    // Only the normal is made unit; the major axis keeps its length, which is the major radius.
    const kxil::vector n = modeler::unit(modeler::toVector(normal));
    const kxil::vector major = modeler::toVector(majorAxis);
    if (std::abs(modeler::dot(modeler::unit(major), n)) >= kPerpendicular) return nullptr;
    kxil::EDGE* edge = nullptr;
    if (!modeler::checkOutcome(
            kxil::api_mk_ed_ellipse(modeler::toPosition(centre), n, major, ratio, start, end, edge),
            modeler::message(10, 1)))
        return nullptr;
    if (!asWire) return edge;
    Handle body = modeler::wireOfEdge(edge);
    // Func_194 may replace the body, so it works on the local handle that is returned. A bare edge
    // was returned above with its ratio as given, even when that is over 1.
    if (body) Func_194(body);
    return body;
}

void Func_138(Handle& handle, double ratio) {
    kxil::ellipse_data ellipse = ellipseOf(handle);
    ellipse.radius_ratio = ratio;
    if (ratio <= 1)
        setEllipse(handle, ellipse);
    else {
        // The same exchange of axes as in Func_194, made before the ellipse is stored: a major
        // length of 4 with a ratio of 2 is stored as length 8 and ratio 0.5.
        kxil::ellipse_data turned = ellipse;
        const kxil::vector minor = modeler::cross(ellipse.normal, ellipse.major_axis);
        turned.major_axis = {ratio * minor.x, ratio * minor.y, ratio * minor.z};
        turned.radius_ratio = 1 / ratio;
        setEllipse(handle, turned);
    }
}

// Follows setEllipse: a free edge is trimmed in place, while a body's edge is trimmed as a copy
// and wrapped in a new wire. The handle can therefore change, and callers must read it again after
// the call.
Status Func_139(Handle& handle, double start, double end) {
    kxil::EDGE* edge = curveEdge(handle);
    if (!edge) return Ozra::eOk;
    if (!edge->owning_body()) {
        modeler::checkOutcome(kxil::api_set_edge_params(edge, start, end));
        return Ozra::eOk;
    }
    kxil::EDGE* copy = modeler::freeCopy(handle);
    if (copy && modeler::checkOutcome(kxil::api_set_edge_params(copy, start, end))) {
        if (kxil::BODY* body = modeler::wireOfEdge(copy)) {
            Func_003(handle);
            handle = body;
        }
    } else if (copy) {
        kxil::api_del_entity(copy);
    }
    return Ozra::eOk;
}

void Func_135(Handle handle, Point& centre, Vector& normal, Vector& majorAxis, double& ratio,
              double& start, double& end) {
    const kxil::ellipse_data ellipse = ellipseOf(handle);
    centre = modeler::toPoint(ellipse.centre);
    normal = modeler::toVector(ellipse.normal);
    majorAxis = modeler::toVector(ellipse.major_axis);
    ratio = ellipse.radius_ratio;
    Func_143(handle, start, end);
}

void Func_171(Handle handle, Vector& minorAxis) {
    const kxil::ellipse_data ellipse = ellipseOf(handle);
    // The cross product of normal and major axis fixes the side: normal (0, 0, 1), major (2, 0, 0)
    // and ratio 0.5 give the minor axis (0, 1, 0).
    const kxil::vector minor = modeler::cross(ellipse.normal, ellipse.major_axis);
    minorAxis = modeler::toVector(kxil::vector{ellipse.radius_ratio * minor.x,
                                               ellipse.radius_ratio * minor.y,
                                               ellipse.radius_ratio * minor.z});
}

double Func_137(Handle handle) {
    return ellipseOf(handle).radius_ratio;
}

void Func_169(Handle handle, const Point& centre) {
    kxil::ellipse_data ellipse = ellipseOf(handle);
    ellipse.centre = modeler::toPosition(centre);
    setEllipse(handle, ellipse);
}

void Func_165(Handle handle, int atQuadrants, Point& centre, Point& first, Point& second,
              Point& third, Point& fourth) {
    const kxil::EDGE* edge = curveEdge(handle);
    if (!edge) return;
    centre = modeler::toPoint(ellipseOf(handle).centre);
    const auto at = [&](double param) { return modeler::toPoint(edge->eval_position(param)); };
    if (atQuadrants) {
        // The points come in opposite pairs, first the two ends of the major axis, then those of
        // the minor axis. They are evaluated on the whole ellipse, even where the edge does not
        // reach.
        first = at(0);
        second = at(std::numbers::pi);
        third = at(std::numbers::pi / 2);
        fourth = at(3 * std::numbers::pi / 2);
        return;
    }
    // Start, middle and end of the edge, with the sign turned for a reversed one: 0 to pi is
    // evaluated at 0, -pi/2 and -pi. The fourth point is not written in this mode.
    const double start = modeler::modelerEdgeToCurveParam(edge, edge->start_param());
    const double end = modeler::modelerEdgeToCurveParam(edge, edge->end_param());
    first = at(start);
    second = at((start + end) / 2);
    third = at(end);
}

Handle Func_148(const Point& centre, const Vector& normal, const Vector& majorAxis, double ratio,
                double start, double end) {
    kxil::EDGE* ellipse = nullptr;
    const kxil::vector n = modeler::unit(modeler::toVector(normal));
    if (!modeler::checkOutcome(
            kxil::api_mk_ed_ellipse(modeler::toPosition(centre), n, modeler::toVector(majorAxis),
                                    ratio, start, end, ellipse),
            modeler::message(12, 1)))
        return nullptr;
    kxil::spline_data spline;
    // The ellipse edge only serves to obtain the spline, so the data is read before the edge is
    // deleted, and the edge goes even when there is no spline.
    const bool hasSpline = ellipse->spline(spline);
    kxil::api_del_entity(ellipse);
    if (!hasSpline) return nullptr;
    return modeler::modelerWireFromSpline(spline);
}
}

namespace {

constexpr double kShortAxis = 1e-7;

kxil::vector scaled(const kxil::vector& v, double factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}

}  // namespace

extern "C" {

/// A new major axis: as given (mode 1), or the length along the present one, keeping the minor
/// radius.
void Func_039(Handle handle, const Vector& axis, int mode) {
    kxil::ellipse_data ellipse = ellipseOf(handle);
    const kxil::vector v = modeler::toVector(axis);
    if (modeler::length(v) < kShortAxis) modeler::hostPrint(modeler::message(10, 3));
    if (mode == 1) {
        ellipse.major_axis = v;
    } else {
        const kxil::vector direction = modeler::unit(ellipse.major_axis);
        const double d = modeler::dot(direction, v);
        if (std::abs(d) < kShortAxis) {
            modeler::hostPrint(modeler::message(10, 3));
            return;
        }
        // Must come before the major axis changes, since it needs the old length. With length 4,
        // ratio 0.5 and d = 8, the ratio becomes 0.25, and the minor radius stays 2.
        ellipse.radius_ratio = modeler::length(ellipse.major_axis) / d * ellipse.radius_ratio;
        ellipse.major_axis = scaled(direction, d);
    }
    const bool isLonger = ellipse.radius_ratio > 1;
    // The axis is scaled with the ratio before the ratio is inverted; in the other order the new
    // major axis would have the wrong length.
    if (isLonger) {
        const kxil::vector minor = modeler::cross(ellipse.normal, ellipse.major_axis);
        ellipse.major_axis = scaled(minor, ellipse.radius_ratio);
        ellipse.radius_ratio = 1 / ellipse.radius_ratio;
    }
    setEllipse(handle, ellipse);
}

/// A new minor axis: as given (mode 1), or its length along the present minor direction.
void Func_038(Handle handle, const Vector& axis, int mode) {
    kxil::ellipse_data ellipse = ellipseOf(handle);
    const kxil::vector v = modeler::toVector(axis);
    if (modeler::length(v) < kShortAxis) modeler::hostPrint(modeler::message(10, 5));
    if (mode == 1) {
        // Crossing the wanted minor direction with the normal gives the major direction that
        // belongs to it. For v = (0, 1, 0), normal (0, 0, 1) and ratio 0.5, the major axis becomes
        // (2, 0, 0), whose minor axis is v again. The ratio is kept, so the major radius follows
        // the new minor one.
        const kxil::vector direction = modeler::cross(modeler::unit(v), ellipse.normal);
        ellipse.major_axis = scaled(direction, modeler::length(v) / ellipse.radius_ratio);
    } else {
        const kxil::vector m = modeler::cross(ellipse.normal, ellipse.major_axis);
        if (modeler::length(m) < kShortAxis) {
            modeler::hostPrint(modeler::message(10, 6));
            return;
        }
        // d is the part of v along the present minor direction. The major axis stays and the ratio
        // carries the change: a major length of 4 and d = 6 give 1.5, which the exchange below
        // turns into length 6 and ratio 2/3.
        const double d = modeler::dot(v, m) / modeler::length(m);
        if (std::abs(d) < kShortAxis) {
            modeler::hostPrint(modeler::message(10, 5));
            return;
        }
        ellipse.radius_ratio = d / modeler::length(ellipse.major_axis);
    }
    if (ellipse.radius_ratio > 1) {
        const kxil::vector minor = modeler::cross(ellipse.normal, ellipse.major_axis);
        ellipse.major_axis = scaled(minor, ellipse.radius_ratio);
        ellipse.radius_ratio = 1 / ellipse.radius_ratio;
    }
    setEllipse(handle, ellipse);
}
}

extern "C" Handle Func_049(const Point& start, const Point& end, int asWire);

namespace {

constexpr double kSeenEdgeOn = 1e-7;
constexpr double kFlattest = 1e-7;

kxil::vector scaledBy(const kxil::vector& v, double factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}

Handle projectedSegment(Handle handle, const kxil::EDGE* edge, const kxil::position& planePoint,
                        const kxil::vector& n, const kxil::vector& d,
                        const kxil::ellipse_data& ellipse, const kxil::vector& minor) {
    // The two extremes of the flattened ellipse lie half a turn apart, at phi and phi + pi. With
    // both on the arc the segment joins them; with one, it runs from there to an end of the arc;
    // with none, it joins the two projected ends.
    kxil::position first;
    kxil::position second;
    double phi = 0;
    if (!modeler::modelerEllipseEdgeOnExtremes(planePoint, n, d, ellipse.centre, ellipse.major_axis,
                                               minor, first, second, phi))
        return nullptr;
    double other = phi + std::numbers::pi;
    double atPhi = phi;
    modeler::modelerNormalizeEdgeParam(edge, atPhi);
    modeler::modelerNormalizeEdgeParam(edge, other);
    const auto inRange = [&](double t) {
        return t >= edge->start_param() - kSeenEdgeOn && t <= edge->end_param() + kSeenEdgeOn;
    };
    const kxil::position start =
        modeler::modelerProjectPointToPlane(edge->start()->point(), planePoint, n, d);
    const kxil::position end =
        modeler::modelerProjectPointToPlane(edge->end()->point(), planePoint, n, d);
    // An arc through just one extreme turns back there, so both its ends project to the same side
    // and the segment reaches as far as the farther one. Equal distances choose start.
    const auto fartherFrom = [&](const kxil::position& from) {
        return modeler::length(modeler::difference(start, from)) >=
                       modeler::length(modeler::difference(end, from))
                   ? start
                   : end;
    };
    if (inRange(atPhi) && !inRange(other))
        second = fartherFrom(first);
    else if (!inRange(atPhi) && inRange(other))
        first = fartherFrom(second);
    else if (!inRange(atPhi) && !inRange(other)) {
        first = start;
        second = end;
    }
    return Func_049(modeler::toPoint(first), modeler::toPoint(second),
                    modeler::bodyOf(handle) != nullptr);
}

}  // namespace

extern "C" {

/// The ellipse moved along the direction onto the plane: an ellipse, or a segment when it is seen
/// edge-on.
Handle Func_037(Handle handle, const Point& planePoint, const Vector& planeNormal,
                const Vector* direction) {
    const kxil::EDGE* edge = curveEdge(handle);
    kxil::ellipse_data ellipse;
    if (!edge || !edge->ellipse(ellipse) || !edge->start() || !edge->end()) return nullptr;
    const kxil::vector n = modeler::unit(modeler::toVector(planeNormal));
    // Without a direction the ellipse is projected at right angles to the plane.
    const kxil::vector d = direction ? modeler::unit(modeler::toVector(*direction)) : n;
    const kxil::position q = modeler::toPosition(planePoint);
    const kxil::vector minor =
        scaledBy(modeler::cross(ellipse.normal, ellipse.major_axis), ellipse.radius_ratio);
    // A direction lying in the ellipse's own plane flattens it to a line, for which no second axis
    // exists, so this case must leave before the axes are projected.
    if (std::abs(modeler::dot(ellipse.normal, d)) <= kSeenEdgeOn)
        return projectedSegment(handle, edge, q, n, d, ellipse, minor);

    kxil::position centre = ellipse.centre;
    // major and newMinor go in as the source's half axes and are read below as those of the
    // projection, which is why the originals are copied.
    kxil::vector major = ellipse.major_axis;
    kxil::vector newMinor = minor;
    modeler::modelerProjectEllipseAxes(q, n, d, centre, major, newMinor);
    const kxil::vector x = modeler::unit(major);
    const kxil::vector y = modeler::unit(modeler::cross(n, x));
    // The ellipse's own parameter of a projected end, not its polar angle: the two differ on
    // anything but a circle, and the arc must end where the source's ends project.
    const double majorRadius = modeler::length(major);
    const double minorRadius = modeler::length(newMinor);
    const auto angleOf = [&](const kxil::position& p) {
        const kxil::vector offset =
            modeler::difference(modeler::modelerProjectPointToPlane(p, q, n, d), centre);
        // With radii 2 and 1, the point at parameter pi/4 has offsets 1.414 and 0.707. The scaled
        // terms are equal and give pi/4 again, where the plain polar angle would be about 0.46.
        return std::atan2(modeler::dot(offset, y) * majorRadius,
                          modeler::dot(offset, x) * minorRadius);
    };
    double start = angleOf(edge->start()->point());
    double end = angleOf(edge->end()->point());
    const double facing = modeler::dot(ellipse.normal, n);
    const bool reverses =
        facing < -kSeenEdgeOn || (std::abs(facing) <= kSeenEdgeOn &&
                                  modeler::dot(ellipse.normal, d) * modeler::dot(d, n) < 0);
    // Seen from the other side the arc runs backwards, so its ends change places to keep it
    // running forwards about n.
    if (reverses) std::swap(start, end);
    // A full source ellipse has both ends at one point: its range is a full turn within the
    // slack, and so is the projection's.
    if (edge->end_param() - edge->start_param() >= modeler::kFullTurn - kSeenEdgeOn)
        end = start + modeler::kFullTurn;
    double ratio = modeler::length(newMinor) / modeler::length(major);
    if (ratio <= kFlattest) {
        modeler::hostPrint(modeler::message(10, 8));
        ratio = kFlattest;
    }
    // The kernel's arcs run forwards: an end angle below the start is the same angle a turn on.
    if (end <= start) end += modeler::kFullTurn;
    Handle result = nullptr;
    if (modeler::bodyOf(handle)) {
        result = Func_172(modeler::toPoint(centre), modeler::toVector(n), modeler::toVector(major),
                          ratio, start, end, 1);
    } else {
        // This edge hides the source edge of the outer scope, which is no longer needed here.
        kxil::EDGE* edge = nullptr;
        if (modeler::checkOutcome(
                kxil::api_mk_ed_ellipse(centre, n, major, ratio, start, end, edge), ""))
            result = edge;
    }
    // Func_172 has already put the longer axis first for a wire; this call does so for the bare
    // edge.
    if (result) Func_194(result);
    return result;
}
}

namespace {

constexpr double kQuadrantTest = 1e-7;

// Plane coordinates about an origin. The normal must be a unit vector for x and y to have unit
// length, and local drops any distance from the plane by setting z to 0.
struct PlaneFrame {
    kxil::position origin;
    kxil::vector x;
    kxil::vector y;

    PlaneFrame(const kxil::position& at, const kxil::vector& normal) : origin(at) {
        modeler::modelerArbitraryAxis(normal, x);
        y = modeler::cross(normal, x);
    }
    kxil::position local(const kxil::position& p) const {
        const kxil::vector offset = modeler::difference(p, origin);
        return {modeler::dot(offset, x), modeler::dot(offset, y), 0};
    }
};

/// A point of the reference ellipse at a quadrant inside its range, that may stand in for the
/// second end of the diameter.
bool modelerEllipseQuadrantCheck(const kxil::EDGE* reference, const kxil::position frame[3],
                                 const kxil::position& frameCentre, const kxil::position& centre,
                                 int second, int off, kxil::position& found) {
    // Brings the range into a form where s is not negative and e is not below s, so that each
    // quadrant needs at most one added turn.
    double s = reference->start_param();
    double e = reference->end_param();
    if (s < 0) s += modeler::kFullTurn;
    while (e < s) e += modeler::kFullTurn;
    double best = -1;
    double chosen = 0;
    // Picks the quadrant in the range that lies farthest from one of its ends. For 0.5 to 4, pi/2
    // scores 2.43 and pi scores 2.64, while 3*pi/2 and 2*pi are past the end, so pi is chosen.
    // With no quadrant in range, best stays -1 and the check fails.
    for (int k = 1; k <= 4; ++k) {
        double q = k * std::numbers::pi / 2;
        if (q < s) q += modeler::kFullTurn;
        if (q > e) continue;
        const double distance = std::max(q - s, e - q);
        if (distance > best) {
            best = distance;
            chosen = q;
        }
    }
    if (best <= 0) return false;
    kxil::ellipse_data ellipse;
    reference->ellipse(ellipse);
    // Comparable with frame only because the caller built its own frame from the same centre and
    // the reference ellipse's normal.
    found = PlaneFrame(centre, ellipse.normal).local(reference->eval_position(chosen));
    if (!modeler::modelerPointsCollinear(found, frame[off], frameCentre)) {
        kxil::position six[3] = {frame[0], frame[1], frame[2]};
        six[second] = found;
        modeler::PlaneEllipse unused;
        int indices[3];
        // A trial fit of which only the status counts; six keeps the caller's points unchanged. If
        // it fails, the candidate becomes the point on the circle through the three points,
        // towards the middle of the longer chord from frame[1], and the fit is tried again.
        if (modeler::modelerEllipseThroughPoints(frameCentre, six, unused, indices) != Ozra::eOk) {
            kxil::position circleCentre;
            double radius = 0;
            modeler::modelerCircleThroughPoints(frame[0], frame[1], frame[2], circleCentre, radius);
            const kxil::vector u = modeler::difference(frame[0], frame[1]);
            const kxil::vector w = modeler::difference(frame[2], frame[1]);
            const kxil::vector d = modeler::dot(u, u) >= modeler::dot(w, w) ? u : w;
            const kxil::position middle{frame[1].x + d.x / 2, frame[1].y + d.y / 2, 0};
            const kxil::vector toward = modeler::unit(modeler::difference(middle, circleCentre));
            found = {circleCentre.x + radius * toward.x, circleCentre.y + radius * toward.y, 0};
            six[second] = found;
            if (modeler::modelerEllipseThroughPoints(frameCentre, six, unused, indices) !=
                Ozra::eOk)
                found = {2 * circleCentre.x - found.x, 2 * circleCentre.y - found.y, 0};
        }
    }
    // A point in line with the centre and a given point would form another diameter, so it cannot
    // stand in for one.
    for (int i = 0; i < 3; ++i) {
        if (modeler::modelerPointsCollinear(found, frameCentre, frame[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" {

/// The ellipse centred at a point through three points, near a reference ellipse when one is given.
Status Func_136(Handle reference, const Point& centre, const Point* points, Handle& result) {
    result = nullptr;
    if (!points) return Ozra::eGeneralModelingFailure;
    const kxil::position c = modeler::toPosition(centre);
    // The centre is part of the test, so all four points must share a plane.
    const std::vector<kxil::position> all = {modeler::toPosition(points[0]),
                                             modeler::toPosition(points[1]),
                                             modeler::toPosition(points[2]), c};
    kxil::position planePoint;
    kxil::vector normal;
    if (modeler::modelerPlaneOfPoints(all, planePoint, normal) != modeler::kPlanar)
        return Ozra::eGeneralModelingFailure;
    const kxil::EDGE* referenceEdge = reference ? curveEdge(reference) : nullptr;
    kxil::ellipse_data referenceEllipse;
    // The reference decides which way the new ellipse turns, and its normal must be set before the
    // frame is built from it.
    if (referenceEdge && referenceEdge->ellipse(referenceEllipse)) normal = referenceEllipse.normal;
    const PlaneFrame frame(c, normal);
    kxil::position local[3] = {frame.local(all[0]), frame.local(all[1]), frame.local(all[2])};
    if (modeler::modelerPointsCollinear(local[0], local[1], local[2]))
        return Ozra::eGeneralModelingFailure;

    // A pair of points on a line through the centre is a diameter.
    const int pairs[3][3] = {{0, 2, 1}, {0, 1, 2}, {1, 2, 0}};
    int pair = -1;
    // Each row holds the two ends of a possible diameter and the remaining point. The first match
    // wins, so points 0 and 2 are tried before the others.
    for (int i = 0; i < 3 && pair < 0; ++i) {
        if (modeler::modelerPointsCollinear(local[pairs[i][0]], local[pairs[i][1]], {0, 0, 0}))
            pair = i;
    }
    kxil::position frameCentre{0, 0, 0};
    modeler::PlaneEllipse fitted;
    int indices[3];
    int status = Ozra::eGeneralModelingFailure;
    bool replaced = false;
    if (pair >= 0) {
        const int a = pairs[pair][0];
        const int b = pairs[pair][1];
        const int off = pairs[pair][2];
        // The fit uses the middle of the pair, which can differ from the given centre: ends at x =
        // -2 and x = 4 move it to x = 1.
        frameCentre = {(local[a].x + local[b].x) / 2, (local[a].y + local[b].y) / 2, 0};
        const double t = referenceEdge ? referenceEdge->start_param() : 0;
        kxil::position quadrant;
        // Only a reference that starts away from a quadrant qualifies: a start at pi/4 does, a
        // start at 0 does not, because its sine is 0.
        const bool asksQuadrant = referenceEdge && std::abs(std::cos(t)) > kQuadrantTest &&
                                  std::abs(std::sin(t)) > kQuadrantTest;
        if (asksQuadrant &&
            modelerEllipseQuadrantCheck(referenceEdge, local, frameCentre, c, b, off, quadrant)) {
            // Both ends of a diameter say the same about an ellipse with a known centre, so one of
            // them gives way to the quadrant point and the fit has three useful points.
            local[b] = quadrant;
            replaced = true;
            status = modeler::modelerEllipseThroughPoints(frameCentre, local, fitted, indices);
        } else {
            status = modeler::modelerEllipseFromDiameter(local, a, b, a, off, fitted);
        }
        // In these two rows point 2 was the one replaced, so points 0 and 1 are still the given
        // ones and can fix the range.
        if (status == Ozra::eOk && replaced && (pair == 0 || pair == 2)) {
            const double v = kxdbAtan2(local[0].y - frameCentre.y, local[0].x - frameCentre.x);
            double u = kxdbAtan2(local[1].y - frameCentre.y, local[1].x - frameCentre.x);
            if (v > u) u += modeler::kFullTurn;
            const double theta = std::atan2(fitted.my, fitted.mx);
            const double psi = v - theta;
            // Turns the polar angle of point 0, measured from the major axis, into the ellipse's
            // parameter: pi/4 with a ratio of 0.5 becomes about 1.107.
            double start = std::atan2(std::sin(psi), fitted.ratio * std::cos(psi));
            // The arc is half the ellipse and begins at point 0. If point 1 lies more than half a
            // turn ahead, the other half is taken so that the arc contains it.
            if (u > v + std::numbers::pi) start += std::numbers::pi;
            fitted.start = start;
            fitted.end = start + std::numbers::pi;
        }
    } else {
        status = modeler::modelerEllipseThroughPoints(frameCentre, local, fitted, indices);
    }
    if (status != Ozra::eOk) return Ozra::eGeneralModelingFailure;

    const kxil::position worldCentre{c.x + fitted.cx * frame.x.x + fitted.cy * frame.y.x,
                                     c.y + fitted.cx * frame.x.y + fitted.cy * frame.y.y,
                                     c.z + fitted.cx * frame.x.z + fitted.cy * frame.y.z};
    // A direction, so unlike the centre it is turned into world axes without adding c.
    kxil::vector major{fitted.mx * frame.x.x + fitted.my * frame.y.x,
                       fitted.mx * frame.x.y + fitted.my * frame.y.y,
                       fitted.mx * frame.x.z + fitted.my * frame.y.z};
    double ratio = fitted.ratio;
    double start = fitted.start;
    double end = fitted.end;
    // The old minor axis becomes the major one, a quarter turn on, so the parameters drop by pi/2
    // to name the same points: the old pi/2 is the new 0.
    if (ratio > 1) {
        major = scaledBy(modeler::cross(normal, major), ratio);
        ratio = 1 / ratio;
        start -= std::numbers::pi / 2;
        end -= std::numbers::pi / 2;
    }
    // The whole ellipse is made first and then cut to its range. Func_139 may put a new wire in
    // body, so result is taken from it only after that call.
    Handle body = Func_172(modeler::toPoint(worldCentre), modeler::toVector(normal),
                           modeler::toVector(major), ratio, 0, modeler::kFullTurn, 1);
    if (!body) return Ozra::eGeneralModelingFailure;
    Func_139(body, start, end);
    result = body;
    return Ozra::eOk;
}
}
