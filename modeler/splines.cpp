// Splines: making them from fit points or control points, and their definition and fit data.

#include <cmath>

#include "geometry/splines/knot_vector.h"
#include "geometry/splines/nurb_curve.h"
#include "modeler/attributes.h"
#include "modeler/curve_handles.h"
#include "modeler/curve_utilities.h"
#include "modeler/module_state.h"

using namespace KxModeler;

extern "C" Status Func_003(Handle entity);

namespace {

constexpr double kKnotTolerance = 1e-9;
constexpr double kEqualKnots = 1e-7;

modeler::KorvSplineDataAttrib* fitDataOf(Handle handle) {
    kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge) return nullptr;
    return static_cast<modeler::KorvSplineDataAttrib*>(
        edge->find_attrib(modeler::KorvSplineDataAttrib::kTypeName));
}

modeler::KorvSplineDataAttrib* fitDataOrReport(Handle handle) {
    modeler::KorvSplineDataAttrib* data = fitDataOf(handle);
    if (!data) modeler::hostPrint(modeler::message(10, 9));
    return data;
}

std::vector<kxil::position> positionsOf(const KxGePoint3dArray& points) {
    std::vector<kxil::position> result;
    for (int i = 0; i < points.length(); ++i) result.push_back(modeler::toPosition(points[i]));
    return result;
}

}  // namespace

namespace modeler {

/// A cubic wire body through the points; tangents shorter than the kernel's resolution leave
/// their end free.
kxil::BODY* modelerInterpolateCubicWire(const std::vector<kxil::position>& points,
                                        const kxil::vector& start, const kxil::vector& end,
                                        double tolerance) {
    const kxil::vector startDirection = unit(start);
    const kxil::vector endDirection = unit(end);
    const bool hasStart = length(start) >= kResolution;
    const bool hasEnd = length(end) >= kResolution;
    kxil::EDGE* edge = nullptr;
    if (!checkOutcome(
            kxil::api_interpolate_cubic(points, hasStart ? &startDirection : nullptr,
                                        hasEnd ? &endDirection : nullptr, tolerance, edge),
            message(10, 12)))
        return nullptr;
    return wireOfEdge(edge);
}

/// Moves the edge's fit data to another handle's edge.
void moveFitData(Handle from, Handle to) {
    kxil::EDGE* source = curveEdge(from);
    kxil::EDGE* target = curveEdge(to);
    if (!source || !target) return;
    kxil::ATTRIB* data = source->find_attrib(KorvSplineDataAttrib::kTypeName);
    if (!data) return;
    checkOutcome(kxil::api_bracket([&] {
        target->add_attrib(source->unhook_attrib(data));
        return kxil::outcome{};
    }));
}

}  // namespace modeler

