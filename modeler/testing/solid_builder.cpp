/*
 * Makes kernel bodies and wraps them in entities. Each builder follows one path: convert the
 * points with at, let a kxil call fill a body pointer that starts null, then pass the outcome and
 * the body to around. That function either moves the body into a new entity or deletes it, so a
 * builder never has to clean up and answers null on failure.
 */
#include "modeler/testing/solid_builder.h"

#include "database/include/region.h"
#include "database/include/solid_3d.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "modeler/kernel/kxil.h"

namespace solids {

namespace {

kxil::position at(const KxGePoint3d& point) {
    return {point.x, point.y, point.z};
}

/// The entity of the body, or null, deleting the body, when it refuses it.
template <class Entity>
std::unique_ptr<Entity> around(kxil::outcome made, kxil::BODY* body) {
    // The outcome comes first, but a good body is also given up when the modeler is not available
    // to the entities.
    if (!made.ok() || !kxdbIsModelerAvailable()) {
        // A failed call may leave the pointer null, and then there is nothing to delete.
        if (body) kxil::api_del_entity(body);
        return nullptr;
    }
    auto entity = std::make_unique<Entity>();
    // Until setBody succeeds the body still belongs to this function. Afterwards the entity owns
    // it, and deleting it here would free it twice.
    if (entity->setBody(body) != Ozra::eOk) {
        kxil::api_del_entity(body);
        return nullptr;
    }
    return entity;
}

}  // namespace

std::unique_ptr<KxDb3dSolid> box(const KxGePoint3d& low, const KxGePoint3d& high) {
    kxil::BODY* body = nullptr;
    const kxil::outcome made = kxil::api_make_cuboid(at(low), at(high), body);
    return around<KxDb3dSolid>(made, body);
}

std::unique_ptr<KxDb3dSolid> cylinder(const KxGePoint3d& base, double radius, double height) {
    kxil::BODY* body = nullptr;
    const kxil::outcome made = kxil::api_make_cylinder(at(base), radius, height, body);
    return around<KxDb3dSolid>(made, body);
}

std::unique_ptr<KxDb3dSolid> cone(const KxGePoint3d& base, double baseRadius, double topRadius,
                                  double height) {
    kxil::BODY* body = nullptr;
    const kxil::outcome made = kxil::api_make_cone(at(base), baseRadius, topRadius, height, body);
    return around<KxDb3dSolid>(made, body);
}

std::unique_ptr<KxDb3dSolid> sphere(const KxGePoint3d& centre, double radius) {
    kxil::BODY* body = nullptr;
    const kxil::outcome made = kxil::api_make_sphere(at(centre), radius, body);
    return around<KxDb3dSolid>(made, body);
}

std::unique_ptr<KxDb3dSolid> torus(const KxGePoint3d& centre, double majorRadius,
                                   double minorRadius) {
    kxil::BODY* body = nullptr;
    const kxil::outcome made = kxil::api_make_torus(at(centre), majorRadius, minorRadius, body);
    return around<KxDb3dSolid>(made, body);
}

std::unique_ptr<KxDb3dSolid> blockWithHole(const KxGePoint3d& low, const KxGePoint3d& high,
                                           const KxGePoint3d& holeCentre, double holeRadius) {
    kxil::BODY* body = nullptr;
    const kxil::outcome made =
        kxil::api_make_block_with_hole(at(low), at(high), at(holeCentre), holeRadius, body);
    return around<KxDb3dSolid>(made, body);
}

std::unique_ptr<KxDbRegion> plate(const KxGePoint3d& low, const KxGePoint3d& high,
                                  const KxGePoint3d& holeCentre, double holeRadius) {
    kxil::BODY* body = nullptr;
    // Takes the same path as the solids, but the body goes into a region.
    const kxil::outcome made =
        kxil::api_make_plate(at(low), at(high), at(holeCentre), holeRadius, body);
    return around<KxDbRegion>(made, body);
}

}  // namespace solids
