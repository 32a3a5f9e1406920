// Extended data between the database's result buffers and the engine's items.

#include "viewengine/bridge/entities/eed_transfer.h"

#include <limits>

#include "database/include/resbuf.h"
#include "platform/system/bytes.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/include/extended_data.h"
#include "viewengine/model/entities/extended_items.h"

using namespace tarvos;

namespace {

/// An item's code is its group code less this.
constexpr int kFirstGroupCode = KxDb::kDxfXDataText;
// The count in front of such a value takes a single byte, so no greater length can be recorded.
constexpr size_t kMaxCountedSize = 255;

// Copies the value's own bytes, so the type of the argument decides how much room the item takes.
// Callers cast table indexes to uint16_t for that reason.
template <class T>
void appendValue(platform::Bytes& data, const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    data.insert(data.end(), bytes, bytes + sizeof value);
}

// Longer values are cut before the count is written, so count and bytes agree: 300 bytes are
// stored as the count 255 and the first 255 of them.
void appendCounted(platform::Bytes& data, std::string_view bytes) {
    bytes = bytes.substr(0, kMaxCountedSize);
    data.push_back(static_cast<uint8_t>(bytes.size()));
    data.insert(data.end(), bytes.begin(), bytes.end());
}

/// False for a group that extended data cannot hold.
bool appendItemValue(const DwgRecord& dwg, const resbuf& item, platform::Bytes& data) {
    switch (item.code - kFirstGroupCode) {
        case DWG_EED_TEXT:
            appendCounted(data, item.text());
            return true;
        case DWG_EED_APPLICATION:
            appendValue(data, static_cast<uint16_t>(dwg.appids.find(item.text())));
            return true;
        case DWG_EED_BRACE:
            // Stores 0 for an opening brace and 1 for any other text, which dwg13ResBufAppend
            // turns back into "{" and "}".
            data.push_back(std::string_view(item.text()) != "{");
            return true;
        case DWG_EED_LAYER:
            appendValue(data, static_cast<uint16_t>(dwg.layers.find(item.text())));
            return true;
        case DWG_EED_BINARY:
            appendCounted(data, item.bytes());
            return true;
        case DWG_EED_HANDLE:
            // The room is made first and the pointer taken afterwards, because growing the vector
            // may move its bytes.
            data.resize(data.size() + DWG_HANDLE_SIZE);
            KxDbHandle(item.text()).copyToOldType(&data[data.size() - DWG_HANDLE_SIZE]);
            return true;
        case DWG_EED_POINT:
        case DWG_EED_POSITION:
        case DWG_EED_DISPLACEMENT:
        case DWG_EED_DIRECTION:
            appendValue(data, item.value.point);
            return true;
        case DWG_EED_REAL:
        case DWG_EED_DISTANCE:
        case DWG_EED_SCALE:
            appendValue(data, item.value.real);
            return true;
        case DWG_EED_INT16:
            appendValue(data, item.value.int16);
            return true;
        case DWG_EED_INT32:
            appendValue(data, item.value.int32);
            return true;
        default:
            return false;
    }
}

/// The group under which an item is written: indexes as numbers, and points and reals as plain.
int groupCodeOf(int itemCode) {
    // These two hold a two-byte table index here, not a name. Under their own group codes
    // dwg13ResBufAppend would take the first byte of the index for the length of a text.
    if (itemCode == DWG_EED_APPLICATION || itemCode == DWG_EED_LAYER) return KxDb::kDxfXDataInt16;
    if (itemCode >= DWG_EED_POINT && itemCode <= DWG_EED_DIRECTION) return KxDb::kDxfXDataPoint;
    if (itemCode >= DWG_EED_REAL && itemCode <= DWG_EED_SCALE) return KxDb::kDxfXDataReal;
    return kFirstGroupCode + itemCode;
}

// A view into the caller's bytes, not a copy, so it is good only as long as they are. The bytes 3,
// 'a', 'b', 'c' give "abc".
std::string_view countedBytes(const uint8_t* value) {
    return {reinterpret_cast<const char*>(value + 1), *value};
}

std::string handleText(const uint8_t* value) {
    KxDbHandle handle;
    handle.copyFromOldType(value);
    return handle.text();
}

// Copied bytewise because a value follows a one-byte kind and so need not be aligned for its type.
template <class T>
void load(T& field, const uint8_t* value) {
    std::memcpy(&field, value, sizeof field);
}

}  // namespace

