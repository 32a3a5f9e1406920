// The display-list device's table of operations.

#include <numbers>
#include <span>
#include <vector>

#include "platform/canvas/surface.h"
#include "viewengine/render/devices/colour_tables.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/display_list/dl_device.h"
#include "viewengine/render/drawing/render_globals.h"

using namespace tarvos;

namespace {

constexpr int kPaletteBits = 8;
constexpr int kWhite = 7;

VelithDevLocal& local(DevRecord* dev) {
    return localOf<VelithDevLocal>(dev);
}

// Needs the state that `open` makes and `close` deletes, so it may be called only between the two.
// `end` tests for the state first.
DLDevice& self(DevRecord* dev) {
    return *local(dev).state;
}

/// Lines that wait in the buffer were given before the change.
DLStyle& changeStyle(DevRecord* dev) {
    self(dev).flushLines();
    return self(dev).manager.changeStyle();
}

void measure(DevRecord* dev) {
    const VelithDevLocal& given = local(dev);
    const LongRect& window = given.pixelWindow;
    dev->rect = {double(window.x0), double(window.y0), double(window.x1), double(window.y1)};
    dev->clip = dev->rect;

    const DevContext* measured = given.attributeDC;
    // Without an attribute context the screen's resolution stands in, and the text cell is 0 by 0.
    dev->resolutionX = measured ? measured->resolution() : canvas::kScreenResolution;
    dev->resolutionY = dev->resolutionX;
    dev->textCellWidth = measured ? measured->textExtents(u"W").back() : 0;
    dev->textCellHeight = measured ? measured->state().font.metrics().height : 0;

    // 4 bits give a highest colour of 15. With 8 bits or more, or with none stated, the whole
    // colour table counts.
    const bool hasFewColours = given.colourBits > 0 && given.colourBits < kPaletteBits;
    dev->maxColour = hasFewColours ? (1 << given.colourBits) - 1 : DEV_COLOUR_COUNT - 1;
}

// The order matters: `measure` sets the rectangle that the manager is given, and the palette can
// be reset only once there is a state. Opening again keeps the state and binds it to the present
// contexts.
int open(DevRecord* dev) {
    VelithDevLocal& given = local(dev);
    measure(dev);
    if (given.state) {
        given.state->manager.bind(given.window, given.outputDC);
    } else {
        try {
            given.state = new DLDevice(*dev, given.window, given.outputDC);
        } catch (const CStatus&) {
            // The throw comes before the assignment, so `state` is still null, and `end` and
            // `close` can be called after a failed open.
            return -1;
        }
    }
    given.state->manager.setWindowRect(toPixels(toWindow(dev->rect)));
    devOpenCommon(dev);
    mapSetOrigin(&dev->map, MAP_Y_UP);
    mapUpdateTM(&dev->map);
    return devVelithResetPalette(dev);
}

void close(DevRecord* dev) {
    // The pointer is cleared as it is taken, so closing twice deletes once.
    delete std::exchange(local(dev).state, nullptr);
}

int begin(DevRecord* dev) {
    return local(dev).outputDC ? 0 : -1;
}

int end(DevRecord* dev) {
    if (!local(dev).state) return 0;
    // Waiting lines go out first, or they would miss the picture that is about to be shown.
    self(dev).flushLines();
    self(dev).manager.finishPicture();
    return 0;
}

int flush(DevRecord* dev) {
    // `finishPicture` shows only an open picture, so one is opened even if nothing has been drawn
    // since the last.
    self(dev).manager.beginPicture();
    return end(dev);
}

void setLocal(DevRecord* dev, const void* data, size_t size) {
    if (!data || size == 0) return;
    // The device owns `state`, and the copy would overwrite it with the caller's pointer. It is
    // set aside and put back. `data` must point to a whole `VelithDevLocal`.
    DLDevice* state = local(dev).state;
    local(dev) = *static_cast<const VelithDevLocal*>(data);
    local(dev).state = state;
}

int setWindowSize(DevRecord* dev, int width, int height) {
    self(dev).manager.setWindowRect({0, 0, width, height});
    return 0;
}

void setClip(DevRecord* dev, const Rect2* rect) {
    self(dev).flushLines();
    const Rect2 inside{std::max(dev->rect.x0, rect->x0), std::max(dev->rect.y0, rect->y0),
                       std::min(dev->rect.x1, rect->x1), std::min(dev->rect.y1, rect->y1)};
    // With a device rectangle of 0 to 100 and a clip of 50 to 200, `inside` runs from 50 to 100.
    // `dev->clip` then ends at 101, while the hard clip is made from 50 to 100.
    dev->clip = {inside.x0, inside.y0, inside.x1 + 1, inside.y1 + 1};
    self(dev).manager.setHardClip(toPixels(toWindow(inside)));
}

void resetClip(DevRecord* dev) {
    self(dev).flushLines();
    dev->clip = dev->rect;
    // The manager's window rectangle, not `dev->rect`: `setWindowSize` changes only the former.
    self(dev).manager.setHardClip(self(dev).manager.windowRect());
}

void setPaletteEntry(DevRecord* dev, int index, uint32_t value) {
    if (index < 0 || index >= DEV_COLOUR_COUNT) return;
    // The style keeps the colour opaque and with red and blue exchanged, so 0x0000FF is stored
    // with 0xFF0000 as its colour part. `dev->palette` keeps the value as it was given.
    changeStyle(dev).palette[index] = opaque(withRedAndBlueSwapped(value));
    dev->palette[index] = value;
}

// Reads the style rather than `dev->palette`, which is what lets `devVelithResetPalette` refill
// the latter from it.
uint32_t getPaletteEntry(DevRecord* dev, int index) {
    if (index < 0 || index >= DEV_COLOUR_COUNT) return 0;
    return withRedAndBlueSwapped(self(dev).manager.style().palette[index].word());
}

void setTextColor(DevRecord* dev, int colour) {
    colour = clampedColour(*dev, colour);
    // The default colour turns into colour 7, except in XOR mode or for an R13 drawing. The mode
    // is looked at now, so a later `setDrawMode` does not revise the choice.
    const bool standsForWhite = colour == DEV_DEFAULT_COLOUR && !renderGlobals().isDrawingR13 &&
                                dev->attributes.drawMode != DEV_MODE_XOR;
    dev->attributes.colour = standsForWhite ? kWhite : colour;
}

void setColor(DevRecord* dev, int colour) {
    // The lines in the buffer were given in the old colour and have to leave before it changes.
    self(dev).flushLines();
    setTextColor(dev, colour);
}

void setBackground(DevRecord* dev, int colour) {
    dev->attributes.background = clampedColour(*dev, colour);
    // Only the index is kept. The colour is looked up in the palette when a rendition is set up,
    // so a later palette change reaches the background too.
    changeStyle(dev).background = dev->attributes.background;
}

void setLineWidth(DevRecord* dev, double width, double secondWidth) {
    // A width of 0 is stored as it is; `DLStyle::applyTo` raises it to 1.
    changeStyle(dev).lineWidth = DL::to_scalar(width);
    shared::setLineWidth(dev, width, secondWidth);
}

void setLineStyle(DevRecord* dev, int style) {
    // Indexed by style: 0 and 1 both give pattern 0, and 4 gives 13. A style outside 0 to 4 is
    // drawn solid.
    constexpr int kPatternOfStyle[] = {0, 0, 2, 3, 13};
    const bool isKnown = style >= 0 && style < std::ssize(kPatternOfStyle);
    changeStyle(dev).linePattern = isKnown ? kPatternOfStyle[style] : VL_Line_Patterns::solid;
    shared::setLineStyle(dev, style);
}

void setDrawMode(DevRecord* dev, int mode) {
    changeStyle(dev).mode =
        mode == DEV_MODE_XOR ? VL_Drawing_Mode::exclusive_or : VL_Drawing_Mode::copy;
    shared::setDrawMode(dev, mode);
}

bool isDashed(const DevRecord& dev) {
    // A pattern with a single element counts as solid.
    return dev.pattern.count > 1;
}

void rawMoveTo(DevRecord* dev, Vec2 point) {
    self(dev).moveTo(point);
}

void rawLineTo(DevRecord* dev, Vec2 point) {
    self(dev).lineTo(point);
}

void polyline(DevRecord* dev, int count, const Vec2* points) {
    self(dev).polyline(pointsOf(count, points));
}

void strokes(DevRecord* dev, int runCount, const int* counts, const Vec2* points) {
    if (runCount <= 0 || !counts || !points) return;
    // A dashed pattern puts the shared moves and lines in the table, which lay it out.
    if (isDashed(*dev)) {
        devStrokesAsMoves(dev, runCount, counts, points);
        return;
    }
    self(dev).strokes(std::span(counts, std::size_t(runCount)), points);
}

// `line` and `strokes` ask for the pattern on each call, since `setLinetype` exchanges only the
// entries for moves, lines and polylines.
void line(DevRecord* dev, Vec2 start, Vec2 end) {
    if (isDashed(*dev)) {
        devLineAsMoves(dev, start, end);
        return;
    }
    self(dev).wholeLine(start, end);
}

void setLinetype(DevRecord* dev, const LtypePattern* pattern) {
    // Has to come first, since `isDashed` reads the pattern of the device. The raw operations stay
    // in the table under their own names whichever way the choice falls.
    shared::setLinetype(dev, pattern);
    const bool dashed = isDashed(*dev);
    dev->ops.moveTo = dashed ? shared::moveTo : rawMoveTo;
    dev->ops.lineTo = dashed ? shared::lineTo : rawLineTo;
    dev->ops.polyline = dashed ? shared::polyline : polyline;
}

int polygon(DevRecord* dev, int count, const Vec2* points, int fill) {
    self(dev).polygon(pointsOf(count, points), fill);
    return 0;
}

/// Answers 1, drawing nothing, for counts that do not add up to a sound figure.
int filledContours(DevRecord* dev, int contourCount, const int* counts, const Vec2* points) {
    if (contourCount <= 0 || !counts || !points) return 1;
    std::vector<std::uint32_t> sizes;
    std::size_t total = 0;
    // `points` must hold the sum of the counts: 4 and 3 take seven points, the first four for the
    // first contour. One count of 0 or less refuses the whole figure before anything is drawn.
    for (const int count : std::span(counts, std::size_t(contourCount))) {
        if (count <= 0) return 1;
        sizes.push_back(std::uint32_t(count));
        total += std::size_t(count);
    }
    return self(dev).filledContours(sizes, std::span(points, total)) ? 0 : 1;
}

// The corners go round the rectangle, so that neighbours in the array share a side. In another
// order the outline and the fill would cross themselves.
std::array<Vec2, kQuadCorners> cornersOf(const Rect2& rect) {
    return {{{rect.x0, rect.y0}, {rect.x1, rect.y0}, {rect.x1, rect.y1}, {rect.x0, rect.y1}}};
}

void frameRect(DevRecord* dev, const Rect2* rect) {
    const std::array corners = cornersOf(*rect);
    // The first corner comes again at the end to close the outline.
    self(dev).polyline(std::array{corners[0], corners[1], corners[2], corners[3], corners[0]});
}

void fillRect(DevRecord* dev, const Rect2* rect) {
    self(dev).polygon(cornersOf(*rect), DEV_FILL_SOLID);
}

void eraseRect(DevRecord* dev, const Rect2* rect) {
    const int colour = dev->attributes.colour;
    // The fill takes the current colour, so the background is made current for its duration. Going
    // through `setColor` sends waiting lines out in their own colour first.
    setColor(dev, dev->attributes.background);
    fillRect(dev, rect);
    setColor(dev, colour);
}

void circle(DevRecord* dev, const Rect2* bounds) {
    // Bounds from (10, 20) to (30, 60) give radii of 10 and 20 about the centre (20, 40), so
    // unequal sides make an ellipse.
    const Vec2 radii{(bounds->x1 - bounds->x0) / 2, (bounds->y1 - bounds->y0) / 2};
    const Vec2 centre{bounds->x0 + radii.x, bounds->y0 + radii.y};
    self(dev).ellipse(centre, radii, 2 * std::numbers::pi_v<float>, true);
}

// Nothing is drawn here. The style and size are kept for `hatchFill`, which sets one marker on
// each point it is given and fills no area.
void setHatchStyle(DevRecord* dev, int marker, double width, double height) {
    self(dev).markerStyle = marker;
    self(dev).markerWidth = DL::to_scalar(width);
    self(dev).markerHeight = DL::to_scalar(height);
}

void hatchFill(DevRecord* dev, int count, const Vec2* points) {
    for (const Vec2 point : pointsOf(count, points)) self(dev).marker(point);
}

int setFont(DevRecord* dev, const char* name, const char*, double height, double widthFactor,
            double angle, double oblique) {
    // The angle comes in tenths of a degree: 900 becomes pi / 2.
    constexpr double kRadiansPerTenthDegree = std::numbers::pi / 1800;
    dev->text.angle = float(angle * kRadiansPerTenthDegree);
    dev->text.height = float(height * widthFactor);
    dev->text.width = float(oblique);
    self(dev).font = self(dev).manager.findFont(name, oblique != 0);
    // The height may be negative; its size alone counts, and `widthFactor` has no part in it.
    self(dev).fontHeight = float(std::abs(height));
    return 0;
}

void setTextSize(DevRecord* dev, double width, double height) {
    // A size equal to the present text cell changes nothing, so the height that `setFont` chose
    // stays in force.
    if (width == dev->textCellWidth && height == dev->textCellHeight) return;
    shared::setTextSize(dev, width, height);
    self(dev).fontHeight = float(height);
}

void setTextAlign(DevRecord* dev, int horizontal, int vertical) {
    // The two tables have no bit in common, so their values can be joined: horizontal 1 with
    // vertical 0 gives 6 | 24 = 30. An index outside its table adds nothing.
    constexpr std::uint16_t kHorizontalBits[] = {0, 6, 2};
    constexpr std::uint16_t kVerticalBits[] = {24, 8, 8, 0};
    const auto bitsOf = [](std::span<const std::uint16_t> table, int index) {
        return index >= 0 && index < std::ssize(table) ? table[index] : 0;
    };
    dev->text.alignment = bitsOf(kHorizontalBits, horizontal) | bitsOf(kVerticalBits, vertical);
}

void deviceText(DevRecord* dev, const char* text) {
    self(dev).text(text);
}

void beginEntity(DevRecord* dev, DwgRecord* dwg, const DwgEntRecord* record) {
    self(dev).links.beginEntity(dwg, record);
}

void endEntity(DevRecord* dev) {
    // The lines still waiting belong to this entity, so they go out before its link ends.
    self(dev).flushLines();
    self(dev).links.endEntity();
}

void setUserHandle(DevRecord* dev, DwgEntId id) {
    // An unchanged handle leaves the buffer alone, so lines of the same entity can still gather
    // there.
    if (id != dev->userHandle) self(dev).flushLines();
    dev->userHandle = id;
}

void installStateOps(DevOps& ops) {
    ops.open = open;
    ops.close = close;
    ops.begin = begin;
    ops.end = end;
    ops.flush = flush;
    ops.setLocal = setLocal;
    ops.setWindowSize = setWindowSize;
    ops.setClip = setClip;
    ops.resetClip = resetClip;
    ops.setPaletteEntry = setPaletteEntry;
    ops.getPaletteEntry = getPaletteEntry;
    ops.setColor = setColor;
    ops.setTextColor = setTextColor;
    ops.setBackground = setBackground;
    ops.setLineWidth = setLineWidth;
    ops.setLineStyle = setLineStyle;
    ops.setLinetype = setLinetype;
    ops.setDrawMode = setDrawMode;
    ops.setHatchStyle = setHatchStyle;
    ops.setFont = setFont;
    ops.setTextSize = setTextSize;
    ops.setTextAlign = setTextAlign;
    ops.beginEntity = beginEntity;
    ops.endEntity = endEntity;
    ops.setUserHandle = setUserHandle;
    ops.setViewHandle = [](DevRecord* dev, int number) { self(dev).selectViewport(number); };
    // A true-colour surface has no palette to realize: a changed entry holds at once.
    ops.dlExtra = devNoOp;
}

// `moveTo` and `lineTo` are not among these: `setLinetype` puts in the raw or the shared ones to
// suit the pattern.
void installDrawingOps(DevOps& ops) {
    ops.clear = [](DevRecord* dev) { self(dev).manager.clear(); };
    ops.rawMoveTo = rawMoveTo;
    ops.rawLineTo = rawLineTo;
    ops.strokes = strokes;
    ops.line = line;
    ops.point = [](DevRecord* dev, Vec2 point) { self(dev).dot(point); };
    ops.polyline = polyline;
    ops.polygon = polygon;
    ops.filledContours = filledContours;
    ops.quadOutline = shared::quadOutline;
    ops.quadFill = shared::quadFill;
    ops.ray = [](DevRecord* dev, Vec2 a, Vec2 b) { self(dev).endlessLine(a, b, false); };
    ops.xline = [](DevRecord* dev, Vec2 a, Vec2 b) { self(dev).endlessLine(a, b, true); };
    ops.frameRect = frameRect;
    ops.fillRect = fillRect;
    ops.eraseRect = eraseRect;
    ops.invertRect = devNoOp;
    ops.circle = circle;
    ops.hatchFill = hatchFill;
    ops.deviceText = deviceText;
    ops.deviceText2 = deviceText;
    ops.drawImage = [](DevRecord* dev, const DevImage* image) { self(dev).image(*image); };
}

}  // namespace

