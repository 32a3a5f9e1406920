#pragma once

// Builds solids and regions for tests and sample drawings; nothing in the program makes them. The
// entities that these answer are new and not in a drawing; they own their bodies.

#include <memory>

#include "geometry/foundation/point3d.h"

class KxDb3dSolid;
class KxDbRegion;

namespace solids {

/// Null when the modeler cannot be loaded or refuses the shape.
std::unique_ptr<KxDb3dSolid> box(const KxGePoint3d& low, const KxGePoint3d& high);
/// Upright on its base.
std::unique_ptr<KxDb3dSolid> cylinder(const KxGePoint3d& base, double radius, double height);
std::unique_ptr<KxDb3dSolid> cone(const KxGePoint3d& base, double baseRadius, double topRadius,
                                  double height);
std::unique_ptr<KxDb3dSolid> sphere(const KxGePoint3d& centre, double radius);
/// Lying in a plane of constant z.
std::unique_ptr<KxDb3dSolid> torus(const KxGePoint3d& centre, double majorRadius,
                                   double minorRadius);
/// A block with a round hole through it, upright.
std::unique_ptr<KxDb3dSolid> blockWithHole(const KxGePoint3d& low, const KxGePoint3d& high,
                                           const KxGePoint3d& holeCentre, double holeRadius);
/// A flat plate in a plane of constant z, with a round hole when the radius is positive.
std::unique_ptr<KxDbRegion> plate(const KxGePoint3d& low, const KxGePoint3d& high,
                                  const KxGePoint3d& holeCentre, double holeRadius);

}  // namespace solids
