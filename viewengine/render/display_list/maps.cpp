// Between a drawing's eye coordinates and display-list units.

#include "viewengine/include/hpgl.h"
#include "viewengine/include/slide.h"
#include "viewengine/render/display_list/dl_device.h"

namespace {

/// Leaves `extents` as they are for a view that has none.
void readExtents(ViewRecord& view, Rect2& extents) {
    // Asking may move the map to the drawing's limits.
    const MapRecord saved = *view.map;
    if (view.type == VIEW_TYPE_HPGL) {
        viewHpglGetRange(&view, &extents);
    } else if (view.type == VIEW_TYPE_SLIDE) {
        viewSldGetRange(&view, &extents);
    } else {
        viewGetCurrentExtents(&view, &extents);
    }
    *view.map = saved;
}

// Both axes share one scale, so shapes keep their proportions. The longer side covers 2 *
// `resolution` units and the centre falls on 0. With extents (0, 0) to (200, 100) and a resolution
// of 1000, the scale is 10 and the offset (-1000, -500), so x runs from -1000 to 1000 and y from
// -500 to 500. Extents without size, or a resolution of 0, get scale 1, which leaves a mapping
// that can still be inverted.
DL::Mapping spreadOver(const DL::Window& extents, std::int32_t resolution) {
    const double side = std::max(std::abs(extents.width()), std::abs(extents.height()));
    const double scale = side > 0 && resolution != 0 ? 2.0 * resolution / side : 1;
    const DL::Place centre{(extents.x0 + extents.x1) / 2, (extents.y0 + extents.y1) / 2};
    return {{scale, scale}, {-centre.x * scale, -centre.y * scale}};
}

// Rebuilds stale maps on demand. Null means that the device belongs to another driver, is not
// open, or has no view with a map.
DLDevice* withValidMaps(DevRecord* dev) {
    DLDevice* device = DLDevice::of(dev);
    return device && (device->mapsValid || device->updateMaps()) ? device : nullptr;
}

template <auto ConvertPoint>
int convertRect(DevRecord* dev, const Rect2& rect, Rect2* out) {
    Vec2 first{};
    Vec2 second{};
    if (!out || ConvertPoint(dev, rect.x0, rect.y0, &first) != 0) return -1;
    // No check here: the first call has already proved the device and its maps, and `second` is
    // never null.
    ConvertPoint(dev, rect.x1, rect.y1, &second);
    *out = {first.x, first.y, second.x, second.y};
    return 0;
}

}  // namespace

bool DLDevice::updateMaps() {
    if (!view || !view->map) return false;
    Rect2 window{};
    mapGetWindow(view->map, &window);
    // Seeded with the window, so a view without extents falls back to what the map shows.
    Rect2 extents = window;
    readExtents(*view, extents);

    // Extents that dwarf the window would leave too few units for each of its pixels.
    constexpr double kLeastShare = 1e-5;
    const double windowSize = std::max(window.x1 - window.x0, window.y1 - window.y0);
    drect_union(&extents, &extents, &window);
    const double size = std::max(extents.x1 - extents.x0, extents.y1 - extents.y0);
    // A window 1 wide in extents of 1,000,000 gets a margin of 50,000 on each side in their place.
    // Written as a negated comparison, so that a size that is not a number ends up here too.
    if (windowSize > 0 && !(windowSize >= size * kLeastShare)) {
        const double margin = windowSize / kLeastShare / 2;
        extents = {window.x0 - margin, window.y0 - margin, window.x1 + margin, window.y1 + margin};
    }

    eyeExtents = toWindow(extents);
    eyeToDL = spreadOver(eyeExtents, resolution);
    mapsValid = true;
    return true;
}

void DLDevice::selectViewport(int number) {
    // An entity that names no viewport stays where the last one went.
    const bool staysInSpace = number < 0 && manager.currentSpace();
    // `pixelToEye` is dropped whenever the view changes, so even an entity without a viewport
    // number gets it computed afresh once.
    if ((staysInSpace && pixelToEye) || !view || !view->map) return;
    flushLines();
    mapUpdateTM(view->map);
    pixelToEye = view->map->pixelToWindow;
    if (staysInSpace) return;

    dev.viewHandle = std::max(number, DLManager::kModelSpace);
    // A new space keeps its `eyeToDL` for good, so the maps are brought up to date just before it
    // is made. A space that exists already goes on with its own.
    if (!manager.hasSpace(dev.viewHandle)) updateMaps();
    manager.selectViewport(dev.viewHandle, *view->map, eyeToDL);
}

// The spaces stay as they are; only the pixel mapping and the maps have to be worked out again for
// the new view.
int devSetViewHandle(DevRecord* dev, ViewRecord* view) {
    DLDevice* device = DLDevice::of(dev);
    if (!device) return -1;
    device->flushLines();
    device->view = view;
    device->pixelToEye.reset();
    device->mapsValid = false;
    return 0;
}

void devForgetView(DevRecord* dev, const ViewRecord* view) {
    DLDevice* device = DLDevice::of(dev);
    // Acts only for the view the device holds, so forgetting some other view leaves the lists
    // alone.
    if (!device || !view || device->view != view) return;
    device->flushLines();
    device->view = nullptr;
    device->pixelToEye.reset();
    device->mapsValid = false;
    device->manager.setValid(false);
}

int devUpdateDLMaps(DevRecord* dev) {
    DLDevice* device = DLDevice::of(dev);
    return device && device->updateMaps() ? 0 : -1;
}

int devInvalidateDLMap(DevRecord* dev) {
    DLDevice* device = DLDevice::of(dev);
    if (!device) return -1;
    device->mapsValid = false;
    return 0;
}

int devDLMapIsValid(DevRecord* dev) {
    const DLDevice* device = DLDevice::of(dev);
    return device && device->mapsValid;
}

int devUpdateDwgEyeExtents(DevRecord* dev, double xmin, double ymin, double xmax, double ymax) {
    DLDevice* device = DLDevice::of(dev);
    if (!device) return -1;
    device->eyeExtents = {xmin, ymin, xmax, ymax};
    return 0;
}

// Answers the former resolution, so that a caller can put it back. The maps are not marked stale:
// the new value counts from the next `updateMaps`.
int32_t devSetVelithDLResolution(DevRecord* dev, int32_t resolution) {
    DLDevice* device = DLDevice::of(dev);
    return device ? std::exchange(device->resolution, resolution) : 0;
}

int devDwgEyeToDL(DevRecord* dev, double x, double y, Vec2* out) {
    const DLDevice* device = withValidMaps(dev);
    if (!device || !out) return -1;
    const DL::Place place = device->eyeToDL(DL::Place{x, y});
    *out = {place.x, place.y};
    return 0;
}

int devDLToDwgEye(DevRecord* dev, double x, double y, Vec2* out) {
    const DLDevice* device = withValidMaps(dev);
    if (!device || !out) return -1;
    const DL::Place place = device->eyeToDL.inverse()(DL::Place{x, y});
    *out = {float(place.x), float(place.y)};
    return 0;
}

int devRectDwgEyeToDL(DevRecord* dev, double x0, double y0, double x1, double y1, Rect2* out) {
    return convertRect<devDwgEyeToDL>(dev, {x0, y0, x1, y1}, out);
}

int devRectDLToDwgEye(DevRecord* dev, double x0, double y0, double x1, double y1, Rect2* out) {
    return convertRect<devDLToDwgEye>(dev, {x0, y0, x1, y1}, out);
}
