/*
 * Collects what a pick device hits as candidates for object snap. A SnapCandidateList puts itself
 * in activeList while it lives, and hits are appended to it as long as the device's capturing bit
 * is set. devSnapCollect turns a hit into a candidate: it reads the entity's record, settles type
 * and owner, copies the captured points and asks curveOf for the exact curve. viewSnapListAdd
 * takes a finished curve from its caller instead. Both pass over an entity that the list holds
 * already, apart from the exceptions in isWanted.
 */
#include "viewengine/render/picking/snap_candidates.h"

#include <algorithm>

#include "viewengine/model/entities/guards.h"
#include "viewengine/model/vector_operators.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/picking/pick_device.h"

using namespace tarvos;

namespace {

// These bits tell which captured points are current. They are cleared together after a hit, so
// that the points of one figure are not taken for those of the next.
constexpr uint32_t kHeldGeometry =
    DEV_SNAP_HOLDS_POINT | DEV_SNAP_HOLDS_SEGMENT | DEV_SNAP_HOLDS_QUAD;

// Not owned. One pointer serves all devices and has no lock, so collecting belongs to one thread
// at a time.
SnapCandidateList* activeList = nullptr;

// The functions that dereference activeList without a test of their own rely on this check having
// passed first.
bool isCollecting(const DevRecord* dev) {
    return activeList && dev && (dev->snap.state & DEV_SNAP_CAPTURING);
}

/// An entity gives its first hit only, unless it is an MLINE or the hit is forced.
bool isWanted(const SnapCandidate& candidate, bool isForced) {
    return isForced || candidate.type == DWG_ENT_MLINE ||
           std::ranges::find(*activeList, candidate.id, &SnapCandidate::id) == activeList->end();
}

void add(DwgRecord* dwg, SnapCandidate candidate, bool isForced) {
    // Tested before curveOf, so that a repeated hit costs no reading of the drawing.
    if (!isWanted(candidate, isForced)) return;
    // The curve is built from start, end, type and owner, so these must be final by now. A null
    // curve is stored too: it gives no snap points, but its id still counts as held.
    candidate.curve = curveOf(dwg, candidate);
    activeList->push_back(std::move(candidate));
}

// Edges are numbered from 1, and the last one closes the figure. With four corners, edge 2 runs
// from quad[1] to quad[2], and edge 4 from quad[3] to quad[4 % 4], which is quad[0]. On false the
// candidate keeps the points it had.
bool takeEdge(SnapCandidate& candidate, const DevSnapCapture& snap) {
    if (!(snap.state & DEV_SNAP_HOLDS_QUAD) || snap.edge < 1 || snap.edge > kQuadCorners)
        return false;
    candidate.start = snap.quad[snap.edge - 1];
    candidate.end = snap.quad[snap.edge % kQuadCorners];
    return true;
}

/// Gives a candidate the captured points that its type needs. False when it is no candidate.
bool takePoints(SnapCandidate& candidate, const DevSnapCapture& snap) {
    // The segment is the starting value for all types; takeEdge replaces it where a quad was hit.
    // A SHAPE uses the start as its position.
    candidate.start = snap.segmentStart;
    candidate.end = snap.segmentEnd;
    switch (candidate.type) {
        case DWG_ENT_LINE:
        case DWG_ENT_POLYLINE:
        case DWG_ENT_VIEWPORT:
        case DWG_ENT_MLINE:
        case DWG_ENT_LWPLINE:
            // Without a quad the captured segment stands. With one, the hit edge must be valid, or
            // the candidate is refused.
            return !(snap.state & DEV_SNAP_HOLDS_QUAD) || takeEdge(candidate, snap);
        case DWG_ENT_TRACE:
        case DWG_ENT_SOLID:
        case DWG_ENT_3DFACE:
            // These figures are known by their edges alone, so a hit without a quad gives no
            // candidate.
            return takeEdge(candidate, snap);
        case DWG_ENT_XLINE:
            // The infinite line is later laid through both captured points, so a segment has to be
            // held.
            return snap.state & DEV_SNAP_HOLDS_SEGMENT;
        case DWG_ENT_SHAPE:
        case DWG_ENT_SPLINE:
        case DWG_ENT_POINT:
        case DWG_ENT_CIRCLE:
        case DWG_ENT_TEXT:
        case DWG_ENT_ARC:
        case DWG_ENT_INSERT:
        case DWG_ENT_ATTDEF:
        case DWG_ENT_DIMENSION:
        case DWG_ENT_RAY:
        case DWG_ENT_MTEXT:
        case DWG_ENT_ELLIPSE:
            // Apart from SHAPE, the curves of these types come from the stored record, so no
            // captured geometry is required.
            return true;
        default:
            return false;
    }
}

/// Inside a container, a spline or an ellipse announces itself as the polyline that draws it.
int typeOfPart(const DevRecord& dev, int announced, int stored) {
    if (announced == DWG_ENT_POLYLINE && (dev.snap.state & DEV_SNAP_IN_SPLINE))
        return DWG_ENT_SPLINE;
    if (announced == DWG_ENT_ELLIPSE) return announced;
    const bool isDrawnAsPolyline =
        announced == DWG_ENT_POLYLINE && (dev.snap.state & DEV_SNAP_IN_ELLIPSE);
    const bool isStoredEllipse = stored == DWG_ENT_ELLIPSE;
    if (!isDrawnAsPolyline && !isStoredEllipse) return announced;
    // With full ACIS the stored type decides, without it the device's state does. A part announced
    // as a polyline but stored as an ellipse, with no ellipse bit in the state, becomes an ellipse
    // with ACIS and stays a polyline without.
    return (dwg_isUsingAcis() ? isStoredEllipse : isDrawnAsPolyline) ? DWG_ENT_ELLIPSE : announced;
}

// False means only that the record could not be read. A hit that yields no new candidate still
// answers true.
bool collect(DevRecord* dev, DwgRecord* dwg, DwgEntId id, int announcedType) {
    const auto& pick = localOf<PickDevLocal>(dev);
    const bool isForced = pick.flags & PICK_KEEP_EVERY_HIT;
    const WalkGuard walk(dwg);
    // The part is where the drawing's walk stands at the moment of the hit. It has to be noted
    // before dwgEntGoto moves the walk to the entity that was picked.
    const int partBlock = dwg->curBlock;
    const DwgEntId partId = dwg->curEntity;
    const int partType = ScopedEntity(dwg, partId).header.type;
    dwgEntGoto(dwg, pick.ownerBlock, id);
    const ScopedEntity record(dwg, id);
    if (record.status != DWG_OK) return false;

    const int type = record.header.type != DWG_ENT_NONE ? record.header.type : announcedType;
    SnapCandidate candidate{type, id, pick.ownerBlock, dev->map.entityToWorld};
    if (pick.flags & PICK_IN_CONTAINER) {
        // A hit inside a container also offers the container's insertion point. The identity
        // leaves that point as the record stores it, while the part below keeps the device's
        // transform.
        add(dwg, {DWG_ENT_INSERT, id, pick.ownerBlock, kIdentity}, isForced);
        // The segments of an MLINE have no entities of their own.
        candidate.type = type == DWG_ENT_MLINE ? type : typeOfPart(*dev, announcedType, partType);
        candidate.id = partId;
        const bool keepsOwner = candidate.type == DWG_ENT_XLINE || candidate.type == DWG_ENT_SPLINE;
        // curveOf goes to ownerBlock and id before it reads a record, so a part's id has to be
        // paired with the block it was found in.
        if (!keepsOwner) candidate.ownerBlock = partBlock;
    }
    if (takePoints(candidate, dev->snap)) add(dwg, std::move(candidate), isForced);
    return true;
}

}  // namespace

