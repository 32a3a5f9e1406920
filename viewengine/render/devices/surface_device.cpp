// The surface devices: their life, their clip, their palette and their pen.

#include "viewengine/model/allocation.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/devices/surface_driver.h"
#include "viewengine/render/drawing/render_globals.h"

using namespace tarvos;
using namespace tarvos::surface;

namespace {

// Draws on canvas surfaces by turning the record's colour, width, style, clip and draw mode into
// surface state. initDriver fills the operation table, open measures the target and builds the
// palette, and begin and end bracket the drawing, borrowing the surface's pen and giving it back.
// The colour, width and style setters store their value and then rebuild the whole pen from the
// record. Without a drawing surface the settings are still kept in the record.
constexpr int kPaletteBits = 8;

constexpr canvas::Mix kMixOfMode[] = {canvas::Mix::Copy,   canvas::Mix::Or,      canvas::Mix::Xor,
                                      canvas::Mix::NotAnd, canvas::Mix::NotCopy, canvas::Mix::NotOr,
                                      canvas::Mix::NotXor, canvas::Mix::And};

constexpr canvas::PenStyle kPenOfStyle[] = {canvas::PenStyle::Solid,      canvas::PenStyle::Dash,
                                            canvas::PenStyle::Dot,        canvas::PenStyle::DashDot,
                                            canvas::PenStyle::DashDotDot, canvas::PenStyle::None};

/// The pen that the surface had before the device's begin.
struct SavedPen {
    bool isHeld;
    canvas::Pen pen;
};

Rect2 notedClip;

SavedPen& savedPenOf(DevRecord* dev) {
    return *static_cast<SavedPen*>(dev->driverState);
}

/// Gives the surface the pen of the device's colour, line style and width.
void installPen(DevRecord* dev) {
    canvas::Surface* surface = surfaceOf(dev);
    if (!surface) return;
    const int colour = paletteIndex(dev->attributes.colour);
    // A style or width kept for the colour wins over the attribute, and 0 there means that the
    // colour has none. Such a width is in inches: 0.05 at a resolution of 96 gives 4.8, which
    // becomes 4.
    const size_t style =
        dev->penStyles[colour] ? dev->penStyles[colour] : dev->attributes.lineStyle;
    const float inches = dev->penWidths[colour];

    canvas::Pen pen;
    pen.color = colourOf(dev, colour);
    pen.width = truncated(inches != 0 ? surface->resolution() * inches : dev->attributes.lineWidth);
    if (style < std::size(kPenOfStyle)) pen.style = kPenOfStyle[style];
    if (surface->kind() == canvas::SurfaceKind::Recording) {
        // A hairline stays one at whatever size the picture is shown.
        surface->state().backgroundColor = canvas::kWhite;
    } else {
        pen.width = std::max(pen.width, 1);
        pen.cap = canvas::PenCap::Flat;
        pen.join = canvas::PenJoin::Miter;
    }
    surface->state().pen = pen;
}

int open(DevRecord* dev) {
    const devWIN2Local target = targetOf(dev);
    dev->rect = rectOf(target.rect);
    dev->clip = {dev->rect.x0, dev->rect.y0, dev->rect.x1 + 1, dev->rect.y1 + 1};
    if (const canvas::Surface* measured = target.informationContext) {
        dev->resolutionX = measured->resolution();
        dev->resolutionY = measured->resolution();
        dev->textCellWidth = measured->textExtents(u"W").back();
        dev->textCellHeight = measured->state().font.metrics().height;
    }
    // 4 colour bits give a highest colour of 15; 0 bits, or 8 and more, give 255.
    const bool hasFewColours = target.colourBits > 0 && target.colourBits < kPaletteBits;
    dev->maxColour = (1 << (hasFewColours ? target.colourBits : kPaletteBits)) - 1;
    // Needs maxColour, and has to come before devOpenCommon, whose attribute reset builds a pen
    // from the palette.
    devWINResetPalette(dev);
    return devOpenCommon(dev);
}

void clear(DevRecord* dev) {
    canvas::Surface* surface = surfaceOf(dev);
    if (!surface) return;
    surface->fillRect(withFarEdges(areaOf(rectOf(targetOf(dev).rect))),
                      {colourOf(dev, dev->attributes.background)});
}

int begin(DevRecord* dev) {
    canvas::Surface* surface = surfaceOf(dev);
    if (!surface) return DWG_FAILED;
    // Each begin needs its end before the next one, or the device's own pen would be saved as the
    // surface's.
    savedPenOf(dev) = {true, surface->state().pen};
    installPen(dev);
    return DWG_OK;
}

int end(DevRecord* dev) {
    SavedPen& saved = savedPenOf(dev);
    canvas::Surface* surface = surfaceOf(dev);
    // The pen goes to the surface set at this moment, so the surface has to stay the same between
    // begin and end.
    if (saved.isHeld && surface) surface->state().pen = saved.pen;
    saved.isHeld = false;
    return DWG_OK;
}

void setClip(DevRecord* dev, const Rect2* rect) {
    const Rect2 inside = commonPart(*rect, dev->rect);
    dev->clip = {inside.x0, inside.y0, inside.x1 + 1, inside.y1 + 1};
    const devWIN2Local target = targetOf(dev);
    canvas::Surface* surface = target.drawingContext;
    if (!surface) return;

    canvas::Rect area = areaOf(dev->clip);
    // A separate drawing surface needs the clip in its own pixels. An empty area is left out,
    // because the far edges added below could make it cover a pixel.
    if (surface != target.informationContext && !area.isEmpty()) {
        const canvas::Point first = surface->toDevice({area.left, area.top});
        const canvas::Point second = surface->toDevice({area.right, area.bottom});
        // A mapping may reverse an axis: bounds of 200 and 100 are sorted to 100 and 200 first, so
        // that the added pixel falls on the far side, at 201.
        area = withFarEdges(canvas::Rect{first.x, first.y, second.x, second.y}.normalized());
    }
    surface->state().clip = area;
}

void resetClip(DevRecord* dev) {
    dev->clip = dev->rect;
    const devWIN2Local target = targetOf(dev);
    if (target.drawingContext && target.drawingContext == target.informationContext) {
        target.drawingContext->state().clip = areaOf(dev->clip);
    }
}

void setColor(DevRecord* dev, int colour) {
    colour = clampedColour(*dev, colour);
    // Before release 13 the last colour is the foreground, not a grey.
    if (colour == DEV_DEFAULT_COLOUR && !renderGlobals().isDrawingR13 &&
        dev->attributes.drawMode != DEV_MODE_XOR) {
        // The replacement is what gets stored, so getAttributes reports it too. The test above
        // reads the stored draw mode, so a new mode has to be stored before the colour is set.
        colour = DWG_COLOUR_WHITE;
    }
    dev->attributes.colour = colour;
    installPen(dev);
}

void setBackground(DevRecord* dev, int colour) {
    shared::setBackground(dev, colour);
    if (canvas::Surface* surface = surfaceOf(dev)) {
        surface->state().backgroundColor = colourOf(dev, dev->attributes.background);
    }
}

void setLineWidth(DevRecord* dev, double width, double secondWidth) {
    shared::setLineWidth(dev, width, secondWidth);
    installPen(dev);
}

void setLineStyle(DevRecord* dev, int style) {
    shared::setLineStyle(dev, style);
    installPen(dev);
}

void setDrawMode(DevRecord* dev, int mode) {
    shared::setDrawMode(dev, mode);
    canvas::Surface* surface = surfaceOf(dev);
    // The cast turns a negative mode into a huge number, so one comparison rejects both ends. The
    // surface then keeps its mix, though the attribute has changed.
    if (surface && size_t(mode) < std::size(kMixOfMode)) surface->state().mix = kMixOfMode[mode];
}

int initDriver(DevRecord* dev, DevDriverId id, size_t localSize) {
    if (dev->localSize < localSize) return DWG_ERR_ARGUMENT;
    dev->driverState = allocateArray<SavedPen>(1);
    if (!dev->driverState) return DWG_ERR_MEMORY;
    DevOps& ops = dev->ops;
    // The shared operations go in first, since assignments below replace some of them, such as
    // setBackground and setLineWidth.
    shared::installAttributeOps(ops);
    shared::installPaletteOps(ops);
    ops.open = open;
    ops.clear = clear;
    ops.begin = begin;
    ops.end = end;
    ops.setClip = setClip;
    ops.resetClip = resetClip;
    ops.setColor = setColor;
    ops.setBackground = setBackground;
    ops.setLineWidth = setLineWidth;
    ops.setLineStyle = setLineStyle;
    ops.setDrawMode = setDrawMode;
    ops.drawImage = drawImage;
    ops.setViewHandle = shared::setViewHandle;
    ops.setUserHandle = shared::setUserHandle;
    installFigureOps(ops);
    installMarkerOps(ops);
    installTextOps(ops);
    // targetOf picks the layout of the local record by this id, so it has to be set before open
    // runs.
    dev->driverId = id;
    return DWG_OK;
}

}  // namespace

