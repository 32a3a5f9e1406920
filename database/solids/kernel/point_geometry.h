#pragma once

#include <span>

#include "database/include/db_types.h"
#include "database/solids/kernel/native.h"

/// With fewer than three points the answer is kLinear, and nothing is written.
KxDb::Planarity pointSetPlanarity(std::span<const KxGePoint3d> points, KxGePoint3d& base,
                                  KxGeVector3d& normal);

enum class KxDbLineKind { kLine, kRay, kSegment };

/// False when the line through the two points, which must differ, misses the box.
bool clipLineToBox(const KxGePoint3d& from, const KxGePoint3d& to, const KxGePoint3d& minimum,
                   const KxGePoint3d& maximum, KxGePoint3d& start, KxGePoint3d& end,
                   KxDbLineKind kind);

/// From 0 to 2 pi, counter-clockwise about the axis.
double signedAngleAbout(const KxGeVector3d& axis, const KxGeVector3d& from, const KxGeVector3d& to);
double normalizeAngle(double angle);
double clampedAcos(double cosine);
