#pragma once

// Between world coordinates and the entity coordinate system (ECS) of a normal, whose origin is the
// world's and whose axes follow from the arbitrary-axis rule.

#include "geometry/foundation/matrix3d.h"

/// The arrays may be the same. Points and vectors convert alike, and the answer is always true.
bool kxdbWcs2Ecs(const double point[3], double result[3], const double normal[3], bool isVector);
bool kxdbEcs2Wcs(const double point[3], double result[3], const double normal[3], bool isVector);

/// These change the point in place, and answer it.
KxGePoint3d& kxdbPointEcs2Wcs(const KxGeVector3d& normal, KxGePoint3d& point);
KxGePoint3d& kxdbPointWcs2Ecs(const KxGeVector3d& normal, KxGePoint3d& point);

/// The transformed normal, of unit length; the old one when the matrix collapses it.
KxGeVector3d kxdbTransformNormal(const KxGeMatrix3d& xform, const KxGeVector3d& normal);
/// A length times the matrix's scale along x.
double kxdbScaleByMatrix(const KxGeMatrix3d& xform, double value);
