#include "modeler/curve_utilities.h"

#include <cmath>

#include "modeler/module_state.h"

namespace modeler {

namespace {

constexpr double kArbitraryAxisLimit = 1.0 / 64;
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

kxil::vector unit(const kxil::vector& v) {
    const double size = length(v);
    if (size == 0) return v;
    return {v.x / size, v.y / size, v.z / size};
}

kxil::vector difference(const kxil::position& a, const kxil::position& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

int modelerArbitraryAxis(const kxil::vector& normal, kxil::vector& direction) {
    const bool nearZ =
        std::abs(normal.x) < kArbitraryAxisLimit && std::abs(normal.y) < kArbitraryAxisLimit;
    const kxil::vector world = nearZ ? kxil::vector{0, 1, 0} : kxil::vector{0, 0, 1};
    direction = cross(world, normal);
    if (dot(direction, direction) <= kShortestSquared) return -1;
    direction = unit(direction);
    return 0;
}

double clampedAcos(double cosine) {
    if (cosine < -1) return std::acos(-1.0);
    if (cosine > 1) return 0;
    return std::acos(cosine);
}

double normalizedAngle(double angle) {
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
    if (kxil::EDGE* edge = modeler::edgeOf(handle)) return edge;
    const kxil::BODY* body = modeler::bodyOf(handle);
    if (!body) return nullptr;
    const kxil::WIRE* wire = body->wire();
    if (!wire && body->lump() && body->lump()->shell()) wire = body->lump()->shell()->wire();
    if (!wire || !wire->coedge()) return nullptr;
    return wire->coedge()->edge();
}
}
