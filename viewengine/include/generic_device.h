#pragma once

#include "viewengine/include/device.h"

TARVOS_BEGIN_C

/// A device that reduces everything, text included, to moves and lines for its creator. It does
/// not clip.
typedef struct devGENLocal {
    Rect2 window;
    int16_t orientation;  ///< MapOrientation
    double aspect;
    void (*setClip)(DevRecord*, const Rect2* rect);  ///< may be null
    void (*setColor)(DevRecord*, int colour);
    void (*moveTo)(DevRecord*, Vec2 point);
    void (*lineTo)(DevRecord*, Vec2 point);
    void (*quadFill)(DevRecord*, const Vec2* corners);  ///< null: outlined and hatched
    void (*beginEntity)(DevRecord*, DwgRecord* dwg, const DwgEntRecord* record);  ///< may be null
    void (*endEntity)(DevRecord*);                                                ///< may be null
} devGENLocal;

int devGEN(DevRecord* dev);
DevRecord* devGENNew(const devGENLocal* local);

TARVOS_END_C
