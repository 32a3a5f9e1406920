// What a caller of the plotter device works with: its local record, its file, ports and pens.

#include <cstdio>
#include <utility>

#include "viewengine/include/hpgl_device.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/fixed_text.h"
#include "viewengine/render/devices/shared_ops.h"

using namespace tarvos;

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr HpglPen kDefaultPen{.number = 1, .firstSetting = 0, .secondSetting = 36};

// How many of the caller's units make an inch; anything other than millimetres is taken as inches.
double unitsPerInch(int units) {
    return units == HPGL_MILLIMETRES ? kMillimetresPerInch : 1;
}

devHPGLLocal* plotterLocalOf(DevRecord* dev) {
    return devGetDriverID(dev) == DEV_DRIVER_HPGL ? &localOf<devHPGLLocal>(dev) : nullptr;
}

HpglPen* penOf(DevRecord* dev, int colour) {
    const devHPGLLocal* local = plotterLocalOf(dev);
    return local && colour >= 1 && colour <= local->maxColour ? &local->pens[colour] : nullptr;
}

int writeText(devHPGLLocal* local, std::string_view text) {
    return local->write(local, static_cast<int>(text.size()), text.data());
}

bool closeFile(devHPGLLocal* local) {
    // The pointer is cleared first, so a second close fails instead of closing the same file
    // twice. fclose also writes out what is still buffered, so its result matters.
    FILE* file = static_cast<FILE*>(std::exchange(local->output, nullptr));
    return file && std::fclose(file) == 0;
}

template <class Matches>
int findRange(const HpglRangeEntry* table, int kind, Matches matches) {
    // The table must end with an entry whose name is empty. The matcher gets each name in upper
    // case.
    for (int i = 0; table[i].name[0] != '\0'; ++i) {
        if (table[i].kind == kind && matches(platform::upperCased(textOf(table[i].name)))) return i;
    }
    return DWG_FAILED;
}

}  // namespace

int devHPGLLocalDefault(devHPGLLocal* local, const HpglPlotterDesc* plotter, int maxColour) {
    if (!local || !plotter || maxColour < 0 || plotter->penCount < 0) return DWG_ERR_ARGUMENT;
    *local = {};
    local->plotter = plotter;
    // Indexed directly by colour, hence one more than maxColour; size_t keeps that sum from
    // overflowing.
    local->pens = allocateArray<HpglPen>(maxColour + size_t{1});
    local->pensUsed = allocateArray<uint8_t>(plotter->penCount + 1);
    if (!local->pens || !local->pensUsed) {
        devHPGLLocalFree(local);
        return DWG_ERR_MEMORY;
    }
    local->maxColour = maxColour;
    // With the standard plotter's formats these pens give SP1;, FS; and VS36;. Entry 0 is not
    // given the default pen.
    std::fill_n(local->pens + 1, maxColour, kDefaultPen);
    local->characterSize = 1;
    local->openOutput = devHPGLOpenOutput;
    local->write = devHPGLWrite;
    local->closeOutput = devHPGLCloseOutput;
    return DWG_OK;
}

int devHPGLLocalFree(devHPGLLocal* local) {
    if (!local) return DWG_ERR_ARGUMENT;
    // The pointers are cleared as they are freed, so a second call does not free the same arrays
    // again.
    globalMemFree(std::exchange(local->pens, nullptr));
    globalMemFree(std::exchange(local->pensUsed, nullptr));
    return DWG_OK;
}

int devHPGLOpenOutput(devHPGLLocal* local) {
    // In place, not beside: the name may be that of a plotter's port.
    local->output = std::fopen(std::string(textOf(local->fileName)).c_str(), "wbe");
    if (!local->output) return DWG_ERR_OPEN;
    // Needs local->plotter to be set. The text goes through the record's write callback, so a
    // replacement for devHPGLWrite receives these commands too.
    int status = writeText(local, textOf(local->plotter->firstInit));
    if (status == DWG_OK) status = writeText(local, textOf(local->plotter->secondInit));
    // devHPGLNew does not call closeOutput when opening fails, so the file has to be closed here.
    if (status != DWG_OK) closeFile(local);
    return status;
}

