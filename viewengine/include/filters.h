#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entity_record.h"

TARVOS_BEGIN_C

enum DwgLayerFilter {
    DWG_FILTER_OFF_LAYERS = 0x01,
    DWG_FILTER_FROZEN_LAYERS = 0x02,
    DWG_FILTER_VISIBLE_LAYERS = 0x04,
    DWG_FILTER_EXEMPT_VIEWPORTS = 0x08
};

enum DwgSpaceFilter { DWG_FILTER_MODEL_SPACE_ONLY = 0x01, DWG_FILTER_PAPER_SPACE_ONLY = 0x02 };

/// Whose extended data dwgEntGet copies.
enum DwgEedFilter { DWG_KEEP_ALL_EED = 0x01, DWG_KEEP_TEXT_EED = 0x02 };

typedef struct DwgFilters {
    uint8_t filtersOn;  ///< while 0, a walk stops at every entity that is not erased
    uint8_t spaceFilter;
    uint8_t layerFilter;
    uint8_t eedFilter;
    uint8_t sequenceFilter;  ///< passes over vertices, attributes and their SEQEND
} DwgFilters;

/// Accepts an entity by answering 1 or more.
typedef int (*DwgFilterFunc)(DwgRecord* dwg, const DwgEntHeader* header);
typedef struct DwgFilterChain DwgFilterChain;

/// Each answers the previous value; DWG_KEEP only asks.
int dwgSetFilterOnOff(DwgRecord* dwg, int value);
int dwgSetSpaceFilter(DwgRecord* dwg, int value);
int dwgSetLayerFilter(DwgRecord* dwg, int value);
int dwgSetEEDFilter(DwgRecord* dwg, int value);
int dwgSetSequenceFilter(DwgRecord* dwg, int value);
int dwgResetFilterFlags(DwgRecord* dwg);
/// Answers the previous settings; null only asks.
DwgFilters dwgSetFilters(DwgRecord* dwg, const DwgFilters* filters);

/// Functions run in the order in which they were pushed.
int dwgFilterFuncPush(DwgRecord* dwg, DwgFilterFunc function);
int dwgFilterFuncPop(DwgRecord* dwg);
int dwgFilterFuncReset(DwgRecord* dwg);
/// Exchanges the whole chain, so that a caller can park it and bring it back. Null is none.
DwgFilterChain* dwgFilterFuncListReplace(DwgRecord* dwg, DwgFilterChain* chain);
/// Runs the chain until a function refuses. The last answer is also left for dwgGetErrno.
int dwgEntFilter(DwgRecord* dwg, const DwgEntHeader* header);

TARVOS_END_C