// A single surface is given as both contexts, which makes setClip skip its mapping, and its 0
// colour bits make open allow 256 colours. The result is a copy, so changes to it do not reach the
// device.
devWIN2Local tarvos::surface::targetOf(DevRecord* dev) {
    if (dev->driverId == DEV_DRIVER_WIN2) return localOf<devWIN2Local>(dev);
    const auto& local = localOf<devWINLocal>(dev);
    return {local.context, local.context, local.rect, 0};
}

canvas::Surface* tarvos::surface::surfaceOf(DevRecord* dev) {
    return targetOf(dev).drawingContext;
}

int devWIN(DevRecord* dev) {
    return initDriver(dev, DEV_DRIVER_WIN, sizeof(devWINLocal));
}

DevRecord* devWINNew(const devWINLocal* local) {
    return devNew(devWIN, local, sizeof *local);
}

DevRecord* devWINPlotNew(const devWINLocal* local) {
    return devWINNew(local);
}

// Only the pointer changes: resolution and text cell stay as open measured them, and the new
// surface gets the device's pen at the next begin or pen setter.
int devWINSetDC(DevRecord* dev, DevContext* context) {
    if (devGetDriverID(dev) != DEV_DRIVER_WIN) return DWG_ERR_ARGUMENT;
    localOf<devWINLocal>(dev).context = context;
    return DWG_OK;
}

