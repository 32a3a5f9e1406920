#pragma once

// Small questions about points, for those who turn graphics into entities.

#include <span>

#include "geometry/foundation/point3d.h"

using KxGiPoints = std::span<const KxGePoint3d>;

/// Whether more than two different points lie in one plane, and its unit normal.
bool kxgiPlanarNormal(KxGiPoints points, KxGeVector3d& normal);
/// The unit normal of the first three points; the z axis if they lie on a line or are fewer.
bool kxgiFirstPolygonNormal(KxGiPoints points, KxGeVector3d& normal);
/// The same, but not normalised, and left alone for fewer than three.
bool kxgiHasCorner(KxGiPoints points, KxGeVector3d& normal);
bool kxgiIsNonZeroVector(const KxGeVector3d& vector);
/// The height of the line through two points above a place. False for a line along z.
bool kxgiZOnLine(const KxGePoint3d& first, const KxGePoint3d& second, double x, double y,
                 double& z);
/// The angle of a vector in the entity coordinate system of a normal, within [0, 2 pi).
double kxgiAngleInPlane(const KxGeVector3d& vector, const KxGeVector3d& normal);
