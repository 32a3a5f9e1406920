// What the viewer asks of the display lists.

#include "viewengine/render/display_list/dl_device.h"

namespace {

DLDevice* deviceOf(ViewRecord* view) {
    return DLDevice::of(viewGetDev(view));
}

// Copies the space's own window into the view's map, since fitting to the screen's proportions can
// make it wider than the one asked for. With no shown space, or with lists that are not valid, the
// map stays as it is.
void followShownSpace(const DLManager& manager, ViewRecord* view) {
    const DLSpace* space = manager.shownSpace();
    if (!space || !manager.isValid()) return;
    const auto [x0, y0, x1, y1] = space->window();
    const Rect2 window{x0, y0, x1, y1};
    mapSetWindow(viewGetMap(view), &window);
}

}  // namespace

int VelithDLDraw(ViewRecord* view) {
    DLDevice* device = deviceOf(view);
    if (device) device->manager.drawLists();
    return device != nullptr;
}

int VelithDLDrawableCount(ViewRecord* view) {
    const DLDevice* device = deviceOf(view);
    // The current space is asked for separately from the shown one, which the map follows. No
    // device or no space counts as 0.
    DLSpace* space = device ? device->manager.currentSpace() : nullptr;
    return space ? int(space->displayList().drawables().size()) : 0;
}

int VelithDLIsValid(ViewRecord* view) {
    const DLDevice* device = deviceOf(view);
    return device && device->manager.isValid();
}

int VelithDLHoldsEveryFigure(ViewRecord* view) {
    const DLDevice* device = deviceOf(view);
    return device && device->manager.holdsEveryFigure();
}

void VelithDLSetValid(ViewRecord* view, int valid) {
    if (DLDevice* device = deviceOf(view)) device->manager.setValid(valid != 0);
}

void VelithDLSetPopulate(ViewRecord* view, int populate) {
    DLDevice* device = deviceOf(view);
    if (!device) return;
    device->manager.setPopulate(populate != 0);
    // Turning population on also marks the device's maps as out of date; turning it off leaves
    // that mark alone.
    if (populate) device->mapsValid = false;
}

void VelithDLSetTilemode(ViewRecord* view, int tilemode) {
    if (DLDevice* device = deviceOf(view)) device->manager.setTilemode(tilemode != 0);
}

// Writes four bytes a colour, in the order red, green, blue, 0, so `entries` needs room for 4 *
// DEV_COLOUR_COUNT bytes. Without a device the count is 0 and `entries` is untouched.
void VelithDLGetPalette(ViewRecord* view, uint8_t* entries, int* count) {
    *count = 0;
    const DLDevice* device = deviceOf(view);
    if (!device) return;
    for (const VL_RGB32 colour : device->manager.style().palette) {
        const std::array<uint8_t, 4> entry{colour.red, colour.green, colour.blue, 0};
        entries = std::ranges::copy(entry, entries).out;
        ++*count;
    }
}

// Answers 0 on success and -1 without a device or window, whereas VelithDLSetScreenRect answers 1
// on success and 0 on failure.
int VelithDLZoomWindow(ViewRecord* view, const Rect2* window) {
    DLDevice* device = deviceOf(view);
    if (!device || !window) return -1;
    device->manager.zoomWindow(toWindow(*window));
    followShownSpace(device->manager, view);
    return 0;
}

int VelithDLSetScreenRect(ViewRecord* view, const LongRect* rect) {
    DLDevice* device = deviceOf(view);
    if (!device || !rect) return 0;
    device->manager.setWindowRect({rect->x0, rect->y0, rect->x1, rect->y1});
    followShownSpace(device->manager, view);
    return 1;
}

// The areas still belong to the device's collector: the pointer lasts until another area is added
// or the links are cleared. Without a device `areas` is not written.
int VelithDLGetUrls(ViewRecord* view, const UrlArea** areas) {
    const DLDevice* device = deviceOf(view);
    if (!device) return 0;
    *areas = device->links.areas().data();
    return int(device->links.areas().size());
}

void VelithDLClearUrls(ViewRecord* view) {
    if (DLDevice* device = deviceOf(view)) device->links.clear();
}

// An answer of -1 means that no pick was made, and 0 that it hit nothing. Hits fill the two arrays
// in step, an entity and its viewport at the same index.
int devVelithPickRectFromDL(DevRecord* dev, const Rect2* rect, int capacity, DwgEntId* handles,
                            int32_t* viewports) {
    DLDevice* device = DLDevice::of(dev);
    if (!device || !rect) return -1;
    // The rectangle's rows count downwards and display-list pixels upwards, so y is turned over
    // and its ends swap: with lastRow 99, rows 10 to 30 become 69 to 89.
    const double lastRow = device->manager.windowRect().y1;
    const DL::Bounds pixels =
        toPixels({rect->x0, lastRow - rect->y1, rect->x1, lastRow - rect->y0});
    const auto hits = device->manager.pick(pixels, std::max(capacity, 0));
    if (!hits) return -1;
    for (const auto& [entity, viewport] : *hits) {
        *handles++ = entity;
        *viewports++ = viewport;
    }
    return int(hits->size());
}
