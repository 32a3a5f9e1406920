#pragma once

// Between the world, the entity coordinate system (ECS) of the current UCS's plane, and that UCS.

#include "database/core/legacy/legacy_xform.h"

struct KxDbUcsTransforms {
    KxDbXform worldToPlane;
    KxDbXform planeToWorld;
    KxDbXform ucsToPlane;
    KxDbXform planeToUcs;
    /// Of the UCS's x axis in its plane.
    double rotationAngle = 0;
};

class KxDbLegacyContext;

/// As kxdbUpdateUcsTransforms left them in the context.
const KxDbUcsTransforms& kxdbUcsTransforms(KxDbLegacyContext& context);
/// Recomputes them from the UCS of the current space of the context's drawing.
void kxdbUpdateUcsTransforms(KxDbLegacyContext& context);

inline KxGePoint3d kxdbWcsToUcsPlanePoint(const KxDbUcsTransforms& transforms,
                                          const KxGePoint3d& point) {
    return transforms.worldToPlane * point;
}

inline KxGePoint3d kxdbEcsToUcsPoint(const KxDbUcsTransforms& transforms,
                                     const KxGePoint3d& point) {
    return transforms.planeToUcs * point;
}

inline KxGePoint3d kxdbUcsToEcsPoint(const KxDbUcsTransforms& transforms,
                                     const KxGePoint3d& point) {
    return transforms.ucsToPlane * point;
}

inline KxGeVector3d kxdbUcsToEcsVector(const KxDbUcsTransforms& transforms,
                                       const KxGeVector3d& vector) {
    return transforms.ucsToPlane * vector;
}

/// A point of the world in the coordinates of the UCS.
inline KxGePoint3d kxdbXformInsertionBase(const KxDbUcsTransforms& transforms,
                                          const KxGePoint3d& point) {
    return kxdbEcsToUcsPoint(transforms, kxdbWcsToUcsPlanePoint(transforms, point));
}
