/*
 * Drives a device whose actual drawing is done by callbacks in the caller's devGENLocal record.
 * devGEN fills the operation table: the shared functions break figures down into moves and lines,
 * and the raw moves and lines go to the callbacks. A callback may be null, and its operation then
 * does nothing or falls back on the shared one. The window, aspect and orientation come from the
 * record, the palette and text cell from fixed values.
 */
#include "viewengine/include/generic_device.h"

#include <cmath>

#include "viewengine/render/devices/shared_ops.h"

using namespace tarvos;

namespace {

constexpr double kResolution = 100;
constexpr double kTextCellSize = 8;
// Covers the first sixteen palette entries; the fill that precedes the copy in devGENOpen gives
// the rest DEV_DEFAULT_COLOUR.
constexpr uint32_t kFirstColours[] = {0, 12, 14, 10, 11, 9, 13, 15, 8, 4, 6, 2, 3, 1, 5, 7};

/// Calls one of the creator's callbacks, if it was given.
template <auto callback, class... Arguments>
void forward(DevRecord* dev, Arguments... arguments) {
    if (const auto function = localOf<devGENLocal>(dev).*callback) function(dev, arguments...);
}

int devGENOpen(DevRecord* dev) {
    const auto& local = localOf<devGENLocal>(dev);
    dev->rect = local.window;
    // Truncated to a whole number: an aspect of 1.337 gives 133, against 100 vertically.
    dev->resolutionX = std::trunc(local.aspect * kResolution);
    dev->resolutionY = kResolution;
    dev->textCellWidth = kTextCellSize;
    dev->textCellHeight = kTextCellSize;
    dev->maxColour = DEV_COLOUR_COUNT - 1;
    std::ranges::fill(dev->palette, DEV_DEFAULT_COLOUR);
    std::ranges::copy(kFirstColours, dev->palette);
    devOpenCommon(dev);
    std::ranges::fill(dev->penWidths, 0);
    std::ranges::fill(dev->penStyles, 0);
    mapSetOrigin(&dev->map, local.orientation);
    return mapUpdateTM(&dev->map);
}

void devGENSetClip(DevRecord* dev, const Rect2* rect) {
    forward<&devGENLocal::setClip>(dev, rect);
    shared::setClip(dev, rect);
}

void devGENQuadFill(DevRecord* dev, const Vec2* corners) {
    // A quadFill callback replaces the shared fill, whereas a setClip callback runs in addition to
    // the shared one.
    const auto callback = localOf<devGENLocal>(dev).quadFill;
    (callback ? callback : shared::quadFill)(dev, corners);
}

void devGENBeginEntity(DevRecord* dev, DwgRecord* dwg, const DwgEntRecord* record) {
    forward<&devGENLocal::beginEntity>(dev, dwg, record);
}

void devGENEndEntity(DevRecord* dev) {
    forward<&devGENLocal::endEntity>(dev);
}

}  // namespace

int devGEN(DevRecord* dev) {
    // localOf treats the local record as a devGENLocal, so a smaller one would be read past its
    // end.
    if (dev->localSize < sizeof(devGENLocal)) return DWG_ERR_ARGUMENT;
    DevOps& ops = dev->ops;
    shared::installAttributeOps(ops);
    shared::installPaletteOps(ops);
    shared::installFigureOps(ops);
    ops.open = devGENOpen;
    ops.clear = shared::clear;
    ops.begin = devReturnZero;
    ops.end = devReturnZero;
    ops.setClip = devGENSetClip;
    ops.resetClip = shared::resetClip;
    ops.setColor = forward<&devGENLocal::setColor>;
    ops.rawMoveTo = forward<&devGENLocal::moveTo>;
    ops.rawLineTo = forward<&devGENLocal::lineTo>;
    ops.point = shared::point;
    // Must follow installFigureOps, which sets quadFill to the shared version.
    ops.quadFill = devGENQuadFill;
    ops.invertRect = shared::markRect;
    ops.eraseRect = shared::markRect;
    ops.beginEntity = devGENBeginEntity;
    ops.endEntity = devGENEndEntity;
    ops.setViewHandle = shared::setViewHandle;
    ops.setUserHandle = shared::setUserHandle;
    dev->driverId = DEV_DRIVER_GENERIC;
    return DWG_OK;
}

DevRecord* devGENNew(const devGENLocal* local) {
    return devNew(devGEN, local, sizeof *local);
}
