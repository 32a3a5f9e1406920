#pragma once

// Angles that are measured in the entity coordinate system of a normal.

#include "database/core/legacy_math.h"
#include "database/include/entity_coordinates.h"

/// The unit vector of an angle, in world coordinates.
inline KxGeVector3d kxdbPlaneDirection(double angle, const KxGeVector3d& normal) {
    KxGePoint3d point(std::cos(angle), std::sin(angle), 0);
    return kxdbPointEcs2Wcs(normal, point).asVector();
}

/// The angle of a world vector, within [0, 2 pi).
inline double kxdbPlaneAngle(const KxGeVector3d& direction, const KxGeVector3d& normal) {
    KxGePoint3d point = KxGePoint3d::kOrigin + direction;
    return kxdbAngle2d(KxGePoint3d::kOrigin, kxdbPointWcs2Ecs(normal, point));
}

inline double kxdbTransformPlaneAngle(const KxGeMatrix3d& xform, double angle,
                                      const KxGeVector3d& oldNormal,
                                      const KxGeVector3d& newNormal) {
    return kxdbPlaneAngle(xform * kxdbPlaneDirection(angle, oldNormal), newNormal);
}
