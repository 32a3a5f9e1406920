#pragma once

#include "viewengine/include/bridge.h"

// The steps of dwg13TablesLoad that are not in bridge.h. None of them changes the database.

int dwg13LtypeTableLoad(DwgRecord* dwg);
int dwg13ViewTableLoad(DwgRecord* dwg);
int dwg13UcsTableLoad(DwgRecord* dwg);
int dwg13VPortTableLoad(DwgRecord* dwg);
int dwg13PSpaceVPortLoad(DwgRecord* dwg);
int dwg13AppidTableLoad(DwgRecord* dwg);
int dwg13MlineStyleTableLoad(DwgRecord* dwg);
int dwg13DimstyleTableLoad(DwgRecord* dwg);

/// The switches and small numbers of a dimension style that the engine's record holds.
#define TARVOS_DIMSTYLE_BYTES(X) \
    X(dimtol, setDimtol)         \
    X(dimlim, setDimlim)         \
    X(dimtih, setDimtih)         \
    X(dimtoh, setDimtoh)         \
    X(dimse1, setDimse1)         \
    X(dimse2, setDimse2)         \
    X(dimalt, setDimalt)         \
    X(dimtofl, setDimtofl)       \
    X(dimsah, setDimsah)         \
    X(dimtix, setDimtix)         \
    X(dimsoxd, setDimsoxd)       \
    X(dimaltd, setDimaltd)       \
    X(dimzin, setDimzin)         \
    X(dimtad, setDimtad)