// Starts from a copy of the data the record already has, adds one item per result buffer as a kind
// byte and a value, and then stores the whole again. The first item that fails ends the loop.
int eedFromXData(DwgRecord* dwg, const KxDbEntity* entity, DwgEntRecord* record,
                 const char* application) {
    const KxDbResBufChain items(entity->xData(application));
    if (!items) return DWG_OK;

    const platform::ByteView present = eedOf(record->header);
    platform::Bytes data(present.begin(), present.end());
    int status = DWG_OK;
    for (const resbuf* item = items.get(); item && status == DWG_OK; item = item->next) {
        // Remembered so that a failing item can be taken off again together with its kind byte,
        // which is written before the value is known to fit.
        const size_t start = data.size();
        data.push_back(static_cast<uint8_t>(item->code - kFirstGroupCode));
        if (!appendItemValue(*dwg, *item, data)) status = DWG_ERR_VIEWPORT_DATA;
        // The limit is on the total of old and new data, 65535 bytes, and this status takes the
        // place of one set just above.
        if (data.size() > std::numeric_limits<uint16_t>::max()) status = DWG_ERR_EED_TOO_LARGE;
        if (status != DWG_OK) data.resize(start);
    }
    // The items before a failing one are stored all the same. A failure to store hides the status
    // of the items.
    return setEed(record->header, data) ? status : DWG_ERR_MEMORY;
}

// The group code alone decides how the bytes at `value` are read, so it must suit the item they
// come from. A code outside the cases still leaves a buffer in the list, with no value set here.
void dwg13ResBufAppend(KxDbResBufBuilder& list, int code, const uint8_t* value) {
    resbuf& item = list.append(code);
    switch (code - kFirstGroupCode) {
        case DWG_EED_TEXT:
        case DWG_EED_APPLICATION:
        case DWG_EED_LAYER:
            item.setText(countedBytes(value));
            break;
        case DWG_EED_BRACE:
            item.setText(*value == 0 ? "{" : "}");
            break;
        case DWG_EED_BINARY:
            item.setBytes(countedBytes(value));
            break;
        case DWG_EED_HANDLE:
            item.setText(handleText(value));
            break;
        case DWG_EED_POINT:
        case DWG_EED_POSITION:
        case DWG_EED_DISPLACEMENT:
        case DWG_EED_DIRECTION:
            return load(item.value.point, value);
        case DWG_EED_REAL:
        case DWG_EED_DISTANCE:
        case DWG_EED_SCALE:
            return load(item.value.real, value);
        case DWG_EED_INT16:
            return load(item.value.int16, value);
        case DWG_EED_INT32:
            return load(item.value.int32, value);
    }
}

int dwg13EntXDataWrite(DwgRecord*, const DwgEntRecord* record, KxDbEntity* entity) {
    platform::ByteView data = eedOf(record->header);
    // The size is tested first, so that the front byte is read only when there is an item.
    if (eedItemSize(data) == 0 || data.front() != DWG_EED_APPLICATION) return 0;
    // The leading application item is dropped, since the items go under kOwnApplication instead.
    data = data.subspan(eedItemSize(data));

    // The data of other applications stays as it is, and that of this one is continued.
    KxDbResBufBuilder list;
    const KxDbResBufChain present(entity->xData(kOwnApplication));
    for (const resbuf* item = present.get(); item; item = item->next) list.appendCopy(*item);
    if (!present) list.append(KxDb::kDxfXDataApplication).setText(kOwnApplication);

    // Byte 0 of an item is its kind and its value starts at byte 1. The loop ends when no further
    // item is found. An application item met here becomes a plain number and opens no new section.
    while (const size_t size = eedItemSize(data)) {
        dwg13ResBufAppend(list, groupCodeOf(data.front()), &data[1]);
        data = data.subspan(size);
    }
    entity->setXData(list.head());
    return 1;
}
