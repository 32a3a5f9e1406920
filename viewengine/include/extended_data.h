#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entity_record.h"

TARVOS_BEGIN_C

/// Extended data is a run of items: one code byte (the DXF group code less 1000), then the value,
/// little-endian and unaligned. Each application's items follow its DWG_EED_APPLICATION item.
enum DwgEedCode {
    DWG_EED_TEXT = 0,         ///< a length byte, and characters without a terminator
    DWG_EED_APPLICATION = 1,  ///< 16-bit index
    DWG_EED_BRACE = 2,        ///< a byte: 0 opens, 1 closes
    DWG_EED_LAYER = 3,        ///< 16-bit index
    DWG_EED_BINARY = 4,       ///< a length byte, and bytes
    DWG_EED_HANDLE = 5,
    DWG_EED_POINT = 10,
    DWG_EED_POSITION = 11,
    DWG_EED_DISPLACEMENT = 12,
    DWG_EED_DIRECTION = 13,
    DWG_EED_REAL = 40,
    DWG_EED_DISTANCE = 41,
    DWG_EED_SCALE = 42,
    DWG_EED_INT16 = 70,
    DWG_EED_INT32 = 71
};

enum {
    DWG_EED_MAX_SIZE = 3846,  ///< longer data is dropped when the entity is added
    DWG_EED_VALUE_SIZE = 256
};

/// The item that starts an application's data, or null.
uint8_t* dwgEEDIndexID(const DwgRecord* dwg, const DwgEntRecord* record, int appIndex);
uint8_t* dwgEEDIndex(const DwgRecord* dwg, const DwgEntRecord* record, const char* appName);
/// Reads one item into DWG_EED_VALUE_SIZE bytes, and answers the next. A text is terminated, and
/// a brace widened to 16 bits. The caller stops at the end of the record's data.
uint8_t* dwgEEDScan(uint8_t* item, int* code, void* value);
/// The item that starts the next application's data, or null.
uint8_t* dwgEEDNext(uint8_t* item, const DwgEntRecord* record);

/// Writes a VIEWPORT's view as extended data, and answers its size. A null buffer only asks.
int dwgVPort2EED(const DwgEntRecord* viewport, uint8_t* buffer);
/// The reverse, from `size` bytes. The record is given a new array of frozen layers.
int dwgEED2VPort(DwgEntRecord* viewport, const uint8_t* eed, size_t size);

TARVOS_END_C
