/*
 * Creates, drives and frees output devices through the table of operations that a driver fills in.
 * devNew allocates the record with the local block right behind it, lets the driver initialize it,
 * fills the gaps in the table and then opens the device through devReset. The other calls check
 * for a null device and pass on to a slot or a field. Most slots are called without a test, which
 * relies on the gaps having been filled. The snap functions keep the last geometry captured in the
 * record.
 */
#include "viewengine/include/device.h"

#include <algorithm>
#include <span>
#include <utility>

#include "viewengine/include/memory.h"
#include "viewengine/render/devices/shared_ops.h"

namespace {

template <class... Slots>
void idleIfEmpty(Slots&... slots) {
    const auto fill = [](auto& slot) {
        if (!slot) slot = devNoOp;
    };
    (fill(slots), ...);
}

/// All but setFont, beginEntity, endEntity and filledContours, whose absence means something. An
/// empty strokes or line slot answers with the table's moves and lines.
void fillEmptySlots(DevOps& ops) {
    idleIfEmpty(ops.spare, ops.close, ops.open, ops.clear, ops.begin, ops.end, ops.setLocal,
                ops.setClip, ops.resetClip, ops.setPaletteEntry, ops.resetAttributes, ops.setColor,
                ops.setBackground, ops.setLineWidth, ops.setLinetype, ops.setLineStyle,
                ops.setDrawMode, ops.getAttributes, ops.setAttributes, ops.getPaletteEntry,
                ops.setColorWidth, ops.setColorStyle, ops.moveTo, ops.lineTo, ops.rawMoveTo,
                ops.rawLineTo, ops.point, ops.polyline, ops.polygon, ops.quadOutline, ops.quadFill,
                ops.ray, ops.xline, ops.setHatchStyle, ops.hatchFill, ops.frameRect, ops.fillRect,
                ops.invertRect, ops.eraseRect, ops.circle, ops.arc, ops.deviceText, ops.deviceText2,
                ops.setTextAlign, ops.setTextSize, ops.setTextColor, ops.flush, ops.setWindowSize,
                ops.drawImage, ops.setViewHandle, ops.setUserHandle, ops.dlExtra);
    if (!ops.strokes) ops.strokes = devStrokesAsMoves;
    if (!ops.line) ops.line = devLineAsMoves;
}

// The driver's state has to go first, as its pointer lives in the record. The local block is part
// of the record's own allocation and goes with it.
void release(DevRecord* dev) {
    globalMemFree(dev->driverState);
    globalMemFree(dev);
}

/// Runs one operation between begin and end, and answers what end does.
template <class Slot, class... Arguments>
int runAlone(DevRecord* dev, Slot DevOps::*slot, Arguments... arguments) {
    dev->ops.begin(dev);
    (dev->ops.*slot)(dev, arguments...);
    // What the operation itself returns is dropped, so an operation with a result of interest
    // cannot go through here; devGetPalette makes its three calls itself.
    return dev->ops.end(dev);
}

/// Notes what the device will hold from now on. False when it is not capturing.
bool startCapture(DevRecord* dev, DevSnapState held) {
    if (!dev || !(dev->snap.state & DEV_SNAP_CAPTURING)) return false;
    // Clears all three kinds before setting one, so the record holds only the latest capture. The
    // capturing bit stays, and a later call may replace what is held.
    dev->snap.state &= ~(DEV_SNAP_HOLDS_POINT | DEV_SNAP_HOLDS_SEGMENT | DEV_SNAP_HOLDS_QUAD);
    dev->snap.state |= held;
    return true;
}

}  // namespace

DevRecord* devNew(DevDriverInit init, const void* local, size_t localSize) {
    if (!init) return nullptr;
    auto* dev = static_cast<DevRecord*>(globalMemAlloc(sizeof(DevRecord) + localSize));
    if (!dev) return nullptr;
    // Set before `init` runs, so the driver can already read it there.
    dev->localSize = localSize;
    if (init(dev) == DWG_OK) {
        // Must come before devReset, which calls setLocal, begin, open and end without testing
        // them.
        fillEmptySlots(dev->ops);
        if (devReset(dev, local, localSize) == DWG_OK) return dev;
    }
    // Also reached when opening fails. The driver's close is not called on this path; only the
    // memory is given back.
    release(dev);
    return nullptr;
}

int devFree(DevRecord* dev) {
    if (!dev) return DWG_ERR_ARGUMENT;
    // Closing comes before the release, while the driver can still reach its state and the record.
    dev->ops.close(dev);
    release(dev);
    return DWG_OK;
}