extern "C" {

Handle Func_140(const KxGePoint3dArray& fitPoints, int, double tolerance, const Vector& start,
                const Vector& end) {
    const std::vector<kxil::position> points = positionsOf(fitPoints);
    kxil::BODY* body = modeler::modelerInterpolateCubicWire(points, modeler::toVector(start),
                                                            modeler::toVector(end), tolerance);
    if (!body) return nullptr;
    const auto stored = [](const Vector& tangent) {
        return tangent.isZeroLength() ? kxil::vector{} : modeler::toVector(tangent);
    };
    modeler::checkOutcome(kxil::api_bracket([&] {
        modeler::curveEdge(body)->add_attrib(std::make_unique<modeler::KorvSplineDataAttrib>(
            points, std::array<kxil::vector, 2>{stored(start), stored(end)}, tolerance));
        return kxil::outcome{};
    }));
    return body;
}

Handle Func_147(int degree, bool rational, bool closed, bool periodic,
                const KxGePoint3dArray& controlPoints, const KxGeDoubleArray& knots,
                const KxGeDoubleArray& weights, double pointTolerance, double knotTolerance) {
    // The kernel's spline is closed by its control points and knots alone, and it takes them as
    // given: the closed flag and the two tolerances change nothing.
    (void)closed;
    (void)pointTolerance;
    (void)knotTolerance;
    kxil::spline_data spline;
    spline.degree = degree;
    spline.rational = rational;
    spline.periodic = periodic;
    spline.control_points = positionsOf(controlPoints);
    for (int i = 0; i < knots.length(); ++i) spline.knots.push_back(knots[i]);
    if (rational) {
        for (int i = 0; i < weights.length(); ++i) spline.weights.push_back(weights[i]);
    }
    kxil::EDGE* edge = nullptr;
    if (!modeler::checkOutcome(kxil::api_mk_ed_bs3_curve(spline, edge), modeler::message(10, 11)))
        return nullptr;
    return modeler::wireOfEdge(edge);
}

void Func_146(Handle handle, int& degree, bool& rational, bool& periodic,
              KxGePoint3dArray& controlPoints, KxGeDoubleArray& knots, KxGeDoubleArray& weights) {
    kxil::spline_data spline;
    if (!modeler::splineDefinition(handle, spline)) return;
    degree = spline.degree;
    rational = spline.rational;
    periodic = spline.periodic;
    for (const kxil::position& point : spline.control_points)
        controlPoints.append(modeler::toPoint(point));
    for (double knot : spline.knots) knots.append(knot);
    if (spline.rational) {
        for (double weight : spline.weights) weights.append(weight);
    }
}

int Func_154(Handle handle) {
    kxil::spline_data spline;
    return modeler::splineDefinition(handle, spline) ? spline.degree + 1 : 0;
}

int Func_056(Handle handle) {
    kxil::spline_data spline;
    if (!modeler::splineDefinition(handle, spline)) return 0;
    return static_cast<int>(spline.control_points.size());
}

int Func_057(Handle handle, int index, Point& point) {
    kxil::spline_data spline;
    if (!modeler::splineDefinition(handle, spline) || spline.control_points.empty()) return 0;
    const int count = static_cast<int>(spline.control_points.size());
    if (index < 0 || index >= count) {
        point = modeler::toPoint(spline.control_points.back());
        return count;
    }
    point = modeler::toPoint(spline.control_points[index]);
    return index + 1;
}

double Func_157(Handle handle, int index) {
    kxil::spline_data spline;
    if (!modeler::splineDefinition(handle, spline) || !spline.rational) return -1.0;
    if (index < 0 || index >= static_cast<int>(spline.weights.size())) return 1.0;
    return spline.weights[index];
}

bool Func_152(Handle handle) {
    kxil::spline_data spline;
    return modeler::splineDefinition(handle, spline) && spline.periodic;
}

bool Func_066(Handle handle) {
    return fitDataOf(handle) != nullptr;
}

int Func_059(Handle handle) {
    const modeler::KorvSplineDataAttrib* data = fitDataOf(handle);
    return data ? data->fitPointCount() : 0;
}

int Func_060(Handle handle, int index, Point& point) {
    const modeler::KorvSplineDataAttrib* data = fitDataOrReport(handle);
    if (!data) return 0;
    if (index >= 0 && index < data->fitPointCount())
        point = modeler::toPoint(data->fitPoint(index));
    return data->fitPointCount();
}

int Func_061(Handle handle, double& tolerance) {
    const modeler::KorvSplineDataAttrib* data = fitDataOrReport(handle);
    if (!data) return 0;
    tolerance = data->tolerance();
    return 1;
}

int Func_064(Handle handle, Vector& start, Vector& end) {
    const modeler::KorvSplineDataAttrib* data = fitDataOrReport(handle);
    if (!data) return 0;
    start = modeler::toVector(data->tangent(0));
    end = modeler::toVector(data->tangent(1));
    return 1;
}

int Func_067(Handle handle, KxGePoint3dArray& points, double& tolerance, bool& hasTangents,
             Vector& start, Vector& end) {
    const modeler::KorvSplineDataAttrib* data = fitDataOrReport(handle);
    if (!data || data->fitPointCount() == 0) return 0;
    for (const kxil::position& point : data->fitPoints()) points.append(modeler::toPoint(point));
    start = modeler::toVector(data->tangent(0));
    end = modeler::toVector(data->tangent(1));
    hasTangents = true;
    tolerance = data->tolerance();
    return data->fitPointCount();
}

int Func_063(Handle handle, double tolerance) {
    modeler::KorvSplineDataAttrib* data = fitDataOf(handle);
    if (!data) return 0;
    data->setTolerance(tolerance);
    return 1;
}

int Func_065(Handle handle, const Vector& start, const Vector& end) {
    modeler::KorvSplineDataAttrib* data = fitDataOf(handle);
    if (!data) return 0;
    data->setTangent(0, modeler::toVector(start));
    data->setTangent(1, modeler::toVector(end));
    return 1;
}

int Func_195(Handle handle, int index, const Point& point) {
    modeler::KorvSplineDataAttrib* data = fitDataOf(handle);
    if (!data || index < 0 || index >= data->fitPointCount()) return 0;
    data->setFitPoint(index, modeler::toPosition(point));
    return 1;
}

int Func_141(Handle handle) {
    kxil::EDGE* edge = modeler::curveEdge(handle);
    modeler::KorvSplineDataAttrib* data = fitDataOf(handle);
    if (!data) return 1;
    modeler::checkOutcome(kxil::api_bracket([&] {
        edge->unhook_attrib(data);
        return kxil::outcome{};
    }));
    return 1;
}

int Func_142(Handle handle) {
    modeler::KorvSplineDataAttrib* data = fitDataOf(handle);
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    kxil::spline_data spline;
    if (!data || !edge->spline(spline)) return 0;
    // One fit point at each distinct knot of the control-point chain.
    const size_t nodes = spline.control_points.size();
    std::vector<double> params;
    bool hasBegun = false;
    for (size_t i = 0; i < nodes && i < spline.knots.size(); ++i) {
        const double knot =
            spline.knots[i + spline.degree < spline.knots.size() ? i + spline.degree : i];
        const bool isLast = i + 1 == nodes;
        const double next =
            isLast ? knot : spline.knots[std::min(i + 1 + spline.degree, spline.knots.size() - 1)];
        if (isLast) {
            if (params.empty() || std::abs(knot - params.back()) >= kEqualKnots)
                params.push_back(knot);
            break;
        }
        if (std::abs(knot - next) >= kEqualKnots) {
            params.push_back(knot);
            hasBegun = true;
        } else if (hasBegun) {
            params.push_back(knot);
            break;
        }
    }
    if (static_cast<int>(params.size()) != data->fitPointCount()) return 0;
    for (size_t i = 0; i < params.size(); ++i)
        data->setFitPoint(static_cast<int>(i), edge->eval_position(params[i]));
    kxil::position point;
    kxil::vector first;
    edge->eval(params.front(), point, &first, nullptr);
    data->setTangent(0, first);
    edge->eval(params.back(), point, &first, nullptr);
    data->setTangent(1, first);
    return 1;
}

Handle Func_163(Handle handle, bool consume, bool makeNative) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge || edge->curve_type() != kxil::INTCURVE_TYPE) return nullptr;
    kxil::spline_data spline;
    if (!edge->spline(spline)) return nullptr;
    kxil::BODY* body = modeler::modelerWireFromSpline(spline);
    if (!body) return nullptr;
    Handle result = body;
    if (makeNative) {
        const modeler::SplineArrays arrays(spline);
        const KxGeKnotVector knotVector(arrays.knots, kKnotTolerance);
        result = spline.rational ? new KxGeNurbCurve3d(spline.degree, knotVector, arrays.points,
                                                       arrays.weights, spline.periodic)
                                 : new KxGeNurbCurve3d(spline.degree, knotVector, arrays.points,
                                                       spline.periodic);
        kxil::api_del_entity(body);
    } else {
        modeler::moveFitData(handle, body);
    }
    if (consume) Func_003(handle);
    return result;
}

Handle Func_166(Handle handle) {
    kxil::spline_data spline;
    if (!modeler::splineDefinition(handle, spline)) return nullptr;
    return modeler::modelerWireFromSpline(spline);
}
}
