/*
 * Handles cones of directions, each given by an axis and generators, whose bounding rays are the
 * axis plus and minus each generator. Without generators the cone is the single direction of its
 * axis, and an empty cone stands for all directions, so it contains everything and is disjoint
 * from nothing. Containment and disjointness are reduced to finding non-negative combinations of
 * the rays. nmTangentCone derives a cone from the tangents of curve samples.
 */
#include "geometry/foundation/kernel/cone.h"

#include <algorithm>
#include <cmath>

#include "geometry/foundation/kernel/bound_block.h"

namespace {

/// A zero tangent has no direction, and is left out.
KxGeList<NmVector> unitTangents(const NmPointList& samples, int dimension, int first, int last) {
    KxGeList<NmVector> tangents;
    samples.forEachNode(first, last, [&](int node) {
        NmVector tangent = samples.tangent(node, dimension);
        const double length = std::sqrt(tangent.dot(tangent));
        if (length != 0) tangents.push_back(tangent /= length);
    });
    return tangents;
}

}  // namespace

void NmCone::setAxis(int dimension, const double* axis) {
    m_axis.set(dimension, axis);
    m_generators.clear();
    if (m_axis.maxAbs() == 0) clear();
}

void NmCone::set(int dimension, const double* axis, int count, const double* const* generators) {
    setAxis(dimension, axis);
    if (isEmpty()) return;
    for (int k = 0; k < std::min(count, kMaxGenerators); ++k)
        m_generators.emplace_back(dimension, generators[k]);
    clearIfAllOfSpace();
}

// So it is when the diamond of the generators, set on the axis, reaches around the origin.
void NmCone::clearIfAllOfSpace() {
    if (m_generators.empty()) return;
    const NmVector& first = m_generators.front();
    const NmVector& second = m_generators.back();
    KxGeList<NmVector> edges;
    // From the corner -first, these edges lead to -second and second, and together to first. The
    // diamond is symmetric about the origin, so it holds the axis exactly when the diamond set on
    // the axis holds the origin. A single generator leaves just the segment from -first to first.
    if (count() == kMaxGenerators) edges.push_back(first - second);
    edges.push_back(first + second);
    if (NmBoundBlock(nmNegated(first), edges).contains(m_axis, kNmTolerance)) clear();
}

void NmCone::transformBy(const NmMatrix& linearMap) {
    if (isEmpty()) return;
    m_axis = linearMap * m_axis;
    for (NmVector& each : m_generators) each = linearMap * each;
}

NmCone NmCone::reversed() const {
    NmCone result = *this;
    result.m_axis.negate();
    result.clearIfAllOfSpace();
    return result;
}

KxGeList<NmVector> NmCone::rays() const {
    KxGeList<NmVector> result;
    for (const NmVector& each : m_generators) {
        result.push_back(m_axis - each);
        result.push_back(m_axis + each);
    }
    return result;
}

double NmCone::angle() const {
    double cosine = 1;
    for (const NmVector& each : m_generators) {
        const NmVector left = m_axis - each;
        const NmVector right = m_axis + each;
        // The angle is the full opening between opposite rays: axis (1, 0) with generator (0, 1)
        // gives rays (1, -1) and (1, 1), a cosine of 0 and a right angle.
        cosine = std::min(cosine, left.dot(right) / std::sqrt(left.dot(left) * right.dot(right)));
    }
    return std::acos(std::max(cosine, -1.0));
}

bool NmCone::containsDirection(const double* direction, double tolerance) const {
    NmVector scaled(m_axis.length(), direction);
    const double size = scaled.maxAbs();
    if (isEmpty() || size < tolerance) return true;
    // With the largest component at 1, the tolerance no longer depends on the length of the
    // direction.
    scaled /= size;
    if (!m_generators.empty()) return nmIsNonNegativeCombination(rays(), scaled, 0, tolerance);
    return m_axis.dot(scaled) / std::sqrt(m_axis.dot(m_axis) * scaled.dot(scaled)) > 1 - tolerance;
}

bool NmCone::containsLine(const double* direction, double tolerance) const {
    const NmVector opposite = nmNegated(NmVector(m_axis.length(), direction));
    return containsDirection(direction, tolerance) || containsDirection(opposite.data(), tolerance);
}

bool NmCone::isDisjoint(const NmCone& other, double tolerance) const {
    if (isEmpty() || other.isEmpty()) return false;
    if (other.m_generators.empty()) return !containsDirection(other.m_axis.data(), tolerance);
    if (m_generators.empty()) return !other.containsDirection(m_axis.data(), tolerance);
    if (m_axis.maxAbs() < tolerance || other.m_axis.maxAbs() < tolerance) return false;

    // One more equation makes this cone's coefficients sum to 1, which rules out the zero vector.
    KxGeList<NmVector> columns = rays();
    // A shared direction is a combination of either cone's rays, so the difference of the two
    // combinations is zero; hence the other cone's rays enter negated, with 0 in the added row.
    for (NmVector& column : columns) column.append(1);
    for (const NmVector& ray : other.rays()) columns.emplace_back(nmNegated(ray)).append(0);
    NmVector target(m_axis.length());
    target.append(1);
    return !nmIsNonNegativeCombination(columns, target, 0, tolerance);
}

bool NmCone::isSeparated(const NmCone& other, double tolerance) const {
    return isDisjoint(other, tolerance) && isDisjoint(other.reversed(), tolerance);
}

bool nmTangentCone(const NmPointList& samples, int dimension, int first, int last, NmCone& cone) {
    constexpr double kSquareToAxis = 0.9999999;

    const KxGeList<NmVector> tangents = unitTangents(samples, dimension, first, last);
    NmMatrix axes(dimension);
    // An outer product is the same for a tangent and its opposite, so the axes ignore sense; the
    // sign is settled further down.
    for (const NmVector& tangent : tangents) axes.addOuterProduct(tangent);
    NmVector spreads;
    if (tangents.empty() || !axes.symmetricEigen(spreads)) return false;

    const int major = static_cast<int>(std::ranges::max_element(spreads) - spreads.begin());
    KxGeList<NmVector> halfWidths;
    for (int k = 1; k < dimension; ++k) {
        const NmVector minor = axes.column((major + k) % dimension);
        double sine = 0;
        for (const NmVector& tangent : tangents)
            sine = std::max(sine, std::abs(tangent.dot(minor)));
        if (sine > kSquareToAxis) {
            cone.clear();
            return false;
        }
        // Turns the sine into a tangent, the half-width at distance 1 along the axis: 0.6 becomes
        // 0.6 / 0.8 = 0.75. The limit above keeps the root from reaching zero.
        halfWidths.push_back(nmScaleVector(sine / std::sqrt(1 - sine * sine), minor));
    }

    cone.m_axis = axes.column(major);
    // An eigenvector may point either way, so the first tangent decides.
    if (tangents.front().dot(cone.m_axis) < 0) cone.m_axis.negate();
    cone.m_generators = halfWidths;
    // In space the generators are the diagonals of the rectangle of half-widths.
    if (cone.count() == NmCone::kMaxGenerators)
        cone.m_generators = {halfWidths[0] - halfWidths[1], halfWidths[0] + halfWidths[1]};
    // False here means that some tangent is square to the axis or runs against it; unlike the
    // earlier failures, this one leaves the computed cone in place.
    return std::ranges::all_of(
        tangents, [&](const NmVector& tangent) { return tangent.dot(cone.m_axis) > 0; });
}