DLDevice* DLDevice::of(DevRecord* dev) {
    // The driver is tested before the local data is read, as only this driver's data is a
    // `VelithDevLocal`. The answer is also null before `open` and after `close`, and callers
    // outside the table rely on that.
    return devGetDriverID(dev) == DEV_DRIVER_DISPLAY_LIST ? local(dev).state : nullptr;
}

int devVelith(DevRecord* dev) {
    // The shared operations go in first, so that this device's own replace them where both exist.
    shared::installAttributeOps(dev->ops);
    shared::installPaletteOps(dev->ops);
    shared::installFigureOps(dev->ops);
    installStateOps(dev->ops);
    installDrawingOps(dev->ops);
    dev->driverId = DEV_DRIVER_DISPLAY_LIST;
    return 0;
}

DevRecord* devVelithNew(const VelithDevLocal* local) {
    return devNew(devVelith, local, sizeof *local);
}

int devVelithSetDC(DevRecord* dev, DevContext* window, DevContext* attributeDC,
                   DevContext* outputDC) {
    if (!DLDevice::of(dev)) return DWG_ERR_ARGUMENT;
    local(dev).window = window;
    local(dev).attributeDC = attributeDC;
    local(dev).outputDC = outputDC;
    // Only the binding changes. Resolution and text cell stay as measured until the next `open`.
    self(dev).manager.bind(window, outputDC);
    return 0;
}

int devVelithResetPalette(DevRecord* dev) {
    if (!DLDevice::of(dev)) return -1;
    self(dev).manager.resetPalette(local(dev).singleColour != 0);
    for (int index = 0; index < DEV_COLOUR_COUNT; ++index) {
        // The manager has changed its own palette, so the device's copy is read back from it,
        // entry by entry.
        dev->palette[index] = getPaletteEntry(dev, index);
    }
    return 0;
}
