/*
 * Keeps colours and spline fit data attached to kernel entities, and compares planes. The kernel
 * calls the overrides when an owner is copied, split, merged, transformed, saved or restored. For
 * restoring, it first makes an empty attribute through a factory registered here and then lets it
 * read its values, so registration has to come before any restore. Reading must follow the order
 * of writing, since the values carry no names.
 */
#include "modeler/attributes.h"

#include <cmath>

#include "modeler/module_state.h"

namespace modeler {

namespace {

// A tangent that was not given stays zero through a transform.
constexpr double kGivenTangent = 1e-7;
// A cosine of 0.999999 allows about 0.08 degrees between two normals.
constexpr double kParallel = 0.999999;
constexpr double kOnPlane = 1e-7;

bool readPosition(kxil::attrib_reader& reader, kxil::position& point) {
    return reader.read_real(point.x) && reader.read_real(point.y) && reader.read_real(point.z);
}

bool readVector(kxil::attrib_reader& reader, kxil::vector& v) {
    return reader.read_real(v.x) && reader.read_real(v.y) && reader.read_real(v.z);
}

void writeTriple(kxil::attrib_writer& writer, double x, double y, double z) {
    writer.write_real(x);
    writer.write_real(y);
    writer.write_real(z);
}

// One component above the limit is enough. A vector such as (0, 0, 5e-8) counts as not given.
bool isGiven(const kxil::vector& v) {
    return std::abs(v.x) > kGivenTangent || std::abs(v.y) > kGivenTangent ||
           std::abs(v.z) > kGivenTangent;
}

}  // namespace

std::unique_ptr<kxil::ATTRIB> KorvAttrib::copy() const {
    return std::make_unique<KorvAttrib>();
}

std::unique_ptr<kxil::ATTRIB> KorvColorAttrib::copy() const {
    return std::make_unique<KorvColorAttrib>(m_color);
}

void KorvColorAttrib::save(kxil::attrib_writer& writer) const {
    writer.write_int(m_color);
}

// The reader delivers 64 bits, so a value that does not fit the 32-bit member is refused rather
// than cut off. The old colour stays when this fails.
bool KorvColorAttrib::restore(kxil::attrib_reader& reader) {
    int64_t color = 0;
    if (!reader.read_int(color) || color < INT32_MIN || color > INT32_MAX) return false;
    m_color = static_cast<int32_t>(color);
    return true;
}

// The new piece gets an attribute of its own with the same colour; this one stays with its owner.
void KorvColorAttrib::split_owner(kxil::ENTITY* piece) {
    if (piece) piece->add_attrib(std::make_unique<KorvColorAttrib>(m_color));
}

// Hands this very attribute over to the other entity, but only when deleting is set and the other
// has no colour yet. A colour already there wins, so an entity does not end up with two.
void KorvColorAttrib::merge_owner(kxil::ENTITY* other, bool deleting) {
    if (!deleting || !other || other->find_attrib(kTypeName)) return;
    other->add_attrib(owner()->unhook_attrib(this));
}

KorvSplineDataAttrib::KorvSplineDataAttrib(std::vector<kxil::position> points,
                                           const std::array<kxil::vector, 2>& tangents,
                                           double tolerance)
    : m_points(std::move(points)), m_tangents(tangents), m_tolerance(tolerance) {}

std::unique_ptr<kxil::ATTRIB> KorvSplineDataAttrib::copy() const {
    return std::make_unique<KorvSplineDataAttrib>(m_points, m_tangents, m_tolerance);
}

// Writes the count, three reals for each point, three for each of the two tangents, then the
// tolerance. With 4 points that is one integer and 12 + 6 + 1 = 19 reals. A change here needs the
// same change in restore.
void KorvSplineDataAttrib::save(kxil::attrib_writer& writer) const {
    writer.write_int(fitPointCount());
    for (const kxil::position& point : m_points) writeTriple(writer, point.x, point.y, point.z);
    for (const kxil::vector& tangent : m_tangents)
        writeTriple(writer, tangent.x, tangent.y, tangent.z);
    writer.write_real(m_tolerance);
}

// Returns false at the first value that cannot be read. What was read up to then stays in the
// members, so the object is of no use after a failure.
bool KorvSplineDataAttrib::restore(kxil::attrib_reader& reader) {
    // A count is bounded by what a text can hold; more is damage.
    constexpr int64_t kMostFitPoints = 1 << 20;
    int64_t count = 0;
    if (!reader.read_int(count) || count > kMostFitPoints) return false;
    // A negative count is treated like zero and leaves no points; the tangents and tolerance are
    // still read.
    m_points.assign(count > 0 ? static_cast<size_t>(count) : 0, {});
    for (kxil::position& point : m_points) {
        if (!readPosition(reader, point)) return false;
    }
    return readVector(reader, m_tangents[0]) && readVector(reader, m_tangents[1]) &&
           reader.read_real(m_tolerance);
}

// Points take the whole transform, while tangents are directions and go through the vector form.
void KorvSplineDataAttrib::trans_owner(const kxil::transf& transform) {
    for (kxil::position& point : m_points) point = transform.apply(point);
    for (kxil::vector& tangent : m_tangents) {
        if (isGiven(tangent)) tangent = transform.applyToVector(tangent);
    }
}

// The index must lie within the existing points, as nothing is checked or grown here. It is
// returned unchanged.
int KorvSplineDataAttrib::setFitPoint(int index, const kxil::position& point) {
    m_points[index] = point;
    return index;
}

int KorvSplineDataAttrib::setTangent(int index, const kxil::vector& tangent) {
    m_tangents[index] = tangent;
    return index;
}

void KorvSplineDataAttrib::copyFitData(const KorvSplineDataAttrib& other) {
    if (&other == this) return;
    m_points = other.m_points;
    m_tangents = other.m_tangents;
    m_tolerance = other.m_tolerance;
}

// Each factory makes a default object, which restore then fills. A class added here must also be
// added to unregisterAttributeClasses.
void registerAttributeClasses() {
    kxil::register_attrib_class(KorvColorAttrib::kTypeName, []() -> std::unique_ptr<kxil::ATTRIB> {
        return std::make_unique<KorvColorAttrib>();
    });
    kxil::register_attrib_class(KorvAttrib::kTypeName, []() -> std::unique_ptr<kxil::ATTRIB> {
        return std::make_unique<KorvAttrib>();
    });
    kxil::register_attrib_class(
        KorvSplineDataAttrib::kTypeName,
        []() -> std::unique_ptr<kxil::ATTRIB> { return std::make_unique<KorvSplineDataAttrib>(); });
}

void unregisterAttributeClasses() {
    kxil::unregister_attrib_class(KorvColorAttrib::kTypeName);
    kxil::unregister_attrib_class(KorvAttrib::kTypeName);
    kxil::unregister_attrib_class(KorvSplineDataAttrib::kTypeName);
}

// Returns 1 for the same plane facing the same way, -1 for the same plane facing the opposite way,
// and 0 for different planes. Normals must have unit length for the cosine and distances to hold.
// Example: normals (0,0,1) and (0,0,-1) with roots (0,0,0) and (5,2,0) give a cosine of -1 and
// distances of 0, so the result is -1; moving one root to z = 1 gives 0.
int modelerComparePlanes(const kxil::plane_data& a, const kxil::plane_data& b) {
    const auto dot = [](const kxil::vector& u, const kxil::vector& v) {
        return u.x * v.x + u.y * v.y + u.z * v.z;
    };
    const auto distance = [&](const kxil::position& p, const kxil::plane_data& plane) {
        const kxil::vector offset{p.x - plane.root.x, p.y - plane.root.y, p.z - plane.root.z};
        return std::abs(dot(offset, plane.normal));
    };
    const double cosine = dot(a.normal, b.normal);
    if (std::abs(cosine) <= kParallel) return 0;
    // Measured both ways, because the normals may differ slightly and a distant root then lies off
    // one plane more than off the other.
    if (distance(b.root, a) > kOnPlane || distance(a.root, b) > kOnPlane) return 0;
    return cosine > 0 ? 1 : -1;
}

// Leaves color alone when it returns false, so callers can put their default in it first and
// ignore the result.
bool colorOf(const kxil::ENTITY* entity, int& color) {
    if (!entity) return false;
    // The cast relies on the name "color" being used for this class alone.
    const auto* attribute =
        static_cast<const KorvColorAttrib*>(entity->find_attrib(KorvColorAttrib::kTypeName));
    if (!attribute) return false;
    color = attribute->color();
    return true;
}

}  // namespace modeler
