/*
 * Tests figures against the clip rectangle in place of drawing them, and lists the entities that
 * are hit. Beginning an entity writes its id into the current slot, lines and points collect bits
 * that say how it lies to the rectangle, and its end keeps the slot if the mode asks for one of
 * those bits. Containers are tested as a whole: their parts add bits, but only the outermost end
 * commits. Begin and end calls must therefore pair up, as the nesting counts rest on them.
 */
#include "viewengine/render/picking/pick_device.h"

#include <utility>

#include "viewengine/include/entities.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/picking/snap_candidates.h"
#include "viewengine/render/plane_geometry.h"

using namespace tarvos;

namespace {

constexpr uint32_t kCollectedBits = PICK_CROSSING | PICK_INSIDE | PICK_OUTSIDE;
/// The end of a segment that has only a start.
constexpr Vec3 kNoEnd{99999, 99999, 99999};

/// What these draw counts for the entity that holds them.
bool isPartOfAnother(int type) {
    return type == DWG_ENT_BLOCK || type == DWG_ENT_ATTRIB || type == DWG_ENT_SEQEND ||
           type == DWG_ENT_VERTEX;
}

bool isContainer(int type) {
    return type == DWG_ENT_INSERT || type == DWG_ENT_MLINE;
}

// These bits are set when the curve begins and cleared when it ends, so both calls must see the
// same type.
uint32_t curveStateOf(int type) {
    if (type == DWG_ENT_ELLIPSE) return DEV_SNAP_IN_ELLIPSE;
    return type == DWG_ENT_SPLINE ? DEV_SNAP_IN_SPLINE : 0;
}

// The id is written before anything is known of a hit. After a miss `stored` has not moved, and
// the next test overwrites the slot.
void startTest(PickDevLocal& pick, int block, DwgEntId id) {
    pick.ownerBlock = block;
    pick.ids[pick.stored] = id;
    pick.viewports[pick.stored] = pick.viewport;
    pick.flags &= ~kCollectedBits;
}

void devPickBeginEntity(DevRecord* dev, DwgRecord* dwg, const DwgEntRecord* record) {
    auto& pick = localOf<PickDevLocal>(dev);
    const uint8_t type = record->header.type;
    pick.drawing = dwg;
    dev->snap.entityType = type;
    dev->snap.state |= curveStateOf(type);
    if (isPartOfAnother(type)) return;

    int block = 0;
    DwgEntId id = 0;
    dwgEntCur(dwg, &block, &id);
    const bool isInContainer = pick.flags & PICK_IN_CONTAINER;
    if (isContainer(type) && pick.nesting == 0) {
        // An INSERT met in a block while a test runs belongs to the entity under test. It is only
        // counted, so that its end can be told from that of a container with a test of its own.
        if (block != DWG_ENTITY_SECTION && (pick.flags & PICK_TESTING)) {
            ++pick.openParts;
            return;
        }
        startTest(pick, block, id);
        pick.flags |= PICK_IN_CONTAINER;
        pick.nesting = 1;
        return;
    }
    // Every entity inside a container raises the count, and its end lowers it. An INSERT with one
    // LINE goes 1, 2, 1, 0, and the 0 marks the end of the INSERT itself.
    if (isInContainer && pick.nesting > 0) ++pick.nesting;
    if (block == DWG_ENTITY_SECTION || isInContainer) pick.flags |= PICK_TESTING;
    if (block != DWG_ENTITY_SECTION) {
        pick.flags |= PICK_IN_BLOCK;
    } else if (!isInContainer) {
        // Only an entity that stands directly in the entity section starts a test here. Parts keep
        // the id of their owner in the slot.
        startTest(pick, block, id);
    }
}

// Only a bit that the mode asks for makes a hit.
void commit(PickDevLocal& pick) {
    pick.flags &= ~PICK_TESTING;
    if (!(pick.flags & pick.mode & kCollectedBits)) return;
    // The slot stops at the last one, so that writing the next id stays inside the buffers, while
    // `hits` counts on. With a capacity of 3, the third hit leaves `stored` at 2 and makes `hits`
    // 3.
    if (pick.stored + 1 < pick.capacity) ++pick.stored;
    ++pick.hits;
    pick.flags &= ~kCollectedBits;
}

void devPickEndEntity(DevRecord* dev) {
    auto& pick = localOf<PickDevLocal>(dev);
    const int type = dev->lastEntityType;
    dev->snap.state &= ~curveStateOf(type);
    if (isPartOfAnother(type)) return;

    if ((pick.flags & PICK_IN_CONTAINER) && pick.nesting > 0) {
        if (--pick.nesting > 0) return;
        pick.flags &= ~PICK_IN_CONTAINER;
    }
    // The flag is read before it is cleared: a part of a block must not commit, since its owner is
    // still under test.
    const bool wasInBlock = pick.flags & PICK_IN_BLOCK;
    pick.flags &= ~PICK_IN_BLOCK;
    if (isContainer(type) && pick.openParts > 0) {
        --pick.openParts;
    } else if (isContainer(type)) {
        dev->lastEntityType = DWG_ENT_NONE;
        commit(pick);
    } else if (!wasInBlock) {
        commit(pick);
    }
}

// The id comes from the slot, so a part of a container is offered under the container's id.
void offerToSnap(DevRecord* dev) {
    const auto& pick = localOf<PickDevLocal>(dev);
    devSnapCollect(dev, pick.drawing, pick.ids[pick.stored], dev->snap.entityType);
}

void devPickMoveTo(DevRecord* dev, Vec2 point) {
    dev->attributes.position = point;
    DevSnapCapture& snap = dev->snap;
    // A segment or quadrilateral captured in advance already says what snap needs, and must not be
    // replaced by single points.
    if (snap.state & (DEV_SNAP_HOLDS_SEGMENT | DEV_SNAP_HOLDS_QUAD)) return;
    snap.segmentStart = snap.point;
    snap.segmentEnd = kNoEnd;
    snap.state |= DEV_SNAP_HOLDS_POINT;
}

// Builds the world segment that belongs to the present line. After a move to A, a line to B gives
// A to B, and a further line to C gives B to C.
void extendCapturedSegment(DevSnapCapture& snap) {
    if (!(snap.state & DEV_SNAP_HOLDS_POINT) || (snap.state & DEV_SNAP_HOLDS_SEGMENT)) return;
    if (snap.segmentEnd.x != kNoEnd.x) snap.segmentStart = snap.segmentEnd;
    snap.segmentEnd = snap.point;
}

void devPickLineTo(DevRecord* dev, Vec2 point) {
    auto& pick = localOf<PickDevLocal>(dev);
    // The pen moves even when nothing is under test, so that a later line starts from the right
    // place.
    Vec2 from = std::exchange(dev->attributes.position, point);
    if (!(pick.flags & PICK_TESTING)) return;
    const int fromCode = devOutcode(dev, from);
    const int toCode = devOutcode(dev, point);
    extendCapturedSegment(dev->snap);
    // A common bit means that both ends lie beyond the same edge, so no part of the line can be
    // inside.
    if (fromCode & toCode) {
        pick.flags |= PICK_OUTSIDE;
        dev->snap.state &= ~(DEV_SNAP_HOLDS_POINT | DEV_SNAP_HOLDS_SEGMENT);
    } else if (devClipLine(dev, from, point, fromCode, toCode)) {
        // With both codes 0 the line lies wholly inside. If it had to be clipped and something was
        // left, it crosses the edge.
        pick.flags |= (fromCode | toCode) == 0 ? PICK_INSIDE : PICK_CROSSING;
        offerToSnap(dev);
    }
}

void devPickPoint(DevRecord* dev, Vec2 point) {
    localOf<PickDevLocal>(dev).flags |= devOutcode(dev, point) == 0 ? PICK_INSIDE : PICK_OUTSIDE;
    offerToSnap(dev);
}

}  // namespace

