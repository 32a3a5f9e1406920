// Curve handles, parameters and the ellipse exports.

#include "modeler/curve_handles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

constexpr double kShortSquared = 1e-14;
constexpr double kSmallParam = 1e-7;
constexpr double kSmallRatio = 1e-7;
constexpr double kPerpendicular = 1e-7;

}  // namespace

namespace modeler {

kxil::EDGE* curveEdge(void* handle) {
    return edgeOf(Func_200(handle));
}

kxil::BODY* wireOfEdge(kxil::EDGE* edge, int module, int number) {
    if (!edge) return nullptr;
    kxil::BODY* body = nullptr;
    const bool isMade = checkOutcome(kxil::api_make_ewire({edge}, body), message(module, number));
    kxil::api_del_entity(edge);
    return isMade ? body : nullptr;
}

kxil::EDGE* freeCopy(void* handle) {
    kxil::EDGE* edge = curveEdge(handle);
    kxil::EDGE* copy = nullptr;
    if (!edge || !checkOutcome(kxil::api_edge(edge, copy))) return nullptr;
    return copy;
}

double modelerEdgeToCurveParam(const kxil::EDGE* edge, double param) {
    return edge->sense_reversed() ? -param : param;
}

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
    if (!asWire) return edge;
    return modeler::wireOfEdge(edge);
}

Handle Func_052(Handle handle) {
    return modeler::freeCopy(handle);
}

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
    if (body) Func_194(body);
    return body;
}

void Func_138(Handle& handle, double ratio) {
    kxil::ellipse_data ellipse = ellipseOf(handle);
    ellipse.radius_ratio = ratio;
    if (ratio <= 1)
        setEllipse(handle, ellipse);
    else {
        kxil::ellipse_data turned = ellipse;
        const kxil::vector minor = modeler::cross(ellipse.normal, ellipse.major_axis);
        turned.major_axis = {ratio * minor.x, ratio * minor.y, ratio * minor.z};
        turned.radius_ratio = 1 / ratio;
        setEllipse(handle, turned);
    }
}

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
        first = at(0);
        second = at(std::numbers::pi);
        third = at(std::numbers::pi / 2);
        fourth = at(3 * std::numbers::pi / 2);
        return;
    }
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
    const bool hasSpline = ellipse->spline(spline);
    kxil::api_del_entity(ellipse);
    kxil::EDGE* edge = nullptr;
    if (!hasSpline ||
        !modeler::checkOutcome(kxil::api_mk_ed_bs3_curve(spline, edge), modeler::message(12, 1)))
        return nullptr;
    return modeler::wireOfEdge(edge, 12, 2);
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
        ellipse.radius_ratio = modeler::length(ellipse.major_axis) / d * ellipse.radius_ratio;
        ellipse.major_axis = scaled(direction, d);
    }
    const bool isLonger = ellipse.radius_ratio > 1;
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
        const kxil::vector direction = modeler::cross(modeler::unit(v), ellipse.normal);
        ellipse.major_axis = scaled(direction, modeler::length(v) / ellipse.radius_ratio);
    } else {
        const kxil::vector m = modeler::cross(ellipse.normal, ellipse.major_axis);
        if (modeler::length(m) < kShortAxis) {
            modeler::hostPrint(modeler::message(10, 6));
            return;
        }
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
