/*
 * Handles extended data as raw bytes: a code byte, then a value whose length follows from the code
 * or from a length byte of its own. The item walk moves a pointer and its count of bytes left
 * together, and a wrong count would let the next step read outside the block. The `eed` functions
 * find one application's block and splice a new one into a fresh copy of the whole data. Once that
 * copy is installed the old buffer is freed, so a `Block` or item pointer taken earlier must be
 * looked up again.
 */
#include "viewer/markup/redline/extended_data.h"

#include <algorithm>
#include <cstring>

#include "viewengine/include/extended_data.h"
#include "viewengine/include/linear_algebra.h"
#include "viewengine/include/memory.h"
#include "viewengine/include/tables.h"

namespace {

enum : std::uint8_t { kLengthByteSize = 1, kCodeSize = 1 };

/// The size of an item's value, or -1 for a code whose size is not known.
int valueSize(const std::uint8_t* item, int bytesLeft) {
    // Strings and binary data count their length byte as part of the value: a length of 6 gives 7,
    // and 8 with the code. The check on `bytesLeft` keeps the length byte from being read past the
    // end.
    switch (item[0]) {
        case DWG_EED_TEXT:
        case DWG_EED_BINARY:
            return bytesLeft > kCodeSize ? kLengthByteSize + item[1] : -1;
        case DWG_EED_APPLICATION:
        case DWG_EED_LAYER:
        case DWG_EED_INT16:
            return sizeof(std::int16_t);
        case DWG_EED_BRACE:
            return sizeof(std::uint8_t);
        case DWG_EED_INT32:
            return sizeof(std::int32_t);
        case DWG_EED_HANDLE:
        case DWG_EED_REAL:
        case DWG_EED_DISTANCE:
        case DWG_EED_SCALE:
            return sizeof(double);
        case DWG_EED_POINT:
        case DWG_EED_POSITION:
        case DWG_EED_DISPLACEMENT:
        case DWG_EED_DIRECTION:
            return sizeof(Vec3);
        default:
            return -1;
    }
}

/// The item after `item`, or null when it would lie at or past the end.
std::uint8_t* stepOver(std::uint8_t* item, int& bytesLeft) {
    if (bytesLeft <= 0) return nullptr;
    const int size = valueSize(item, bytesLeft);
    if (size < 0) return nullptr;
    // With 20 bytes left at a real, 1 + 8 go and 11 remain. The count drops even when the answer
    // is null, and goes below 0 when an item claims more than is there.
    bytesLeft -= kCodeSize + size;
    return bytesLeft > 0 ? item + kCodeSize + size : nullptr;
}

}  // namespace

std::uint8_t* QvNextEedItem(std::uint8_t* item, int& bytesLeft) {
    if (!item || bytesLeft <= 0) return nullptr;
    // From a marker the walk passes both the marker and the item behind it, so that first item is
    // not returned. `findItem` starts at `firstItem()` instead and sees it.
    if (item[0] == DWG_EED_APPLICATION) {
        item = stepOver(item, bytesLeft);
        if (!item) return nullptr;
    }
    return stepOver(item, bytesLeft);
}

int QvClassifyItemText(const std::uint8_t* item, int size) {
    if (!item || size <= 0) return kNoItem;
    constexpr int kTextStart = kCodeSize + kLengthByteSize;
    if (item[0] != DWG_EED_TEXT || size < kTextStart) return kOtherItem;
    // The length byte may claim more than the block holds: 40 with a `size` of 12 is read as 10.
    const int length = std::min<int>(item[1], size - kTextStart);
    if (length < static_cast<int>(kNotePrefix.size())) return kOtherItem;
    const std::string_view text(reinterpret_cast<const char*>(item + kTextStart), length);
    if (text.starts_with(kNotePrefix)) return kNoteItem;
    if (text.starts_with(kLinkPrefix)) return kLinkItem;
    return kOtherItem;
}

