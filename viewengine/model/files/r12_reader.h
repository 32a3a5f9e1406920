#pragma once

// Reading an R12 file, which is open as the drawing's `file`. The functions answer a DwgStatus.

#include <optional>

#include "viewengine/model/drawing_record.h"

namespace tarvos {

/// The last two digits of the version tag with which `start` begins, if it does.
std::optional<int> versionNumber(platform::ByteView start);

/// The DwgVersion that the engine reads such a file as; nothing for a later release.
std::optional<int> readerVersion(int versionNumber);

/// Reads the header, the tables and the trailer, and checks that the entity section and every
/// block lead to their ends, so that no later walk can run astray.
int readHeaderAndTables(DwgRecord& dwg);

/// Copy elements into the drawing's entity store. A block that is there already stays as it is.
int loadBlockDefinition(DwgRecord& dwg, DwgBlockEntry& block);
int loadEntitySection(DwgRecord& dwg);

std::uint64_t fileOffsetOfBlock(const DwgRecord& dwg, const DwgBlockEntry& block);

/// A line type as it was stored before release 11.
std::uint16_t widenedLinetype(std::uint8_t stored);

inline constexpr int kElementErased = -2;
inline constexpr int kElementJumped = -3;

}  // namespace tarvos

/// Reads an element's header at the file's position. An erased element is passed over
/// (kElementErased), and a jump followed (kElementJumped).
int read_ele_head(DwgRecord* dwg, tarvos::DwgEntElementHeader* header);
