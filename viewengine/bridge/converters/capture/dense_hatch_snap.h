#pragma once

#include "geometry/foundation/values.h"
#include "viewengine/include/view.h"

class KxDbHatch;

/// On a pick device that captures for object snap, offers what a hatch whose lines lie too close
/// to be told apart offers when it is drawn line by line, without making its lines: the sides of
/// the area that the lines cover (`inPlane` and `faces`, as `KxDbHatch::getPatternArea` gives
/// them), whose corners are the loops' corners, and, of each family that `families` lists, lines
/// at most half a pixel apart across the pick's clip, each cut where the area ends as the hatch's
/// own lines are. The caller has begun the hatch on the device.
void offerDenseHatchToSnap(ViewRecord& view, const KxDbHatch& hatch, const KxGeIntArray& families,
                           const KxGePoint2dArray& inPlane, const KxGeIntArray& faces);