int devReset(DevRecord* dev, const void* local, size_t localSize) {
    if (!dev) return DWG_ERR_ARGUMENT;
    // The local data is handed over before the device is opened, so `open` can already work with
    // it.
    dev->ops.setLocal(dev, local, localSize);
    dev->ops.begin(dev);
    if (dev->ops.open(dev) != DWG_OK) return DWG_FAILED;
    dev->ops.end(dev);
    return DWG_OK;
}

int devClear(DevRecord* dev) {
    if (!dev) return DWG_ERR_ARGUMENT;
    runAlone(dev, &DevOps::clear);
    return DWG_OK;
}

MapRecord* devGetMap(DevRecord* dev) {
    return dev ? &dev->map : nullptr;
}

void* devGetLocal(DevRecord* dev) {
    // One record further on is the first byte of the local block that devNew allocated along with
    // it.
    return dev ? dev + 1 : nullptr;
}

int devGetDriverID(const DevRecord* dev) {
    return dev ? static_cast<int>(dev->driverId) : 0;
}

int devFlush(DevRecord* dev) {
    return dev ? dev->ops.flush(dev) : 0;
}

int devSetWindowSize(DevRecord* dev, int width, int height) {
    return dev ? dev->ops.setWindowSize(dev, width, height) : 0;
}

int devSetMap(DevRecord* dev, const MapRecord* map) {
    return mapCopy(devGetMap(dev), map);
}

int devSetPalette(DevRecord* dev, int index, uint32_t value) {
    if (!dev) return DWG_ERR_ARGUMENT;
    runAlone(dev, &DevOps::setPaletteEntry, index, value);
    return DWG_OK;
}

uint32_t devGetPalette(DevRecord* dev, int index) {
    if (!dev) return DWG_ERR_ARGUMENT;
    dev->ops.begin(dev);
    const uint32_t entry = dev->ops.getPaletteEntry(dev, index);
    dev->ops.end(dev);
    return entry;
}

int devSetPenWidth(DevRecord* dev, int index, float width) {
    return dev ? runAlone(dev, &DevOps::setColorWidth, index, width) : DWG_ERR_ARGUMENT;
}

int devSetPenStyle(DevRecord* dev, int index, int style) {
    return dev ? runAlone(dev, &DevOps::setColorStyle, index, style) : DWG_ERR_ARGUMENT;
}

int devSetHatchSpacing(DevRecord* dev, int spacing) {
    if (!dev) return DWG_FAILED;
    // A spacing of 0 or less only asks: with 2 set, passing 4 answers 2 and stores 4, and passing
    // 0 then answers 4.
    return spacing > 0 ? std::exchange(dev->hatchSpacing, spacing) : dev->hatchSpacing;
}

int devSetLineTypeUse(DevRecord* dev, int value) {
    return dev ? std::exchange(dev->lineTypeUse, value) : DWG_FAILED;
}

void devStrokesAsMoves(DevRecord* dev, int runCount, const int* counts, const Vec2* points) {
    if (!dev || !counts || !points) return;
    const Vec2* point = points;
    for (const int count : std::span(counts, std::size_t(std::max(runCount, 0)))) {
        // An empty run takes no points, so the next run starts at the same place.
        if (count <= 0) continue;
        dev->ops.moveTo(dev, *point);
        // A run of 3 moves to its first point, draws to the second and third, and leaves `point`
        // at the start of the next run. A run of 1 is just a move.
        for (const Vec2* end = point + count; ++point != end;) dev->ops.lineTo(dev, *point);
    }
}

void devLineAsMoves(DevRecord* dev, Vec2 start, Vec2 end) {
    if (!dev) return;
    dev->ops.moveTo(dev, start);
    dev->ops.lineTo(dev, end);
}

void devSnapCapturePoint(DevRecord* dev, const Vec3* point) {
    // The pointer is read only while capturing, so at other times it does not matter what it
    // holds.
    if (startCapture(dev, DEV_SNAP_HOLDS_POINT)) dev->snap.point = *point;
}

void devSnapCaptureSegment(DevRecord* dev, const Vec3* start, const Vec3* end) {
    if (!startCapture(dev, DEV_SNAP_HOLDS_SEGMENT)) return;
    dev->snap.segmentStart = *start;
    dev->snap.segmentEnd = *end;
}

void devSnapCaptureQuad(DevRecord* dev, const Vec3* first, const Vec3* second, const Vec3* third,
                        const Vec3* fourth) {
    if (!startCapture(dev, DEV_SNAP_HOLDS_QUAD)) return;
    // All four corners are read before any is stored, so they may even point into the quad held
    // now.
    const Vec3 corners[] = {*first, *second, *third, *fourth};
    std::ranges::copy(corners, dev->snap.quad);
}
