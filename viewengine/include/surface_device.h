#pragma once

// The two devices that draw straight onto a window, a printer or a picture.

#include "viewengine/include/device.h"

/// A drawing surface, which stays the caller's. Opaque in C.
#ifdef __cplusplus
namespace canvas {
class Surface;
}
typedef canvas::Surface DevContext;
#else
typedef struct DevContext DevContext;
#endif

TARVOS_BEGIN_C

/// The top byte of the palette entries that come from the built-in tables.
enum { DEV_PALETTE_RELATIVE = 0x02000000 };

typedef struct devWINLocal {
    DevContext* context;
    LongRect rect;  ///< in pixels, all corners inclusive
} devWINLocal;

int devWIN(DevRecord* dev);
DevRecord* devWINNew(const devWINLocal* local);
DevRecord* devWINPlotNew(const devWINLocal* local);
/// The rectangle and the metrics stay those of the last open.
int devWINSetDC(DevRecord* dev, DevContext* context);
int devWINResetPalette(DevRecord* dev);

/// Measures one surface and draws on another, as a print preview does.
typedef struct devWIN2Local {
    DevContext* informationContext;
    DevContext* drawingContext;
    LongRect rect;
    int32_t colourBits;  ///< 0: as many as the surface has
} devWIN2Local;

int devWIN2(DevRecord* dev);
DevRecord* devWIN2New(const devWIN2Local* local);
int devWIN2SetDC(DevRecord* dev, DevContext* informationContext, DevContext* drawingContext);
int devWIN2ResetPalette(DevRecord* dev);
/// Notes a rectangle for the library. It clips nothing.
void win_setclipvalues(int x0, int y0, int x1, int y1);

TARVOS_END_C
