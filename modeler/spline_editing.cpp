// Editing splines by rebuilding them, and building further curves from them.

#include <array>
#include <cmath>

#include "modeler/attributes.h"
#include "modeler/curve_handles.h"
#include "modeler/curve_utilities.h"
#include "modeler/module_state.h"

using namespace KxModeler;

extern "C" {
Status Func_003(Handle entity);
}

namespace modeler {
kxil::BODY* modelerInterpolateCubicWire(const std::vector<kxil::position>& points,
                                        const kxil::vector& start, const kxil::vector& end,
                                        double tolerance);
void moveFitData(Handle from, Handle to);
}  // namespace modeler

namespace modeler {

// Replaces the handle's body by one built from the definition. If the build fails, the handle and
// its body stay as they were. The order matters: the fit data is moved while the old body is still
// there, then the old handle is passed to Func_003, and only then is the handle overwritten.
bool rebuildSpline(void*& handle, const kxil::spline_data& spline, bool closed, bool periodic) {
    Handle body = rebuiltSpline(spline, closed, periodic);
    if (!body) return false;
    moveFitData(handle, body);
    Func_003(handle);
    handle = body;
    return true;
}

// Judges by whether the edge starts and ends at the same vertex, not by comparing coordinates, so
// ends that merely coincide don't count as closed. A handle without a curve edge is not closed.
bool isClosedEdge(void* handle) {
    const kxil::EDGE* edge = curveEdge(handle);
    return edge && edge->start() == edge->end();
}

}  // namespace modeler

namespace {

using modeler::isClosedEdge;

// Compared with a squared distance, so ends meet when they are within 1e-7 of each other.
constexpr double kMeetSquared = 1e-14;
constexpr int kOffsetFailed = 157;

bool rebuild(Handle& handle, const kxil::spline_data& spline, bool closed, bool periodic) {
    return modeler::rebuildSpline(handle, spline, closed, periodic);
}

/// The definition of the handle's spline after a change that the kernel makes on a free copy.
template <class Change>
bool changedDefinition(Handle handle, Change change, kxil::spline_data& spline) {
    // The change is made on the copy, so a kernel failure halfway leaves the handle's own edge
    // untouched. The copy is deleted on success and on failure alike; only the definition read
    // from it survives.
    kxil::EDGE* copy = modeler::freeCopy(handle);
    if (!copy) return false;
    const bool isChanged = modeler::checkOutcome(change(copy)) && copy->spline(spline);
    kxil::api_del_entity(copy);
    return isChanged;
}

}  // namespace