SnapCandidateList::SnapCandidateList() {
    activeList = this;
}

// Clears the pointer rather than bringing back an earlier list, so lists must not overlap in time.
SnapCandidateList::~SnapCandidateList() {
    activeList = nullptr;
}

int devSnapCollect(DevRecord* dev, DwgRecord* dwg, DwgEntId id, int type) {
    if (!isCollecting(dev) || !dwg) return 0;
    uint32_t& flags = localOf<PickDevLocal>(dev).flags;
    const bool awaitsExactCurve = flags & PICK_EXACT_CURVE_FOLLOWS;
    if (awaitsExactCurve) flags |= PICK_EXACT_CURVE_HIT;
    const bool isTaken = awaitsExactCurve || collect(dev, dwg, id, type);
    // Done after a failed or postponed hit as well, or the next figure would find points that are
    // not its own.
    dev->snap.state &= ~kHeldGeometry;
    return isTaken;
}

bool tarvos::snapHoldsEvery(DevRecord& dev, std::span<const DwgEntId> parts) {
    if (!isCollecting(&dev)) return false;
    // When repeated hits are kept, drawing the parts again would add candidates, so the answer has
    // to be false. An empty `parts` passes the test below and gives true.
    if (localOf<PickDevLocal>(&dev).flags & PICK_KEEP_EVERY_HIT) return false;
    return std::ranges::all_of(parts, [](DwgEntId part) {
        return std::ranges::find(*activeList, part, &SnapCandidate::id) != activeList->end();
    });
}

int viewSnapListAdd(DevRecord* dev, DwgEntId id, int type, KxGeEntity3d* curve) {
    if (!isCollecting(dev)) return 0;
    SnapCandidate candidate{type, id, 0, dev->map.entityToWorld};
    if (!isWanted(candidate, false)) return 0;
    // The curve changes hands only after emplace_back has succeeded. If that throws, or the
    // function returns 0 above, the curve still belongs to the caller.
    activeList->emplace_back(std::move(candidate)).curve.reset(curve);
    return 1;
}
