// The plotter device's operations.

#include "viewengine/include/hpgl_device.h"

#include "viewengine/include/paths.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/fixed_text.h"
#include "viewengine/render/devices/hpgl_commands.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/plane_geometry.h"

using namespace tarvos;

namespace {

// With 1016 units per inch and a characterSize of 1, a cell is 400 units wide and 600 high.
constexpr double kCellWidthInInches = 10 / 25.4;
constexpr double kCellHeightInInches = 15 / 25.4;
constexpr std::string_view kLabelFormat = "PU;PA%d,%d;LB";
constexpr char kLabelTerminator = 3;

struct PlotState {
    bool isEnabled;  ///< the pen filter lets the current colour through
    bool isPenDown;
    // Set by a failed write and not cleared by later ones that succeed. Most drawing operations
    // return nothing, so devHPGLFree reports it at the end.
    bool hasFailed;
    int horizontalAlign;
    int verticalAlign;
};

PlotState& stateOf(DevRecord* dev) {
    return *static_cast<PlotState*>(dev->driverState);
}

const HpglPlotterDesc& plotterOf(DevRecord* dev) {
    return *localOf<devHPGLLocal>(dev).plotter;
}

bool write(DevRecord* dev, std::string_view text) {
    auto& local = localOf<devHPGLLocal>(dev);
    const bool isWritten =
        local.write(&local, static_cast<int>(text.size()), text.data()) == DWG_OK;
    if (!isWritten) stateOf(dev).hasFailed = true;
    return isWritten;
}

void writeIfEnabled(DevRecord* dev, const char (&format)[HPGL_COMMAND_SIZE],
                    std::initializer_list<int> values = {}) {
    // Positions and pen movements come through here, so a colour held back by the pen filter draws
    // nothing while the device's position is still kept up.
    if (stateOf(dev).isEnabled) write(dev, plotterCommand(textOf(format), values));
}

void writePosition(DevRecord* dev, Vec2 point) {
    writeIfEnabled(dev, plotterOf(dev).position, {truncated(point.x), truncated(point.y)});
}

void liftPen(DevRecord* dev) {
    writeIfEnabled(dev, plotterOf(dev).penUp);
    stateOf(dev).isPenDown = false;
}

int open(DevRecord* dev) {
    auto& local = localOf<devHPGLLocal>(dev);
    // Later operations use these four pointers without testing them again.
    if (!local.plotter || !local.pens || !local.pensUsed || !local.write) return DWG_FAILED;
    dev->rect = ordered(rectOf(local.window));
    dev->resolutionX = local.plotter->unitsPerInchX;
    dev->resolutionY = local.plotter->unitsPerInchY;
    dev->textCellWidth = local.characterSize * kCellWidthInInches * dev->resolutionX;
    dev->textCellHeight = local.characterSize * kCellHeightInInches * dev->resolutionY;
    dev->maxColour = local.maxColour;
    devOpenCommon(dev);
    mapSetOrigin(&dev->map, MAP_Y_UP);
    local.penFilter = 0;
    // One entry more than there are pens, since the array is indexed by pen number and 0 is a
    // valid index.
    std::fill_n(local.pensUsed, local.plotter->penCount + 1, 0);
    if (!write(dev, textOf(local.plotter->reset))) return DWG_FAILED;
    stateOf(dev).isEnabled = true;
    return DWG_OK;
}

void setTextAlign(DevRecord* dev, int horizontal, int vertical) {
    stateOf(dev).horizontalAlign = horizontal;
    stateOf(dev).verticalAlign = vertical;
}

int begin(DevRecord* dev) {
    stateOf(dev).isPenDown = false;
    setTextAlign(dev, DEV_ALIGN_LEFT, DEV_ALIGN_TOP);
    return DWG_OK;
}

// Looks up the colour's pen, marks it as used and works out whether the filter lets it through.
// The drawing that follows relies on isEnabled as left here, so a new filter or pen entry has no
// effect until the next call.
void setColor(DevRecord* dev, int colour) {
    const auto& local = localOf<devHPGLLocal>(dev);
    const HpglPlotterDesc& plotter = *local.plotter;
    dev->attributes.colour = clampedColour(*dev, colour);
    const HpglPen& pen = local.pens[dev->attributes.colour];
    // Marked before the filter is applied, so pensUsed also shows pens whose drawing was held
    // back.
    if (pen.number >= 0 && pen.number <= plotter.penCount) local.pensUsed[pen.number] = 1;

    stateOf(dev).isEnabled = local.penFilter == 0 || local.penFilter == pen.number;
    if (!stateOf(dev).isEnabled) return;
    if (!write(dev, plotterCommand(textOf(plotter.selectPen), {pen.number}))) return;
    if (!write(dev, penSettingCommand(textOf(plotter.firstPenSetting), pen.firstSetting))) return;
    write(dev, penSettingCommand(textOf(plotter.secondPenSetting), pen.secondSetting));
}

void setClip(DevRecord* dev, const Rect2* rect) {
    const auto [x0, y0, x1, y1] = *rect;
    // The device's own clip reaches one unit further on the upper sides: a rectangle from 0 to 100
    // is kept as 0 to 101 but sent as 0 to 100.
    dev->clip = {x0, y0, x1 + 1, y1 + 1};
    // Sent even while the filter holds the current colour back, because the window also applies to
    // the colours that follow.
    write(dev, plotterCommand(textOf(plotterOf(dev).clip),
                              {truncated(x0), truncated(y0), truncated(x1), truncated(y1)}));
}

// Only lifts the pen and notes the point. The position is written by rawLineTo once a line is
// really drawn, so a run of moves sends no travel commands.
void rawMoveTo(DevRecord* dev, Vec2 point) {
    liftPen(dev);
    dev->attributes.position = point;
}

// Clips the line first and draws what is left of it. With a clip that starts at x = 0, a line from
// x = -50 to 50 puts the pen down at 0 and moves it to 50.
void rawLineTo(DevRecord* dev, Vec2 point) {
    Vec2 from = dev->attributes.position;
    Vec2 to = point;
    const int endCode = devOutcode(dev, to);
    if (!devClipLine(dev, from, to, devOutcode(dev, from), endCode)) {
        // Nothing of the line is visible, but the next one still has to start from its end.
        dev->ops.moveTo(dev, point);
        return;
    }
    if (!stateOf(dev).isPenDown) {
        writePosition(dev, from);
        writeIfEnabled(dev, plotterOf(dev).penDown);
        stateOf(dev).isPenDown = true;
    }
    writePosition(dev, to);
    // A path that has left the clip rectangle comes back in somewhere else.
    if (endCode != 0) liftPen(dev);
    // The unclipped end, so that the next line is clipped along its true course.
    dev->attributes.position = point;
}

void dot(DevRecord* dev, Vec2 point) {
    if (devOutcode(dev, point) != 0) return;
    dev->ops.moveTo(dev, point);
    // The raw line, since a pattern makes nothing of a line without length.
    rawLineTo(dev, point);
}

void circle(DevRecord* dev, const Rect2* bounds) {
    // The radius is half the width; the height only affects the centre. Bounds from 100 to 201
    // give a centre of 150 and, in whole numbers, a radius of 50.
    const int x0 = truncated(bounds->x0);
    const int y0 = truncated(bounds->y0);
    const int x1 = truncated(bounds->x1);
    const int y1 = truncated(bounds->y1);
    liftPen(dev);
    writeIfEnabled(dev, plotterOf(dev).position, {(x0 + x1) / 2, (y0 + y1) / 2});
    writeIfEnabled(dev, plotterOf(dev).circle, {(x1 - x0) / 2});
}

Vec2 labelOffset(DevRecord* dev, size_t length) {
    const PlotState& state = stateOf(dev);
    // Five characters in cells 400 wide make 2000 units, so centred text starts 1000 to the left
    // of the point.
    const double width = double(length) * dev->textCellWidth;
    Vec2 offset{};
    if (state.horizontalAlign == DEV_ALIGN_CENTRE) offset.x = -width / 2;
    if (state.horizontalAlign == DEV_ALIGN_RIGHT) offset.x = -width;
    if (state.verticalAlign == DEV_ALIGN_MIDDLE) offset.y = -dev->textCellHeight / 2;
    if (state.verticalAlign == DEV_ALIGN_BASELINE || state.verticalAlign == DEV_ALIGN_BOTTOM) {
        offset.y = -dev->textCellHeight;
    }
    return offset;
}

void label(DevRecord* dev, const char* text) {
    if (!stateOf(dev).isEnabled || !text || strIsBlank(text)) return;
    std::string characters = text;
    // What followed a terminator inside the text would be taken for commands.
    std::erase(characters, kLabelTerminator);
    // Measured after the terminators are removed, so they do not shift aligned text.
    const Vec2 start = dev->attributes.position + labelOffset(dev, characters.size());
    // The text is joined on after formatting, so a percent sign in it is not taken for a
    // conversion.
    write(dev, plotterCommand(kLabelFormat, {truncated(start.x), truncated(start.y)}) + characters +
                   kLabelTerminator);
    stateOf(dev).isPenDown = false;
}

}  // namespace