extern "C" {

// Moves one control point. It answers -1 for a handle without a spline or an index out of range, 0
// for a failed rebuild and 1 for success. The index counts from 0, so a spline of four control
// points takes 0 to 3.
int Func_058(Handle& handle, int index, const Point& point) {
    kxil::spline_data spline;
    if (!modeler::splineDefinition(handle, spline)) return -1;
    if (index < 0 || index >= static_cast<int>(spline.control_points.size())) return -1;
    spline.control_points[index] = modeler::toPosition(point);
    // Closedness is read from the present edge before the rebuild replaces the handle.
    return rebuild(handle, spline, isClosedEdge(handle), spline.periodic) ? 1 : 0;
}

int Func_149(Handle& handle, int index, double weight) {
    kxil::spline_data spline;
    if (!modeler::splineDefinition(handle, spline)) return -1;
    if (index < 0 || index >= static_cast<int>(spline.control_points.size())) return -1;
    // Equal weights of 1 describe the same curve as none at all, so the shape changes only through
    // the one weight set below. Weight 2 at index 1 of four points gives 1, 2, 1, 1.
    if (!spline.rational) spline.weights.assign(spline.control_points.size(), 1.0);
    spline.rational = true;
    spline.weights[index] = weight;
    return rebuild(handle, spline, isClosedEdge(handle), spline.periodic) ? 1 : 0;
}

// Unlike the control point edits, this answers 0 for every failure, a missing spline included.
int Func_150(Handle& handle, double param) {
    kxil::spline_data spline;
    const auto insert = [param](kxil::EDGE* copy) {
        return kxil::api_bs3_insert_knot(copy, param);
    };
    if (!changedDefinition(handle, insert, spline)) return 0;
    return rebuild(handle, spline, isClosedEdge(handle), spline.periodic) ? 1 : 0;
}

// The order is the degree plus one: a cubic has order 4, so order 3 is refused with -1 and order 5
// asks the kernel for degree 4. The present order is not refused here but goes on to the kernel.
int Func_055(Handle& handle, int order) {
    kxil::spline_data spline;
    if (!modeler::splineDefinition(handle, spline) || order < spline.degree + 1) return -1;
    kxil::EDGE* copy = modeler::freeCopy(handle);
    if (!copy) return -1;
    const kxil::outcome raised = kxil::api_bs3_raise_degree(copy, order - 1);
    const bool isRaised = modeler::checkOutcome(raised) && copy->spline(spline);
    kxil::api_del_entity(copy);
    // The kernel's status, negated, tells a raise that it refused from an order below the present.
    if (!isRaised) return raised.error_number > 0 ? -raised.error_number : -1;
    return rebuild(handle, spline, isClosedEdge(handle), spline.periodic) ? 1 : 0;
}

// Rebuilds the spline from the fit points, end tangents and tolerance stored in its attribute,
// which discards edits made to the control points alone. It answers 0, with the handle unchanged,
// when there is no such attribute or the interpolation fails.
int Func_062(Handle& handle) {
    kxil::EDGE* edge = modeler::curveEdge(handle);
    const auto* data = edge ? static_cast<const modeler::KorvSplineDataAttrib*>(
                                  edge->find_attrib(modeler::KorvSplineDataAttrib::kTypeName))
                            : nullptr;
    if (!data) return 0;
    kxil::BODY* body = modeler::modelerInterpolateCubicWire(data->fitPoints(), data->tangent(0),
                                                            data->tangent(1), data->tolerance());
    if (!body) return 0;
    // The attribute belongs to the old edge, so it must be moved before the old handle is given
    // up.
    modeler::moveFitData(handle, body);
    Func_003(handle);
    handle = body;
    return 1;
}

/// Trims the spline at the parameter. The kernel keeps no curve object that a split could
/// shorten, so the handle is replaced by the trimmed piece, whose definition is the trimmed
/// spline; the database keeps the cell.
void Func_144(Handle& handle, bool atEnd, double param) {
    kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge) return;
    // One end of the range stays and the parameter replaces the other. On a range of 0 to 10 with
    // parameter 4, atEnd keeps 0 to 4 and otherwise 4 to 10 remains.
    const double start = atEnd ? edge->start_param() : param;
    const double end = atEnd ? param : edge->end_param();
    kxil::EDGE* piece = nullptr;
    if (!modeler::checkOutcome(kxil::api_subset_edge(edge, start, end, piece))) return;
    // The handle is replaced only once the piece has its wire. There is no status, so a caller can
    // tell a failed trim only by the unchanged handle.
    if (kxil::BODY* body = modeler::wireOfEdge(piece)) {
        modeler::moveFitData(handle, body);
        Func_003(handle);
        handle = body;
    }
}

// Joins two curves at whichever ends meet, reversing one where needed. The inputs are not
// consumed, and joined stays null unless the answer is 1.
int Func_151(Handle first, Handle second, Handle& joined) {
    joined = nullptr;
    const kxil::EDGE* a = modeler::curveEdge(first);
    const kxil::EDGE* b = modeler::curveEdge(second);
    if (!a || !b) return 0;
    const kxil::position s1 = a->eval_position(a->start_param());
    const kxil::position e1 = a->eval_position(a->end_param());
    const kxil::position s2 = b->eval_position(b->start_param());
    const kxil::position e2 = b->eval_position(b->end_param());
    const auto meets = [](const kxil::position& p, const kxil::position& q) {
        const kxil::vector gap = modeler::difference(p, q);
        return modeler::dot(gap, gap) <= kMeetSquared;
    };
    kxil::EDGE* edge = nullptr;
    kxil::outcome result;
    // The first pair that meets decides, so two curves that meet at both ends are joined at the
    // end of the first and the start of the second. The flag after each curve asks for it
    // reversed: when both starts meet, the second runs backwards into the first; when both ends
    // meet, the second follows the first backwards.
    if (meets(e1, s2))
        result = kxil::api_bs3_join(a, false, b, false, edge);
    else if (meets(e2, s1))
        result = kxil::api_bs3_join(b, false, a, false, edge);
    else if (meets(s1, s2))
        result = kxil::api_bs3_join(b, true, a, false, edge);
    else if (meets(e1, e2))
        result = kxil::api_bs3_join(a, false, b, true, edge);
    else
        return 0;
    if (!modeler::checkOutcome(result) || !edge) return 0;
    joined = modeler::wireOfEdge(edge, 12, 2);
    return joined ? 1 : 0;
}

