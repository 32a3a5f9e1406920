#pragma once

#include <vector>

#include "viewengine/render/picking/snap_candidates.h"

using SnapPointList = std::vector<Vec3>;

/// The points that a set of SnapModes gives on the candidates. `reference` may be null.
SnapPointList snapPointsCompute(const ViewRecord* view, const SnapCandidateList& candidates,
                                int mode, const Vec3& cursor, const Vec3* reference);

/// Takes the point nearest to the cursor in pixels; of equals, the last. 0 when there is none.
int snapChooseNearest(const ViewRecord* view, const SnapPointList& points, const Vec3& cursor,
                      Vec3* point, Vec2* pixel);
