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

/// As kxdbUpdateUcsTransforms left them.
const KxDbUcsTransforms& kxdbUcsTransforms();

/// Recomputes them from the legacy engine's UCS of the current space.
void kxdbUpdateUcsTransforms();

inline KxGePoint3d kxdbWcsToUcsPlanePoint(const KxGePoint3d& point) {
    return kxdbUcsTransforms().worldToPlane * point;
}

inline KxGePoint3d kxdbEcsToUcsPoint(const KxGePoint3d& point) {
    return kxdbUcsTransforms().planeToUcs * point;
}

inline KxGePoint3d kxdbUcsToEcsPoint(const KxGePoint3d& point) {
    return kxdbUcsTransforms().ucsToPlane * point;
}

inline KxGeVector3d kxdbUcsToEcsVector(const KxGeVector3d& vector) {
    return kxdbUcsTransforms().ucsToPlane * vector;
}

/// A point of the world in the coordinates of the UCS.
inline KxGePoint3d kxdbXformInsertionBase(const KxGePoint3d& point) {
    return kxdbEcsToUcsPoint(kxdbWcsToUcsPlanePoint(point));
}