// Splits a curve at its tangent breaks and joins the pieces into a wire. A smooth curve is a
// success with found false and no body, so callers must look at found or body and not only at the
// status. With checkOnly, found is the whole answer.
int Func_201(Handle handle, int checkOnly, bool& found, Handle& body) {
    found = false;
    body = nullptr;
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    std::vector<double> breaks;
    if (!edge || !modeler::checkOutcome(kxil::api_curve_tangent_breaks(edge, breaks), ""))
        return Ozra::eGeneralModelingFailure;
    if (breaks.empty()) return Ozra::eOk;
    found = true;
    if (checkOnly) return Ozra::eOk;
    // The kernel lists only knots of a multiplicity of at least the degree, so every break lies on
    // a knot that may be cut at.
    std::vector<double> cuts{edge->start_param()};
    // The range's ends enclose the breaks, so n breaks give n + 1 pieces. A range of 0 to 1 with a
    // break at 0.5 is cut at 0, 0.5 and 1 into two pieces.
    cuts.insert(cuts.end(), breaks.begin(), breaks.end());
    cuts.push_back(edge->end_param());
    std::vector<kxil::EDGE*> pieces;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        kxil::EDGE* piece = nullptr;
        if (!modeler::checkOutcome(kxil::api_subset_edge(edge, cuts[i], cuts[i + 1], piece))) {
            // The pieces belong to this function until the wire is made, so those already cut are
            // deleted before giving up.
            for (kxil::EDGE* made : pieces) kxil::api_del_entity(made);
            return Ozra::eGeneralModelingFailure;
        }
        pieces.push_back(piece);
    }
    kxil::BODY* wire = nullptr;
    const bool isJoined = modeler::checkOutcome(kxil::api_make_ewire(pieces, wire), "");
    // Deleted whether or not the join worked; the code counts on the wire not needing these edges
    // any more.
    for (kxil::EDGE* made : pieces) kxil::api_del_entity(made);
    if (!isJoined) return Ozra::eGeneralModelingFailure;
    body = wire;
    return Ozra::eOk;
}

Status Func_092(Handle handle, Handle& body, bool consume) {
    bool found = false;
    const int result = Func_201(handle, 0, found, body);
    // The original is given up only when a wire takes its place. A curve without breaks has no
    // replacement, so its handle stays valid even when consume is set.
    if (result == Ozra::eOk && found && body && consume) Func_003(handle);
    return static_cast<Status>(result);
}

// Offsets a curve within the plane of the normal. Every failure gives the same status and leaves
// offset null; the handle itself is never consumed.
Status Func_181(Handle handle, double distance, const Vector& normal, Handle& offset) {
    offset = nullptr;
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge) return static_cast<Status>(kOffsetFailed);
    Handle split = nullptr;
    // Only spline curves are split at their tangent breaks first, so the offset works on a wire of
    // smooth pieces. Other curve types go on as they are.
    if (edge->curve_type() == kxil::INTCURVE_TYPE) {
        bool found = false;
        if (Func_201(handle, 0, found, split) != Ozra::eOk)
            return static_cast<Status>(kOffsetFailed);
    }
    // The source is the split wire if there is one, else the handle's own body. A handle that
    // yields no body gets a temporary wire around a free copy.
    kxil::BODY* source = modeler::bodyOf(split ? split : handle);
    kxil::BODY* temporary = nullptr;
    if (!source) {
        temporary = modeler::wireOfEdge(modeler::freeCopy(handle));
        source = temporary;
    }
    kxil::BODY* result = nullptr;
    const bool isOffset =
        source && modeler::checkOutcome(
                      kxil::api_offset_planar_wire(
                          source, distance, modeler::unit(modeler::toVector(normal)), result),
                      modeler::message(10, 7));
    // The helpers go before the outcome is looked at, so a failed offset leaves none behind. The
    // handle's own body is never among them.
    if (split) Func_003(split);
    if (temporary) kxil::api_del_entity(temporary);
    if (!isOffset) return static_cast<Status>(kOffsetFailed);
    offset = result;
    return Ozra::eOk;
}

