#pragma once

// The messages by which the DXF reader tells its host where in the file it stands. After a
// failure the reason is the message that the reader gave just before; a warning's position
// follows the warning.

namespace KxDbReadMessage {

/// Its one argument, a long long, is the byte offset in a binary file.
inline constexpr int kDxfErrorAtByte = 18895;
/// Its one argument, a long long, is the line in a text file.
inline constexpr int kDxfErrorAtLine = 18896;
/// The same, of a warning.
inline constexpr int kDxfWarningAtByte = 18897;
inline constexpr int kDxfWarningAtLine = 18898;

}  // namespace KxDbReadMessage