int devWINResetPalette(DevRecord* dev) {
    if (!dev) return DWG_ERR_ARGUMENT;
    const bool hasFewColours = dev->maxColour <= kSystemColourCount;
    const int count = hasFewColours ? dev->maxColour + 1 : DEV_COLOUR_COUNT;
    for (int i = 0; i < count; ++i) {
        // maxColour may equal kSystemColourCount, one past the table's last index, so the last
        // system colour is repeated there.
        const uint32_t colour =
            hasFewColours ? kSystemColours[std::min(i, kSystemColourCount - 1)] : kIndexColours[i];
        dev->palette[i] = DEV_PALETTE_RELATIVE | withRedAndBlueSwapped(colour);
    }
    return DWG_OK;
}

int devWIN2(DevRecord* dev) {
    return initDriver(dev, DEV_DRIVER_WIN2, sizeof(devWIN2Local));
}

DevRecord* devWIN2New(const devWIN2Local* local) {
    return devNew(devWIN2, local, sizeof *local);
}

// open measures the information surface, and output goes to the drawing surface. With the same one
// for both, setClip applies the record's coordinates unmapped.
int devWIN2SetDC(DevRecord* dev, DevContext* informationContext, DevContext* drawingContext) {
    if (devGetDriverID(dev) != DEV_DRIVER_WIN2) return DWG_ERR_ARGUMENT;
    auto& local = localOf<devWIN2Local>(dev);
    local.informationContext = informationContext;
    local.drawingContext = drawingContext;
    return DWG_OK;
}

int devWIN2ResetPalette(DevRecord* dev) {
    return devWINResetPalette(dev);
}

void win_setclipvalues(int x0, int y0, int x1, int y1) {
    notedClip = rectOf(LongRect{x0, y0, x1, y1});
}