/// The kernel's curves keep no derived data that could go stale, so there is nothing to update.
int Func_198(Handle) {
    return 1;
}

int Func_106() {
    constexpr int kConstantAnswer = 26;
    return kConstantAnswer;
}
}

extern "C" {

/// The common tangent line of two curves, or of a curve and a point given in place of the other.
Status Func_161(Handle first, double& firstParam, Point& firstPoint, Handle second,
                double& secondParam, Point& secondPoint, const Vector& normal) {
    const kxil::EDGE* a = modeler::curveEdge(first);
    const kxil::EDGE* b = modeler::curveEdge(second);
    const kxil::vector n = modeler::toVector(normal);
    // With no curve on either side there is nothing to solve, and the parameters and points keep
    // the caller's values.
    if (!a && !b) return Ozra::eOk;
    if (a && b) {
        // The array holds the starting guesses on the way in and the touching parameters on the
        // way out. The same conversion serves both directions, so the code relies on it being its
        // own inverse, as a change of sign is.
        double params[2] = {modeler::modelerEdgeToCurveParam(a, firstParam),
                            modeler::modelerEdgeToCurveParam(b, secondParam)};
        if (!modeler::checkOutcome(kxil::api_tangent_line(a, b, n, params[0], params[1]),
                                   modeler::message(11, 3)))
            return Ozra::eGeneralModelingFailure;
        firstParam = modeler::modelerEdgeToCurveParam(a, params[0]);
        secondParam = modeler::modelerEdgeToCurveParam(b, params[1]);
        // The points are evaluated at the kernel's parameters, not at the converted ones handed
        // back to the caller.
        firstPoint = modeler::toPoint(a->eval_position(params[0]));
        secondPoint = modeler::toPoint(b->eval_position(params[1]));
        return Ozra::eOk;
    }
    // The side without a curve supplies the fixed point and is only read. The parameter and point
    // of the side with the curve are the ones updated, through a reference to the caller's own
    // variable.
    const kxil::EDGE* curve = a ? a : b;
    double& param = a ? firstParam : secondParam;
    const kxil::position from = modeler::toPosition(a ? secondPoint : firstPoint);
    double curveParam = modeler::modelerEdgeToCurveParam(curve, param);
    if (!modeler::checkOutcome(kxil::api_tangent_line_from_point(curve, from, n, curveParam),
                               modeler::message(11, 2)))
        return Ozra::eGeneralModelingFailure;
    param = modeler::modelerEdgeToCurveParam(curve, curveParam);
    (a ? firstPoint : secondPoint) = modeler::toPoint(curve->eval_position(curveParam));
    return Ozra::eOk;
}
}

extern "C" {

/// The spline offset by the distance in its own plane.
int Func_197(Handle handle, double distance, int, Handle& offset) {
    offset = nullptr;
    kxil::spline_data spline;
    if (!modeler::splineDefinition(handle, spline)) return 0;
    kxil::position point;
    kxil::vector normal;
    // The control points supply the plane, since the caller passes no normal; a spline that leaves
    // its plane is refused before anything is built.
    if (modeler::modelerPlaneOfPoints(spline.control_points, point, normal) == modeler::kNotPlanar)
        return 0;
    kxil::BODY* wire = modeler::wireOfEdge(modeler::freeCopy(handle));
    kxil::BODY* result = nullptr;
    // The outcome is tested directly instead of through checkOutcome, so a failed offset is not
    // reported and shows only as the answer 0.
    const bool isOffset = wire && kxil::api_offset_planar_wire(wire, distance, normal, result).ok();
    if (wire) kxil::api_del_entity(wire);
    if (!isOffset) return 0;
    offset = result;
    return 1;
}
}

