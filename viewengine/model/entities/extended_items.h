#pragma once

#include "platform/system/bytes.h"
#include "viewengine/include/entity_record.h"

namespace tarvos {

inline platform::ByteView eedOf(const DwgEntHeader& header) {
    return header.eed ? platform::ByteView(header.eed, header.eedSize) : platform::ByteView();
}

/// Gives a record a copy of extended data in place of its own. The copy has room behind it, so
/// that scanning an item that was cut short stays inside the block. False when memory fails.
bool setEed(DwgEntHeader& header, platform::ByteView data);
void dropEed(DwgEntHeader& header);

/// The size of the item with which `data` starts; 0 when it is unknown or cut short.
std::size_t eedItemSize(platform::ByteView data);

/// A VIEWPORT's view as extended data.
platform::Bytes viewportData(const DwgViewport& viewport);

}  // namespace tarvos
