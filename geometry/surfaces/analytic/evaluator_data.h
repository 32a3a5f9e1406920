#pragma once

#include <cstdint>

#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"
#include "geometry/surfaces/point_on_surface_data.h"

// What cone, cylinder, sphere and torus keep in an evaluation record: a copy of their frame and
// radii, placed once by the record's transform, so that later evaluations of the record only take
// sines, cosines and sums. The record's holder owns the object and deletes it when the record's
// cached evaluation is dropped; the surface's own changes reach it that way.

/// The bit of `flags` below that copies the surface's reversed-normal flag. A transform that
/// mirrors toggles it in the copy.
inline constexpr uint16_t kKxGeEvalNormalReversed = 0x1;

class KxGeEvaluatorDataCone : public KxGeEvaluatorDataSurface {
public:
    ~KxGeEvaluatorDataCone() override = default;

    double baseRadius = 0;
    double paramRadius = 0;
    KxGePoint3d center;
    KxGeVector3d axis;
    KxGeVector3d refAxis;
    KxGeVector3d thirdAxis;
    uint16_t flags = 0;
};

class KxGeEvaluatorDataCylinder : public KxGeEvaluatorDataSurface {
public:
    ~KxGeEvaluatorDataCylinder() override = default;

    KxGePoint3d center;
    KxGeVector3d axis;
    KxGeVector3d refAxis;
    KxGeVector3d thirdAxis;
    double radius = 0;
    double paramRadius = 0;
    uint16_t flags = 0;
};

class KxGeEvaluatorDataSphere : public KxGeEvaluatorDataSurface {
public:
    ~KxGeEvaluatorDataSphere() override = default;

    KxGePoint3d center;
    /// The north axis.
    KxGeVector3d axis;
    KxGeVector3d refAxis;
    KxGeVector3d thirdAxis;
    double radius = 0;
    uint16_t flags = 0;
};

class KxGeEvaluatorDataTorus : public KxGeEvaluatorDataSurface {
public:
    ~KxGeEvaluatorDataTorus() override = default;

    KxGePoint3d center;
    KxGeVector3d axis;
    KxGeVector3d refAxis;
    KxGeVector3d thirdAxis;
    double minorRadius = 0;
    double majorRadius = 0;
    uint16_t flags = 0;
};