extern "C" {

/// The fillet of a radius between two splines near a point, from the two starting parameters.
int Func_159(Handle first, double firstParam, Handle second, double secondParam, const Point& near,
             double radius, Handle& fillet, double& firstOut, double& secondOut) {
    fillet = nullptr;
    // The outputs start as the given parameters and go to the kernel as its starting values, so
    // they are also set when a curve is missing.
    firstOut = firstParam;
    secondOut = secondParam;
    const kxil::EDGE* a = modeler::curveEdge(first);
    const kxil::EDGE* b = modeler::curveEdge(second);
    kxil::EDGE* arc = nullptr;
    if (!a || !b ||
        !kxil::api_fillet_curves(a, b, modeler::toPosition(near), radius, arc, firstOut, secondOut)
             .ok()) {
        modeler::hostPrint(modeler::message(10, 10));
        return 0;
    }
    fillet = modeler::wireOfEdge(arc, 12, 2);
    return fillet ? 1 : 0;
}
}

namespace {

constexpr int kTangentCircleSlots = 3;
// Three curve parameters, the centre's x and y, and the radius. Each of the three curves gives two
// conditions, so the system is square.
constexpr int kTangentCircleUnknowns = 6;
constexpr int kMostCircleSteps = 1000;
constexpr double kDerivativeStep = 1e-7;
// Compared with the sum of the six squared misses, so together they must come down to about 1e-6.
constexpr double kCircleTolerance = 1e-12;

using CircleVector = std::array<double, kTangentCircleUnknowns>;

/// The misses of a circle (centre x, y and radius after the three curve parameters) from touching
/// the three curves: per curve, the distance less the radius, and the cosine of the angle between
/// the radius and the tangent.
CircleVector modelerTangentCircleStep(
    const std::array<const kxil::EDGE*, kTangentCircleSlots>& curves, const CircleVector& x) {
    CircleVector misses{};
    for (int i = 0; i < kTangentCircleSlots; ++i) {
        kxil::position point;
        kxil::vector tangent;
        curves[i]->eval(x[i], point, &tangent, nullptr);
        const double dx = x[3] - point.x;
        const double dy = x[4] - point.y;
        // The radius counts without its sign, so a step that drives it negative still describes a
        // circle. Centre (3, 4), curve point (0, 0) and radius 5 miss by 0.
        misses[2 * i] = std::hypot(dx, dy) - std::abs(x[5]);
        // Not divided by the distance, so this is the length of the centre's offset along the
        // tangent. It is zero when the radius meets the curve squarely; an offset of (3, 4)
        // against tangent (1, 0) gives 3. Heights are ignored: the circle is sought in x and y.
        misses[2 * i + 1] = dx * modeler::unit(tangent).x + dy * modeler::unit(tangent).y;
    }
    return misses;
}

/// Solves a x = b in place by Gaussian elimination; false for a singular matrix.
bool solveLinear(std::array<CircleVector, kTangentCircleUnknowns>& a, CircleVector& b) {
    for (int column = 0; column < kTangentCircleUnknowns; ++column) {
        // The largest entry left in the column becomes the pivot, which limits rounding errors and
        // avoids dividing by a zero that a row swap can move away.
        int pivot = column;
        for (int row = column + 1; row < kTangentCircleUnknowns; ++row) {
            if (std::abs(a[row][column]) > std::abs(a[pivot][column])) pivot = row;
        }
        if (a[pivot][column] == 0) return false;
        std::swap(a[pivot], a[column]);
        std::swap(b[pivot], b[column]);
        for (int row = column + 1; row < kTangentCircleUnknowns; ++row) {
            const double factor = a[row][column] / a[column][column];
            for (int k = column; k < kTangentCircleUnknowns; ++k)
                a[row][k] -= factor * a[column][k];
            b[row] -= factor * b[column];
        }
    }
    // Back substitution from the last row up: each row uses the unknowns already solved below it,
    // and b ends up holding the solution. The matrix has been overwritten by then.
    for (int row = kTangentCircleUnknowns - 1; row >= 0; --row) {
        for (int k = row + 1; k < kTangentCircleUnknowns; ++k) b[row] -= a[row][k] * b[k];
        b[row] /= a[row][row];
    }
    return true;
}

/// Puts back the parameters of the curves whose flag is clear.
void modelerTangentCircleFixPoint(const std::array<int, kTangentCircleSlots>& isFree,
                                  const CircleVector& before, CircleVector& x) {
    for (int slot = 0; slot < kTangentCircleSlots; ++slot) {
        if (!isFree[slot]) x[slot] = before[slot];
    }
}

/// Newton's steps from the starting circle; the parameters of curves whose flag is clear stay.
bool modelerTangentCircleSolve(const std::array<const kxil::EDGE*, kTangentCircleSlots>& curves,
                               const std::array<int, kTangentCircleSlots>& isFree,
                               CircleVector& x) {
    for (int step = 0; step < kMostCircleSteps; ++step) {
        // The misses are tested before a step is taken, so a starting circle that already touches
        // is accepted unchanged.
        CircleVector f = modelerTangentCircleStep(curves, x);
        double size = 0;
        for (double value : f) size += value * value;
        if (size < kCircleTolerance) return true;
        std::array<CircleVector, kTangentCircleUnknowns> jacobian{};
        // Fills the matrix column by column: one unknown is nudged and the change in all six
        // misses, divided by the nudge, estimates its derivatives.
        for (int j = 0; j < kTangentCircleUnknowns; ++j) {
            CircleVector moved = x;
            moved[j] += kDerivativeStep;
            const CircleVector g = modelerTangentCircleStep(curves, moved);
            for (int i = 0; i < kTangentCircleUnknowns; ++i)
                jacobian[i][j] = (g[i] - f[i]) / kDerivativeStep;
        }
        // Solving overwrites f with the step, which is then subtracted from x. A singular matrix,
        // as when two unknowns have the same effect, ends the search.
        if (!solveLinear(jacobian, f)) return false;
        const CircleVector before = x;
        for (int j = 0; j < kTangentCircleUnknowns; ++j) x[j] -= f[j];
        // The step is worked out as if all parameters were free, and the fixed ones are then put
        // back. With flags 1, 0, 1 the second curve keeps its starting parameter while the centre
        // and radius still move.
        modelerTangentCircleFixPoint(isFree, before, x);
    }
    return false;
}

}  // namespace

