#pragma once

#include <optional>

#include "viewengine/model/drawing_record.h"

namespace tarvos {

/// A record as an element of the drawing's version; nothing for a type that the version cannot
/// hold, or a record too large for an element.
std::optional<platform::Bytes> encodeElement(const DwgRecord& dwg, const DwgEntRecord& record);

/// Renews the CRC of an element that was changed, where the drawing's version has one.
void sealElement(const DwgRecord& dwg, std::span<std::uint8_t> element);

}  // namespace tarvos
