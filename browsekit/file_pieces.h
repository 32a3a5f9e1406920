#pragma once

// Copying and comparing open files piece by piece, for the file-system operations.

#include <cstdint>
#include <string>

#include "platform/system/descriptor.h"

namespace browse {

/// Copies `length` bytes of `from` into a new file `target`, which must not exist yet. False when
/// the target cannot be made, when writing fails, or when the source gives fewer bytes than it
/// claimed; then no target is left behind.
bool copyIntoNewFile(const platform::Descriptor& from, std::int64_t length,
                     const std::string& target, std::size_t pieceSize);

/// Whether the next `length` bytes of both files are the same; false when either ends early.
bool samePieces(const platform::Descriptor& first, const platform::Descriptor& second,
                std::int64_t length, std::size_t pieceSize);

}  // namespace browse
