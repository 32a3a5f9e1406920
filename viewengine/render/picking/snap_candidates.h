#pragma once

// The geometry that object snap works on: what the pick device hit, as exact curves.

#include <memory>
#include <span>
#include <vector>

#include "geometry/foundation/entity.h"
#include "viewengine/include/picking.h"

struct SnapCandidate {
    int type;
    DwgEntId id;
    int ownerBlock;
    Mat4 entityToWorld;
    /// The ends of the segment or edge that was hit, in the entity's drawing.
    Vec3 start{}, end{};
    std::unique_ptr<KxGeEntity3d> curve = {};  ///< in world coordinates; may be null
};

/// While one lives, the pick device's hits are added to it.
class SnapCandidateList : public std::vector<SnapCandidate> {
public:
    SnapCandidateList();
    SnapCandidateList(const SnapCandidateList&) = delete;
    SnapCandidateList& operator=(const SnapCandidateList&) = delete;
    ~SnapCandidateList();
};

/// Takes the figure that the pick device has just hit. 0 when nothing is being collected.
int devSnapCollect(DevRecord* dev, DwgRecord* dwg, DwgEntId id, int type);

/// Adds the exact curve of a solid's edge. With an answer of 1 the list owns the curve.
int viewSnapListAdd(DevRecord* dev, DwgEntId id, int type, KxGeEntity3d* curve);

namespace tarvos {

/// Whether a snap is collecting on the device, and holds a candidate for each of `parts`
/// already: as an entity gives its first hit only, drawing them again adds nothing.
bool snapHoldsEvery(DevRecord& dev, std::span<const DwgEntId> parts);

/// The candidate's geometry in world coordinates, or null. Moves the drawing's walk.
std::unique_ptr<KxGeEntity3d> curveOf(DwgRecord* dwg, const SnapCandidate& candidate);

}  // namespace tarvos
