// The shared operations that only keep the fields of the record.

#include <cstring>
#include <limits>

#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/plane_geometry.h"

using namespace tarvos;

namespace {

// Keeps a device's settings as plain fields of its record, for drivers that need do nothing more
// when one changes. devOpenCommon derives the text grid and the map from the rectangle, then
// resets the attributes. Steps that a driver may replace, such as setClip and setColor, are called
// through dev->ops rather than directly, so that the driver's own version runs. The table
// therefore has to be filled before open.
constexpr int kDefaultHatchSpacing = 2;

bool isColourIndex(int index) {
    return index >= 0 && index < DEV_COLOUR_COUNT;
}

// The edges are inclusive, hence the one added: a rectangle from 0 to 639 with cells of 8 gives
// 640 / 8 = 80. The clamp keeps the result within 16 bits and turns a negative quotient into 0.
uint16_t cellsIn(double size, double cell) {
    constexpr int kMost = std::numeric_limits<uint16_t>::max();
    return static_cast<uint16_t>(std::clamp(truncated((size + 1) / cell), 0, kMost));
}

void resetDeviceMap(DevRecord& dev) {
    MapRecord& map = dev.map;
    mapReset(&map);
    map.kind = MAP_2D;
    map.port = dev.rect;
    if (dev.resolutionX != 0 && dev.resolutionY != 0)
        map.aspect = dev.resolutionX / dev.resolutionY;
    map.view.height = dev.rect.y1 - dev.rect.y0;
    map.view.width = dev.rect.x1 - dev.rect.x0;
    map.view.centre = centreOf(dev.rect);
    mapUpdateTM(&map);
}

}  // namespace

int devReturnZero(DevRecord*) {
    return 0;
}

int devOpenCommon(DevRecord* dev) {
    // cellsIn divides by these sizes, so one that the driver left at 0 becomes 1 first.
    if (dev->textCellWidth == 0) dev->textCellWidth = 1;
    if (dev->textCellHeight == 0) dev->textCellHeight = 1;
    dev->textColumns = cellsIn(dev->rect.x1 - dev->rect.x0, dev->textCellWidth);
    dev->textRows = cellsIn(dev->rect.y1 - dev->rect.y0, dev->textCellHeight);
    resetDeviceMap(*dev);
    // The shared version of this ends in the driver's setColor and other setters, so whatever they
    // read, such as the palette, has to be ready by now.
    dev->ops.resetAttributes(dev);
    dev->hatchSpacing = kDefaultHatchSpacing;
    dev->lineTypeUse = 0;
    return DWG_OK;
}

namespace tarvos::shared {

void clear(DevRecord* dev) {
    dev->ops.eraseRect(dev, &dev->rect);
}

void setLocal(DevRecord* dev, const void* local, size_t size) {
    // Copies no more than the record has room for; a shorter source leaves the rest as it was.
    if (local) std::memmove(devGetLocal(dev), local, std::min(size, dev->localSize));
}

void setClip(DevRecord* dev, const Rect2* rect) {
    dev->clip = commonPart(*rect, dev->rect);
}

void resetClip(DevRecord* dev) {
    dev->ops.setClip(dev, &dev->rect);
}

void setPaletteEntry(DevRecord* dev, int index, uint32_t value) {
    if (isColourIndex(index)) dev->palette[index] = value;
}

uint32_t getPaletteEntry(DevRecord* dev, int index) {
    return isColourIndex(index) ? dev->palette[index] : 0;
}

void setColorWidth(DevRecord* dev, int index, float width) {
    if (isColourIndex(index)) dev->penWidths[index] = width;
}

void setColorStyle(DevRecord* dev, int index, int style) {
    if (isColourIndex(index)) dev->penStyles[index] = static_cast<uint8_t>(style);
}

void resetAttributes(DevRecord* dev) {
    DevAttributes defaults{};
    defaults.colour = DEV_DEFAULT_COLOUR;
    dev->ops.setAttributes(dev, &defaults);
}

void getAttributes(DevRecord* dev, DevAttributes* attributes) {
    *attributes = dev->attributes;
}

void setAttributes(DevRecord* dev, const DevAttributes* attributes) {
    // The copy is needed because the source may be dev->attributes itself, where the setters below
    // write. Storing the whole set first carries over fields that have no setter here, such as
    // position, and lets setColor see the new draw mode.
    const DevAttributes wanted = *attributes;
    dev->attributes = wanted;
    dev->ops.setColor(dev, wanted.colour);
    dev->ops.setBackground(dev, wanted.background);
    dev->ops.setLineWidth(dev, wanted.lineWidth, wanted.secondLineWidth);
    dev->ops.setLineStyle(dev, wanted.lineStyle);
    dev->ops.setDrawMode(dev, wanted.drawMode);
}

void setBackground(DevRecord* dev, int colour) {
    dev->attributes.background = clampedColour(*dev, colour);
}

void setLineWidth(DevRecord* dev, double width, double secondWidth) {
    dev->attributes.lineWidth = width;
    dev->attributes.secondLineWidth = secondWidth;
}

void setLinetype(DevRecord* dev, const LtypePattern* pattern) {
    dev->pattern = *pattern;
    dev->attributes.patternActive = pattern->count > 1;
}

void setLineStyle(DevRecord* dev, int style) {
    dev->attributes.lineStyle = static_cast<uint16_t>(style);
}

void setDrawMode(DevRecord* dev, int mode) {
    dev->attributes.drawMode = static_cast<uint16_t>(mode);
}

void setTextSize(DevRecord* dev, double width, double height) {
    dev->textCellWidth = width;
    dev->textCellHeight = height;
}

void setViewHandle(DevRecord* dev, int view) {
    dev->viewHandle = view;
}

void setUserHandle(DevRecord* dev, DwgEntId id) {
    dev->userHandle = id;
}

// setAttributes also calls setColor, which is not installed here, so the driver has to supply it.
void installAttributeOps(DevOps& ops) {
    ops.setLocal = setLocal;
    ops.resetAttributes = resetAttributes;
    ops.getAttributes = getAttributes;
    ops.setAttributes = setAttributes;
    ops.setBackground = setBackground;
    ops.setLineWidth = setLineWidth;
    ops.setLinetype = setLinetype;
    ops.setLineStyle = setLineStyle;
    ops.setDrawMode = setDrawMode;
    ops.setTextSize = setTextSize;
}

void installPaletteOps(DevOps& ops) {
    ops.setPaletteEntry = setPaletteEntry;
    ops.getPaletteEntry = getPaletteEntry;
    ops.setColorWidth = setColorWidth;
    ops.setColorStyle = setColorStyle;
}

}  // namespace tarvos::shared