void QvSetItemText(std::uint8_t* item, std::string_view text, int length) {
    constexpr int kTextStart = kCodeSize + kLengthByteSize;
    // `length` counts the closing zero, so a length of 6 takes at most 5 bytes of text. The zero
    // is written even for a length of 0, so the item needs room for 3 bytes. After a shorter text,
    // the bytes behind the zero keep their old values.
    const std::size_t copied = std::min<std::size_t>(text.size(), std::max(length - 1, 0));
    std::memcpy(item + kTextStart, text.data(), copied);
    item[kTextStart + copied] = 0;
    item[1] = static_cast<std::uint8_t>(length);
}

namespace eed {

int applicationIndex(DwgRecord* drawing, const char* name, bool create) {
    int index = -1;
    if (dwgAppidFind(drawing, name, &index) == DWG_OK && index >= 0) return index;
    if (!create) return -1;
    DwgAppid application;
    dwgAppidReset(&application);
    dwgAppidSetup(&application, name);
    dwgAppidAdd(drawing, &application, &index);
    return index;
}

Block findBlock(DwgRecord* drawing, const DwgEntRecord& record, const char* application) {
    if (!record.header.eed || record.header.eedSize == 0) return {};
    std::uint8_t* start = dwgEEDIndex(drawing, &record, application);
    if (!start) return {};
    std::uint8_t* end = record.header.eed + record.header.eedSize;
    std::uint8_t* next = dwgEEDNext(start, &record);
    // The next application ends this block only when it lies inside the data. With 40 bytes, a
    // start at 0 and a next at 24, the size is 24; without a next it is 40.
    if (next && next > start && next < end) end = next;
    return {start, static_cast<int>(end - start)};
}

std::string itemText(const std::uint8_t* item, int left, std::size_t skip) {
    if (left < 2) return {};
    const std::size_t length = std::min<std::size_t>(item[1], left - 2);
    const char* text = reinterpret_cast<const char*>(item + 2);
    std::string_view view(text, length);
    // `substr` throws for a start past the end, so `skip` is held to the text's size. "NOTE=abc"
    // with a skip of 5 gives "abc".
    view = view.substr(std::min(skip, view.size()));
    return std::string(view.substr(0, view.find('\0')));
}

std::vector<std::uint8_t> blockStart(int application, std::size_t size) {
    std::vector<std::uint8_t> block(size, 0);
    block[0] = DWG_EED_APPLICATION;
    // The index is stored low byte first: 300 becomes 0x2C, 0x01. `size` must reach past
    // `kFirstItemAt`, and the string's length byte and text are left 0 for the caller to fill.
    block[kApplicationIndexAt] = static_cast<std::uint8_t>(application & 0xFF);
    block[kApplicationIndexAt + 1] = static_cast<std::uint8_t>(application >> 8);
    block[kFirstItemAt] = DWG_EED_TEXT;
    return block;
}

bool setEed(DwgEntRecord& record, const std::vector<std::uint8_t>& data) {
    // The copy is made before the old data is freed, so a record keeps what it had when memory
    // runs out.
    auto* copy = static_cast<std::uint8_t*>(globalMemAlloc(data.size()));
    if (!copy) return false;
    std::memcpy(copy, data.data(), data.size());
    if (record.header.eed) globalMemFree(record.header.eed);
    record.header.eed = copy;
    record.header.eedSize = static_cast<uint16_t>(data.size());
    return true;
}

bool replaceBlock(DwgEntRecord& record, const Block& old, const std::vector<std::uint8_t>& block) {
    std::uint8_t* begin = record.header.eed;
    std::uint8_t* end = begin + record.header.eedSize;
    // `old` must be a non-empty block of this record's present data. Replacing 14 bytes at offset
    // 10 of 40 with a block of 20 gives 10 + 20 + 16 = 46 bytes.
    std::vector<std::uint8_t> data(begin, old.start);
    data.insert(data.end(), block.begin(), block.end());
    data.insert(data.end(), old.start + old.size, end);
    return setEed(record, data);
}

}  // namespace eed
