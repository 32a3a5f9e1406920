/*
 * Gives names to the group numbers under which a hatch's data stands in a DXF file, each as a
 * fixed offset from a base group that the shared codes define. The base tells the kind of value a
 * group carries: a point, a real, an angle, a short or long integer, or a pointer. Constants with
 * equal values cannot both be case labels of one switch, so code that handles these groups has to
 * know which part of the hatch it is in.
 */
#pragma once

// The DXF groups of a hatch's own class, which its filing and the file reader's straight road
// share. Several groups mean one thing in one place and another in another.

#include "database/include/dxf_codes.h"

namespace KxDbHatchGroup {

// The elevation is filed as a point, not as a real, and has the same number as the points of the
// loops.
inline constexpr int kElevationGroup = KxDb::kDxfPoint;
inline constexpr int kPointGroup = KxDb::kDxfPoint;
inline constexpr int kSecondPointGroup = KxDb::kDxfPoint + 1;
inline constexpr int kNormalGroup = KxDb::kDxfNormal;
inline constexpr int kNameGroup = KxDb::kDxfName;
inline constexpr int kSolidGroup = KxDb::kDxfInt16;
inline constexpr int kAssociativeGroup = KxDb::kDxfInt16 + 1;
// The same number as the edge type below: a polyline loop has the flag here, a loop of edges the
// type of an edge.
inline constexpr int kHasBulgesGroup = KxDb::kDxfInt16 + 2;
inline constexpr int kEdgeTypeGroup = KxDb::kDxfInt16 + 2;
// Closed, counter-clockwise and rational all have offset 3, so the kind of loop or edge being read
// decides which flag it is.
inline constexpr int kClosedGroup = KxDb::kDxfInt16 + 3;
inline constexpr int kCounterClockwiseGroup = KxDb::kDxfInt16 + 3;
inline constexpr int kRationalGroup = KxDb::kDxfInt16 + 3;
inline constexpr int kPeriodicGroup = KxDb::kDxfInt16 + 4;
inline constexpr int kStyleGroup = KxDb::kDxfInt16 + 5;
inline constexpr int kPatternTypeGroup = KxDb::kDxfInt16 + 6;
// A 16-bit integer like its neighbours, not a real, whatever the name suggests.
inline constexpr int kDoubleGroup = KxDb::kDxfInt16 + 7;
inline constexpr int kPatternLineCountGroup = KxDb::kDxfInt16 + 8;
inline constexpr int kDashCountGroup = KxDb::kDxfInt16 + 9;
inline constexpr int kLoopCountGroup = KxDb::kDxfInt32 + 1;
inline constexpr int kLoopTypeGroup = KxDb::kDxfInt32 + 2;
inline constexpr int kVertexCountGroup = KxDb::kDxfInt32 + 3;
inline constexpr int kEdgeCountGroup = KxDb::kDxfInt32 + 3;
inline constexpr int kDegreeGroup = KxDb::kDxfInt32 + 4;
inline constexpr int kKnotCountGroup = KxDb::kDxfInt32 + 5;
inline constexpr int kControlPointCountGroup = KxDb::kDxfInt32 + 6;
inline constexpr int kIdCountGroup = KxDb::kDxfInt32 + 7;
inline constexpr int kSeedCountGroup = KxDb::kDxfInt32 + 8;
inline constexpr int kRadiusGroup = KxDb::kDxfReal;
inline constexpr int kRatioGroup = KxDb::kDxfReal;
inline constexpr int kKnotGroup = KxDb::kDxfReal;
inline constexpr int kScaleGroup = KxDb::kDxfReal + 1;
inline constexpr int kBulgeGroup = KxDb::kDxfReal + 2;
inline constexpr int kWeightGroup = KxDb::kDxfReal + 2;
inline constexpr int kBaseXGroup = KxDb::kDxfReal + 3;
inline constexpr int kBaseYGroup = KxDb::kDxfReal + 4;
inline constexpr int kOffsetXGroup = KxDb::kDxfReal + 5;
inline constexpr int kOffsetYGroup = KxDb::kDxfReal + 6;
inline constexpr int kPixelSizeGroup = KxDb::kDxfReal + 7;
// Offset 8 is left out, so these offsets must not be renumbered as an unbroken run.
inline constexpr int kDashGroup = KxDb::kDxfReal + 9;
inline constexpr int kStartAngleGroup = KxDb::kDxfAngle;
inline constexpr int kEndAngleGroup = KxDb::kDxfAngle + 1;
inline constexpr int kPatternAngleGroup = KxDb::kDxfAngle + 2;
inline constexpr int kLineAngleGroup = KxDb::kDxfAngle + 3;
inline constexpr int kBoundaryGroup = KxDb::kDxfSoftPointer;

}  // namespace KxDbHatchGroup