extern "C" {

/// The circle touching three curves, from their starting parameters and a starting centre; the
/// radius is written out.
Status Func_160(Handle first, double firstParam, int firstFree, Handle second, double secondParam,
                int secondFree, Handle third, double thirdParam, int thirdFree, double centreX,
                double centreY, double& radius) {
    const std::array<const kxil::EDGE*, kTangentCircleSlots> curves = {
        modeler::curveEdge(first), modeler::curveEdge(second), modeler::curveEdge(third)};
    // A host that has handed over no suppress flag gets the messages.
    const bool isQuiet = modeler::host().suppressMessages && *modeler::host().suppressMessages;
    for (const kxil::EDGE* curve : curves) {
        if (curve) continue;
        if (!isQuiet) modeler::hostPrint(modeler::message(11, 1));
        return Ozra::eGeneralModelingFailure;
    }
    CircleVector x = {modeler::modelerEdgeToCurveParam(curves[0], firstParam),
                      modeler::modelerEdgeToCurveParam(curves[1], secondParam),
                      modeler::modelerEdgeToCurveParam(curves[2], thirdParam),
                      centreX,
                      centreY,
                      0};
    kxil::position point = curves[0]->eval_position(x[0]);
    // The starting radius reaches from the given centre to the first curve's starting point, so
    // the first distance miss begins at zero.
    x[5] = std::hypot(centreX - point.x, centreY - point.y);
    if (!modelerTangentCircleSolve(curves, {firstFree, secondFree, thirdFree}, x)) {
        if (!isQuiet) modeler::hostPrint(modeler::message(11, 1));
        return Ozra::eGeneralModelingFailure;
    }
    // The solver may end on a negative radius, which stands for the same circle. The centre and
    // touching parameters it found are not handed back.
    radius = std::abs(x[5]);
    return Ozra::eOk;
}
}