int devPickInit(DevRecord* dev) {
    // The callbacks read the local block as a PickDevLocal, so a smaller one is turned down before
    // any operation is installed.
    if (dev->localSize < sizeof(PickDevLocal)) return DWG_ERR_ARGUMENT;
    DevOps& ops = dev->ops;
    // The shared figure operations go in first, and the assignments below replace those that
    // picking handles itself.
    shared::installFigureOps(ops);
    ops.setLocal = shared::setLocal;
    ops.setClip = shared::setClip;
    ops.resetClip = shared::resetClip;
    ops.setTextSize = shared::setTextSize;
    ops.setViewHandle = shared::setViewHandle;
    ops.setUserHandle = shared::setUserHandle;
    ops.moveTo = devPickMoveTo;
    ops.rawMoveTo = devPickMoveTo;
    ops.lineTo = devPickLineTo;
    ops.rawLineTo = devPickLineTo;
    ops.point = devPickPoint;
    ops.ray = devRaySegment;
    ops.xline = devRaySegment;
    ops.beginEntity = devPickBeginEntity;
    ops.endEntity = devPickEndEntity;
    dev->driverId = DEV_DRIVER_PICK;
    return DWG_OK;
}

// A mode that asks for what lies outside gets false, because there an entity off the clip is a hit
// and must be drawn to be found.
bool tarvos::pickCannotHit(const ViewRecord& view, const Box3& box) {
    if (view.dev->driverId != DEV_DRIVER_PICK ||
        (localOf<PickDevLocal>(view.dev).mode & PICK_OUTSIDE))
        return false;
    // One pixel of margin keeps an entity that lies just off the edge from being dropped too
    // early.
    const Rect2 pixels = inflated(projected(box, view.map->worldToPixel), 1);
    return !drect_intersect(&pixels, &view.dev->clip, nullptr);
}

bool tarvos::pickIsDecided(const ViewRecord& view) {
    DevRecord& dev = *view.dev;
    if (dev.driverId != DEV_DRIVER_PICK || (dev.snap.state & DEV_SNAP_CAPTURING)) return false;
    const auto& pick = localOf<PickDevLocal>(&dev);
    // The container's end counts it as a hit once any of the bits that the mode asks for is
    // collected, and its parts only ever add bits.
    const bool isInContainer = (pick.flags & PICK_IN_CONTAINER) && pick.nesting > 0;
    // A bit that the mode does not ask for settles nothing, and neither does a hit on an entity
    // outside a container.
    return isInContainer && (pick.flags & pick.mode & kCollectedBits) != 0;
}
