/*
 * Stores and walks the extended data of an entity: items laid end to end, each a code byte with a
 * value whose size follows from the code or from a length byte. eedItemSize measures an item, and
 * findApplication steps from item to item with it to serve the three lookups by application.
 * dwgEEDScan then takes items apart one at a time. Pointers that the lookups answer lie in the
 * header's own data, so setEed and dropEed make them invalid.
 */
#include "viewengine/include/extended_data.h"

#include <algorithm>

#include "viewengine/include/dxf.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/entities/extended_items.h"
#include "viewengine/model/fixed_text.h"

using namespace tarvos;
using platform::ByteView;

namespace {

/// A code, a length and 255 bytes.
constexpr std::size_t kLargestItem = 257;

bool hasLengthByte(int code) {
    return code == DWG_EED_TEXT || code == DWG_EED_BINARY;
}

/// For the items without a length byte; 0 for an unknown code.
std::size_t valueSize(int code) {
    switch (DXFGroupType(code)) {
        case DXF_CLASS_CONTROL:
            return sizeof(uint8_t);
        case DXF_CLASS_NAME:
        case DXF_CLASS_INT16:
            return sizeof(int16_t);
        case DXF_CLASS_INT32:
            return sizeof(int32_t);
        case DXF_CLASS_REAL:
            return sizeof(double);
        case DXF_CLASS_POINT:
            return sizeof(Vec3);
        case DXF_CLASS_STRING:
            // Only a handle gets this far, as callers ask hasLengthByte first and so catch text
            // and binary data.
            return DWG_HANDLE_SIZE;
        default:
            return 0;
    }
}

/// The first application item from `position` on that `wanted` accepts.
template <class Predicate>
uint8_t* findApplication(const DwgEntHeader& header, std::size_t position, Predicate wanted) {
    // `position` must be the start of an item, since the walk finds the next one only by the size
    // of this one.
    const ByteView data = eedOf(header);
    while (position < data.size()) {
        const std::size_t size = eedItemSize(data.subspan(position));
        // A size of 0 marks an unknown or cut-off item. Going on would never advance.
        if (size == 0) break;
        uint8_t* item = header.eed + position;
        if (*item == DWG_EED_APPLICATION && wanted(item)) return item;
        position += size;
    }
    return nullptr;
}

}  // namespace

bool tarvos::setEed(DwgEntHeader& header, ByteView data) {
    // The room for one largest item beyond the data is not counted in eedSize.
    uint8_t* copy = data.empty() ? nullptr : allocateArray<uint8_t>(data.size() + kLargestItem);
    if (copy) std::ranges::copy(data, copy);
    // Freed only after the copy is made, so `data` may be a view of this header's own data. If the
    // allocation fails, the old data is gone all the same and the answer is false.
    dropEed(header);
    header.eed = copy;
    header.eedSize = copy ? static_cast<uint16_t>(data.size()) : 0;
    return copy || data.empty();
}

void tarvos::dropEed(DwgEntHeader& header) {
    globalMemFree(header.eed);
    header.eed = nullptr;
    header.eedSize = 0;
}

std::size_t tarvos::eedItemSize(ByteView data) {
    if (data.size() < 2) return 0;
    // A text of 5 characters has a length byte of 5, so `value` is 6 and the item 7 bytes with its
    // code. Fewer than 7 bytes left give 0.
    const std::size_t value = hasLengthByte(data[0]) ? 1 + data[1] : valueSize(data[0]);
    return value != 0 && value < data.size() ? 1 + value : 0;
}

int DXFGroupType(int code) {
    constexpr int kFirstGroupCode = 1000;
    // Takes the stored byte as well as the DXF group code: 70 and 1070 both come to 70.
    switch ((code >= kFirstGroupCode ? code - kFirstGroupCode : code) & 0xFF) {
        case DWG_EED_TEXT:
        case DWG_EED_BINARY:
        case DWG_EED_HANDLE:
            return DXF_CLASS_STRING;
        case DWG_EED_APPLICATION:
        case DWG_EED_LAYER:
            return DXF_CLASS_NAME;
        case DWG_EED_BRACE:
            return DXF_CLASS_CONTROL;
        case DWG_EED_POINT:
        case DWG_EED_POSITION:
        case DWG_EED_DISPLACEMENT:
        case DWG_EED_DIRECTION:
            return DXF_CLASS_POINT;
        case DWG_EED_REAL:
        case DWG_EED_DISTANCE:
        case DWG_EED_SCALE:
            return DXF_CLASS_REAL;
        case DWG_EED_INT16:
            return DXF_CLASS_INT16;
        case DWG_EED_INT32:
            return DXF_CLASS_INT32;
        default:
            return DXF_CLASS_NONE;
    }
}

uint8_t* dwgEEDIndexID(const DwgRecord*, const DwgEntRecord* record, int appIndex) {
    return findApplication(record->header, 0, [appIndex](const uint8_t* item) {
        // The application's index lies right behind the code byte, in 16 bits, low byte first.
        return platform::loadLittle<uint16_t>(item + 1) == appIndex;
    });
}

uint8_t* dwgEEDIndex(const DwgRecord* dwg, const DwgEntRecord* record, const char* appName) {
    int index = -1;
    return dwgAppidFind(dwg, appName, &index) == DWG_OK ? dwgEEDIndexID(dwg, record, index)
                                                        : nullptr;
}

uint8_t* dwgEEDNext(uint8_t* item, const DwgEntRecord* record) {
    if (!item || !record->header.eed) return nullptr;
    // The search starts at `item` itself, so that its size leads on to the next, and the predicate
    // keeps it from being found again.
    return findApplication(record->header, item - record->header.eed,
                           [item](const uint8_t* other) { return other != item; });
}

// Does not check where the data ends, so the item must be whole. `value` needs up to 256 bytes: a
// text of 255 and its terminating zero. The answer is the start of the next item.
uint8_t* dwgEEDScan(uint8_t* item, int* code, void* value) {
    *code = *item++;
    const std::size_t size = hasLengthByte(*code) ? *item++ : valueSize(*code);
    std::memcpy(value, item, size);
    if (*code == DWG_EED_TEXT || *code == DWG_EED_BRACE) static_cast<uint8_t*>(value)[size] = 0;
    return item + size;
}
