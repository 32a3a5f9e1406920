#include "viewer/markup/redline/extended_data.h"

#include <algorithm>
#include <cstring>

#include "viewengine/include/extended_data.h"
#include "viewengine/include/linear_algebra.h"

namespace {

enum : std::uint8_t { kLengthByteSize = 1, kCodeSize = 1 };

/// The size of an item's value, or -1 for a code whose size is not known.
int valueSize(const std::uint8_t* item, int bytesLeft) {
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
    bytesLeft -= kCodeSize + size;
    return bytesLeft > 0 ? item + kCodeSize + size : nullptr;
}

}  // namespace

std::uint8_t* QvNextEedItem(std::uint8_t* item, int& bytesLeft) {
    if (!item || bytesLeft <= 0) return nullptr;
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
    const int length = std::min<int>(item[1], size - kTextStart);
    if (length < static_cast<int>(kNotePrefix.size())) return kOtherItem;
    const std::string_view text(reinterpret_cast<const char*>(item + kTextStart), length);
    if (text.starts_with(kNotePrefix)) return kNoteItem;
    if (text.starts_with(kLinkPrefix)) return kLinkItem;
    return kOtherItem;
}

void QvSetItemText(std::uint8_t* item, std::string_view text, int length) {
    constexpr int kTextStart = kCodeSize + kLengthByteSize;
    const std::size_t copied = std::min<std::size_t>(text.size(), std::max(length - 1, 0));
    std::memcpy(item + kTextStart, text.data(), copied);
    item[kTextStart + copied] = 0;
    item[1] = static_cast<std::uint8_t>(length);
}
