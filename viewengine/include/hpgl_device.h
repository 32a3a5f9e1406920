#pragma once

// The device that writes plotter commands. Fill a devHPGLLocal with devHPGLLocalDefault, give it a
// window and a file name, draw views on devHPGLNew's device, then call devHPGLFree and
// devHPGLLocalFree.

#include "viewengine/include/device.h"

TARVOS_BEGIN_C

enum { HPGL_COMMAND_SIZE = 64, HPGL_RESET_SIZE = 128, HPGL_RANGE_NAME_SIZE = 32 };

enum HpglUnits { HPGL_INCHES = 0, HPGL_MILLIMETRES = 1 };

/// A plotter's commands. A format takes its integers as printf does; any other conversion in it is
/// written as it stands.
typedef struct HpglPlotterDesc {
    int16_t unitsPerInchX, unitsPerInchY;
    int16_t penCount;
    char firstInit[HPGL_COMMAND_SIZE];
    char secondInit[HPGL_COMMAND_SIZE];
    char reset[HPGL_RESET_SIZE];
    char selectPen[HPGL_COMMAND_SIZE];         ///< the pen
    char firstPenSetting[HPGL_COMMAND_SIZE];   ///< one value
    char secondPenSetting[HPGL_COMMAND_SIZE];  ///< one value
    char clip[HPGL_COMMAND_SIZE];              ///< x0, y0, x1, y1
    char penUp[HPGL_COMMAND_SIZE];
    char penDown[HPGL_COMMAND_SIZE];
    char position[HPGL_COMMAND_SIZE];  ///< x, y
    char unused[HPGL_COMMAND_SIZE];
    char circle[HPGL_COMMAND_SIZE];  ///< the radius
} HpglPlotterDesc;

/// An eight-pen plotter with 1016 units to the inch. Its pen settings are force and speed.
const HpglPlotterDesc* devHPGLStandardPlotter(void);

typedef struct HpglPen {
    int16_t number;
    int16_t firstSetting, secondSetting;  ///< 0 is the plotter's default
} HpglPen;

/// The device takes a copy, which shares the description, the pens and the flags.
typedef struct devHPGLLocal {
    LongRect window;  ///< in plotter units
    const HpglPlotterDesc* plotter;
    char fileName[DWG_MAX_PATH];
    double characterSize;
    int32_t maxColour;
    HpglPen* pens;  ///< one for each colour from 0 to maxColour
    /// Each answers 0 or an error.
    int (*openOutput)(struct devHPGLLocal* local);
    int (*write)(struct devHPGLLocal* local, int length, const char* text);
    int (*closeOutput)(struct devHPGLLocal* local);
    void* output;       ///< for the three above
    int32_t penFilter;  ///< the only pen that draws; 0 for all
    uint8_t* pensUsed;  ///< one for each pen from 0 to the plotter's count
} devHPGLLocal;

/// A table of these ends with an empty name.
typedef struct HpglRangeEntry {
    char name[HPGL_RANGE_NAME_SIZE];
    int16_t kind;
    LongRect range;
} HpglRangeEntry;

int devHPGLLocalDefault(devHPGLLocal* local, const HpglPlotterDesc* plotter, int maxColour);
int devHPGLLocalFree(devHPGLLocal* local);

/// The default callbacks: they write to the file `fileName`.
int devHPGLOpenOutput(devHPGLLocal* local);
int devHPGLWrite(devHPGLLocal* local, int length, const char* text);
int devHPGLCloseOutput(devHPGLLocal* local);

int devHPGL(DevRecord* dev);
DevRecord* devHPGLNew(devHPGLLocal* local);
/// Closes the output and frees the device, whatever happens. Answers the close callback's error,
/// or DWG_ERR_WRITE when any write has failed.
int devHPGLFree(DevRecord* dev);

/// The port, in plotter units, of an area that is measured from the window's first corner.
int devHPGLCalcPort(DevRecord* dev, int units, double x, double y, double width, double height,
                    Rect2* port);
int devHPGLMaxSize(const HpglPlotterDesc* plotter, const LongRect* window, int units, Vec2* size);
/// The index of the entry of that kind with the name, or else whose name contains it; or -1.
int devHPGLRange(const HpglRangeEntry* table, const char* name, int kind, LongRect* range);

/// Colours count from 1. A value of 0 leaves its field as it is.
int devHPGLSetPen(DevRecord* dev, int colour, int pen, int firstSetting, int secondSetting);
int devHPGLGetPen(DevRecord* dev, int colour, int* pen, int* firstSetting, int* secondSetting);
/// 1 when a colour of the pen has been selected since the device was opened.
int devHPGLPenUsed(DevRecord* dev, int pen);
/// Sets the pen filter, and answers the previous one.
int devHPGLSetCurPen(DevRecord* dev, int pen);

TARVOS_END_C
