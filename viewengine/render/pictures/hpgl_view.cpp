/*
 * Creates, copies, draws and frees the views that replay a plot file, and keeps the plotter
 * settings that new views start from. viewHpglSetDevice changes only that shared plotter;
 * viewHpglNew copies its values, so existing views keep theirs. A draw prepares the device, runs
 * an interpreter over the record's file and then widens the view's range by what was drawn.
 * Functions that take a view check its type tag before they cast it.
 */
#include "viewengine/render/pictures/hpgl_view.h"

#include <memory>

#include "viewengine/include/display_list.h"
#include "viewengine/model/allocation.h"
#include "viewengine/render/pictures/hpgl_interpreter.h"

using namespace tarvos;

namespace {

/// From the hard-clip limits to P1 and P2.
constexpr double kMargin = 250;
constexpr Rect2 kDefaultHardClip{-21272, -16672, 21272, 16672};
constexpr Rect2 kDesktopScalingPoints{250, 596, 10250, 7796};

constexpr Rgb kDefaultColours[] = {kWhiteRgb,     kBlackRgb,   {255, 0, 0},   {0, 255, 0},
                                   {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}};
constexpr uint8_t kDefaultPenFlag = 255;

/// The answer of an abort handler that counts for more than unsupported commands.
constexpr int kStoppedByUser = 1010;

/// The plotter of the views to come.
struct Plotter {
    int useCount = 0;
    int penCount = HPGL_MAX_PENS;
    Rect2 hardClip = kDefaultHardClip;
    // A negative margin shrinks the rectangle: P1 lands on (-21022, -16422) and P2 on (21022,
    // 16422).
    Rect2 scalingPoints = inflated(kDefaultHardClip, -kMargin);
};

Plotter plotter;

bool isPlot(const void* object) {
    return dwgGetType(object) == VIEW_TYPE_HPGL;
}

HpglView* asPlotView(ViewRecord* view) {
    return isPlot(view) ? static_cast<HpglView*>(view) : nullptr;
}

const HpglView* asPlotView(const ViewRecord* view) {
    return asPlotView(const_cast<ViewRecord*>(view));
}

// The pen count is 0 for anything but a plot view, so this rejects a handle of another type too,
// and callers may cast once it has passed.
bool hasPen(const ViewRecord* view, int pen) {
    return pen >= 0 && pen < viewHpglPenCount(view);
}

int hpglRun(HpglView& view) {
    view.hasMetUnsupported = false;
    // The extents belong to one draw, whereas the range below gathers those of all draws.
    view.extents.reset();
    FileWindow& file = static_cast<HpglRecord*>(view.data)->file;
    const int status =
        unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return HpglInterpreter(view, file).run(); });
    // This happens whatever the status, so a run that stopped early still adds what it reached. A
    // run that drew nothing leaves the range as it was.
    if (const auto& box = view.extents) {
        view.range = united(view.range,
                            rectOf(wholeUnits({box->x0, box->y0}), wholeUnits({box->x1, box->y1})));
    }
    return status;
}

}  // namespace

// Both sizes derive from P1, P2 and defaultCharacterSize, which must be set before. Pens, position
// and the scaling points stay as they are.
void HpglView::setDefaults() {
    modes = {};
    modes.hatchSpacing = lengthOf(span());
    modes.characterSize = defaultCharacterSize;
}

void HpglView::initialise() {
    position = {};
    isPenDown = false;
    currentPen = 0;
    darkest = kBlackRgb;
    brightest = kWhiteRgb;
    setDefaults();
}

void HpglView::giveDefaultColour(int number) {
    HpglPen& pen = pens[number];
    pen.flag = kDefaultPenFlag;
    // Pens from 8 up have no default colour and get only the flag.
    if (number >= std::ssize(kDefaultColours)) return;
    pen.colour = HPGL_OWN_COLOUR;
    pen.rgb = kDefaultColours[number];

    // On a black background pens 0 and 1 swap colours: pen 0 becomes black with flag 1, pen 1
    // white with flag 0. The device is tested first because background() reads through it.
    const bool isOnBlack = dev && background() == 0;
    if (isOnBlack && number <= 1) {
        pen.rgb = kDefaultColours[1 - number];
        pen.flag = number == 0;
    }
}

int hpglInit() {
    // Only the first of nested calls resets the pen count; later ones leave a count chosen through
    // viewHpglSetDevice alone.
    if (plotter.useCount++ == 0) plotter.penCount = HPGL_MAX_PENS;
    return DWG_OK;
}

int hpglTerm() {
    if (plotter.useCount > 0) --plotter.useCount;
    return DWG_OK;
}

int viewHpglSetDevice(int penCount, int deviceKind, const LongRect* hardClip) {
    // Zero or less keeps the present count. The cap is the size of a view's pen array, so a number
    // below the count is a valid index.
    if (penCount > 0) plotter.penCount = std::min<int>(penCount, HPGL_MAX_PENS);
    if (!hardClip) return DWG_OK;
    plotter.hardClip = rectOf(*hardClip);
    // A desktop plotter has fixed scaling points, whatever its clip; for others they follow the
    // new clip.
    plotter.scalingPoints = deviceKind == HPGL_DEVICE_DESKTOP
                                ? kDesktopScalingPoints
                                : inflated(plotter.hardClip, -kMargin);
    return DWG_OK;
}