int devHPGL(DevRecord* dev) {
    if (dev->localSize < sizeof(devHPGLLocal)) return DWG_ERR_ARGUMENT;
    // Must exist before open runs, which already reaches it through stateOf.
    dev->driverState = allocateArray<PlotState>(1);
    if (!dev->driverState) return DWG_ERR_MEMORY;
    DevOps& ops = dev->ops;
    shared::installAttributeOps(ops);
    shared::installFigureOps(ops);
    ops.open = open;
    ops.begin = begin;
    ops.end = devReturnZero;
    ops.setClip = setClip;
    ops.resetClip = shared::resetClip;
    ops.setColor = setColor;
    ops.rawMoveTo = rawMoveTo;
    ops.rawLineTo = rawLineTo;
    ops.point = dot;
    ops.circle = circle;
    ops.setTextAlign = setTextAlign;
    ops.deviceText = label;
    ops.deviceText2 = label;
    dev->driverId = DEV_DRIVER_HPGL;
    return DWG_OK;
}

DevRecord* devHPGLNew(devHPGLLocal* local) {
    if (!local || !local->openOutput || !local->closeOutput) return nullptr;
    // The output is opened first, since the device's open operation writes to it. If the device
    // then cannot be made, the output has to be closed again.
    if (local->openOutput(local) != DWG_OK) return nullptr;
    DevRecord* dev = devNew(devHPGL, local, sizeof *local);
    if (!dev) local->closeOutput(local);
    return dev;
}

int devHPGLFree(DevRecord* dev) {
    if (devGetDriverID(dev) != DEV_DRIVER_HPGL) return DWG_ERR_ARGUMENT;
    auto& local = localOf<devHPGLLocal>(dev);
    // Closing comes before devFree, as both the callback and hasFailed are reached through the
    // device. An error from closing takes precedence over an earlier failed write.
    int status = local.closeOutput(&local);
    if (status == DWG_OK && stateOf(dev).hasFailed) status = DWG_ERR_WRITE;
    devFree(dev);
    return status;
}