int devHPGLWrite(devHPGLLocal* local, int length, const char* text) {
    FILE* file = static_cast<FILE*>(local->output);
    if (!file || length < 0) return DWG_ERR_WRITE;
    // An empty text counts as written, which lets a plotter leave an initialising string empty.
    return std::cmp_equal(std::fwrite(text, 1, length, file), length) ? DWG_OK : DWG_ERR_WRITE;
}

int devHPGLCloseOutput(devHPGLLocal* local) {
    // The file is closed whatever this returns, and the write's status is passed on only if
    // closing succeeds.
    const int status = writeText(local, textOf(local->plotter->reset));
    return closeFile(local) ? status : DWG_ERR_WRITE;
}

int devHPGLCalcPort(DevRecord* dev, int units, double x, double y, double width, double height,
                    Rect2* port) {
    const devHPGLLocal* local = plotterLocalOf(dev);
    if (!local) return DWG_ERR_ARGUMENT;
    // The standard plotter has 1016 / 25.4 = 40 units per millimetre, so an x of 10 lies 400 units
    // from the window's x0.
    const double scaleX = local->plotter->unitsPerInchX / unitsPerInch(units);
    const double scaleY = local->plotter->unitsPerInchY / unitsPerInch(units);
    port->x0 = local->window.x0 + scaleX * x;
    port->y0 = local->window.y0 + scaleY * y;
    port->x1 = port->x0 + scaleX * width;
    port->y1 = port->y0 + scaleY * height;
    return DWG_OK;
}

int devHPGLMaxSize(const HpglPlotterDesc* plotter, const LongRect* window, int units, Vec2* size) {
    // Subtracted as doubles, so corners far apart cannot overflow an integer. At 1016 units per
    // inch, a window 16000 wide gives 400 millimetres.
    size->x = (double(window->x1) - window->x0) / plotter->unitsPerInchX * unitsPerInch(units);
    size->y = (double(window->y1) - window->y0) / plotter->unitsPerInchY * unitsPerInch(units);
    return DWG_OK;
}

// Prefers an exact match and otherwise takes the first entry of the kind that contains the name:
// a3 finds an entry called A3 even if ISO A3 comes earlier. An empty name is contained in any
// entry, so it picks the first of the kind. The range is left alone when neither search succeeds.
int devHPGLRange(const HpglRangeEntry* table, const char* name, int kind, LongRect* range) {
    const std::string wanted = platform::upperCased(orEmpty(name));
    const std::string part = wanted.substr(0, HPGL_RANGE_NAME_SIZE);
    int index = findRange(table, kind, [&](const std::string& entry) { return entry == wanted; });
    if (index < 0) {
        index = findRange(table, kind,
                          [&](const std::string& entry) { return entry.find(part) != entry.npos; });
    }
    if (index >= 0) *range = table[index].range;
    return index;
}

int devHPGLSetPen(DevRecord* dev, int colour, int pen, int firstSetting, int secondSetting) {
    HpglPen* entry = penOf(dev, colour);
    if (!entry) return DWG_ERR_ARGUMENT;
    // Zero means keep the present value, so this call cannot set a field back to 0. A change
    // reaches the plotter at the next setColor.
    if (pen != 0) entry->number = static_cast<int16_t>(pen);
    if (firstSetting != 0) entry->firstSetting = static_cast<int16_t>(firstSetting);
    if (secondSetting != 0) entry->secondSetting = static_cast<int16_t>(secondSetting);
    return DWG_OK;
}

int devHPGLGetPen(DevRecord* dev, int colour, int* pen, int* firstSetting, int* secondSetting) {
    const HpglPen* entry = penOf(dev, colour);
    if (!entry) return DWG_ERR_ARGUMENT;
    *pen = entry->number;
    *firstSetting = entry->firstSetting;
    *secondSetting = entry->secondSetting;
    return DWG_OK;
}

int devHPGLPenUsed(DevRecord* dev, int pen) {
    const devHPGLLocal* local = plotterLocalOf(dev);
    // A pen out of range, or another kind of device, reads as unused.
    return local && pen >= 1 && pen <= local->plotter->penCount ? local->pensUsed[pen] : 0;
}

int devHPGLSetCurPen(DevRecord* dev, int pen) {
    devHPGLLocal* local = plotterLocalOf(dev);
    // Returns the previous filter, so that a caller can restore it; 0 lets all pens through. Set
    // it after the device is opened, since open resets it.
    return local ? std::exchange(local->penFilter, pen) : DWG_ERR_ARGUMENT;
}