HpglRecord* hpglLoad(const char* fileName, uintptr_t callerValue) {
    return unlessOutOfMemory(nullptr, [&]() -> HpglRecord* {
        auto plot = std::make_unique<HpglRecord>();
        // The record is released to the caller, who ends it with hpglFree, only after a successful
        // load; otherwise the unique_ptr deletes it.
        return plot->load(VIEW_TYPE_HPGL, fileName, callerValue) ? plot.release() : nullptr;
    });
}

int hpglFree(HpglRecord* plot) {
    delete plot;
    return DWG_OK;
}

int hpglGetFileName(const HpglRecord* plot, char* buffer) {
    return getPictureFileName(plot, buffer);
}

ViewRecord* viewHpglNew(HpglRecord* plot, DevRecord* dev, MapRecord* map) {
    HpglView* view = isPlot(plot) ? new (std::nothrow) HpglView() : nullptr;
    if (!view) return nullptr;
    view->type = VIEW_TYPE_HPGL;
    view->data = plot;
    view->dev = dev;
    view->map = map;
    view->penCount = plotter.penCount;
    view->range = plotter.hardClip;
    view->p1 = {plotter.scalingPoints.x0, plotter.scalingPoints.y0};
    view->p2 = {plotter.scalingPoints.x1, plotter.scalingPoints.y1};
    // Needs p1 and p2. The default span of 42044 by 32844 gives characters of 315 by 492.
    view->defaultCharacterSize = wholeUnits(timesEach(view->span(), kDefaultCharacterShare));

    // Each pen in use first takes its own number as colour. The next loop then gives the first
    // eight HPGL_OWN_COLOUR instead, and needs `dev` to be set by now. initialise() comes last
    // because it reads the character size.
    for (int pen = 0; pen < view->penCount; ++pen) view->pens[pen].colour = pen;
    for (int pen = 0; pen < HPGL_MAX_PENS; ++pen) view->giveDefaultColour(pen);
    view->initialise();
    return view;
}

ViewRecord* viewHpglDuplicate(const ViewRecord* view, HpglRecord* plot, DevRecord* dev,
                              MapRecord* map) {
    if (!isPlot(view)) return nullptr;
    return unlessOutOfMemory(nullptr, [&]() -> ViewRecord* {
        // Pens, modes and range are copied. Unless another plot is given, both views read the same
        // record, so it must outlive both.
        auto* copy = new HpglView(*asPlotView(view));
        if (isPlot(plot)) copy->data = plot;
        if (dev) copy->dev = dev;
        if (map) copy->map = map;
        return copy;
    });
}

int viewHpglFree(ViewRecord* view) {
    if (!isPlot(view)) return DWG_ERR_ARGUMENT;
    // The device drops its reference while the view still exists. The plot record is not freed
    // here.
    devForgetView(view->dev, view);
    delete asPlotView(view);
    return DWG_OK;
}

int viewHpglGetRange(const ViewRecord* view, Rect2* range) {
    if (!isPlot(view)) return DWG_ERR_ARGUMENT;
    *range = asPlotView(view)->range;
    return DWG_OK;
}

int viewHpglRange(ViewRecord* view) {
    return isPlot(view) ? mapSetWindow(view->map, &asPlotView(view)->range) : DWG_ERR_ARGUMENT;
}

int viewHpglDraw(ViewRecord* view) {
    constexpr LtypePattern kContinuous{1, {DEV_CONTINUOUS_DASH}};
    if (!isPlot(view) || !view->data || !view->dev || !view->map) return DWG_ERR_ARGUMENT;
    DevRecord* dev = view->dev;
    beginPictureDraw(*view);
    dev->ops.setLinetype(dev, &kContinuous);
    // Kept because the run may change the text size; it is put back afterwards.
    const Vec2 textCell{dev->textCellWidth, dev->textCellHeight};
    dev->ops.setTextAlign(dev, DEV_ALIGN_LEFT, DEV_ALIGN_BOTTOM);

    const int status = hpglRun(*asPlotView(view));

    dev->ops.resetClip(dev);
    dev->ops.setTextSize(dev, textCell.x, textCell.y);
    dev->ops.end(dev);
    // An unsupported command outranks any status but the user's stop: a run that met one and ended
    // with DWG_OK still reports DWG_ERR_UNSUPPORTED_COMMAND.
    const bool isIncomplete = asPlotView(view)->hasMetUnsupported && status != kStoppedByUser;
    return isIncomplete ? DWG_ERR_UNSUPPORTED_COMMAND : status;
}

int viewHpglPenCount(const ViewRecord* view) {
    return isPlot(view) ? asPlotView(view)->penCount : 0;
}

int viewHpglSetPen(ViewRecord* view, int number, int32_t colour, int width, int style,
                   uint8_t flag) {
    if (!hasPen(view, number)) return DWG_ERR_ARGUMENT;
    HpglPen& pen = asPlotView(view)->pens[number];
    pen.colour = colour;
    pen.flag = flag;
    // Zero means "leave as it is" for width and style, while colour and flag are overwritten even
    // by 0.
    if (width != 0) pen.width = width;
    if (style != 0) pen.style = style;
    return DWG_OK;
}

int viewHpglGetPen(const ViewRecord* view, int number, int32_t* colour, int* width, int* style,
                   uint8_t* flag) {
    if (!hasPen(view, number)) return DWG_ERR_ARGUMENT;
    const HpglPen& pen = asPlotView(view)->pens[number];
    if (colour) *colour = pen.colour;
    if (width) *width = pen.width;
    if (style) *style = pen.style;
    if (flag) *flag = pen.flag;
    return DWG_OK;
}
